// Star names for readers: padding removed, the common spelling of the chart's
// own spellings, and the layer and kind of a transformation marker slot.
#include <gtest/gtest.h>

#include <tuple>

#include "core/star_names.h"
#include "test_engine_support.h"

namespace ziwei {
namespace {

TEST(StarNames, CommonSpellingOfTheChartsOwnSpellings)
{
    struct Case {
        const char* name;
        const char* common;  // nullptr: the name is already the common spelling
    };
    // clang-format off
    const Case cases[] = {
        {"簾貞", "廉貞"},     {"紅鑾", "紅鸞"},   {"冠戴", "冠帶"},         {"潤二月", "閏二月"},
        {"潤簾貞潤", "閏廉貞閏"}, {"紫微", nullptr}, {"(大)天魁", nullptr}, {"", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "untouched";
        EXPECT_EQ(CommonSpelling(c.name, out), c.common != nullptr);
        EXPECT_EQ(out, c.common ? c.common : "untouched");
    }
}

TEST(StarNames, TrimmedNameDropsThePadding)
{
    EXPECT_EQ(TrimmedStarName("冠戴  "), "冠戴");
    EXPECT_EQ(TrimmedStarName("衰    "), "衰");
    EXPECT_EQ(TrimmedStarName("紫微"), "紫微");
    EXPECT_EQ(TrimmedStarName("   "), "");
}

TEST(StarNames, MarkerSlotsNameTheirLayerAndKind)
{
    EXPECT_FALSE(MarkerKindOf(130));
    EXPECT_FALSE(MarkerKindOf(159));
    // Records 1..4 are the natal 祿 權 科 忌; record 28 is the flow hour's 忌.
    for (const auto& [slot, layer, kind] : {std::tuple{131, 1, 0}, {134, 1, 3}, {135, 2, 0}, {158, 7, 3}}) {
        const auto k = MarkerKindOf(slot);
        ASSERT_TRUE(k) << slot;
        EXPECT_EQ(k->Layer, layer) << slot;
        EXPECT_EQ(k->Kind, kind) << slot;
    }

    // In a computed flow-hour chart every marker slot in use holds the marker
    // named after its layer tag and kind.
    TChartRequest req = enginetest::Birth(1984, 1, 1, 1);
    enginetest::SetTarget(req, PTypeHour, 2013, 3, 22, 7);
    const auto chart = enginetest::Compute(req);
    const char* tags[] = {"", "(化)", "(大)", "(小)", "(年)", "(月)", "(日)", "(時)"};
    for (int slot = FirstMarkerSlot; slot <= LastMarkerSlot; ++slot) {
        const auto k = MarkerKindOf(slot);
        EXPECT_EQ(chart->Stars[static_cast<std::size_t>(slot)].Name,
                  std::string("=>") + tags[k->Layer] + std::string(TransKind[static_cast<std::size_t>(k->Kind)]))
            << slot;
    }
}

}  // namespace
}  // namespace ziwei
