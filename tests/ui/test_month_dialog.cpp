// The month dialog, shown modally through its driver: the leap-month
// question, the two entry modes, going back and quitting.
#include <QtTest>

#include "core/calendar.h"
#include "tests/ui/ui_test_support.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// The starting values stand out from the answers expected after a run: results lie between -1 and
// 2, month numbers are 0, 10 or 11, and Gregorian months 0 or 5. A value the driver fails to store
// therefore shows up as 99 or 9, and `leap` starts true so that a missing false is noticed.
struct MonthRun {
    TGJRec mth{9, 9, 9};
    bool leap = true;
    std::uint8_t gcMth = 9;
    int result = 99;
};

// Shows a month dialog for the lunar year `lunarYr`, runs `script` in it and
// returns what the driver stored. `prepare` runs on the new window before the
// driver, as the wizard may.
MonthRun RunMonthDialog(std::uint16_t lunarYr, std::function<void(TMthInForm&)> script,
                        std::function<void(TMthInForm&)> prepare = {})
{
    MonthRun run;
    // Both cycle fields of the year record come from this one number, so they always belong to the
    // same `lunarYr` that is passed beside them.
    const std::uint8_t n = YrCycleNum(lunarYr);
    auto form = MakeForm<TMthInForm>(nullptr);
    if (prepare) prepare(*form);
    // The script has to be handed over before GetMth, because the dialog is modal and the driver
    // returns only once it has ended.
    WhileModal<TMthInForm>(std::move(script));
    // The form is moved into the driver and `form` must not be used afterwards, which is why
    // `prepare` runs earlier.
    run.result = GetMth(std::move(form), BirthWord, TGJRec{CycleGon(n), CycleJi(n), lunarYr}, lunarYr, run.mth,
                        run.leap, run.gcMth);
    return run;
}

}  // namespace

// While a dialog is open its working answers are read through the MthIn... names; what the driver
// stored is checked from MonthRun after it has returned. A failed QCOMPARE or QVERIFY inside a
// script leaves only that lambda: the failure is recorded, but the test function carries on once
// the dialog has ended.
class TestMonthDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void startState()
    {
        RunMonthDialog(1984, [](TMthInForm& f) {
            QCOMPARE(f.Caption(), std::string("月份輸入表"));
            QCOMPARE(f.size(), QSize(512, 432));
            QVERIFY(f.LCInRButton->Enabled() && f.GCInRButton->Enabled());
            QVERIFY(!f.LCMthRGroup->Enabled() && !f.LeapMthRGroup->Enabled() && !f.GCMthRGroup->Enabled());
            QVERIFY(!f.OKButton->Enabled());
            QVERIFY(f.ChgYrButton->Enabled() && f.CancelButton->Enabled());
            QCOMPARE(f.LCMthRGroup->Columns(), 6);
            // Items count from 0 and months from 1, so item 10 is the eleventh month and item 11
            // the twelfth.
            QCOMPARE(f.LCMthRGroup->ItemCaption(10), std::string("十一月"));
            QCOMPARE(f.GCMthRGroup->ItemCaption(11), std::string("12月"));
            QCOMPARE(f.LeapMthRGroup->Caption(), std::string());
        });
    }

    void leapQuestionOnlyForTheRepeatedMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("leapMonth");  // 0: the year repeats no month
        QTest::newRow("1984 repeats 10") << 1984 << 10;
        QTest::newRow("2023 repeats 2") << 2023 << 2;
        QTest::newRow("2000 repeats none") << 2000 << 0;
        QTest::newRow("1863 outside the calendar") << 1863 << 0;
    }

    void leapQuestionOnlyForTheRepeatedMonth()
    {
        QFETCH(int, year);
        QFETCH(int, leapMonth);
        RunMonthDialog(static_cast<std::uint16_t>(year), [&](TMthInForm& f) {
            Click(f.LCInRButton);
            QVERIFY(f.LCMthRGroup->Enabled());
            // All twelve months are clicked in one window, so the question has to come and go. For
            // 1984, m = 10 clicks item 9 and must raise it with OK off; m = 11 must take it away
            // again.
            for (int m = 1; m <= 12; ++m) {
                Click(f.LCMthRGroup->Item(m - 1));
                QCOMPARE(MthInLCMth, m);
                // A `leapMonth` of 0 equals no m from 1 to 12, so such years must never ask.
                const bool asks = m == leapMonth;
                QCOMPARE(f.LeapMthRGroup->Enabled(), asks);
                QCOMPARE(Q(f.LeapMthRGroup->Caption()), asks ? QString("是潤月嗎?") : QString());
                QCOMPARE(f.OKButton->Enabled(), !asks);
            }
        });
    }

    void answeringTheLeapQuestion_data()
    {
        QTest::addColumn<int>("answer");  // item of 是 / 否
        QTest::addColumn<bool>("leap");
        QTest::newRow("是") << 0 << true;
        QTest::newRow("否") << 1 << false;
    }

    void answeringTheLeapQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, leap);
        const MonthRun run = RunMonthDialog(1984, [&](TMthInForm& f) {
            Click(f.LCInRButton);
            // Item 9 is month 10, the one 1984 repeats, so OK has to wait for an answer.
            Click(f.LCMthRGroup->Item(9));  // 十月
            QVERIFY(!f.OKButton->Enabled());
            Click(f.LeapMthRGroup->Item(answer));
            QVERIFY(f.OKButton->Enabled());
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QCOMPARE(run.mth.Num, 10);
        QCOMPARE(run.leap, leap);
        // 0 means that no Gregorian month was given; the field started at 9, so it must have been
        // written.
        QCOMPARE(run.gcMth, 0);
    }

    void anotherMonthWithdrawsTheQuestion()
    {
        const MonthRun run = RunMonthDialog(1984, [](TMthInForm& f) {
            Click(f.LCInRButton);
            Click(f.LCMthRGroup->Item(9));
            // Answering 是 first gives the dialog a leap flag that must not travel on to month 11.
            Click(f.LeapMthRGroup->Item(0));
            Click(f.LCMthRGroup->Item(10));  // 十一月
            QVERIFY(!f.LeapMthRGroup->Enabled());
            QCOMPARE(f.LeapMthRGroup->ItemIndex(), -1);
            QCOMPARE(f.LeapMthRGroup->Caption(), std::string());
            QCOMPARE(MthInLeap, 0);
            QVERIFY(f.OKButton->Enabled());
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QCOMPARE(run.mth.Num, 11);
        QCOMPARE(run.leap, false);
    }

    void switchingToGregorianClearsTheLunarAnswer()
    {
        const MonthRun run = RunMonthDialog(1984, [](TMthInForm& f) {
            Click(f.LCInRButton);
            Click(f.LCMthRGroup->Item(9));
            Click(f.LeapMthRGroup->Item(0));
            Click(f.GCInRButton);
            QVERIFY(!f.LCInRButton->Checked());
            QCOMPARE(MthInLCMth, 0);
            QCOMPARE(MthInLeap, 0);
            QCOMPARE(f.LCMthRGroup->ItemIndex(), -1);
            QVERIFY(!f.LCMthRGroup->Enabled());
            QVERIFY(!f.LeapMthRGroup->Enabled());
            QCOMPARE(f.LeapMthRGroup->ItemIndex(), -1);
            // The new mode has no month yet, so the complete lunar answer given before must not
            // keep OK enabled.
            QVERIFY(!f.OKButton->Enabled());
            Click(f.GCMthRGroup->Item(2));  // 3月
            QVERIFY(f.OKButton->Enabled());
            // And back: the Gregorian month goes.
            Click(f.LCInRButton);
            QCOMPARE(MthInGCMth, 0);
            QCOMPARE(f.GCMthRGroup->ItemIndex(), -1);
            QVERIFY(!f.OKButton->Enabled());
            Click(f.GCInRButton);
            Click(f.GCMthRGroup->Item(4));  // 5月
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        // One mode's month is stored and the other's is 0. Here item 4 gives 5, and neither lunar
        // month 10 nor the 3月 picked earlier survives.
        QCOMPARE(run.mth.Num, 0);
        QCOMPARE(run.leap, false);
        QCOMPARE(run.gcMth, 5);
    }

    void gregorianModeDisabledByTheWizard()
    {
        RunMonthDialog(
            1984,
            [](TMthInForm& f) {
                // The button was disabled by `prepare` before the driver ran; the click must
                // change nothing, which also shows that the driver does not enable it again.
                Click(f.GCInRButton);
                QVERIFY(!f.GCInRButton->Checked());
                QVERIFY(!f.GCMthRGroup->Enabled());
                Click(f.LCInRButton);
                QVERIFY(f.LCMthRGroup->Enabled());
            },
            [](TMthInForm& f) { f.GCInRButton->SetEnabled(false); });
    }

    void nothingClipped()
    {
        RunMonthDialog(2043, [](TMthInForm& f) {
            // Checked as opened and again after a lunar month is picked, since enabled groups and
            // captions can change with the choice.
            CheckNothingClipped(f);
            Click(f.LCInRButton);
            Click(f.LCMthRGroup->Item(1));
            CheckNothingClipped(f);
        });
    }

    void backQuitAndCloseBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("修改年份") << "ChgYrButton" << 2;
        QTest::newRow("退出") << "CancelButton" << 1;
        QTest::newRow("close box") << "" << -1;
    }

    void backQuitAndCloseBox()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        const MonthRun run = RunMonthDialog(1984, [&](TMthInForm& f) {
            Click(f.LCInRButton);
            // With a plain month picked the entry could be confirmed, yet leaving must still
            // report its own code.
            Click(f.LCMthRGroup->Item(0));
            // `how` is the object name of the button to click; the empty name stands for closing
            // the window itself.
            if (how.isEmpty()) f.close();
            else Click(f.findChild<QWidget*>(how));
        });
        QCOMPARE(run.result, result);
        // The code is also kept outside the dialog, so it can still be read after the form is
        // gone.
        QCOMPARE(MthInResult, result);
    }
};

QTEST_MAIN(TestMonthDialog)
#include "test_month_dialog.moc"
