// Small numbers as digits: the two-digit fields written in dates, clock
// times and UTC offsets, and the short digit runs read from typed text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/digits.h"

using namespace ziwei;

TEST(Digits, WrittenWithTwoDigitsAtLeast)
{
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(59), "59");
    // Two digits are a minimum width; a longer number is written whole, not cut.
    EXPECT_EQ(TwoDigits(123), "123");
    // Seconds since midnight: the 9 left over are dropped, and 86399 stays 23:59 instead of
    // rounding up to 24:00.
    EXPECT_EQ(HoursMinutesText(8 * 3600 + 5 * 60 + 9), "08:05");
    EXPECT_EQ(HoursMinutesText(86399), "23:59");
    EXPECT_EQ(UtcOffsetText(9 * 3600), "UTC+09:00");
    // The sign stands apart from the digits: -12600 seconds gives a minus, then 03:30. Zero takes
    // a plus.
    EXPECT_EQ(UtcOffsetText(-(3 * 3600 + 30 * 60)), "UTC-03:30");
    EXPECT_EQ(UtcOffsetText(0), "UTC+00:00");
}

// The whole text must be digits and its length within both bounds. Signs, spaces and letters give
// no number, and neither does empty text, even where MinDigits is 0.
TEST(Digits, SmallNumberTakesOnlyARunOfDigitsOfItsLength)
{
    struct Case {
        std::string_view Text;
        std::size_t MinDigits, MaxDigits;
        std::optional<int> Number;
    };
    for (const Case& c : {
             Case{"7", 1, 2, 7},
             Case{"07", 1, 2, 7},
             Case{"2024", 4, 4, 2024},
             Case{"", 0, 2, std::nullopt},
             Case{"123", 1, 2, std::nullopt},
             Case{"202", 4, 4, std::nullopt},
             Case{"1a", 1, 2, std::nullopt},
             Case{"+1", 1, 2, std::nullopt},
             Case{"-1", 1, 2, std::nullopt},
             Case{" 1", 1, 2, std::nullopt},
         })
        EXPECT_EQ(SmallNumber(c.Text, c.MinDigits, c.MaxDigits), c.Number) << "'" << c.Text << "'";
}
