// The people book in the window: storing the current birth entry, reopening
// the program and opening the person gives the same chart; opening a person
// acts as a completed birth wizard and a picked gender; the people window's
// search, order, renaming, notes and deletion; keyboard and accessibility.
#include <QAccessible>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <string>

#include "core/chart_texts.h"
#include "mainwindow_support.h"
#include "ui/PeopleUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// The enabled flags of MFRGroup, TDRGroup, PTypeRGroup, GetCDateButton,
// ComputeButton, DisplayPButton and SavePButton, as a string of 0 and 1.
std::string Enabled(const TMainForm& f)
{
    // The flags follow the order of the list below, so changing that order changes the meaning of
    // the expected strings. "1110111", for example, says that only GetCDateButton, the fourth, is
    // disabled.
    std::string s;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             f.MFRGroup, f.TDRGroup, f.PTypeRGroup, f.GetCDateButton, f.ComputeButton, f.DisplayPButton, f.SavePButton})
        s += w->isEnabled() ? '1' : '0';
    return s;
}

// The separators keep the borders between texts, so words that slip from one palace into the next
// make the strings differ.
std::string AllTexts(const TChartTexts& t)
{
    std::string s = t.Info1Text + "|" + t.Info2Text;
    for (const std::string& p : t.PalaceText) s += "|" + p;
    return s;
}

// Answers name and notes questions with fixed texts and records confirmations.
TPeopleDialogs Answers(std::string name, std::string notes = {}, bool confirm = true)
{
    // These callbacks take the place of real questions, so no further modal window has to be
    // scripted. They capture by value because they are called after this function has returned and
    // its parameters are gone.
    TPeopleDialogs d;
    d.AskName = [name](QWidget&, std::string_view, std::string_view, std::string_view) {
        return std::optional<std::string>(name);
    };
    d.AskNotes = [notes](QWidget&, std::string_view, std::string_view, std::string_view) {
        return std::optional<std::string>(notes);
    };
    d.Confirm = [confirm](QWidget&, std::string_view, std::string_view) { return confirm; };
    return d;
}

// A step that keeps the text of the message box shown and closes it.
TStep ReadMessage(std::string& shown)
{
    // The string is captured by reference, so it must outlive the step; the callers declare it
    // before RunScript.
    return [&shown](QWidget& dialog) {
        auto* box = As<QMessageBox>(dialog);
        // Another kind of dialog is left alone and `shown` keeps its old text, so the caller's
        // search for the message fails.
        if (box == nullptr) return;
        shown = box->text().toStdString();
        box->close();
    };
}

// Types `text` into a line edit as an input method commits it (QTest types
// ASCII keys only).
void TypeText(QLineEdit* edit, const char* text)
{
    // sendEvent delivers the event before it returns, so the caller can check the filtered list on
    // its next line.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(edit, &commit);
}

// A step for the people window.
TStep InPeople(std::function<void(TPeopleForm&)> act)
{
    return [act = std::move(act)](QWidget& dialog) {
        auto* f = As<TPeopleForm>(dialog);
        if (f == nullptr) return;
        act(*f);
        // The act may have ended the window itself, for example by opening a person. If it has
        // not, the window must be closed here, or the press that opened it modally would not
        // return.
        if (f->isVisible()) f->Close();
    };
}

// The book in a scratch folder, chosen through ZIWEI_DB as a user would.
class ScratchBook {
public:
    // The path is built from `dir_`, so `dir_` must be constructed first. The variable has to be
    // set before a main window opens its book, hence tests declare the ScratchBook ahead of the
    // window; it is then also destroyed last, after the users of the file.
    ScratchBook() : file_(dir_.isValid() ? dir_.filePath(QStringLiteral("people.sqlite")).toStdString() : "")
    {
        ::setenv("ZIWEI_DB", file_.c_str(), 1);
    }
    // Unset so that a later test does not inherit a path into a folder that is removed together
    // with `dir_`.
    ~ScratchBook() { ::unsetenv("ZIWEI_DB"); }
    ScratchBook(const ScratchBook&) = delete;
    ScratchBook& operator=(const ScratchBook&) = delete;
    const std::string& File() const { return file_; }

private:
    // Must stay declared before `file_`: members are initialised in declaration order, and `file_`
    // asks this folder for its path.
    QTemporaryDir dir_;
    std::string file_;
};

}  // namespace

// The tests work at two levels. Some press the main window's buttons and answer the modal windows
// with a script of steps, the book being found through ZIWEI_DB; others build TPeopleForm directly
// on a PeopleBook, so the stored rows can be compared with what the window lists.
class PeopleWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void storeReopenAndOpenGivesSameChart_data();
    void storeReopenAndOpenGivesSameChart();
    void openingActsAsACompletedBirthWizard();
    void clockTimeOpensAndStoresAsEntered();
    void requestOrderHoldsTheBirthAsEntered_data();
    void requestOrderHoldsTheBirthAsEntered();
    void saveNeedsACompleteEntryAndGender();
    void birthsListedInTheWindowsWords();
    void searchOrderRenameNotesDelete();
    void blankNameIsRefusedInTheWindowsWords();
    void birthThatCannotBeChartedIsRefusedInTheWindowsWords();
    void bookThatCannotBeOpenedIsShown();
    void buttonInFreeSpaceAndAccessible();
};

void PeopleWindowTest::storeReopenAndOpenGivesSameChart_data()
{
    QTest::addColumn<bool>("gregorian");
    QTest::addColumn<int>("gender");
    // The number is the item of MFRGroup: 1 for a woman, 0 for a man.
    QTest::newRow("lunar leap month, late 子, woman") << false << 1;
    QTest::newRow("Gregorian month and day, man") << true << 0;
}

// The first window computes a chart and stores its birth; a second one opens the person from the
// file. Labels and chart texts are kept as strings outside the first window's scope, so they can
// be compared after it has been destroyed.
void PeopleWindowTest::storeReopenAndOpenGivesSameChart()
{
    QFETCH(bool, gregorian);
    QFETCH(int, gender);
    const ScratchBook book;
    // 2023: leap second month; 1990-07-15 given in the Gregorian calendar.
    const std::deque<TStep> birth =
        gregorian ? std::deque<TStep>{YearStep(1990), GregorianMonthStep(7), DayStep(15, true), HourStep(5)}
                  : std::deque<TStep>{YearStep(2023), MonthStep(2, true), DayStep(1), HourStep(13)};
    std::string labels, texts;
    {
        TMainForm first;
        QVERIFY(RunScript(birth, [&] { Press(first.GetBDateButton); }));
        Pick(first.MFRGroup, gender);
        Pick(first.TDRGroup, 0);
        Pick(first.PTypeRGroup, 2);  // flow year
        QVERIFY(EnterTarget(first, TLunarMoment{2030, 1, false, 1, 1}));
        Press(first.ComputeButton);
        QCOMPARE(first.CmpResultLabel->Caption(), std::string("推算星盤成功"));
        labels = first.B_GCLabel->Caption() + "|" + first.B_LCLabel->Caption();
        texts = AllTexts(first.Texts);

        // Only storing asks for a name, so the second window below needs no prepared answers.
        first.PeopleDialogs = Answers("王小明");
        QVERIFY(RunScript({InPeople([](TPeopleForm& p) {
                              QVERIFY(p.SaveCurrentButton->isEnabled());
                              Press(p.SaveCurrentButton);
                              QCOMPARE(p.ListedCount(), 1);
                              // The person just stored must also be the selected one, without a
                              // click in the list.
                              QCOMPARE(p.Selected()->Name, std::string("王小明"));
                          })},
                          [&] { Press(first.PeopleButton); }));
        QCOMPARE(first.PersonLabel->Caption(), std::string("命例：王小明"));
        // Storing changes nothing of the chart.
        QCOMPARE(first.CmpResultLabel->Caption(), std::string("推算星盤成功"));
    }

    // The program again, with nothing entered.
    TMainForm second;
    QVERIFY(RunScript({InPeople([](TPeopleForm& p) {
                          // The search text is the end of 王小明, so a match inside the name has to
                          // count, not just one at its start.
                          TypeText(p.SearchEdit, "小明");
                          QCOMPARE(p.ListedCount(), 1);
                          Press(p.OpenButton);
                      })},
                      [&] { Press(second.PeopleButton); }));
    QCOMPARE(second.B_GCLabel->Caption() + "|" + second.B_LCLabel->Caption(), labels);
    QCOMPARE(second.PersonLabel->Caption(), std::string("命例：王小明"));
    QCOMPARE(second.MFRGroup->ItemIndex(), gender);
    // The calendar used for the entry belongs to the stored birth. Without it both windows could
    // show the same dates and still differ in how the birth was given.
    QCOMPARE(second.BirthEnteredGregorian, gregorian);
    // Plate, chart type and target are not part of a person, so they are chosen again exactly as
    // in the first window; other choices would give other texts.
    Pick(second.TDRGroup, 0);
    Pick(second.PTypeRGroup, 2);
    QVERIFY(EnterTarget(second, TLunarMoment{2030, 1, false, 1, 1}));
    Press(second.ComputeButton);
    QCOMPARE(AllTexts(second.Texts), texts);
}

// A finished chart of somebody else is set up first, so there is something to discard when the
// stored person is opened.
void PeopleWindowTest::openingActsAsACompletedBirthWizard()
{
    const ScratchBook book;
    std::int64_t id = 0;
    {
        // The inner scope closes this book before the window opens the same file.
        store::PeopleBook b(book.File());
        store::TPersonEntry p;
        p.Name = "Lin Mei";
        p.IsFemale = true;
        // The leading true marks a lunar date: 1984, month 1, day 1 is 2 February 1984, as the
        // labels checked below show. Hour item 1 is 子.
        p.Birth = store::TBirthEntry{true, 1984, 1, 1, false, 1, std::nullopt};
        id = b.Add(p);
    }
    TMainForm f;
    QVERIFY(PrepareHeavenPlate(f, TLunarMoment{1990, 5, false, 5, 7}, 0));
    Pick(f.PTypeRGroup, 0);
    Press(f.ComputeButton);
    // The state before opening: Compute, Display and Save are enabled, so the later "1100000"
    // proves that opening took them back.
    QCOMPARE(Enabled(f), std::string("1110111"));

    QVERIFY(RunScript({InPeople([id](TPeopleForm& p) {
                          QVERIFY(p.SelectId(id));
                          // Enter on the list opens the selected person.
                          p.PersonList->setFocus();
                          QTest::keyClick(p.PersonList, Qt::Key_Return);
                      })},
                      [&] { Press(f.PeopleButton); }));
    // The discard step ran; gender picked, plate and type to be picked anew.
    QCOMPARE(f.CmpResultLabel->Caption(), std::string());
    QCOMPARE(Enabled(f), std::string("1100000"));
    QCOMPARE(f.TDRGroup->ItemIndex(), -1);
    QCOMPARE(f.PTypeRGroup->ItemIndex(), -1);
    QCOMPARE(f.MFRGroup->ItemIndex(), 1);
    QVERIFY(f.Request.IsFemale);
    QCOMPARE(f.B_GCLabel->Caption(), std::string("陽曆:  1984年 2月 2日  星期四"));
    QCOMPARE(f.B_LCLabel->Caption(), std::string("陰曆:  甲子(1984)年  丙寅正月  丙寅初一日  戊子時"));
    QCOMPARE(f.PersonLabel->Caption(), std::string("命例：Lin Mei"));
    // This item of TDRGroup makes Compute available although no chart type has been picked.
    Pick(f.TDRGroup, 1);
    QVERIFY(f.ComputeButton->isEnabled());

    // The other gender, or a birth entered anew, is no longer this person.
    Pick(f.MFRGroup, 0);
    QCOMPARE(f.PersonLabel->Caption(), std::string());
    // Opened a second time because the gender change has already dropped the name, and the birth
    // wizard must be seen to drop it by itself.
    QVERIFY(RunScript({InPeople([id](TPeopleForm& p) {
                          QVERIFY(p.SelectId(id));
                          Press(p.OpenButton);
                      })},
                      [&] { Press(f.PeopleButton); }));
    QCOMPARE(f.PersonLabel->Caption(), std::string("命例：Lin Mei"));
    // Quitting at the wizard's first dialog is enough: the name goes as soon as a new entry is
    // begun, not when one is completed.
    QVERIFY(RunScript({QuitStep()}, [&] { Press(f.GetBDateButton); }));
    QCOMPARE(f.PersonLabel->Caption(), std::string());
}

// A birth stored as a clock time opens with its derivation, as the clock
// dialog leaves it, and stored again is the same entry.
void PeopleWindowTest::clockTimeOpensAndStoresAsEntered()
{
    const ScratchBook book;
    store::TPersonEntry p;
    p.Name = "陳大文";
    // 00:20 Beijing time at Urumqi's longitude, true solar time: the day before.
    p.Birth =
        store::TBirthEntry{true,
                           1999,
                           12,
                           9,
                           false,
                           0,
                           store::TClockBirth{0, 20, "", "Asia/Shanghai", 87.6, SolarTime::True, DstChoice::Unset}};
    std::int64_t id = 0;
    {
        store::PeopleBook b(book.File());
        id = b.Add(p);
    }
    TMainForm f;
    // The name answered differs from the stored one, so the two entries can be told apart after
    // saving.
    f.PeopleDialogs = Answers("陳大文 again");
    QVERIFY(RunScript({InPeople([id](TPeopleForm& people) {
                          QVERIFY(people.SelectId(id));
                          Press(people.OpenButton);
                      })},
                      [&] { Press(f.PeopleButton); }));
    QVERIFY(f.BirthClock.has_value());
    // Lunar 1999, month 12, day 9 is 15 January 2000, the date on the clock. It is kept as entered
    // beside the derived date checked next.
    QCOMPARE(f.BirthClock->Entry.Date, (TGCDate{2000, 1, 15}));
    // Beijing time belongs to 120°E. 87.6°E lies 32.4° further west, which at 4 minutes a degree
    // is about 2 h 10 min earlier, so 00:20 falls near 22:10 on the 14th; the equation of time
    // moves that by minutes only.
    QCOMPARE(f.Request.B_GC, (TGCDate{2000, 1, 14}));
    QVERIFY2(f.B_GCLabel->Caption().find("時鐘 00:20") != std::string::npos, f.B_GCLabel->Caption().c_str());
    QCOMPARE(f.PersonLabel->Caption(), std::string("命例：陳大文"));

    QVERIFY(RunScript({InPeople([](TPeopleForm& people) { Press(people.SaveCurrentButton); })},
                      [&] { Press(f.PeopleButton); }));
    store::PeopleBook b(book.File());
    const std::vector<store::TPerson> all = b.All();
    QCOMPARE(all.size(), std::size_t{2});
    QCOMPARE(all[1].Name, std::string("陳大文 again"));
    // Compared as a whole, clock included. Had the derived 14 January been stored instead of the
    // entered date, a second opening would shift the birth again.
    QVERIFY(all[1].Birth == p.Birth);
}

void PeopleWindowTest::requestOrderHoldsTheBirthAsEntered_data()
{
    QTest::addColumn<bool>("gregorian");
    QTest::newRow("lunar leap month, late 子") << false;
    QTest::newRow("Gregorian month and day") << true;
}

// The main window's order holds the birth as the wizard took it (the date in
// its calendar, late 子 as picked), and resolves to the request computed.
void PeopleWindowTest::requestOrderHoldsTheBirthAsEntered()
{
    QFETCH(bool, gregorian);
    const std::deque<TStep> birth =
        gregorian ? std::deque<TStep>{YearStep(1990), GregorianMonthStep(7), DayStep(15, true), HourStep(5)}
                  : std::deque<TStep>{YearStep(2023), MonthStep(2, true), DayStep(1), HourStep(13)};
    // The expected value is written out by hand, not read from the window. 13 is the late 子 item
    // and must stay distinct from item 1, the hour at the start of the day.
    const TMoment entered = gregorian ? TMoment{{1990, 7, 15, false, false}, 5, std::nullopt}
                                      : TMoment{{2023, 2, 1, true, true}, 13, std::nullopt};
    TMainForm f;
    QVERIFY(RunScript(birth, [&] { Press(f.GetBDateButton); }));
    Pick(f.MFRGroup, 1);
    Pick(f.TDRGroup, 0);
    // The flow hour is the finest chart type used here, so year, month, day and hour of the target
    // all take part in the comparison.
    Pick(f.PTypeRGroup, 5);  // flow hour
    QVERIFY(EnterTarget(f, TLunarMoment{2030, 1, false, 1, 13}));
    Press(f.ComputeButton);
    QCOMPARE(f.CmpResultLabel->Caption(), std::string("推算星盤成功"));

    const TChartOrder order = f.RequestOrder();
    QVERIFY(order.Birth == entered);
    QVERIFY(order.Kind == ChartKind::Hour && order.Gender == Gender::Female);
    QCOMPARE(order.Target.HourItem, 13);
    const TResolveResult resolved = Resolve(order, RuleSource::Standing);
    // Must hold before std::get below, which throws if the result is of another kind.
    QVERIFY(std::holds_alternative<TResolvedOrder>(resolved));
    const TChartRequest& r = std::get<TResolvedOrder>(resolved).Request;
    const TChartRequest& q = f.Request;
    // Two independent routes meet here: `r` is resolved from the order, `q` was filled by the
    // window as the entries were made. The birth fields are compared first, then the target, then
    // type, gender and rules.
    QVERIFY(r.B_Yr == q.B_Yr && r.B_Mth == q.B_Mth && r.B_Day == q.B_Day && r.B_Hr == q.B_Hr && r.B_Leap == q.B_Leap &&
            r.B_GC == q.B_GC && r.B_WkDay == q.B_WkDay);
    QVERIFY(r.C_Yr == q.C_Yr && r.C_Mth == q.C_Mth && r.C_Day == q.C_Day && r.C_Hr == q.C_Hr && r.C_Leap == q.C_Leap &&
            r.C_GC == q.C_GC && r.C_WkDay == q.C_WkDay);
    QVERIFY(r.PType == q.PType && r.IsFemale == q.IsFemale && !r.IsDiPan && r.Rules == q.Rules);
}

void PeopleWindowTest::saveNeedsACompleteEntryAndGender()
{
    const ScratchBook book;
    TMainForm f;
    // Opens a fresh people window for each question, since the button's state has to be read from
    // a window that was built after the latest change in the main window. The step writes
    // `enabled` before RunScript returns, so capturing the local by reference is sound.
    const auto saveEnabled = [&f] {
        bool enabled = true;
        const bool ran =
            RunScript({InPeople([&enabled](TPeopleForm& p) { enabled = p.SaveCurrentButton->isEnabled(); })},
                      [&] { Press(f.PeopleButton); });
        return ran && enabled;
    };
    QVERIFY(!saveEnabled());  // nothing entered
    QVERIFY(EnterBirth(f, TLunarMoment{1984, 1, false, 1, 1}));
    QVERIFY(!saveEnabled());  // no gender yet
    Pick(f.MFRGroup, 0);
    QVERIFY(saveEnabled());
    // A second birth wizard quit at the hour step leaves no complete entry.
    QVERIFY(RunScript({YearStep(1984), MonthStep(1), DayStep(1), QuitStep()}, [&] { Press(f.GetBDateButton); }));
    // The entry that was complete before must not come back as a fallback once a new wizard has
    // been started.
    QVERIFY(!saveEnabled());
}

// A town is listed by its Chinese name where it has one, as the user reads
// it, and a clock given by zone and longitude alone by those, west as west.
void PeopleWindowTest::birthsListedInTheWindowsWords()
{
    // The date stays the same for all cases and the hour item is 0, as the time comes from the
    // clock; differences in the summaries therefore come from the town, zone and longitude.
    const auto clockBirth = [](store::TClockBirth c) {
        return store::TBirthEntry{false, 1990, 1, 1, false, 0, std::move(c)};
    };
    QCOMPARE(BirthSummary(clockBirth({10, 0, "Taipei, Taiwan", "Asia/Taipei", 121.5, SolarTime::None, {}})),
             std::string("陽曆 1990-01-01 10:00 台北"));
    // The sign becomes a letter: -122.419 is shown as 122.419°W, without a minus. With no town,
    // zone and longitude are what identify the place.
    QCOMPARE(BirthSummary(clockBirth({10, 0, "", "America/Los_Angeles", -122.419, SolarTime::None, {}})),
             std::string("陽曆 1990-01-01 10:00 America/Los_Angeles 122.419°W"));
    // A town without a Chinese name keeps the name it was stored by.
    QCOMPARE(BirthSummary(clockBirth({10, 0, "Nowhereville", "Europe/Paris", 2.0, SolarTime::None, {}})),
             std::string("陽曆 1990-01-01 10:00 Nowhereville"));
}

void PeopleWindowTest::searchOrderRenameNotesDelete()
{
    QTemporaryDir dir;
    store::PeopleBook book(dir.filePath(QStringLiteral("b.sqlite")).toStdString());
    std::vector<std::int64_t> ids;
    // 王小明 is stored twice on purpose: equal names are allowed, and both entries have to be listed
    // and found. The ids are kept in the order of storing, so ids[0] is Wang Xiaoming.
    for (const char* name : {"Wang Xiaoming", "王小明", "wanda", "王小明"}) {
        store::TPersonEntry p;
        p.Name = name;
        p.Birth = store::TBirthEntry{false, 1984, 2, 2, false, 1, std::nullopt};
        ids.push_back(book.Add(p));
    }
    TMainForm owner;
    bool confirm = false;
    TPeopleDialogs answers = Answers("Wang Da", "called on Monday\nsecond line");
    // Captured by reference so that the answer can be switched from no to yes while the same
    // window stays open.
    answers.Confirm = [&confirm](QWidget&, std::string_view, std::string_view) { return confirm; };
    TPeopleForm f(&owner, book, std::nullopt, answers);

    const auto names = [&f] {
        std::string s;
        for (int row = 0; row < f.ListedCount(); ++row) s += f.ListedAt(row).Name + ";";
        return s;
    };
    // Letter case is ignored: "wanda" comes before "Wang" because d precedes g in the fourth
    // place. Sorting by plain character codes would put the capital W first. The Chinese names
    // follow the Latin ones.
    QCOMPARE(names(), std::string("wanda;Wang Xiaoming;王小明;王小明;"));
    QCOMPARE(f.CountLabel->Caption(), std::string("共 4 人"));
    // Capitals typed here must find both the small "wanda" and the mixed "Wang Xiaoming".
    QTest::keyClicks(f.SearchEdit, QStringLiteral("WAN"));
    QCOMPARE(names(), std::string("wanda;Wang Xiaoming;"));
    f.SearchEdit->clear();
    TypeText(f.SearchEdit, "小明");
    QCOMPARE(names(), std::string("王小明;王小明;"));
    f.SearchEdit->clear();
    QTest::keyClick(f.SearchEdit, Qt::Key_Backspace);  // an edit reloads the full list
    Press(f.SortRGroup->Item(1));
    // The second order lists the latest stored first, the exact reverse of the loop above.
    QCOMPARE(names(), std::string("王小明;wanda;王小明;Wang Xiaoming;"));

    // Selected by id because row numbers change with the order and names need not be unique.
    QVERIFY(f.SelectId(ids[0]));
    Press(f.RenameButton);
    // Read from the book, not the list, to show that the change was stored; the next two checks
    // show that the selection stays on the same person after renaming.
    QCOMPARE(book.Find(ids[0])->Name, std::string("Wang Da"));
    QCOMPARE(f.Selected()->Id, ids[0]);
    QCOMPARE(f.Selected()->Name, std::string("Wang Da"));
    Press(f.NotesButton);
    // The line break must survive both storing and display.
    QCOMPARE(book.Find(ids[0])->Notes, std::string("called on Monday\nsecond line"));
    QCOMPARE(f.NotesMemo->Text(), std::string("called on Monday\nsecond line"));

    // `confirm` is still false, so the press must leave all four entries in place.
    Press(f.RemoveButton);  // not confirmed
    QCOMPARE(book.Count(), std::int64_t{4});
    confirm = true;
    Press(f.RemoveButton);
    QCOMPARE(book.Count(), std::int64_t{3});
    QVERIFY(!book.Find(ids[0]));
    QCOMPARE(f.ListedCount(), 3);
}

// A name of spaces and a tab is not empty as a string, yet must count as blank. The refusal
// appears in a modal message box, so the press runs inside RunScript with a step that reads and
// closes it; afterwards the old name must still be in the book.
void PeopleWindowTest::blankNameIsRefusedInTheWindowsWords()
{
    QTemporaryDir dir;
    store::PeopleBook book(dir.filePath(QStringLiteral("b.sqlite")).toStdString());
    store::TPersonEntry p;
    p.Name = "王小明";
    p.Birth = store::TBirthEntry{false, 1984, 2, 2, false, 1, std::nullopt};
    const std::int64_t id = book.Add(p);
    TMainForm owner;
    TPeopleForm f(&owner, book, std::nullopt, Answers(" \t "));
    QVERIFY(f.SelectId(id));
    std::string shown;
    QVERIFY(RunScript({ReadMessage(shown)}, [&] { Press(f.RenameButton); }));
    QVERIFY2(shown.find("姓名不可空白") != std::string::npos, shown.c_str());
    QCOMPARE(book.Find(id)->Name, std::string("王小明"));
}

// A stored birth the calendar cannot chart (a book written elsewhere) is
// refused in the window's words, and the main window keeps what it held.
void PeopleWindowTest::birthThatCannotBeChartedIsRefusedInTheWindowsWords()
{
    TMainForm f;
    store::TPerson p;
    // This person is never put into a book; OpenPerson is called directly with a record made up
    // here, so the id needs no matching row.
    p.Id = 7;
    p.Name = "王小明";
    p.Birth = store::TBirthEntry{false, 2200, 1, 1, false, 1, std::nullopt};
    // Copied before the attempt, so a request that was partly overwritten and then refused would
    // show in the comparison at the end.
    const TChartRequest before = f.Request;
    std::string shown;
    // Starts true, so the check below passes only if OpenPerson really returned false.
    bool opened = true;
    QVERIFY(RunScript({ReadMessage(shown)}, [&] { opened = f.OpenPerson(p); }));
    QVERIFY(!opened);
    QVERIFY2(shown.find("不存在或不在曆法範圍內") != std::string::npos, shown.c_str());
    QVERIFY(f.Request.B_GC == before.B_GC && f.Request.B_Yr == before.B_Yr && f.Request.B_Hr == before.B_Hr);
}

void PeopleWindowTest::bookThatCannotBeOpenedIsShown()
{
    const ScratchBook book;
    {
        // The scope ends the QFile and with it closes the file, so the text is on disk before the
        // window tries to open it as a book.
        QFile text(QString::fromStdString(book.File()));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a book\n");
    }
    TMainForm f;
    std::string shown;
    QVERIFY(RunScript({ReadMessage(shown)}, [&] { Press(f.PeopleButton); }));
    // The message has to give both the reason and the path, so the user can tell which file
    // ZIWEI_DB points to.
    QVERIFY2(shown.find("不是 ziwei 的命例簿") != std::string::npos && shown.find(book.File()) != std::string::npos,
             shown.c_str());
    QFile text(QString::fromStdString(book.File()));
    QVERIFY(text.open(QIODevice::ReadOnly));
    // A file that is not a book belongs to someone else's use and must be left byte for byte as it
    // was, not replaced by an empty book.
    QCOMPARE(text.readAll(), QByteArray("not a book\n"));
}

void PeopleWindowTest::buttonInFreeSpaceAndAccessible()
{
    TMainForm f;
    // The new controls keep clear of every specified control.
    for (QWidget* added : std::initializer_list<QWidget*>{f.PeopleButton, f.PersonLabel, f.RulesButton}) {
        // The whole rectangle must lie inside the form; a control reaching over the edge would be
        // cut off.
        QVERIFY(QRect(0, 0, TMainForm::FormWidth, TMainForm::FormHeight).contains(added->geometry()));
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.GetBDateButton, f.MFRGroup, f.TDRGroup, f.PTypeRGroup, f.GetCDateButton, f.ComputeButton,
                 f.DisplayPButton, f.SavePButton, f.CloseButton, f.B_GCLabel, f.B_LCLabel, f.C_GCLabel, f.C_LCLabel,
                 f.CmpResultLabel, f.SaveResultLabel})
            QVERIFY2(!added->geometry().intersects(w->geometry()), qPrintable(w->objectName()));
    }
    QVERIFY(f.PeopleButton->isEnabled());

    QTemporaryDir dir;
    store::PeopleBook book(dir.filePath(QStringLiteral("b.sqlite")).toStdString());
    TPeopleForm p(&f, book, std::nullopt);
    // Shown without a modal loop, so the test can go on and inspect it directly; the wait is
    // needed because focus is settled only once the window is really on screen.
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.SearchEdit));
    for (QWidget* w : p.findChildren<QWidget*>()) {
        // Leaves direct children that are visible and can take the focus, the ones a keyboard user
        // stops at. Inner parts of composite controls have another parent and are skipped.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&p) || w->parentWidget() != &p) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a != nullptr);
        // The accessible name is what a screen reader announces, so a control without one would be
        // reached by Tab but not identified.
        QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    // Without a complete entry there is nothing to store.
    QVERIFY(!p.SaveCurrentButton->isEnabled());
    // The book is new and empty, so no person can be selected and there is nothing to open.
    QVERIFY(!p.OpenButton->isEnabled());
}

QTEST_MAIN(PeopleWindowTest)
#include "test_people.moc"
