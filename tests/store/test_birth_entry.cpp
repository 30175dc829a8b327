// A birth as entered: which entries are refused, and that filling the chart
// request from an entry and reading the entry back from the request agree,
// for both calendars, leap months and both 子 periods.
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "core/date_entry.h"
#include "store/birth_entry.h"
#include "store/people_book.h"

using namespace ziwei;
using namespace ziwei::store;

namespace {

TBirthEntry Entry(bool lunar, int y, int m, int d, bool leap, int item)
{
    TBirthEntry b;
    b.Lunar = lunar;
    b.Year = y;
    b.Month = m;
    b.Day = d;
    b.Leap = leap;
    b.HourItem = item;
    return b;
}

TClockBirth Clock(int h, int m)
{
    TClockBirth c;
    c.Hour = h;
    c.Minute = m;
    c.Zone = "Asia/Taipei";
    c.Longitude = 121.5;
    return c;
}

}  // namespace

TEST(BirthEntry, RefusesWhatIsNoBirth)
{
    struct Case {
        const char* What;
        TBirthEntry Birth;
        const char* Phrase;
    };
    TBirthEntry clockWithItem = Entry(false, 1984, 2, 2, false, 3);
    clockWithItem.Clock = Clock(8, 0);
    TBirthEntry lateClock = Entry(false, 1984, 2, 2, false, 0);
    lateClock.Clock = Clock(24, 0);
    TBirthEntry farEast = Entry(false, 1984, 2, 2, false, 0);
    farEast.Clock = Clock(8, 0);
    farEast.Clock->Longitude = 181;
    TBirthEntry nowhere = Entry(false, 1984, 2, 2, false, 0);
    nowhere.Clock = Clock(8, 0);
    nowhere.Clock->Zone.clear();
    // clang-format off
    const Case cases[] = {
        {"30 February", Entry(false, 1984, 2, 30, false, 1), "does not exist"},
        {"before the calendar", Entry(false, 1864, 2, 7, false, 1), "out of range"},
        {"after the calendar", Entry(false, 2104, 1, 1, false, 1), "out of range"},
        {"lunar year out of range", Entry(true, 2104, 1, 1, false, 1), "out of range"},
        {"lunar 2103-12-4 falls in 2104", Entry(true, 2103, 12, 4, false, 1), "out of range"},
        {"leap on a month that is not leap", Entry(true, 2023, 3, 1, true, 1), "not a leap month"},
        {"leap on a Gregorian date", Entry(false, 2023, 3, 1, true, 1), "only a lunar month"},
        {"day 30 of a short lunar month", Entry(true, 2023, 1, 30, false, 1), "does not exist"},
        {"month 13", Entry(false, 2023, 13, 1, false, 1), "months run 1-12"},
        {"period 0", Entry(false, 1984, 2, 2, false, 0), "1-13"},
        {"period 14", Entry(false, 1984, 2, 2, false, 14), "1-13"},
        {"clock time and period at once", clockWithItem, "no hour period"},
        {"clock 24:00", lateClock, "00:00-23:59"},
        {"longitude 181", farEast, "-180 to 180"},
        {"clock without its zone", nowhere, "time zone"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string problem = BirthProblem(c.Birth);
        EXPECT_NE(problem.find(c.Phrase), std::string::npos) << c.What << ": " << problem;
        TChartRequest req;
        if (!c.Birth.Clock) {
            EXPECT_TRUE(std::holds_alternative<TMomentRefusal>(FillBirth(MomentOf(c.Birth), req))) << c.What;
        }
        EXPECT_EQ(req.B_Yr, TGJRec{}) << c.What << ": a refused entry changed the request";
    }
}

TEST(BirthEntry, NameAndTextProblems)
{
    TPersonEntry p;
    p.Birth = Entry(false, 1984, 2, 2, false, 1);
    p.Name = "";
    EXPECT_NE(PersonProblem(p).find("name is empty"), std::string::npos);
    p.Name = " \t\u3000";
    EXPECT_NE(PersonProblem(p).find("name is empty"), std::string::npos);
    p.Name = "bad \xff byte";
    EXPECT_NE(PersonProblem(p).find("not UTF-8"), std::string::npos);
    p.Name = "王小明";
    p.Notes = "\xc0\x80";  // an overlong form of NUL
    EXPECT_NE(PersonProblem(p).find("notes are not UTF-8"), std::string::npos);
    p.Notes = "看診 ✓ 😀";
    EXPECT_EQ(PersonProblem(p), "");
}

// Filling the request from an entry gives what the wizard's steps give for
// that date and period, and reading the entry back gives the entry again.
TEST(BirthEntry, RequestRoundTrip)
{
    const TBirthEntry entries[] = {
        Entry(false, 1984, 2, 2, false, 1),                                       // early 子
        Entry(false, 1984, 2, 2, false, 13),                                      // late 子: next day's stem
        Entry(false, 1864, 2, 8, false, 7),                                       // the calendar's first day
        Entry(false, 2103, 12, 31, false, 12), Entry(true, 2023, 2, 1, true, 5),  // the leap second month
        Entry(true, 2023, 2, 1, false, 5),     Entry(true, 1864, 1, 1, false, 2), Entry(true, 2103, 12, 3, false, 13),
    };
    for (const TBirthEntry& b : entries) {
        SCOPED_TRACE(EnteredDateText(b) + (b.Lunar ? " lunar" : "") + (b.Leap ? " leap" : "") + " item " +
                     std::to_string(b.HourItem));
        ASSERT_EQ(BirthProblem(b), "");
        TChartRequest filled;
        const auto result = FillBirth(MomentOf(b), filled);
        ASSERT_TRUE(std::holds_alternative<TFilledMoment>(result));
        EXPECT_EQ(std::get<TFilledMoment>(result).HourItem, b.HourItem);

        // What the day and hour steps store for the same date and period.
        const auto answer =
            b.Lunar
                ? CompleteLunarDate(TLCDate{static_cast<std::uint16_t>(b.Year), static_cast<std::uint8_t>(b.Month),
                                            b.Leap, static_cast<std::uint8_t>(b.Day)})
                : CompleteGregorianDate(TGCDate{static_cast<std::uint16_t>(b.Year), static_cast<std::uint8_t>(b.Month),
                                                static_cast<std::uint8_t>(b.Day)});
        ASSERT_TRUE(answer);
        TChartRequest wizard;
        StoreDate(*answer, wizard.B_Yr, wizard.B_Mth, wizard.B_Day, wizard.B_Leap, wizard.B_GC, wizard.B_WkDay);
        StoreHour(wizard.B_Day.Gon, static_cast<std::uint8_t>(b.HourItem), wizard.B_Hr);
        EXPECT_EQ(filled.B_Yr, wizard.B_Yr);
        EXPECT_EQ(filled.B_Mth, wizard.B_Mth);
        EXPECT_EQ(filled.B_Day, wizard.B_Day);
        EXPECT_EQ(filled.B_Hr, wizard.B_Hr);
        EXPECT_EQ(filled.B_Leap, wizard.B_Leap);
        EXPECT_EQ(filled.B_GC, wizard.B_GC);
        EXPECT_EQ(filled.B_WkDay, wizard.B_WkDay);

        EXPECT_EQ(BirthEntryOf(MomentOf(b), std::get<TFilledMoment>(result).Time), b);
    }
}

TEST(BirthEntry, FoldedNamesIgnoreLetterCase)
{
    EXPECT_EQ(FoldedName("Wang XiaoMing"), "wang xiaoming");
    EXPECT_EQ(FoldedName("王小明"), "王小明");
    // Beyond ASCII: Latin with accents, Greek, Cyrillic and full-width letters.
    EXPECT_EQ(FoldedName("ÉLODIE"), "élodie");
    EXPECT_EQ(FoldedName("ΣΩΚΡΑΤΗΣ"), "σωκρατησ");
    EXPECT_EQ(FoldedName("ИВАН"), "иван");
    EXPECT_EQ(FoldedName("ＷＡＮＧ"), "ｗａｎｇ");
}

// A birth entered as a clock time at a town is kept as entered (the lunar
// date with its leap mark, the clock reading, the town) with the zone and
// longitude the town gave, and charts the same period again without the town.
TEST(BirthEntry, ClockBirthKeepsTheZoneItsTownGave)
{
    TMoment entered{{2020, 4, 10, true, true}, 0, TClockEntry{}};
    entered.Clock->Clock = TClockTime{23, 30};
    entered.Clock->Place = "Taipei, Taiwan";
    TChartRequest first;
    const TFillResult filled = FillBirth(entered, first);
    ASSERT_TRUE(std::holds_alternative<TFilledMoment>(filled)) << std::get<TMomentRefusal>(filled).Message;

    const TBirthEntry b = BirthEntryOf(entered, std::get<TFilledMoment>(filled).Time);
    ASSERT_TRUE(b.Clock.has_value());
    EXPECT_EQ(b, (TBirthEntry{true, 2020, 4, 10, true, 0, b.Clock}));
    EXPECT_EQ(b.Clock->Zone, "Asia/Taipei");
    EXPECT_EQ(b.Clock->Place, "Taipei, Taiwan");
    EXPECT_NEAR(b.Clock->Longitude, 121.5, 0.5);
    EXPECT_EQ(std::make_pair(b.Clock->Hour, b.Clock->Minute), std::make_pair(23, 30));

    TMoment kept = MomentOf(b);
    kept.Clock->Place.clear();  // the town list is not consulted again
    TChartRequest again;
    ASSERT_TRUE(std::holds_alternative<TFilledMoment>(FillBirth(kept, again)));
    EXPECT_EQ(again.B_Day, first.B_Day);
    EXPECT_EQ(again.B_Hr, first.B_Hr);
    EXPECT_EQ(again.B_GC, first.B_GC);
}
