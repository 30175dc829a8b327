// The birth as the chart's centre tells it.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/birth_caption.h"
#include "core/date_entry.h"
#include "core/places.h"

namespace ziwei {
namespace {

TChartRequest Birth(const TDateAnswer& a, std::uint8_t item, int pType = PTypeNatal)
{
    TChartRequest r;
    StoreDate(a, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    StoreHour(r.B_Day.Gon, item, r.B_Hr);
    r.PType = pType;
    return r;
}

// A date and period as entered, in the calendar they were entered in, with
// the pillars; the age only for projected charts, counted from 1 in the
// lunar year of birth.
TEST(BirthCaption, DateAndPeriodAsEntered)
{
    // 1984-02-02 is lunar 1984, month 1, day 1 (甲子 year, 丙寅 month, 丙寅 day).
    const TDateAnswer newYear = *CompleteGregorianDate({1984, 2, 2});
    EXPECT_EQ(BirthCaptionLines(Birth(newYear, 5), {}),
              (std::vector<std::string>{"陽曆 1984年2月2日 辰時", "四柱 甲子 丙寅 丙寅 壬辰"}));
    EXPECT_EQ(BirthCaptionLines(Birth(newYear, 13), {"王小明", true, {}}),
              (std::vector<std::string>{"王小明", "農曆 1984年正月初一 夜子時", "四柱 甲子 丙寅 丙寅 庚子"}));
    EXPECT_EQ(BirthCaptionLines(Birth(newYear, 1), {"", true, {}})[0], "農曆 1984年正月初一 早子時");

    // 2020-05-30 is lunar 2020, leap month 4, day 8.
    EXPECT_EQ(BirthCaptionLines(Birth(*CompleteGregorianDate({2020, 5, 30}), 7), {"", true, {}})[0],
              "農曆 2020年閏四月初八 午時");

    TChartRequest year = Birth(newYear, 5, PTypeYear);
    StoreDate(*CompleteGregorianDate({2026, 6, 1}), year.C_Yr, year.C_Mth, year.C_Day, year.C_Leap, year.C_GC,
              year.C_WkDay);
    EXPECT_EQ(BirthCaptionLines(year, {}).back(), "2026年 虛歲 43");
    year.IsDiPan = true;
    year.PType = PTypeEarth;
    EXPECT_EQ(BirthCaptionLines(year, {}).back(), "四柱 甲子 丙寅 丙寅 壬辰");
}

// A clock time: the clock and town as entered, the zone with its summer
// time, the local time that chose the period, and the mark near an edge.
TEST(BirthCaption, HowAClockTimeWasRead)
{
    TClockEntry e;
    e.Date = {1988, 7, 10};
    e.Clock = {12, 2};
    e.Place = "北京";
    const auto derived = DeriveBirthTime(e);
    ASSERT_TRUE(std::holds_alternative<TBirthTime>(derived));
    const TBirthTime& t = std::get<TBirthTime>(derived);  // China kept summer time in 1988: 11:02 standard time
    const TChartRequest r = Birth(*CompleteGregorianDate({1988, 7, 10}), static_cast<std::uint8_t>(t.Item));
    const std::vector<std::string> lines = BirthCaptionLines(r, {"", false, t});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "陽曆 1988年7月10日 12:02");
    EXPECT_EQ(lines[1], "北京 Beijing, Beijing Municipality, China");
    EXPECT_EQ(lines[2], "Asia/Shanghai UTC+09:00，夏令時間 1 小時");
    EXPECT_EQ(lines[3], "標準時間 11:02:00 → 午時  ⚠ 距巳時 2 分內");

    e.Clock = {12, 30};
    e.Solar = SolarTime::Mean;  // 116.4° E: 4 min 24 s before 120° E
    const TBirthTime mean = std::get<TBirthTime>(DeriveBirthTime(e));
    const std::vector<std::string> meanLines = BirthCaptionLines(r, {"", false, mean});
    EXPECT_EQ(meanLines[3].substr(0, std::string("平太陽時 11:15").size()), "平太陽時 11:15");
    EXPECT_EQ(meanLines[3].find("⚠"), std::string::npos);
}

// In Simplified a town bears the name Simplified readers know it by, which is
// not always its Traditional name's characters converted.
TEST(BirthCaption, TownByTheNameOfItsScript)
{
    struct Case {
        const char* Name;
        TScript Script;
        const char* Shown;
    };
    const Case cases[] = {
        {"雪梨", TScript::Traditional, "雪梨"},
        {"雪梨", TScript::Simplified, "悉尼"},
        {"伯斯", TScript::Simplified, "珀斯"},
        {"臺北", TScript::Simplified, "台北"},
        {"北京", TScript::Simplified, "北京"},
        {"無名鎮", TScript::Simplified, "无名镇"},  // no town: converted
        {"Springfield", TScript::Simplified, "Springfield"},
    };
    for (const Case& c : cases) EXPECT_EQ(TownNameInScript(c.Name, c.Script), c.Shown) << c.Name;

    TClockEntry e;
    e.Date = {1990, 3, 4};
    e.Clock = {9, 15};
    e.Place = "雪梨";
    const auto derived = DeriveBirthTime(e);
    ASSERT_TRUE(std::holds_alternative<TBirthTime>(derived));
    const TBirthTime& t = std::get<TBirthTime>(derived);
    const TChartRequest r = Birth(*CompleteGregorianDate({1990, 3, 4}), static_cast<std::uint8_t>(t.Item));
    EXPECT_EQ(BirthCaptionLines(r, {"", false, t, TScript::Traditional})[1], "雪梨 Sydney, New South Wales, Australia");
    EXPECT_EQ(BirthCaptionLines(r, {"", false, t, TScript::Simplified})[1], "悉尼 Sydney, New South Wales, Australia");
}

}  // namespace
}  // namespace ziwei
