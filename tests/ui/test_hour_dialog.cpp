// The hour dialog, shown modally through its driver: the stem of each period
// from the day stem, quitting and closing.
#include <QtTest>

#include "tests/ui/ui_test_support.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

// Runs the hour step again and again through one helper, which registers a script, calls GetHr and
// returns the code and the hour record together. The scripts check the dialog's first state or
// click periods and buttons, and the checks after the run look at what came back. The metatype
// lets the data table hold TGJRec.
Q_DECLARE_METATYPE(ziwei::TGJRec)

namespace {

// The starting values are ones no check expects, so a result that was never written cannot pass
// for a real one.
struct HourRun {
    TGJRec hr{9, 9, 9};
    int result = 99;
};

// Only the day's stem varies, as the hour's stem depends on it. The script may capture the
// caller's locals by reference, because it runs before GetHr returns.
HourRun RunHourDialog(std::uint8_t dayGon, std::function<void(THrInForm&)> script)
{
    HourRun run;
    WhileModal<THrInForm>(std::move(script));
    run.result = GetHr(MakeForm<THrInForm>(nullptr), BirthWord, TGJRec{dayGon, 1, 1}, run.hr);
    return run;
}

}  // namespace

class TestHourDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void startState()
    {
        RunHourDialog(1, [](THrInForm& f) {
            QCOMPARE(f.Caption(), std::string("時辰輸入表"));
            QCOMPARE(f.size(), QSize(534, 291));
            QVERIFY(f.HrRGroup->Enabled());
            QCOMPARE(f.HrRGroup->ItemIndex(), -1);
            QCOMPARE(f.HrRGroup->Count(), 13);
            QCOMPARE(f.HrRGroup->Columns(), 3);
            QCOMPARE(f.HrRGroup->ItemCaption(0), std::string("早子 (00:00-01:00)"));
            QCOMPARE(f.HrRGroup->ItemCaption(12), std::string("夜子 (23:00-24:00)"));
            QVERIFY(f.HrRGroup->font().pixelSize() > f.OKButton->font().pixelSize());
            QVERIFY(!f.OKButton->Enabled());
            QVERIFY(f.CancelButton->Enabled());
        });
    }

    // With day stem d and item n counted from 1, the expected stem is 2d + n - 2, modulo 10. A 丁
    // day (4) and item 7 give 13, so 3. Late 子 is item 13 but has branch and number 1 again, with
    // the stem of the next day's early 子.
    void periodStemFollowsTheDayStem_data()
    {
        QTest::addColumn<int>("dayGon");
        QTest::addColumn<int>("item");
        QTest::addColumn<TGJRec>("hr");
        QTest::newRow("甲 day, early 子") << 1 << 1 << TGJRec{1, 1, 1};
        QTest::newRow("甲 day, 亥") << 1 << 12 << TGJRec{2, 12, 12};
        QTest::newRow("甲 day, late 子") << 1 << 13 << TGJRec{3, 1, 1};
        QTest::newRow("己 day, early 子 as 甲") << 6 << 1 << TGJRec{1, 1, 1};
        QTest::newRow("乙 day, early 子") << 2 << 1 << TGJRec{3, 1, 1};
        QTest::newRow("庚 day, early 子 as 乙") << 7 << 1 << TGJRec{3, 1, 1};
        QTest::newRow("癸 day, early 子") << 10 << 1 << TGJRec{9, 1, 1};
        QTest::newRow("癸 day, late 子") << 10 << 13 << TGJRec{1, 1, 1};
        QTest::newRow("丁 day, 午") << 4 << 7 << TGJRec{3, 7, 7};
    }

    void periodStemFollowsTheDayStem()
    {
        QFETCH(int, dayGon);
        QFETCH(int, item);
        const HourRun run = RunHourDialog(static_cast<std::uint8_t>(dayGon), [&](THrInForm& f) {
            // Items are indexed from 0 while the table counts from 1, so item % 13 is the
            // following period, wrapping at the end: for 13 it clicks index 0 first, then 12.
            Click(f.HrRGroup->Item(item % 13));  // another period first: the last choice counts
            Click(f.HrRGroup->Item(item - 1));
            QVERIFY(f.OKButton->Enabled());
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QTEST(run.hr, "hr");
    }

    void nothingClipped()
    {
        RunHourDialog(1, [](THrInForm& f) {
            Click(f.HrRGroup->Item(12));
            CheckNothingClipped(f);
        });
    }

    // Both ways out drop the chosen period and zero the record; the code tells them apart, 1 for
    // the quit button and, for the close box, the -1 set before showing.
    void quitAndCloseBox()
    {
        const HourRun quit = RunHourDialog(1, [](THrInForm& f) {
            Click(f.HrRGroup->Item(3));
            Click(f.CancelButton);
        });
        QCOMPARE(quit.result, 1);
        QCOMPARE(quit.hr, TGJRec{});
        const HourRun closed = RunHourDialog(1, [](THrInForm& f) {
            Click(f.HrRGroup->Item(3));
            f.close();
        });
        QCOMPARE(closed.result, -1);
        QCOMPARE(HrInResult, -1);
        QCOMPARE(closed.hr, TGJRec{});
    }
};

QTEST_MAIN(TestHourDialog)
#include "test_hour_dialog.moc"
