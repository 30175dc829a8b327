// From an entered moment to the request's birth and target pillars: what
// each chart type takes as its target, the clock time that moves the date,
// the refusals (which leave the request as it was), and the period words.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "core/calendar.h"
#include "core/chart_types.h"
#include "core/entry_words.h"
#include "core/moment.h"

using namespace ziwei;

namespace {

TMoment Day(int y, int m, int d, bool lunar = false, bool leap = false, int item = 0)
{
    return TMoment{TEnteredDate{y, m, d, lunar, leap}, item, std::nullopt};
}

// A man born on 1984-06-01 (lunar 1984-5-2) in the 辰 period, asking for a
// chart of type `pType`.
TChartRequest Born1984(int pType)
{
    TChartRequest r;
    r.PType = pType;
    EXPECT_TRUE(std::holds_alternative<TFilledMoment>(FillBirth(Day(1984, 6, 1, false, false, 5), r)));
    return r;
}

const TMomentRefusal* Refusal(const TFillResult& result) { return std::get_if<TMomentRefusal>(&result); }

}  // namespace

TEST(Moment, BirthFillsEveryBirthPillar)
{
    TChartRequest r;
    const auto result = FillBirth(Day(2023, 2, 1, true, true, 13), r);
    ASSERT_FALSE(Refusal(result));
    EXPECT_EQ(std::get<TFilledMoment>(result).HourItem, 13);
    // Lunar leap 2023-2-1 is 2023-03-22, a Wednesday, the day 己卯; late 子
    // takes the stem of the next day's 子 period (庚辰 day: 丙子).
    EXPECT_EQ(r.B_GC, (TGCDate{2023, 3, 22}));
    EXPECT_EQ(r.B_WkDay, 3);
    EXPECT_TRUE(r.B_Leap);
    EXPECT_EQ(PillarName(r.B_Yr), "癸卯");
    EXPECT_EQ(PillarName(r.B_Day), "己卯");
    EXPECT_EQ(PillarName(r.B_Hr), "丙子");
}

// Each chart type takes the target pillars its row names, from the forms of
// target it accepts.
TEST(Moment, TargetTakesWhatTheChartTypeNeeds)
{
    struct Case {
        int PType;
        TMoment Target;
        TGJRec Yr, Mth, Day, Hr;
        bool Leap;
    };
    // clang-format off
    const Case cases[] = {
        // A lunar year alone, or the lunar year a Gregorian date falls in.
        {PTypeYear, Day(2024, 0, 0), {1, 5, 2024}, {}, {}, {}, false},
        {PTypeDecade, Day(2024, 2, 9), {10, 4, 2023}, {}, {}, {}, false},
        // The lunar month of a Gregorian date, or a lunar month given.
        {PTypeMonth, Day(2023, 3, 22), {10, 4, 2023}, {2, 4, 2}, {}, {}, true},
        {PTypeMonth, Day(2023, 2, 0, true, true), {10, 4, 2023}, {2, 4, 2}, {}, {}, true},
        {PTypeDay, Day(2023, 2, 1, true, true), {10, 4, 2023}, {2, 4, 2}, {6, 4, 1}, {}, true},
        {PTypeHour, Day(2023, 3, 22, false, false, 7), {10, 4, 2023}, {2, 4, 2}, {6, 4, 1}, {7, 7, 7}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ChartTypeOf(c.PType).Caption) + " " + EnteredDateText(c.Target.Date));
        TChartRequest r = Born1984(c.PType);
        const auto result = FillTarget(c.Target, r);
        ASSERT_FALSE(Refusal(result)) << Refusal(result)->Message;
        EXPECT_EQ(r.C_Yr, c.Yr);
        EXPECT_EQ(r.C_Mth, c.Mth);
        EXPECT_EQ(r.C_Day, c.Day);
        EXPECT_EQ(r.C_Hr, c.Hr);
        EXPECT_EQ(r.C_Leap, c.Leap);
    }
}

// Mean solar time at 75°E on Beijing time runs three hours behind the clock:
// 00:30 on 2 January is 21:30 on 1 January, the 亥 period of that day.
TEST(Moment, ClockTimeMovesTheTargetDate)
{
    TChartRequest r = Born1984(PTypeHour);
    TMoment target = Day(2024, 1, 2);
    target.Clock = TClockEntry{{}, TClockTime{0, 30}, "", "Asia/Shanghai", 75.0, SolarTime::Mean, DstChoice::Unset};
    const auto result = FillTarget(target, r);
    ASSERT_FALSE(Refusal(result)) << Refusal(result)->Message;
    const TFilledMoment& filled = std::get<TFilledMoment>(result);
    EXPECT_EQ(filled.HourItem, 12);
    ASSERT_TRUE(filled.Time);
    EXPECT_EQ(filled.Time->Entry.Date, (TGCDate{2024, 1, 2}));
    EXPECT_EQ(r.C_GC, (TGCDate{2024, 1, 1}));
    EXPECT_EQ(r.C_Hr.Ji, 12);
}

TEST(Moment, RefusalsNameThePartAndChangeNothing)
{
    struct Case {
        int PType;
        TMoment Target;
        MomentPart Part;
        const char* Phrase;
    };
    TMoment clockAndPeriod = Day(2024, 1, 2, false, false, 3);
    clockAndPeriod.Clock = TClockEntry{{}, TClockTime{8, 0}, "", "Asia/Taipei", 121.5, SolarTime::None, {}};
    TMoment nowhere = Day(2024, 1, 2);
    nowhere.Clock = TClockEntry{{}, TClockTime{8, 0}, "", "", std::nullopt, SolarTime::None, {}};
    // clang-format off
    const Case cases[] = {
        {PTypeNatal, Day(2024, 0, 0), MomentPart::Target, "take no target"},
        {PTypeYear, Day(1983, 0, 0), MomentPart::Span, "from the birth's lunar year 1984 to 2104"},
        {PTypeYear, Day(2105, 1, 1), MomentPart::Date, "1864-02-08 to 2103-12-31"},
        {PTypeYear, Day(2013, 5, 0), MomentPart::Date, "write Y or Y-M-D"},
        {PTypeYear, Day(2013, 0, 0, true, true), MomentPart::Date, "a year alone"},
        {PTypeYear, Day(2013, 5, 1, false, false, 3), MomentPart::Hour, "only for hour charts"},
        {PTypeMonth, Day(2013, 5, 0), MomentPart::Date, "is a month"},
        {PTypeMonth, Day(2013, 5, 1, true), MomentPart::Date, "write Y-M "},
        {PTypeMonth, Day(2023, 5, 0, true, true), MomentPart::Date, "follows month 2"},
        {PTypeMonth, Day(2022, 5, 0, true, true), MomentPart::Date, "has no leap month"},
        {PTypeMonth, Day(1983, 12, 0, true), MomentPart::Span, "outside the chart's span"},
        {PTypeDay, Day(1984, 5, 1), MomentPart::BeforeBirth, "before the birth date"},
        {PTypeMonth, Day(1984, 4, 0, true), MomentPart::BeforeBirth, "before the birth month"},
        {PTypeDay, Day(2023, 1, 30, true), MomentPart::Date, "month 1 of lunar year 2023 has 29 days"},
        {PTypeDay, Day(2023, 2, 29), MomentPart::Date, "February 2023 has 28 days"},
        {PTypeDay, Day(2023, 13, 1), MomentPart::Date, "months run 1-12"},
        {PTypeDay, Day(2023, 1, 1, false, true), MomentPart::Date, "only a lunar month"},
        {PTypeHour, Day(2024, 1, 2), MomentPart::Hour, "give a period or a clock time"},
        {PTypeHour, Day(2024, 1, 2, false, false, 14), MomentPart::Hour, "give 1-13"},
        {PTypeHour, clockAndPeriod, MomentPart::Hour, "not both"},
        {PTypeHour, nowhere, MomentPart::Clock, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ChartTypeOf(c.PType).Caption) + " " + EnteredDateText(c.Target.Date) + " " + c.Phrase);
        TChartRequest r = Born1984(c.PType);
        // A target filled before stays as it was.
        r.C_Yr = TGJRec{1, 1, 1};
        const TChartRequest before = r;
        const auto result = FillTarget(c.Target, r);
        const TMomentRefusal* no = Refusal(result);
        ASSERT_TRUE(no);
        EXPECT_EQ(no->Part, c.Part);
        EXPECT_NE(no->Message.find(c.Phrase), std::string::npos) << no->Message;
        EXPECT_EQ(r.C_Yr, before.C_Yr);
        EXPECT_EQ(r.C_GC, before.C_GC);
        if (c.Part == MomentPart::Clock) {
            EXPECT_EQ(no->ClockFault, BirthTimeFault::NoPlace);
        }
    }
}

// A moment on one line: the calendar and leap words around the date as
// entered, then the period, or the clock time followed by its place.
TEST(Moment, SummaryPutsTheFrontEndsWordsInOrder)
{
    const TMomentSummaryWords words{"L:", "G:", "+leap", [](int item) { return "p" + std::to_string(item); },
                                    [](const TClockEntry& c) { return " @" + c.Place; }};
    TMoment clock = Day(1988, 7, 10);
    clock.Clock = TClockEntry{{}, TClockTime{9, 5}, "Beijing", "Asia/Shanghai", 116.4, SolarTime::None, {}};
    struct Case {
        TMoment Moment;
        std::string_view Line;
    };
    for (const Case& c : {
             Case{Day(2023, 2, 1, true, true, 13), "L:2023-02-01+leap p13"},
             Case{Day(1984, 2, 2, false, false, 5), "G:1984-02-02 p5"},
             Case{clock, "G:1988-07-10 09:05 @Beijing"},
         })
        EXPECT_EQ(MomentSummary(c.Moment, words), c.Line);
}

// The period table and the clock-hour rule agree: every clock hour lies in
// the span of its period.
TEST(Moment, PeriodWordsAgreeWithTheClock)
{
    for (int hour = 0; hour < 24; ++hour) {
        const std::string_view span = PeriodSpan(PeriodOfClockHour(hour));
        const int from = std::stoi(std::string(span.substr(0, 2)));
        const int to = std::stoi(std::string(span.substr(6, 2)));
        EXPECT_TRUE(from <= hour && hour < to) << hour << " in " << span;
    }
    EXPECT_EQ(ParsePeriodName("子"), 1);
    EXPECT_EQ(ParsePeriodName("早子時"), 1);
    EXPECT_EQ(ParsePeriodName("夜子時"), 13);
    EXPECT_EQ(ParsePeriodName("辰時"), 5);
    EXPECT_EQ(ParsePeriodName("時"), std::nullopt);
    EXPECT_EQ(ParsePeriodName("子子"), std::nullopt);
    EXPECT_EQ(ParseSolarTimeWord("MEAN"), SolarTime::Mean);
    EXPECT_EQ(ParseSolarTimeWord("solar"), std::nullopt);
    EXPECT_EQ(ParseDstWord("Off"), DstChoice::Off);
    EXPECT_EQ(GregorianText(TGCDate{987, 3, 4}), "0987-03-04");
    EXPECT_EQ(TimeOfDayText(86399), "23:59:59");
    // A longitude with its side: west never as a negative east.
    EXPECT_EQ(LongitudeText(-122.419), "122.419°W");
    EXPECT_EQ(LongitudeText(116.4), "116.4°E");
    EXPECT_EQ(LongitudeText(-0.1278), "0.1278°W");
    EXPECT_EQ(LongitudeText(0), "0°E");
}
