// The main window: its controls, the order it enforces, the birth and target
// wizards on the real dialogs, the guard of the compute button and the
// discard step.
#include <QAccessible>
#include <QTest>

#include <string>

#include "core/chart_texts.h"
#include "core/engine.h"
#include "mainwindow_support.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// The fields are lunar year, month, leap flag, day and hour period. Periods count from 1 for 子, so
// the 5 used in later tests is 辰.
constexpr TLunarMoment Birth1984{1984, 1, false, 1, 1};  // 1984-02-02, 丙寅 day, 戊子 hour
// Both lines are compared character for character, so the double spaces between the parts belong
// to the expected text.
constexpr std::string_view Birth1984GC = "陽曆:  1984年 2月 2日  星期四";
constexpr std::string_view Birth1984LC = "陰曆:  甲子(1984)年  丙寅正月  丙寅初一日  戊子時";

std::string Utf8(const QString& s) { return s.toStdString(); }

// The enabled flags of MFRGroup, TDRGroup, PTypeRGroup, GetCDateButton,
// ComputeButton, DisplayPButton and SavePButton, as a string of 0 and 1.
std::string Enabled(const TMainForm& f)
{
    // The position of a character is its meaning, so the order of the list below must not change.
    // "1111100" means everything up to the compute button is open while display and save are still
    // closed; computeIsSafeWhenReachedAnyway reads those last two with substr(5).
    std::string s;
    // The casts give the braced list a single element type. Without them the pointers to different
    // classes would not form one initializer list for the loop.
    for (const QWidget* w :
         {static_cast<QWidget*>(f.MFRGroup), static_cast<QWidget*>(f.TDRGroup), static_cast<QWidget*>(f.PTypeRGroup),
          static_cast<QWidget*>(f.GetCDateButton), static_cast<QWidget*>(f.ComputeButton),
          static_cast<QWidget*>(f.DisplayPButton), static_cast<QWidget*>(f.SavePButton)})
        s += w->isEnabled() ? '1' : '0';
    return s;
}

std::string Labels(const TMainForm& f, bool target)
{
    // The Gregorian line comes first and the lunar line after the bar. A result of "|" means both
    // labels are empty, and "|陰曆: ..." that only the lunar one is written.
    return target ? f.C_GCLabel->Caption() + "|" + f.C_LCLabel->Caption()
                  : f.B_GCLabel->Caption() + "|" + f.B_LCLabel->Caption();
}

bool AllStarListsEmpty(const TChart& chart)
{
    // Palaces and their lists are counted from 1 here, so index 0 of either array is not looked
    // at.
    for (int b = 1; b <= 12; ++b)
        for (int l = 1; l <= ListCount; ++l)
            if (!chart.Palaces[static_cast<std::size_t>(b)].Lists[static_cast<std::size_t>(l)].empty()) return false;
    return true;
}

std::size_t StarListNodes(const TChart& chart)
{
    // The sum over all twelve palaces shows whether a second computation added to the lists
    // instead of replacing them, since leftover stars would raise it.
    std::size_t n = 0;
    for (int b = 1; b <= 12; ++b)
        for (int l = 1; l <= ListCount; ++l)
            n += chart.Palaces[static_cast<std::size_t>(b)].Lists[static_cast<std::size_t>(l)].size();
    return n;
}

}  // namespace

// Each test builds a TMainForm of its own, so no birth, target or chart passes from one test to
// the next. Within a test the order of picks and wizard runs matters, because the form opens its
// controls step by step. A slot ending in _data supplies the rows for the test of the same name,
// which then runs once for each row.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so that the text widths and font sizes checked below are
    // measured after the program's fonts are set up.
    void initTestCase() { UseProgramFonts(); }

    void startState();
    void dateLabelsFitTheirWidth();
    void enableTableStepByStep();
    void quitInFirstYearDialogLeavesStart();
    void birthWizardErrorsAndQuit_data();
    void birthWizardErrorsAndQuit();
    void birthBackSteps();
    void targetBackStepKeepsLatestMonth();
    void targetYearSpan_data();
    void targetYearSpan();
    void targetBeforeBirth_data();
    void targetBeforeBirth();
    void gregorianTargetMonthCheckedAtDayStep();
    void targetWizardLengthByChartType_data();
    void targetWizardLengthByChartType();
    void failedBirthCannotBeComputed();
    void rejectedTargetStaysRejected();
    void flowHourAgainEnablesComputeAtOnce();
    void computeIsSafeWhenReachedAnyway();
    void computeTwiceKeepsOneChart();
    void discardAfterComputation();
    void accessibleRolesAndNames();
    void keyboardWorksTheWindow();
    void closeButtonClosesTheWindow();
};

void MainWindowTest::startState()
{
    TMainForm f;
    // The expected text is wrapped in std::string because QCOMPARE wants both sides to be of the
    // same type.
    QCOMPARE(f.Caption(), std::string("Qorvel紫微斗數 (ver.2002.0002)"));
    QCOMPARE(f.size(), QSize(544, 405));

    struct Row {
        QWidget* control;
        std::string caption;
        QRect bounds;
        bool enabled;
    };
    // clang-format off
    const Row rows[] = {
        {f.GetBDateButton, "輸入出生日期", {24, 24, 97, 33}, true},
        {f.MFRGroup, "", {40, 72, 137, 41}, false},
        {f.TDRGroup, "", {32, 128, 161, 41}, false},
        {f.PTypeRGroup, "輸入星盤類別", {232, 72, 273, 97}, false},
        {f.GetCDateButton, "輸入推算日期", {24, 192, 97, 33}, false},
        {f.ComputeButton, "計算星盤", {24, 240, 97, 33}, false},
        {f.DisplayPButton, "顯示星盤", {280, 240, 97, 33}, false},
        {f.SavePButton, "儲存星盤", {400, 240, 97, 33}, false},
        {f.CloseButton, "結束", {32, 336, 65, 33}, true},
        {f.B_GCLabel, "", {136, 16, 361, 17}, true},
        {f.B_LCLabel, "", {136, 40, 361, 17}, true},
        {f.C_GCLabel, "", {136, 184, 361, 17}, true},
        {f.C_LCLabel, "", {136, 208, 361, 17}, true},
        {f.CmpResultLabel, "", {136, 248, 129, 25}, true},
        {f.SaveResultLabel, "", {24, 296, 497, 25}, true},
    };
    // clang-format on
    for (const Row& r : rows) {
        QVERIFY(r.control != nullptr);
        std::string caption;
        // A control is a button, a group box or a label, so at most one of the three casts
        // succeeds. An empty caption can therefore mean an empty text or a group without a title,
        // as with the gender and plate groups.
        if (auto* b = qobject_cast<QAbstractButton*>(r.control)) caption = Utf8(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(r.control)) caption = Utf8(g->title());
        if (auto* l = qobject_cast<QLabel*>(r.control)) caption = Utf8(l->text());
        QCOMPARE(caption, r.caption);
        QCOMPARE(r.control->geometry(), r.bounds);
        QCOMPARE(r.control->isEnabled(), r.enabled);
    }
    // The trailing spaces of the first four captions are part of the expected text; trimming them
    // on either side would break the comparison.
    const std::vector<std::string> ptypes{"本命    ", "運限    ", "流年    ", "流月    ", "流日", "流時"};
    QCOMPARE(f.PTypeRGroup->Count(), 6);
    QCOMPARE(f.PTypeRGroup->Columns(), 3);
    for (int i = 0; i < 6; ++i) QCOMPARE(f.PTypeRGroup->ItemCaption(i), ptypes[static_cast<std::size_t>(i)]);
    QCOMPARE(f.MFRGroup->ItemCaption(0) + f.MFRGroup->ItemCaption(1), std::string("男女"));
    QCOMPARE(f.TDRGroup->ItemCaption(0) + f.TDRGroup->ItemCaption(1), std::string("天盤地盤"));
    // An index of -1 means no item is selected. The request matches it with PType 0, which stands
    // for no chart type, because picking item 0 later stores 1.
    for (TRadioGroup* g : {f.MFRGroup, f.TDRGroup, f.PTypeRGroup}) QCOMPARE(g->ItemIndex(), -1);
    QCOMPARE(f.Request.PType, 0);
    QVERIFY(!f.Request.IsFemale && !f.Request.IsDiPan);
    QCOMPARE(f.SaveResultLabel->font().pixelSize(), f.B_GCLabel->font().pixelSize() - 2);
}

// The longest lines the wizards write must be readable in full.
void MainWindowTest::dateLabelsFitTheirWidth()
{
    TMainForm f;
    // clang-format off
    const std::string longest[] = {
        "陰曆:  癸亥(2043)年  甲子潤十二月  甲子廿八日  甲子時",
        "陽曆:  2043年 12月 28日  星期六",
        "陽曆: 推算年月份輸入錯誤",
    };
    // clang-format on
    for (const std::string& text : longest) {
        // One label stands for all four date labels, since startState holds them to the same size
        // of 361 by 17. That is why a Gregorian line is also written into this lunar label.
        f.C_LCLabel->SetCaption(text);
        QVERIFY2(f.C_LCLabel->fontMetrics().horizontalAdvance(f.C_LCLabel->text()) <= f.C_LCLabel->width(),
                 text.c_str());
        // The font's line height may exceed the label by up to 4 pixels, so with a height of 17 a
        // line of 21 still passes.
        QVERIFY(f.C_LCLabel->fontMetrics().height() <= f.C_LCLabel->height() + 4);
    }
}

void MainWindowTest::enableTableStepByStep()
{
    TMainForm f;
    QCOMPARE(Enabled(f), std::string("0000000"));
    QVERIFY(EnterBirth(f, Birth1984));
    QCOMPARE(Labels(f, false), std::string(Birth1984GC) + "|" + std::string(Birth1984LC));
    // A finished birth opens the gender group and nothing further; the plate group waits for a
    // gender.
    QCOMPARE(Enabled(f), std::string("1000000"));
    Pick(f.MFRGroup, 1);
    QVERIFY(f.Request.IsFemale);
    QCOMPARE(Enabled(f), std::string("1100000"));
    // 地盤 needs no chart type. The compute button opens at once, the chart type group stays closed
    // and PType remains 0.
    Pick(f.TDRGroup, 1);  // 地盤
    QVERIFY(f.Request.IsDiPan);
    QCOMPARE(f.Request.PType, 0);
    QCOMPARE(Enabled(f), std::string("1100100"));
    // Changing back to 天盤 takes the compute button away again, because this plate needs a chart
    // type first.
    Pick(f.TDRGroup, 0);  // 天盤
    QCOMPARE(Enabled(f), std::string("1110000"));
    Pick(f.PTypeRGroup, 0);  // 本命
    QCOMPARE(f.Request.PType, 1);
    QCOMPARE(Enabled(f), std::string("1110100"));
    // 流年 depends on a target date, so the target button opens and the compute button, open for 本命
    // a moment ago, closes until the target is entered.
    Pick(f.PTypeRGroup, 2);  // 流年, no target yet
    QCOMPARE(Enabled(f), std::string("1111000"));
    // Only the year appears in the lunar label and the Gregorian one stays empty, because a 流年
    // chart takes no month, day or hour from the target.
    QVERIFY(EnterTarget(f, {2024, 1, false, 1, 1}));
    QCOMPARE(Labels(f, true), std::string("|陰曆:  甲辰(2024)年  "));
    QCOMPARE(Enabled(f), std::string("1111100"));
    Press(f.ComputeButton);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string("推算星盤成功"));
    QCOMPARE(Enabled(f), std::string("1111111"));

    // A new birth date with a gender selected: the plate group at once,
    // without a plate; the target stays.
    QVERIFY(EnterBirth(f, {1990, 6, false, 15, 7}));
    // Compared with "1111111" before, the chart type, target, compute, display and save controls
    // are all closed again. The plate group stays open only because the gender is still selected.
    QCOMPARE(Enabled(f), std::string("1100000"));
    QCOMPARE(f.TDRGroup->ItemIndex(), -1);
    QCOMPARE(f.PTypeRGroup->ItemIndex(), -1);
    QCOMPARE(f.MFRGroup->ItemIndex(), 1);
    QCOMPARE(f.Request.C_Yr.Num, 2024);
    QCOMPARE(Labels(f, true), std::string("|陰曆:  甲辰(2024)年  "));
    QCOMPARE(f.CmpResultLabel->Caption(), std::string());
}

void MainWindowTest::quitInFirstYearDialogLeavesStart()
{
    TMainForm f;
    // The script holds one step for each dialog the wizard is expected to open, here just the year
    // dialog.
    QVERIFY(RunScript({QuitStep()}, [&] { Press(f.GetBDateButton); }));
    QCOMPARE(Enabled(f), std::string("0000000"));
    QCOMPARE(Labels(f, false), std::string("|"));
    // Both forms of the year must be blank: the pillar equals a default TGJRec and the Gregorian
    // year is 0.
    QVERIFY(f.Request.B_Yr == TGJRec{});
    QCOMPARE(f.Request.B_GC.Yr, 0);
}

void MainWindowTest::birthWizardErrorsAndQuit_data()
{
    QTest::addColumn<int>("failingStep");  // 0 year .. 3 hour
    QTest::addColumn<bool>("quit");        // "退出" rather than the close box
    QTest::addColumn<QString>("labels");
    const char* errors[] = {"陽曆: 年份輸入錯誤|陰曆: 年份輸入錯誤", "陽曆: 月份輸入錯誤|陰曆: 月份輸入錯誤",
                            "陽曆: 日期輸入錯誤|陰曆: 日期輸入錯誤", "陽曆: 時辰輸入錯誤|陰曆: 時辰輸入錯誤"};
    const char* names[] = {"year", "month", "day", "hour"};
    // Each of the four dialogs gives two rows, eight in all. Closing the box leaves the error pair
    // of that step, while "退出" leaves both labels empty, which Labels writes as "|".
    for (int step = 0; step < 4; ++step) {
        QTest::addRow("%s closed", names[step]) << step << false << QString::fromUtf8(errors[step]);
        QTest::addRow("%s quit", names[step]) << step << true << QStringLiteral("|");
    }
}

// A birth wizard ended early writes its error pair (or empties the labels on
// "退出"), zeroes the failed step only, and enables nothing.
void MainWindowTest::birthWizardErrorsAndQuit()
{
    QFETCH(int, failingStep);
    QFETCH(bool, quit);
    QFETCH(QString, labels);
    TMainForm f;
    std::deque<TStep> steps = MomentSteps(Birth1984);
    // Keeps only the answers given before the failing dialog. With failingStep 2 the year and the
    // month are answered, and the step added next ends the day dialog.
    steps.resize(static_cast<std::size_t>(failingStep));
    steps.push_back(quit ? QuitStep() : CloseBoxStep());
    QVERIFY(RunScript(steps, [&] { Press(f.GetBDateButton); }));
    QCOMPARE(QString::fromStdString(Labels(f, false)), labels);
    QCOMPARE(Enabled(f), std::string("0000000"));
    const TGJRec* pillars[] = {&f.Request.B_Yr, &f.Request.B_Mth, &f.Request.B_Day, &f.Request.B_Hr};
    // The steps before the failing one keep their pillars. With failingStep 2 the year and month
    // are complete, while the day and hour are not.
    for (int i = 0; i < 4; ++i) QCOMPARE(IsComplete(*pillars[i]), i < failingStep);
}

void MainWindowTest::birthBackSteps()
{
    TMainForm f;
    // The check runs inside the script, when the year dialog comes up for the second time. By then
    // the month pillar, the leap flag and the Gregorian month must all be cleared, or a stale
    // month could be combined with a new year.
    const auto monthZeroed = [&] {
        QVERIFY(f.Request.B_Mth == TGJRec{});
        QVERIFY(!f.Request.B_Leap);
        QCOMPARE(f.Request.B_GC.Mth, 0);
    };
    // 修改年份 goes back to a new year dialog with the month zeroed; 修改月份
    // back to the month dialog, whose new month replaces the first.
    QVERIFY(RunScript({YearStep(1984), BackStep(), Checked(monthZeroed, YearStep(1984)), MonthStep(3), BackStep(),
                       MonthStep(10, true), DayStep(5), HourStep(2)},
                      [&] { Press(f.GetBDateButton); }));
    // The first choice, month 3, must leave no trace: both the number and the leap flag come from
    // the second month dialog.
    QCOMPARE(f.Request.B_Mth.Num, 10);
    QVERIFY(f.Request.B_Leap);
    QVERIFY(f.B_LCLabel->Caption().find("乙亥潤十月  ") != std::string::npos);
    QCOMPARE(Enabled(f), std::string("1000000"));

    // "退出" in the year dialog reached by the back step empties the labels and
    // zeroes the year.
    QVERIFY(RunScript({YearStep(1984), BackStep(), QuitStep()}, [&] { Press(f.GetBDateButton); }));
    // The same form already held a complete birth from the run above, so this also shows that
    // quitting clears the old year and the old label texts.
    QCOMPARE(Labels(f, false), std::string("|"));
    QVERIFY(f.Request.B_Yr == TGJRec{});
    QCOMPARE(f.Request.B_GC.Yr, 0);
}

void MainWindowTest::targetBackStepKeepsLatestMonth()
{
    TMainForm f;
    // The chart type group opens only once birth, gender and 天盤 are set, so this has to come
    // before a chart type is picked.
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    Pick(f.PTypeRGroup, 4);  // 流日
    // Runs while the day dialog is open. The lunar line must carry month 5 from the second month
    // dialog and not month 3 as well, and there is no Gregorian line because no day is known yet.
    const auto latestMonth = [&] {
        QCOMPARE(f.C_LCLabel->Caption(), std::string("陰曆:  甲辰(2024)年  庚午五月  "));
        QCOMPARE(f.C_GCLabel->Caption(), std::string());
    };
    QVERIFY(RunScript({YearStep(2024), MonthStep(3), BackStep(), MonthStep(5), Checked(latestMonth, QuitStep())},
                      [&] { Press(f.GetCDateButton); }));
    // Quitting at the day step removes even the year and month already shown, and the unfinished
    // target does not open the compute button.
    QCOMPARE(Labels(f, true), std::string("|"));
    QVERIFY(!f.ComputeButton->isEnabled());
}

void MainWindowTest::targetYearSpan_data()
{
    QTest::addColumn<int>("targetYear");
    QTest::addColumn<QString>("labels");
    // The accepted span runs from the birth year to 120 years later, both ends included: for 1950
    // that is 1950 to 2070. The two ends carry the same pillar 庚寅 because 120 years are two full
    // cycles of sixty.
    QTest::newRow("birth year") << 1950 << QString::fromUtf8("|陰曆:  庚寅(1950)年  ");
    QTest::newRow("plus 120") << 2070 << QString::fromUtf8("|陰曆:  庚寅(2070)年  ");
    QTest::newRow("plus 121") << 2071 << QString::fromUtf8("陽曆: 推算年份輸入錯誤|陰曆: 推算年份輸入錯誤");
    QTest::newRow("minus 1") << 1949 << QString::fromUtf8("陽曆: 推算年份輸入錯誤|陰曆: 推算年份輸入錯誤");
}

void MainWindowTest::targetYearSpan()
{
    QFETCH(int, targetYear);
    QFETCH(QString, labels);
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, {1950, 3, false, 3, 3}));
    Pick(f.PTypeRGroup, 2);  // 流年
    // One answer is enough, because the 流年 wizard has only the year dialog and the span is checked
    // right there.
    QVERIFY(RunScript({YearStep(targetYear)}, [&] { Press(f.GetCDateButton); }));
    QCOMPARE(QString::fromStdString(Labels(f, true)), labels);
    // The verdict is read from the expected text. The error pair starts with "陽曆: ", whereas an
    // accepted year has no Gregorian line and so starts with "|".
    const bool accepted = !labels.startsWith(QStringLiteral("陽曆: "));
    QCOMPARE(f.ComputeButton->isEnabled(), accepted);
    QCOMPARE(f.Request.C_Yr.Num, targetYear);  // a rejected year stays stored
}

void MainWindowTest::targetBeforeBirth_data()
{
    QTest::addColumn<int>("birthMonth");
    QTest::addColumn<bool>("birthLeap");
    QTest::addColumn<int>("birthDay");
    QTest::addColumn<int>("targetMonth");
    QTest::addColumn<bool>("targetLeap");
    QTest::addColumn<int>("targetDay");  // 0: a flow-month chart
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("dialogs");  // how many target dialogs the wizard opens
    QTest::newRow("earlier month") << 5 << false << 12 << 3 << false << 0 << false << 2;
    // A flow-month chart compares months only. The birth on day 12 does not matter, so the birth
    // month itself is accepted.
    QTest::newRow("same month, flow month") << 5 << false << 12 << 5 << false << 0 << true << 2;
    // The month equals the birth month and passes, so the wizard goes on to a third dialog, where
    // day 10 is turned away for lying before day 12.
    QTest::newRow("same month, earlier day") << 5 << false << 12 << 5 << false << 10 << false << 3;
    QTest::newRow("same day") << 5 << false << 12 << 5 << false << 12 << true << 3;
    QTest::newRow("later month, earlier day") << 5 << false << 12 << 6 << false << 1 << true << 3;
    // 1984 repeats its tenth month; the leap month follows the regular one.
    QTest::newRow("regular month before leap birth") << 10 << true << 5 << 10 << false << 0 << false << 2;
    // The regular tenth month already lies before the leap birth month, so the wizard stops at the
    // month dialog. Day 20 is never asked for, although it is greater than the birth day 5.
    QTest::newRow("regular month, later day, leap birth") << 10 << true << 5 << 10 << false << 20 << false << 2;
    // The month order outweighs the day: day 1 of the leap month comes after day 20 of the regular
    // one, so the target is accepted.
    QTest::newRow("leap month after regular birth") << 10 << false << 20 << 10 << true << 1 << true << 3;
}

void MainWindowTest::targetBeforeBirth()
{
    QFETCH(int, birthMonth);
    QFETCH(bool, birthLeap);
    QFETCH(int, birthDay);
    QFETCH(int, targetMonth);
    QFETCH(bool, targetLeap);
    QFETCH(int, targetDay);
    QFETCH(bool, accepted);
    QFETCH(int, dialogs);
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, {1984, birthMonth, birthLeap, birthDay, 5}));
    Pick(f.PTypeRGroup, targetDay == 0 ? 3 : 4);  // 流月 or 流日
    // For a flow-month row this also builds DayStep(0), which never reaches a dialog because the
    // resize below cuts the list to the two dialogs of that row.
    std::deque<TStep> steps{YearStep(1984), MonthStep(targetMonth, targetLeap), DayStep(targetDay)};
    steps.resize(static_cast<std::size_t>(dialogs));
    QVERIFY(RunScript(steps, [&] { Press(f.GetCDateButton); }));
    QCOMPARE(f.ComputeButton->isEnabled(), accepted);
    // The same error pair is written whether the month dialog or the day dialog turned the target
    // away.
    if (!accepted) QCOMPARE(Labels(f, true), std::string("陽曆: 推算年月份輸入錯誤|陰曆: 推算年月份輸入錯誤"));
    else QVERIFY(f.C_LCLabel->Caption().starts_with("陰曆:  甲子(1984)年  "));
}

// A Gregorian target month has no lunar month until the day step, which then
// checks the whole date, also when the date falls into the lunar year before.
void MainWindowTest::gregorianTargetMonthCheckedAtDayStep()
{
    TMainForm f;
    // The birth day is the Gregorian 11 June, so the targets below fall one day before it, on it,
    // and months before it.
    QVERIFY(PrepareHeavenPlate(f, {1984, 5, false, 12, 5}));  // 1984-06-11
    Pick(f.PTypeRGroup, 4);                                   // 流日
    // Checked when the day dialog opens. The Gregorian line already shows the month, while the
    // lunar line still ends after the year.
    const auto monthLine = [&] { QCOMPARE(Labels(f, true), std::string("陽曆:  1984年 6月|陰曆:  甲子(1984)年  ")); };
    QVERIFY(RunScript({YearStep(1984), GregorianMonthStep(6), Checked(monthLine, DayStep(10, true))},
                      [&] { Press(f.GetCDateButton); }));
    QCOMPARE(Labels(f, true), std::string("陽曆: 推算年月份輸入錯誤|陰曆: 推算年月份輸入錯誤"));
    QVERIFY(!f.ComputeButton->isEnabled());

    // The birth day itself is accepted, and only now does the lunar line gain its month and day,
    // converted from the whole Gregorian date.
    QVERIFY(RunScript({YearStep(1984), GregorianMonthStep(6), DayStep(11, true)}, [&] { Press(f.GetCDateButton); }));
    QCOMPARE(Labels(f, true),
             std::string("陽曆:  1984年 6月 11日  星期一|陰曆:  甲子(1984)年  庚午五月  丙子十二日  "));
    QVERIFY(f.ComputeButton->isEnabled());

    // 10 January 1984 still belongs to the lunar year 1983, before the birth.
    QVERIFY(RunScript({YearStep(1984), GregorianMonthStep(1), DayStep(10, true)}, [&] { Press(f.GetCDateButton); }));
    // The day step replaces the entered year 1984 with the lunar year the date really belongs to,
    // and that year stays stored although the target is rejected.
    QCOMPARE(f.Request.C_Yr.Num, 1983);
    QCOMPARE(Labels(f, true), std::string("陽曆: 推算年月份輸入錯誤|陰曆: 推算年月份輸入錯誤"));
    QVERIFY(!f.ComputeButton->isEnabled());
}

void MainWindowTest::targetWizardLengthByChartType_data()
{
    // The item is the index in the chart type group, counted from 0, and dialogs is the number of
    // steps the script must supply.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("lunar");
    QTest::newRow("運限") << 1 << 1 << QString::fromUtf8("陰曆:  甲辰(2024)年  ");
    QTest::newRow("流年") << 2 << 1 << QString::fromUtf8("陰曆:  甲辰(2024)年  ");
    QTest::newRow("流月") << 3 << 2 << QString::fromUtf8("陰曆:  甲辰(2024)年  己巳四月  ");
    QTest::newRow("流日") << 4 << 3 << QString::fromUtf8("陰曆:  甲辰(2024)年  己巳四月  己卯初八日  ");
    QTest::newRow("流時") << 5 << 4 << QString::fromUtf8("陰曆:  甲辰(2024)年  己巳四月  己卯初八日  戊辰時");
}

// Each chart type asks for as many target dialogs as it needs, ends with the
// compute button enabled, and in the month dialog offers the Gregorian month
// only from the flow day on.
void MainWindowTest::targetWizardLengthByChartType()
{
    QFETCH(int, item);
    QFETCH(int, dialogs);
    QFETCH(QString, lunar);
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    Pick(f.PTypeRGroup, item);
    std::deque<TStep> steps{YearStep(2024), MonthStep(4), DayStep(8), HourStep(5)};
    steps.resize(static_cast<std::size_t>(dialogs));
    // Rows with one dialog have no second step to wrap. The wrapper captures a copy of the
    // original step before it replaces it; calling steps[1] by reference instead would make it
    // call itself without end. It checks the Gregorian choice first and then answers the dialog as
    // before.
    if (dialogs >= 2)
        steps[1] = [&, month = steps[1]](QWidget& dialog) {
            QCOMPARE(dynamic_cast<TMthInForm*>(&dialog)->GCInRButton->isEnabled(), item != 3);
            month(dialog);
        };
    QVERIFY(RunScript(steps, [&] { Press(f.GetCDateButton); }));
    QCOMPARE(QString::fromStdString(f.C_LCLabel->Caption()), lunar);
    // The Gregorian line is filled only when a day is known, so the rows with one or two dialogs
    // leave it empty.
    QCOMPARE(f.C_GCLabel->Caption().empty(), dialogs < 3);
    QVERIFY(f.ComputeButton->isEnabled());
}

// The gender group stays enabled after a birth wizard that failed half-way;
// it must not lead to a chart of the half-entered birth.
void MainWindowTest::failedBirthCannotBeComputed()
{
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    // Replaces a complete birth with one that stops at the hour dialog, so the request holds a new
    // year, month and day without an hour.
    QVERIFY(RunScript({YearStep(1990), MonthStep(2), DayStep(2), QuitStep()}, [&] { Press(f.GetBDateButton); }));
    QVERIFY(f.Request.B_Hr == TGJRec{});
    QCOMPARE(Enabled(f), std::string("1000000"));
    Pick(f.MFRGroup, 1);
    Pick(f.TDRGroup, 1);  // 地盤
    // With a complete birth 地盤 would open the compute button at once; here the empty hour pillar
    // keeps it closed. The picks that follow try the other two ways to reach it, 本命 and a chart
    // type with a target.
    QVERIFY(!f.ComputeButton->isEnabled());
    Pick(f.TDRGroup, 0);
    Pick(f.PTypeRGroup, 0);  // 本命
    QVERIFY(!f.ComputeButton->isEnabled());
    Pick(f.PTypeRGroup, 2);  // 流年 with a target entered now
    QVERIFY(RunScript({YearStep(2024)}, [&] { Press(f.GetCDateButton); }));
    QVERIFY(!f.ComputeButton->isEnabled());
}

// A target the wizard turned away stays in the request; picking the chart
// type again must not make it computable.
void MainWindowTest::rejectedTargetStaysRejected()
{
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, {1984, 5, false, 12, 5}));
    Pick(f.PTypeRGroup, 3);  // 流月, target month 3 of the birth year
    QVERIFY(RunScript({YearStep(1984), MonthStep(3)}, [&] { Press(f.GetCDateButton); }));
    QVERIFY(!f.ComputeButton->isEnabled());
    Pick(f.PTypeRGroup, 2);  // 流年: the year itself is valid
    // 流年 looks at the target year alone, and 1984 equals the birth year. Going back to 流月 brings
    // month 3 into play again, which lies before birth month 5.
    QVERIFY(f.ComputeButton->isEnabled());
    Pick(f.PTypeRGroup, 3);
    QVERIFY(!f.ComputeButton->isEnabled());

    Pick(f.PTypeRGroup, 2);  // a year beyond the span
    // The span for a 1984 birth ends in 2104, so 2105 is one year too far.
    QVERIFY(RunScript({YearStep(2105)}, [&] { Press(f.GetCDateButton); }));
    QVERIFY(!f.ComputeButton->isEnabled());
    // Passes through 本命, which needs no target, and then returns to a type that does, so the
    // stored year 2105 has to be judged anew.
    Pick(f.PTypeRGroup, 0);
    Pick(f.PTypeRGroup, 1);  // 運限
    QVERIFY(!f.ComputeButton->isEnabled());

    // A birth entered later than a stored target makes it outdated too.
    Pick(f.PTypeRGroup, 2);
    QVERIFY(RunScript({YearStep(2000)}, [&] { Press(f.GetCDateButton); }));
    QVERIFY(f.ComputeButton->isEnabled());
    QVERIFY(EnterBirth(f, {2001, 1, false, 1, 1}));
    // The new birth cleared the plate and the chart type but kept the gender, so only these two
    // have to be picked again before the stored year 2000 is compared with the birth year 2001.
    Pick(f.TDRGroup, 0);
    Pick(f.PTypeRGroup, 2);
    QVERIFY(!f.ComputeButton->isEnabled());
}

void MainWindowTest::flowHourAgainEnablesComputeAtOnce()
{
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    Pick(f.PTypeRGroup, 5);  // 流時 before any target hour
    // 流時 needs a target down to the hour, and none is stored yet.
    QVERIFY(!f.ComputeButton->isEnabled());
    QVERIFY(EnterTarget(f, {2024, 4, false, 8, 5}));
    QVERIFY(f.ComputeButton->isEnabled());
    Pick(f.PTypeRGroup, 0);
    Pick(f.PTypeRGroup, 5);
    // The stop at 本命 leaves the stored target alone, so returning to 流時 finds it complete and does
    // not ask for the wizard again.
    QVERIFY(f.ComputeButton->isEnabled());
    Press(f.ComputeButton);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string("推算星盤成功"));
}

void MainWindowTest::computeIsSafeWhenReachedAnyway()
{
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    Pick(f.PTypeRGroup, 0);
    Press(f.ComputeButton);
    QVERIFY(f.DisplayPButton->isEnabled());
    // Writing to the request directly goes past the controls, so the compute button stays enabled
    // and the press below really reaches the computation with an incomplete birth.
    f.Request.B_Hr = TGJRec{};  // as a failed birth wizard leaves it
    Press(f.ComputeButton);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string());
    QCOMPARE(Enabled(f).substr(5), std::string("00"));
    // The chart of the first press must be gone as well; otherwise a chart that no longer fits the
    // request would remain in the form.
    QVERIFY(AllStarListsEmpty(f.Chart));
}

void MainWindowTest::computeTwiceKeepsOneChart()
{
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    Pick(f.PTypeRGroup, 5);
    QVERIFY(EnterTarget(f, {2024, 4, false, 8, 5}));
    Press(f.ComputeButton);
    const std::size_t once = StarListNodes(f.Chart);
    // A copy, so that the second computation cannot change the texts it is compared with.
    const TChartTexts first = f.Texts;
    QVERIFY(once > 0);
    Press(f.ComputeButton);
    QCOMPARE(StarListNodes(f.Chart), once);
    QCOMPARE(f.Texts.Info2Text, first.Info2Text);
    QCOMPARE(f.Texts.PalaceText, first.PalaceText);
}

void MainWindowTest::discardAfterComputation()
{
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, Birth1984));
    Pick(f.PTypeRGroup, 0);
    Press(f.ComputeButton);
    // The caption is set by hand, so the test needs no real saving to see that the line is
    // emptied.
    f.SaveResultLabel->SetCaption("成功儲存星盤: x.htm");
    QVERIFY(!AllStarListsEmpty(f.Chart));
    Pick(f.MFRGroup, 1);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string());
    QCOMPARE(f.SaveResultLabel->Caption(), std::string());
    // The plate group and the chart type group stay open, but the compute button closes until one
    // of them is picked again.
    QCOMPARE(Enabled(f), std::string("1110000"));
    QVERIFY(AllStarListsEmpty(f.Chart));
    // The plate picked again brings the compute button back.
    Pick(f.TDRGroup, 1);
    QVERIFY(f.ComputeButton->isEnabled());
    Press(f.ComputeButton);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string("推算星盤成功"));
}

void MainWindowTest::accessibleRolesAndNames()
{
    TMainForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // A label's accessible name is expected to follow its current text, so it is given a text
    // first.
    f.B_LCLabel->SetCaption("陰曆:  甲子(1984)年  ");
    struct Row {
        QObject* object;
        QAccessible::Role role;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {&f, QAccessible::Dialog, "Qorvel紫微斗數 (ver.2002.0002)"},
        {f.GetBDateButton, QAccessible::Button, "輸入出生日期"},
        {f.MFRGroup, QAccessible::Grouping, "性別"},
        {f.MFRGroup->Item(1), QAccessible::RadioButton, "女"},
        {f.TDRGroup->Item(0), QAccessible::RadioButton, "天盤"},
        {f.PTypeRGroup, QAccessible::Grouping, "輸入星盤類別"},
        {f.PTypeRGroup->Item(5), QAccessible::RadioButton, "流時"},
        {f.CloseButton, QAccessible::Button, "結束"},
        {f.B_LCLabel, QAccessible::StaticText, "陰曆:  甲子(1984)年  "},
    };
    // clang-format on
    for (const Row& r : rows) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r.object);
        QVERIFY(a != nullptr);
        QCOMPARE(a->role(), r.role);
        // The gender group has no visible title, as startState shows, yet it must still announce
        // itself as 性別.
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(r.name));
    }
    QVERIFY(QAccessible::queryAccessibleInterface(f.ComputeButton)->state().disabled);
}

void MainWindowTest::keyboardWorksTheWindow()
{
    TMainForm f;
    f.show();
    // Key presses go by keyboard focus, which a widget gets only while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Space on the focused birth button runs the wizard.
    f.GetBDateButton->setFocus();
    QVERIFY(RunScript(MomentSteps(Birth1984), [&] { QTest::keyClick(f.GetBDateButton, Qt::Key_Space); }));
    QVERIFY(f.MFRGroup->isEnabled());
    // The wizard's dialogs may have taken the activation, so the window is made active again
    // before the focus is set.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.GetBDateButton->setFocus();
    // Tab reaches the gender items; Space picks one, the arrow keys the other.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // With no gender selected yet, Tab must still land on the first item of the group.
    QCOMPARE(QApplication::focusWidget(), f.MFRGroup->Item(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.MFRGroup->ItemIndex(), 0);
    QVERIFY(f.TDRGroup->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(f.MFRGroup->ItemIndex(), 1);
    QVERIFY(f.Request.IsFemale);
    // The focus moves through the controls in the order of the window.
    f.TDRGroup->Item(0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Pick(f.PTypeRGroup, 0);
    std::vector<QWidget*> visited;
    f.GetBDateButton->setFocus();
    // Twenty presses are more than the eleven entries of the expected order, so the focus has time
    // to come round to the birth button again.
    for (int i = 0; i < 20; ++i) {
        QWidget* w = QApplication::focusWidget();
        // A focused radio button is counted as its group, and several stops in a row within one
        // group are recorded once.
        QWidget* control = dynamic_cast<TRadioGroup*>(w->parentWidget()) ? w->parentWidget() : w;
        if (visited.empty() || visited.back() != control) visited.push_back(control);
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // The target, display and save buttons are missing because they are disabled at this point: 本命
    // needs no target and nothing has been computed. The birth button stands at both ends to show
    // that the focus runs in a ring.
    const std::vector<QWidget*> order{f.GetBDateButton, f.MFRGroup,       f.TDRGroup,      f.PTypeRGroup,
                                      f.ComputeButton,  f.CloseButton,    f.PeopleButton,  f.RulesButton,
                                      f.QuickButton,    f.LanguageButton, f.GetBDateButton};
    QVERIFY(visited.size() >= order.size());
    // Drops the start of the second round, so that exactly one round is compared.
    visited.resize(order.size());
    QCOMPARE(visited, order);
    // Enter on the focused compute button computes.
    f.ComputeButton->setFocus();
    QTest::keyClick(f.ComputeButton, Qt::Key_Return);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string("推算星盤成功"));
}

// "結束" closes the window, which ends the program's event loop.
void MainWindowTest::closeButtonClosesTheWindow()
{
    TMainForm f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Queued now but run only once exec has started, because closing the window earlier would
    // leave no loop to end.
    QTimer::singleShot(0, &f, [&] { Press(f.CloseButton); });
    // If the window does not end the loop within five seconds, the exit code 1 makes the
    // comparison below fail instead of leaving the test waiting for ever.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
