// The day dialog, shown modally through its driver: the day lists shortened
// to the month, the completed date in both calendars, dates turned away at
// the calendar's ends, going back and quitting.
#include <QtTest>

#include "tests/ui/ui_test_support.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

// Drives the day step through GetDay, the call that shows the modal dialog and fills in the
// request, and compares what it leaves there with known dates. A test builds a DayRun for the
// month already chosen, RunDayDialog runs a script inside the open dialog, and the changed DayRun
// comes back for checking. The accepted dates run from 8 February 1864 to 31 December 2103, with
// rows on both sides of each end. DayInResult and DayInLCDay are globals that the dialog step also
// sets. The two metatype declarations let QTest data tables hold whole pillars and dates as
// columns.
Q_DECLARE_METATYPE(ziwei::TGJRec)
Q_DECLARE_METATYPE(ziwei::TGCDate)

namespace {

// What the day step is given and what it leaves in the request.
struct DayRun {
    // Day, weekDay and result start at values no test expects as an answer, so a field the driver
    // failed to write shows up as 9 or 99.
    TGJRec yr, mth, day{9, 9, 9};
    bool leap = false;
    TGCDate gc;
    std::uint8_t weekDay = 9;
    int result = 99;
};

// Shows a day dialog for the month entered before (lunar when mth.Num is not
// 0, else the Gregorian month gc.Mth), runs `script` in it and returns what
// the driver stored.
DayRun RunDayDialog(DayRun run, std::function<void(TDayInForm&)> script)
{
    // The script has to be registered first, because GetDay does not return until the dialog is
    // finished.
    WhileModal<TDayInForm>(std::move(script));
    run.result =
        GetDay(MakeForm<TDayInForm>(nullptr), BirthWord, run.yr, run.mth, run.day, run.leap, run.gc, run.weekDay);
    return run;
}

// A nonzero mth.Num selects lunar mode. The Gregorian date carries only the year number, with
// month and day 0, since they are unknown until a day is picked.
DayRun LunarEntry(TGJRec yr, std::uint16_t mth, bool leap)
{
    DayRun run;
    run.yr = yr;
    run.mth = MonthPillar(yr.Gon, mth);
    run.leap = leap;
    run.gc = TGCDate{yr.Num, 0, 0};
    return run;
}

// Leaves mth at its default, whose Num of 0 selects Gregorian mode. The two years are separate
// because the lunar year can lag behind: February 1864 is entered with the pillar of 1863.
DayRun GregorianEntry(TGJRec yr, std::uint16_t gcYr, std::uint8_t gcMth)
{
    DayRun run;
    run.yr = yr;
    run.gc = TGCDate{gcYr, gcMth, 0};
    return run;
}

// Picks day `day` (1-based) in whichever mode the driver enabled, then 下一步.
void PickDay(TDayInForm& f, int day)
{
    // The driver enables just one mode button, so its state tells which list to use. The mode must
    // be clicked first, as both day lists start disabled. A failed QVERIFY leaves only this
    // helper, not the calling test.
    const bool lunar = f.LCInRButton->Enabled();
    Click(lunar ? f.LCInRButton : f.GCInRButton);
    TRadioGroup* days = lunar ? f.DayRGroup : f.GCDayRGroup;
    QVERIFY(days->Enabled());
    QVERIFY(!f.OKButton->Enabled());
    // Items count from 0, so day 8 is Item(7).
    Click(days->Item(day - 1));
    QVERIFY(f.OKButton->Enabled());
    Click(f.OKButton);
}

}  // namespace

class TestDayDialog : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once before the first test, so the size and clipping checks measure the
    // program's own fonts.
    void initTestCase() { UseProgramFonts(); }

    void startsWithOnlyTheDriversModeResponding()
    {
        RunDayDialog(LunarEntry({1, 1, 1984}, 1, false), [](TDayInForm& f) {
            QCOMPARE(f.Caption(), std::string("日期輸入表"));
            QCOMPARE(f.size(), QSize(549, 446));
            QVERIFY(f.LCInRButton->Enabled() && !f.LCInRButton->Checked());
            QVERIFY(!f.GCInRButton->Enabled());
            QVERIFY(!f.DayRGroup->Enabled() && !f.GCDayRGroup->Enabled());
            QVERIFY(!f.OKButton->Enabled());
            QVERIFY(f.ChgMthButton->Enabled() && f.CancelButton->Enabled());
            QCOMPARE(f.DayRGroup->Count(), 30);
            QCOMPARE(f.DayRGroup->Columns(), 6);
            QCOMPARE(f.GCDayRGroup->Count(), 31);
            QCOMPARE(f.GCDayRGroup->Columns(), 8);
            // Clicking the disabled mode must change nothing, so its day list stays disabled.
            Click(f.GCInRButton);
            QVERIFY(!f.GCDayRGroup->Enabled());
        });
    }

    // The leap flag alone separates the two 1984 rows, 30 days against 29. The years 1900 and 2100
    // are divisible by 100 but not by 400, so February has 28 days; 2000 has 29. A lunar month
    // outside the calendar gets the full 30.
    void dayListFitsTheMonth_data()
    {
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("lastItem");
        QTest::newRow("lunar 1984 month 10") << true << 1984 << 10 << false << 30 << "三十";
        QTest::newRow("lunar 1984 leap month 10") << true << 1984 << 10 << true << 29 << "廿九";
        QTest::newRow("lunar 1863, outside the calendar") << true << 1863 << 12 << false << 30 << "三十";
        QTest::newRow("Gregorian February 1900") << false << 1900 << 2 << false << 28 << "28";
        QTest::newRow("Gregorian February 2000") << false << 2000 << 2 << false << 29 << "29";
        QTest::newRow("Gregorian February 2100") << false << 2100 << 2 << false << 28 << "28";
        QTest::newRow("Gregorian April") << false << 2023 << 4 << false << 30 << "30";
        QTest::newRow("Gregorian May") << false << 2023 << 5 << false << 31 << "31";
    }

    void dayListFitsTheMonth()
    {
        QFETCH(bool, lunar);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, leap);
        QFETCH(int, days);
        QFETCH(QString, lastItem);
        // Stem and branch both come from one cycle number, so they always agree; 1984 gives 1 and
        // 1.
        const std::uint8_t n = YrCycleNum(year);
        const TGJRec yr{CycleGon(n), CycleJi(n), static_cast<std::uint16_t>(year)};
        const DayRun entry =
            lunar ? LunarEntry(yr, static_cast<std::uint16_t>(month), leap)
                  : GregorianEntry(yr, static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month));
        RunDayDialog(entry, [&](TDayInForm& f) {
            Click(lunar ? f.LCInRButton : f.GCInRButton);
            TRadioGroup* list = lunar ? f.DayRGroup : f.GCDayRGroup;
            QCOMPARE(list->Count(), days);
            QCOMPARE(Q(list->ItemCaption(days - 1)), lastItem);
            Click(list->Item(days - 1));  // the last day offered can be chosen
            QCOMPARE(list->ItemIndex(), days - 1);
        });
    }

    // For lunar rows entryGCYr goes unused, as LunarEntry takes the year from the pillar. In the
    // expected pillars Num holds the lunar year, month and day, and weekDay runs from 1 for Monday
    // to 6 for Saturday.
    void completingTheDate_data()
    {
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<TGJRec>("entryYr");
        QTest::addColumn<int>("entryMonth");  // lunar month, or Gregorian month
        QTest::addColumn<bool>("entryLeap");
        QTest::addColumn<int>("entryGCYr");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("result");
        QTest::addColumn<TGJRec>("yr");
        QTest::addColumn<TGJRec>("mth");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<TGJRec>("dayPillar");
        QTest::addColumn<TGCDate>("gc");
        QTest::addColumn<int>("weekDay");

        // The year pillar moves forward here: entered under 1863, the date is day 1 of month 1 of
        // lunar 1864.
        QTest::newRow("Gregorian 1864-02-08, the first day")
            << false << TGJRec{10, 12, 1863} << 2 << false << 1864 << 8 << 0 << TGJRec{1, 1, 1864} << TGJRec{3, 3, 1}
            << false << TGJRec{10, 4, 1} << TGCDate{1864, 2, 8} << 1;
        QTest::newRow("Gregorian 1949-10-01")
            << false << TGJRec{6, 2, 1949} << 10 << false << 1949 << 1 << 0 << TGJRec{6, 2, 1949} << TGJRec{10, 10, 8}
            << false << TGJRec{1, 1, 10} << TGCDate{1949, 10, 1} << 6;
        // The year pillar moves back here: 1 January 2000 is still day 25 of month 11 of lunar
        // 1999.
        QTest::newRow("Gregorian 2000-01-01 after main year 2000: lunar 1999")
            << false << TGJRec{7, 5, 2000} << 1 << false << 2000 << 1 << 0 << TGJRec{6, 4, 1999} << TGJRec{3, 1, 11}
            << false << TGJRec{5, 7, 25} << TGCDate{2000, 1, 1} << 6;
        QTest::newRow("lunar 2023 leap month 2, day 1")
            << true << TGJRec{10, 4, 2023} << 2 << true << 2023 << 1 << 0 << TGJRec{10, 4, 2023} << TGJRec{2, 4, 2}
            << true << TGJRec{6, 4, 1} << TGCDate{2023, 3, 22} << 3;
        QTest::newRow("lunar 2103-12-3, the last day")
            << true << TGJRec{10, 12, 2103} << 12 << false << 2103 << 3 << 0 << TGJRec{10, 12, 2103} << TGJRec{2, 2, 12}
            << false << TGJRec{9, 11, 3} << TGCDate{2103, 12, 31} << 1;
    }

    void completingTheDate()
    {
        QFETCH(bool, lunar);
        QFETCH(TGJRec, entryYr);
        QFETCH(int, entryMonth);
        QFETCH(bool, entryLeap);
        QFETCH(int, entryGCYr);
        QFETCH(int, day);
        QFETCH(int, result);
        const DayRun entry = lunar ? LunarEntry(entryYr, static_cast<std::uint16_t>(entryMonth), entryLeap)
                                   : GregorianEntry(entryYr, static_cast<std::uint16_t>(entryGCYr),
                                                    static_cast<std::uint8_t>(entryMonth));
        const DayRun run = RunDayDialog(entry, [&](TDayInForm& f) { PickDay(f, day); });
        QCOMPARE(run.result, result);
        // QTEST looks up the expected column by name, so these columns need no QFETCH.
        QTEST(run.yr, "yr");
        QTEST(run.mth, "mth");
        QTEST(run.leap, "leap");
        QTEST(run.day, "dayPillar");
        QTEST(run.gc, "gc");
        QTEST(static_cast<int>(run.weekDay), "weekDay");
    }

    void datesOutsideTheCalendarAreTurnedAway_data()
    {
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<TGJRec>("entryYr");
        QTest::addColumn<int>("entryMonth");
        QTest::addColumn<int>("entryGCYr");
        QTest::addColumn<int>("day");
        QTest::newRow("Gregorian 1864-02-07") << false << TGJRec{10, 12, 1863} << 2 << 1864 << 7;
        // One day past the last accepted date, since 2103-12-3 is 31 December 2103.
        QTest::newRow("lunar 2103-12-4, in January 2104") << true << TGJRec{10, 12, 2103} << 12 << 2103 << 4;
        QTest::newRow("lunar 1863-12-1") << true << TGJRec{10, 12, 1863} << 12 << 1864 << 1;
        QTest::newRow("Gregorian 2104-01-01") << false << TGJRec{10, 12, 2103} << 1 << 2104 << 1;
    }

    void datesOutsideTheCalendarAreTurnedAway()
    {
        QFETCH(bool, lunar);
        QFETCH(TGJRec, entryYr);
        QFETCH(int, entryMonth);
        QFETCH(int, entryGCYr);
        QFETCH(int, day);
        DayRun entry = lunar ? LunarEntry(entryYr, static_cast<std::uint16_t>(entryMonth), false)
                             : GregorianEntry(entryYr, static_cast<std::uint16_t>(entryGCYr),
                                              static_cast<std::uint8_t>(entryMonth));
        // Matters for the lunar 1863 row, where LunarEntry stored 1863 and the table asks for
        // 1864.
        entry.gc.Yr = static_cast<std::uint16_t>(entryGCYr);
        const DayRun run = RunDayDialog(entry, [&](TDayInForm& f) { PickDay(f, day); });
        QCOMPARE(run.result, -1);
        QCOMPARE(DayInResult, -1);
        // A failed day step zeroes the day pillar and the day of the date only.
        QCOMPARE(run.day, TGJRec{});
        QCOMPARE(run.gc, (TGCDate{entry.gc.Yr, entry.gc.Mth, 0}));
        QCOMPARE(run.yr, entry.yr);
        QCOMPARE(run.mth, entry.mth);
        // Still the 9 set in DayRun, which shows the weekday was not written.
        QCOMPARE(run.weekDay, entry.weekDay);
    }

    void anotherDayReplacesTheFirst()
    {
        const DayRun run = RunDayDialog(LunarEntry({1, 1, 1984}, 1, false), [](TDayInForm& f) {
            Click(f.LCInRButton);
            Click(f.DayRGroup->Item(4));
            Click(f.DayRGroup->Item(0));
            // Item(0) is day 1, so the later click counts, and lunar 1984-1-1 becomes Thursday, 2
            // February 1984.
            QCOMPARE(DayInLCDay, 1);
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QCOMPARE(run.gc, (TGCDate{1984, 2, 2}));
        QCOMPARE(run.weekDay, 4);
    }

    void nothingClipped()
    {
        RunDayDialog(LunarEntry({10, 12, 2103}, 12, false), [](TDayInForm& f) {
            Click(f.LCInRButton);
            CheckNothingClipped(f);
        });
        RunDayDialog(GregorianEntry({10, 12, 2043}, 2044, 12), [](TDayInForm& f) {
            Click(f.GCInRButton);
            CheckNothingClipped(f);
        });
    }

    // The first column is the object name of the button to click; an empty name closes the window
    // instead. Closing gives -1, the same result as a date outside the calendar.
    void backQuitAndCloseBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("修改月份") << "ChgMthButton" << 2;
        QTest::newRow("退出") << "CancelButton" << 1;
        QTest::newRow("close box") << "" << -1;
    }

    void backQuitAndCloseBox()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        const DayRun run = RunDayDialog(GregorianEntry({1, 1, 1984}, 1984, 3), [&](TDayInForm& f) {
            Click(f.GCInRButton);
            // A day is already picked when the dialog is left, so the result must follow the way
            // out and not the pick.
            Click(f.GCDayRGroup->Item(9));
            if (how.isEmpty()) f.close();
            else Click(f.findChild<QWidget*>(how));
        });
        QCOMPARE(run.result, result);
        QCOMPARE(DayInResult, result);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestDayDialog)
#include "test_day_dialog.moc"
