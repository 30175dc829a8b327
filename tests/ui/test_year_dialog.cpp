// The year dialog, shown modally through its driver and clicked through as a
// user would: stem-and-branch entry, Gregorian entry, quitting and closing.
#include <QAccessible>
#include <QtTest>

#include <array>

#include "tests/ui/ui_test_support.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"
#include "ui/translations.h"

using namespace ziwei;
using namespace ziwei::testing;

// Lets the record travel in a test table's column, which stores its values as QVariant. It has to
// stand at global scope, ahead of the first use in a table.
Q_DECLARE_METATYPE(ziwei::TGJRec)

namespace {

// Starts from values the tests don't expect back as a whole, so a driver that stores nothing can't
// pass by luck, not even where zeros are expected.
struct YearRun {
    // Stem, branch and the year the pair stands for, in that order: 甲子 of 1984 is {1, 1, 1984}.
    TGJRec yr{9, 9, 9};
    std::uint16_t gcYr = 9;
    int result = 99;
};

// Shows a year dialog, runs `script` in it, and returns what the driver stored.
YearRun RunYearDialog(std::function<void(TYrInForm&)> script)
{
    YearRun run;
    // The script is handed over first because GetYr blocks until the dialog closes; the script
    // runs meanwhile and must close it.
    WhileModal<TYrInForm>(std::move(script));
    run.result = GetYr(MakeForm<TYrInForm>(nullptr), BirthWord, run.yr, run.gcYr);
    return run;
}

// Keeps the buttons' order, so a caption's place in the result is also the index to click.
std::array<QString, 4> Captions(const std::array<TRadioButton*, 4>& buttons)
{
    std::array<QString, 4> c;
    for (std::size_t i = 0; i < buttons.size(); ++i) c[i] = Q(buttons[i]->Caption());
    return c;
}

// With `enabled` false this asks that not one button responds, which is stronger than negating a
// call with true.
bool AllEnabled(const std::array<TRadioButton*, 4>& buttons, bool enabled)
{
    for (const TRadioButton* b : buttons)
        if (b->Enabled() != enabled) return false;
    return true;
}

bool NoneChecked(const std::array<TRadioButton*, 4>& buttons)
{
    for (const TRadioButton* b : buttons)
        if (b->Checked()) return false;
    return true;
}

// Picks Gregorian year `yr` in the combo box as a user does: the focus goes
// into the box, then the year is chosen from the list.
void PickYear(TYrInForm& f, int yr)
{
    // Focus given with a user's reason counts as entering the box; the program's own reason would
    // not run the enter handler.
    f.GCYrNumComboBox->setFocus(Qt::MouseFocusReason);
    // The list starts at 1864, so a year's row is its distance from there: 1984 is row 120.
    PickFromList(f.GCYrNumComboBox, yr - 1864);
}

}  // namespace

// Tests drive the dialog's controls and then judge it twice: by the controls and YrIn values while
// it is open, and by what the driver stored after it closes.
class TestYearDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void startsWithOnlyTheModesAndQuitResponding()
    {
        RunYearDialog([](TYrInForm& f) {
            QCOMPARE(f.Caption(), std::string("年份輸入表"));
            QCOMPARE(f.size(), QSize(561, 450));
            QVERIFY(f.GJRButton->Enabled() && f.GCRButton->Enabled() && f.CancelButton->Enabled());
            // Nothing has been answered yet, so OK is off; choosing one of the two modes is what
            // brings its part of the form to life.
            QVERIFY(!f.OKButton->Enabled());
            QVERIFY(!f.GonRGroup->Enabled());
            QVERIFY(!f.GCYrNumComboBox->Enabled());
            QVERIFY(!f.GJYr0RButton->Enabled() && !f.GJYr1RButton->Enabled());
            QVERIFY(AllEnabled(f.MYrRButtons, false) && AllEnabled(f.NYrRButtons, false));
            for (const TRadioButton* b : f.JiRButtons) QVERIFY(!b->Enabled());
            QCOMPARE(f.GonRGroup->Count(), 10);
            QCOMPARE(f.GonRGroup->Columns(), 10);
            // 240 rows from 1864 end at 2103, four whole cycles of sixty years.
            QCOMPARE(f.GCYrNumComboBox->Count(), 240);
            QCOMPARE(f.GCYrNumComboBox->Text(), std::string("1950"));
            QCOMPARE(f.JiRButtons[11]->Caption(), std::string("亥"));
        });
    }

    void stemShowsBranchesOfItsParity()
    {
        RunYearDialog([](TYrInForm& f) {
            Click(f.GJRButton);
            QVERIFY(f.GonRGroup->Enabled());
            // One odd and one even stem are enough: stem 1 allows branches 1, 3, 5 up to 11, stem
            // 2 allows 2, 4, 6 up to 12.
            for (const int stem : {1, 2}) {
                Click(f.GonRGroup->Item(stem - 1));
                // Stems count from 1, the group's items from 0.
                QCOMPARE(YrInGon, stem);
                for (std::size_t i = 0; i < f.JiRButtons.size(); ++i)
                    QCOMPARE(f.JiRButtons[i]->Enabled(), static_cast<int>(i + 1) % 2 == stem % 2);
            }
        });
    }

    void yearButtonsForAPair_data()
    {
        QTest::addColumn<int>("stem");
        QTest::addColumn<int>("branch");
        QTest::addColumn<QStringList>("mainYears");
        QTest::addColumn<QStringList>("nextYears");
        // The same pair returns every 60 years, so main years go up in steps of 60; each next year
        // is its main year plus one.
        QTest::newRow("甲子") << 1 << 1 << QStringList{"1864", "1924", "1984", "2044"}
                              << QStringList{"1865", "1925", "1985", "2045"};
        // The last pair of the cycle. Its year 1863 lies before the range, so the row starts at
        // 1923, and its last next year, 2104, passes the end of the Gregorian list.
        QTest::newRow("癸亥") << 10 << 12 << QStringList{"1923", "1983", "2043", "2103"}
                              << QStringList{"1924", "1984", "2044", "2104"};
    }

    void yearButtonsForAPair()
    {
        QFETCH(int, stem);
        QFETCH(int, branch);
        QFETCH(QStringList, mainYears);
        QFETCH(QStringList, nextYears);
        const YearRun run = RunYearDialog([&](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(stem - 1));
            Click(f.JiRButtons[static_cast<std::size_t>(branch - 1)]);
            const auto m = Captions(f.MYrRButtons);
            const auto n = Captions(f.NYrRButtons);
            QCOMPARE(QStringList(m.begin(), m.end()), mainYears);
            QCOMPARE(QStringList(n.begin(), n.end()), nextYears);
            QVERIFY(AllEnabled(f.MYrRButtons, true) && AllEnabled(f.NYrRButtons, true));
            // A stem and a branch are not yet an answer; OK waits for one of the eight years.
            QVERIFY(!f.OKButton->Enabled());
            // Picks a next year on purpose: for 甲子 that is 1985, while the stored pair must still
            // name its main year, 1984.
            Click(f.NYrRButtons[2]);
            QVERIFY(f.OKButton->Enabled());
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QCOMPARE(run.yr, (TGJRec{static_cast<std::uint8_t>(stem), static_cast<std::uint8_t>(branch),
                                 static_cast<std::uint16_t>(mainYears[2].toInt())}));
        // The Gregorian year is the button clicked, so here it is one more than the year inside
        // the pair.
        QCOMPARE(run.gcYr, nextYears[2].toInt());
    }

    void stemOfSameParityKeepsBranchAndRelabels()
    {
        const YearRun run = RunYearDialog([](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(0));  // 甲
            Click(f.JiRButtons[0]);       // 子
            Click(f.MYrRButtons[2]);      // 1984
            QVERIFY(f.OKButton->Enabled());
            // Stem 3 is odd like stem 1, so branch 1 remains a valid partner and only the years
            // have to change.
            Click(f.GonRGroup->Item(2));  // 丙
            QVERIFY(f.JiRButtons[0]->Checked());
            // 丙子 first falls in 1876. Button 2 is two cycles later, 1996; the last next year is
            // 1876 + 180 + 1 = 2057.
            QCOMPARE(f.MYrRButtons[0]->Caption(), std::string("1876"));
            QCOMPARE(f.MYrRButtons[2]->Caption(), std::string("1996"));
            QCOMPARE(f.NYrRButtons[3]->Caption(), std::string("2057"));
            // The labels now mean other years, so a selection kept from before would stand for a
            // year the user never chose.
            QVERIFY(NoneChecked(f.MYrRButtons) && NoneChecked(f.NYrRButtons));
            QVERIFY(AllEnabled(f.MYrRButtons, true));
            QVERIFY(!f.OKButton->Enabled());
            Click(f.NYrRButtons[0]);  // 1877, then the main year itself
            // Main and next years form one choice, though they are two sets of buttons: the later
            // click wins, giving 1876 and not 1877.
            Click(f.MYrRButtons[0]);
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QCOMPARE(run.yr, (TGJRec{3, 1, 1876}));
        QCOMPARE(run.gcYr, 1876);
    }

    void stemOfOtherParityClearsBranchAndYears()
    {
        RunYearDialog([](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(0));  // 甲
            Click(f.JiRButtons[0]);       // 子
            Click(f.MYrRButtons[0]);
            // Stem 2 takes even branches, so branch 1 can't stay. The years go with it, because
            // without a branch there is no pair to offer years for.
            Click(f.GonRGroup->Item(1));  // 乙
            QVERIFY(!f.JiRButtons[0]->Checked());
            QVERIFY(!f.JiRButtons[0]->Enabled());
            QVERIFY(AllEnabled(f.MYrRButtons, false) && AllEnabled(f.NYrRButtons, false));
            QVERIFY(NoneChecked(f.MYrRButtons));
            QVERIFY(!f.OKButton->Enabled());
            QVERIFY(f.GJRButton->Checked());  // the groups inside the box leave the mode alone
        });
    }

    void gregorianYearBeforeAndAfterNewYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("onOrAfter");
        QTest::addColumn<TGJRec>("pillar");
        // The lunar new year of 1984 fell on 2 February; a date before it belongs to the previous
        // pair, 癸亥 of 1983.
        QTest::newRow("1984 before") << 1984 << false << "2月2日前屬癸亥年"
                                     << "2月2日或以後屬甲子年" << TGJRec{10, 12, 1983};
        QTest::newRow("1984 after") << 1984 << true << "2月2日前屬癸亥年"
                                    << "2月2日或以後屬甲子年" << TGJRec{1, 1, 1984};
        // The first year in the list: its earlier choice leads to 1863, a year that the list
        // itself does not hold.
        QTest::newRow("1864 before") << 1864 << false << "2月8日前屬癸亥年"
                                     << "2月8日或以後屬甲子年" << TGJRec{10, 12, 1863};
    }

    void gregorianYearBeforeAndAfterNewYear()
    {
        QFETCH(int, year);
        QFETCH(bool, after);
        QFETCH(QString, before);
        QFETCH(QString, onOrAfter);
        QFETCH(TGJRec, pillar);
        const YearRun run = RunYearDialog([&](TYrInForm& f) {
            // An active window is needed for the year box to take the focus, which picking a year
            // relies on.
            QVERIFY(Activate(f));
            Click(f.GCRButton);
            QVERIFY(f.GCYrNumComboBox->Enabled());
            // The two modes exclude each other.
            QVERIFY(!f.GJRButton->Checked());
            PickYear(f, year);
            QCOMPARE(Q(f.GJYr0RButton->Caption()), before);
            QCOMPARE(Q(f.GJYr1RButton->Caption()), onOrAfter);
            QVERIFY(f.GJYr0RButton->Enabled() && f.GJYr1RButton->Enabled());
            QVERIFY(!f.OKButton->Enabled());
            Click(after ? f.GJYr1RButton : f.GJYr0RButton);
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        QCOMPARE(run.yr, pillar);
        // The Gregorian year stays the one picked even when the pair belongs to the year before:
        // 1984 with a pair of 1983.
        QCOMPARE(run.gcYr, year);
    }

    void reenteringTheYearBox()
    {
        const YearRun run = RunYearDialog([](TYrInForm& f) {
            QVERIFY(Activate(f));
            Click(f.GCRButton);
            PickYear(f, 1984);
            Click(f.GJYr1RButton);
            QVERIFY(f.OKButton->Enabled());

            // Entering the box suspends the choice; the same year restores it.
            f.OKButton->setFocus(Qt::TabFocusReason);
            f.GCYrNumComboBox->setFocus(Qt::TabFocusReason);
            QVERIFY(!f.OKButton->Enabled());
            QVERIFY(!f.GJYr0RButton->Enabled() && !f.GJYr1RButton->Enabled());
            PickFromList(f.GCYrNumComboBox, 1984 - 1864);
            QVERIFY(f.GJYr0RButton->Enabled() && f.GJYr1RButton->Enabled());
            // The earlier choice comes back without another click, so the dialog must remember
            // both it and the year it belonged to.
            QVERIFY(f.GJYr1RButton->Checked());
            QVERIFY(f.OKButton->Enabled());

            // Another year relabels both choices and selects neither.
            f.OKButton->setFocus(Qt::TabFocusReason);
            // Captions tied to 1984 no longer hold, so the user has to choose again before OK
            // responds.
            PickYear(f, 1983);
            QCOMPARE(f.GJYr0RButton->Caption(), std::string("2月13日前屬壬戌年"));
            QCOMPARE(f.GJYr1RButton->Caption(), std::string("2月13日或以後屬癸亥年"));
            QVERIFY(!f.GJYr0RButton->Checked() && !f.GJYr1RButton->Checked());
            QVERIFY(!f.OKButton->Enabled());
            Click(f.GJYr0RButton);
            Click(f.OKButton);
        });
        QCOMPARE(run.result, 0);
        // Before 13 February 1983 the pair is still 壬戌, stem 9 and branch 11, of 1982.
        QCOMPARE(run.yr, (TGJRec{9, 11, 1982}));
        QCOMPARE(run.gcYr, 1983);
    }

    void typedTextThatIsNoListedYear()
    {
        RunYearDialog([](TYrInForm& f) {
            QVERIFY(Activate(f));
            Click(f.GCRButton);
            PickYear(f, 1984);
            Click(f.GJYr1RButton);
            // Three ways to miss the list: a letter among the digits, the year just after the last
            // row, and no text at all.
            for (const char* typed : {"19x4", "2104", ""}) {
                TypeInto(f.GCYrNumComboBox, typed);
                QVERIFY(!f.OKButton->Enabled());
                QVERIFY(!f.GJYr0RButton->Enabled() && !f.GJYr1RButton->Enabled());
                // Unlisted text switches the controls off but does not wipe the stored answer;
                // that is what lets the year be restored further down.
                QCOMPARE(YrInGCYr, 1984u);  // the answer stays as it was
                QCOMPARE(YrInGon, 1);
            }
            // Typing a listed year counts as picking it.
            TypeInto(f.GCYrNumComboBox, "1984");
            // The same year as before brings back its earlier choice as well, so OK responds at
            // once.
            QVERIFY(f.OKButton->Enabled());
            // A different listed year relabels the choices and clears the selection, just as
            // picking it from the list would.
            TypeInto(f.GCYrNumComboBox, "2000");
            QCOMPARE(f.GJYr1RButton->Caption(), std::string("2月5日或以後屬庚辰年"));
            QVERIFY(!f.OKButton->Enabled());
        });
    }

    void switchingModesStartsAfresh()
    {
        RunYearDialog([](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(0));
            Click(f.JiRButtons[0]);
            Click(f.MYrRButtons[0]);
            // Switching after a complete answer is the hard case: controls, selections and stored
            // values of the first mode all have to go.
            Click(f.GCRButton);
            QCOMPARE(f.GonRGroup->ItemIndex(), -1);
            QVERIFY(!f.GonRGroup->Enabled());
            for (const TRadioButton* b : f.JiRButtons) QVERIFY(!b->Enabled() && !b->Checked());
            QVERIFY(AllEnabled(f.MYrRButtons, false) && NoneChecked(f.MYrRButtons));
            QVERIFY(!f.OKButton->Enabled());
            // A single sum checks the four stored values together.
            QCOMPARE(YrInGon + YrInJi + YrInMainYr + YrInGCYr, 0u);
            Click(f.GJRButton);
            QVERIFY(!f.GCYrNumComboBox->Enabled());
            // The box returns to its starting text, so coming back to this mode later doesn't show
            // a year left from before.
            QCOMPARE(f.GCYrNumComboBox->Text(), std::string("1950"));
        });
    }

    void nothingClippedInEitherMode()
    {
        RunYearDialog([](TYrInForm& f) {
            QVERIFY(Activate(f));
            // The layout is checked in three states because captions are set as the user goes: a
            // label that fits here may not fit once years or dates are filled in.
            CheckNothingClipped(f);
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(9));
            Click(f.JiRButtons[11]);  // 癸亥: years up to 2104
            CheckNothingClipped(f);
            Click(f.GCRButton);
            PickYear(f, 1983);  // the longest before/after captions
            CheckNothingClipped(f);
        });
    }

    void quitAndCloseBox()
    {
        // The answer is complete before quitting, so the zeros below show that quitting discards
        // it.
        const YearRun quit = RunYearDialog([](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(0));
            Click(f.JiRButtons[0]);
            Click(f.MYrRButtons[0]);
            Click(f.CancelButton);
        });
        QCOMPARE(quit.result, 1);
        QCOMPARE(YrInGon + YrInJi + YrInMainYr + YrInGCYr, 0u);

        const YearRun closed = RunYearDialog([](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(0));
            Click(f.JiRButtons[0]);
            Click(f.MYrRButtons[0]);
            // Closes the window without pressing a button; the result must differ from both OK, 0,
            // and quitting, 1.
            f.close();
        });
        QCOMPARE(closed.result, -1);
        QCOMPARE(YrInResult, -1);
        // Zeros rather than the 9s the run started with, so the driver does write its outputs when
        // the dialog is closed, and clears them.
        QCOMPARE(closed.yr, TGJRec{});
        QCOMPARE(closed.gcYr, 0);
    }

    // Before a Gregorian year is picked, the two choices it will offer have
    // no caption, yet a name in the window's language.
    void gregorianYearChoicesNamedInEveryLanguage()
    {
        struct Case {
            TLanguage Language;
            const char* Before;
            const char* OnOrAfter;
        };
        for (const Case& c :
             {Case{TLanguage::Traditional, "該年農曆新年前所屬的干支年", "該年農曆新年或以後所屬的干支年"},
              Case{TLanguage::Simplified, "该年农历新年前所属的干支年", "该年农历新年或以后所属的干支年"},
              Case{TLanguage::English, "Stem and branch of the year before that year's lunar new year",
                   "Stem and branch of the year from that year's lunar new year on"}}) {
            // Set before the form is built, so that the form is made in the language under test.
            UseLanguage(*qApp, c.Language);
            // Never shown: accessible names can be read from a form that is not on screen.
            const TYrInForm f(nullptr);
            // With an empty caption the name read below can't come from it.
            QCOMPARE(f.GJYr0RButton->Caption(), std::string());
            const auto name = [](QObject* button) {
                return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
            };
            QCOMPARE(name(f.GJYr0RButton), QString::fromUtf8(c.Before));
            QCOMPARE(name(f.GJYr1RButton), QString::fromUtf8(c.OnOrAfter));
        }
        // The language belongs to the application, not to one form, so it is put back for whatever
        // runs afterwards in this process.
        UseLanguage(*qApp, TLanguage::Traditional);
    }
};

QTEST_MAIN(TestYearDialog)
#include "test_year_dialog.moc"
