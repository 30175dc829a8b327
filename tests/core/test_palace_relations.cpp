// The palaces' relations: 三方四正 and palace names as a user gives them.
#include <gtest/gtest.h>

#include "core/palace_relations.h"
#include "test_engine_support.h"

namespace ziwei {
namespace {

using enginetest::Br;

TEST(PalaceRelations, SanFangSiZhengIsThePalaceItsOppositeAndItsTrines)
{
    struct Case {
        const char *palace, *opposite, *trine1, *trine2;
    };
    for (const Case& c : {Case{"子", "午", "辰", "申"}, Case{"寅", "申", "午", "戌"}, Case{"酉", "卯", "丑", "巳"},
                          Case{"亥", "巳", "卯", "未"}}) {
        const std::array<std::uint8_t, 4> expected{Br(c.palace), Br(c.opposite), Br(c.trine1), Br(c.trine2)};
        EXPECT_EQ(SanFangSiZheng(Br(c.palace)), expected) << c.palace;
    }
}

TEST(PalaceRelations, PalaceNamedByBranchOrNatalName)
{
    // Life palace 寅: the natal names run backward from it.
    const auto chart = enginetest::Compute(enginetest::Birth(1984, 1, 1, 1));
    struct Case {
        const char* name;
        const char* branch;
    };
    for (const Case& c :
         {Case{"子", "子"}, Case{"亥", "亥"}, Case{"命宮", "寅"}, Case{"本命", "寅"}, Case{"兄弟", "丑"},
          Case{"父母", "卯"}, Case{"遷移", "申"},
          // Simplified, as --script simplified users write them.
          Case{"命宫", "寅"}, Case{"财帛", "戌"}, Case{"迁移", "申"}, Case{"事业", "午"}, Case{"疾厄", "酉"}}) {
        const auto ref = ParsePalaceRef(c.name);
        ASSERT_TRUE(ref) << c.name;
        EXPECT_EQ(PalaceBranch(*chart, *ref), Br(c.branch)) << c.name;
    }
    for (const char* bad : {"", "命", "甲", "子 ", "Life", "兄弟宮", "兄弟宫", "财帛 "})
        EXPECT_FALSE(ParsePalaceRef(bad)) << bad;
    // Each Simplified name names the palace its Traditional name names.
    const auto traditional = PalaceRefNames(TScript::Traditional);
    const auto simplified = PalaceRefNames(TScript::Simplified);
    ASSERT_EQ(simplified.size(), traditional.size());
    for (std::size_t i = 0; i < simplified.size(); ++i) {
        const auto ref = ParsePalaceRef(simplified[i].Name);
        ASSERT_TRUE(ref) << simplified[i].Name;
        EXPECT_EQ(PalaceBranch(*chart, *ref), PalaceBranch(*chart, traditional[i].Ref)) << simplified[i].Name;
    }
    EXPECT_EQ(PalaceBranch(*chart, TPalaceRef{}), 0);
}

}  // namespace
}  // namespace ziwei
