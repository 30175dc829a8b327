#include <gtest/gtest.h>

#include "core/big5.h"
#include "core/request.h"

using namespace ziwei;

TEST(Big5, EncodesKnownText)
{
    EXPECT_EQ(ToBig5("紫微"), "\xB5\xB5\xB7\x4C");
    EXPECT_EQ(ToBig5("=>(化)祿 \r\n"), std::string("=>(\xA4\xC6)\xB8\x53 \r\n"));
    EXPECT_EQ(ToBig5(""), "");
    EXPECT_EQ(Big5Length("長生  "), 6u);
}

TEST(Big5, EveryNameTableEntryEncodes)
{
    auto encodesAll = [](const auto& table) {
        for (std::string_view name : table) {
            const std::string big5 = ToBig5(name);
            // Every Chinese character is two Big5 bytes.
            EXPECT_EQ(big5.size(), name.size() / 3 * 2) << name;
        }
    };
    encodesAll(GonName);
    encodesAll(JiName);
    encodesAll(MthName);
    encodesAll(DayName);
    encodesAll(PalaceName);
    for (std::size_t i = 1; i < PalaceName.size(); ++i) EXPECT_LE(ToBig5(PalaceName[i]).size(), 10u);
}

TEST(Big5, FailsLoudlyOnTextBig5CannotHold)
{
    // Simplified forms, an emoji, tag characters (U+E0001, U+E007F, which the
    // C library's converter would skip) and broken UTF-8 are never dropped or
    // replaced.
    for (std::string_view text : {"紫微简体", "😀", "ok\xE4\xB8", "\xFF", "紫\xF3\xA0\x80\x81微", "\xF3\xA0\x81\xBF"}) {
        EXPECT_THROW(ToBig5(text), Big5Error) << text;
    }
    try {
        ToBig5("星盘");
        FAIL() << "no error";
    } catch (const Big5Error& e) {
        EXPECT_NE(std::string(e.what()).find("盘"), std::string::npos) << e.what();
    }
}
