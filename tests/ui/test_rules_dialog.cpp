// The 流派 dialog: one labelled group per rule that keyboard and screen reader
// work, the choices kept between runs, a changed choice throwing the computed
// chart away, and a stored person's own choices winning over the settings.
#include <QAccessible>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "mainwindow_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/RulesUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

QString NameOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); }

void DoAction(QObject* object, const QString& action)
{
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(object)->actionInterface();
    QVERIFY(actions != nullptr && actions->actionNames().contains(action));
    actions->doAction(action);
}

// Opens the dialog from the window's button and runs `steps` on it.
bool RunRulesDialog(TMainForm& f, std::function<void(TRulesForm&)> steps)
{
    return RunScript({[steps = std::move(steps)](QWidget& d) {
                         if (auto* form = As<TRulesForm>(d)) steps(*form);
                     }},
                     [&] { Press(f.RulesButton); });
}

const TLunarMoment WuYearBirth{1968, 5, false, 10, 7};  // a 戊 year: 化科 differs between the tables

}  // namespace

class RulesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The settings go to a scratch place of Qt's test mode, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("ziwei"), QStringLiteral("ziwei")).clear();
        UseProgramFonts();
    }

    void groupsAreLabelledAndKeyboardAndReaderUsable()
    {
        TMainForm f;
        QVERIFY(RunRulesDialog(f, [](TRulesForm& d) {
            QCOMPARE(d.Caption(), std::string("流派設定"));
            CheckNothingClipped(d);
            for (std::size_t k = 0; k < ChartRuleCount; ++k) {
                TRadioGroup* g = d.RuleRGroups[k];
                const TRuleInfo& info = ChartRuleTable[k];
                QCOMPARE(g->Caption(), std::string(info.Title));
                QCOMPARE(NameOf(g), Q(std::string(info.Title)));
                QCOMPARE(g->Count(), int(info.ValueCount));
                QCOMPARE(g->ItemIndex(), int(info.Default));
                QVERIFY(g->ItemCaption(info.Default).ends_with("（預設）"));
            }
            QCOMPARE(QApplication::focusWidget(), d.RuleRGroups[0]->Item(0));
            // Keyboard: Space on the 中州 item of the first group.
            d.RuleRGroups[0]->Item(1)->setFocus();
            QTest::keyClick(d.RuleRGroups[0]->Item(1), Qt::Key_Space);
            QCOMPARE(d.RuleRGroups[0]->ItemIndex(), 1);
            // Screen reader: the toggle action on the late-子 "next day" item.
            DoAction(d.RuleRGroups[2]->Item(1), QAccessibleActionInterface::toggleAction());
            QCOMPARE(d.RuleRGroups[2]->ItemIndex(), 1);
            d.OKButton->setFocus();
            QTest::keyClick(d.OKButton, Qt::Key_Return);
        }));
        const TChartRules chosen{TransformationRule::Zhongzhou, LeapMonthRule::Split, LateZiRule::NextDay};
        QCOMPARE(f.RuleSettings, chosen);
        QCOMPARE(f.RulesButton->toolTip(), QStringLiteral("流派：中州四化　夜子作次日"));
        QCOMPARE(f.Request.Rules, chosen);
        // Kept between runs: a new window starts with them, and the dialog shows them.
        TMainForm next;
        QCOMPARE(next.Request.Rules, chosen);
        QVERIFY(RunRulesDialog(next, [](TRulesForm& d) {
            QCOMPARE(d.RuleRGroups[0]->ItemIndex(), 1);
            QCOMPARE(d.RuleRGroups[1]->ItemIndex(), 2);
            QCOMPARE(d.RuleRGroups[2]->ItemIndex(), 1);
            // Cancel keeps the settings as they were.
            Click(d.RuleRGroups[0]->Item(0));
            Press(d.CancelButton);
        }));
        QCOMPARE(next.RuleSettings, chosen);
        SaveRuleSettings({});
    }

    void aChangedChoiceThrowsTheChartAway()
    {
        TMainForm f;
        QVERIFY(PrepareHeavenPlate(f, WuYearBirth));
        Pick(f.PTypeRGroup, 0);
        Press(f.ComputeButton);
        const TChartTexts before = f.Texts;
        QVERIFY(f.DisplayPButton->Enabled());

        QVERIFY(RunRulesDialog(f, [](TRulesForm& d) {
            Click(d.RuleRGroups[0]->Item(1));
            Press(d.OKButton);
        }));
        QVERIFY(f.CmpResultLabel->Caption().empty());
        QVERIFY(!f.DisplayPButton->Enabled());
        QVERIFY(f.ComputeButton->Enabled());
        Press(f.ComputeButton);
        QVERIFY(f.Texts.PalaceText != before.PalaceText);
        QCOMPARE(f.Texts.Info1Text, before.Info1Text);

        // Choosing what is already in force changes nothing.
        QVERIFY(RunRulesDialog(f, [](TRulesForm& d) { Press(d.OKButton); }));
        QVERIFY(f.DisplayPButton->Enabled());
        SaveRuleSettings({});
    }

    void personsOwnRulesWinOverTheSettings()
    {
        TMainForm f;
        f.RuleSettings.LateZi = LateZiRule::NextDay;
        store::TPerson person;
        person.Id = 7;
        person.Name = "王小明";
        person.Birth = {false, 1988, 7, 10, false, 7, {}};
        person.Rules.Choice[0] = 1;  // 中州
        QVERIFY(f.OpenPerson(person));
        QCOMPARE(f.Request.Rules,
                 (TChartRules{TransformationRule::Zhongzhou, LeapMonthRule::Split, LateZiRule::NextDay}));
        // A birth entered anew is no longer the person's: the settings alone.
        Pick(f.MFRGroup, 1);
        QCOMPARE(f.Request.Rules,
                 (TChartRules{TransformationRule::Default, LeapMonthRule::Split, LateZiRule::NextDay}));
    }
};

QTEST_MAIN(RulesDialogTest)
#include "test_rules_dialog.moc"
