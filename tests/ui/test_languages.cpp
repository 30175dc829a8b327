// Every window in every language: walks the main window, the date, clock,
// rules and people dialogs, the chart window and a reading desk, and the
// birth form, in English, Simplified Chinese and Traditional Chinese, and
// flags each text a user sees or hears (captions, titles, tooltips,
// accessible names and descriptions, list items, menus) that is in another
// language. A text missing from a translation shows up here as Chinese in the
// English window or as Traditional characters in the Simplified one.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <opencc/opencc.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <typeindex>
#include <typeinfo>

#include "core/script.h"
#include "mainwindow_support.h"
#include "store/people_book.h"
#include "ui/BirthFormUnit.h"
#include "ui/ClockInUnit.h"
#include "ui/RulesUnit.h"
#include "ui/StarChartUnit.h"
#include "ui/chart_view.h"
#include "ui/entry_messages.h"
#include "ui/failure_messages.h"
#include "ui/fonts.h"
#include "ui/translations.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// A text a user meets, with where it was found.
struct TSeen {
    QString Text;
    QString Where;
};

// The chart's own content (the chart window's memos and its drawn chart) is
// in the chart's script, not the window's language: it is not walked.
bool IsChartContent(const QWidget& w)
{
    if (dynamic_cast<const TStarChartForm*>(w.window()) == nullptr) return false;
    for (const QWidget* p = &w; p != nullptr; p = p->parentWidget())
        if (dynamic_cast<const TChartPictureView*>(p) != nullptr || dynamic_cast<const TMemo*>(p) != nullptr)
            return true;
    return false;
}

void Add(std::vector<TSeen>& seen, const QString& text, const QWidget& w, const char* what)
{
    if (!text.trimmed().isEmpty())
        seen.push_back(
            {text, QStringLiteral("%1 %2 of %3 in %4")
                       .arg(QString::fromLatin1(what), w.objectName(), QString::fromLatin1(w.metaObject()->className()),
                            w.window()->metaObject()->className())});
}

// The buttons and labels of `window` whose text the control cuts off: a
// translation longer than the control's room.
QStringList ClippedIn(QWidget& window)
{
    for (int round = 0; round < 5; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList clipped;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || IsChartContent(*w)) continue;
        if (qobject_cast<QAbstractButton*>(w) == nullptr && qobject_cast<QLabel*>(w) == nullptr) continue;
        // A push button's hint asks for the style's minimum width; its text
        // needs its advance and a little room on either side.
        auto* push = qobject_cast<QPushButton*>(w);
        const QSize needed =
            push != nullptr ? QSize(push->fontMetrics().horizontalAdvance(push->text().remove(QLatin1Char('&'))) + 8, 0)
                            : w->minimumSizeHint();
        if (needed.isValid() && w->width() < needed.width())
            clipped << QStringLiteral("cut off: \"%1\" is %2 wide, needs %3 (%4 in %5)")
                           .arg(qobject_cast<QAbstractButton*>(w) != nullptr ? qobject_cast<QAbstractButton*>(w)->text()
                                                                             : qobject_cast<QLabel*>(w)->text())
                           .arg(w->width())
                           .arg(needed.width())
                           .arg(w->objectName(), QString::fromLatin1(typeid(*w->window()).name()));
    }
    return clipped;
}

std::vector<TSeen> TextsOf(QWidget& window)
{
    std::vector<TSeen> seen;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (w != &window && !w->isVisibleTo(&window)) continue;
        if (IsChartContent(*w)) continue;
        if (w == &window) Add(seen, w->windowTitle(), *w, "title");
        Add(seen, w->toolTip(), *w, "tooltip");
        Add(seen, w->accessibleName(), *w, "accessible name");
        Add(seen, w->accessibleDescription(), *w, "accessible description");
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            Add(seen, b->text(), *w, "text");
            if (auto* push = qobject_cast<QPushButton*>(w); push != nullptr && push->menu() != nullptr)
                for (const QAction* a : push->menu()->actions()) Add(seen, a->text(), *w, "menu item");
        }
        if (auto* l = qobject_cast<QLabel*>(w)) Add(seen, l->text(), *w, "text");
        if (auto* m = qobject_cast<QPlainTextEdit*>(w); m != nullptr && m->objectName() != QStringLiteral("NotesMemo"))
            Add(seen, m->toPlainText(), *w, "text");
        if (auto* g = qobject_cast<QGroupBox*>(w)) Add(seen, g->title(), *w, "title");
        if (auto* e = qobject_cast<QLineEdit*>(w)) Add(seen, e->placeholderText(), *w, "placeholder");
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) Add(seen, c->itemText(i), *w, "item");
        // A list's column titles, and its cells but for the persons' own
        // names and notes, which are shown as they were typed.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view != nullptr && view->model() != nullptr) {
            const QAbstractItemModel& model = *view->model();
            for (int column = 0; column < model.columnCount(); ++column) {
                const QString title = model.headerData(column, Qt::Horizontal).toString();
                Add(seen, title, *w, "column title");
                if (title == Tr("姓名")) continue;
                for (int row = 0; row < model.rowCount(); ++row)
                    Add(seen, model.data(model.index(row, column)).toString(), *w, "cell");
            }
        }
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) Add(seen, t->tabText(i), *w, "tab");
    }
    return seen;
}

// The language menu names each language in itself, in every window.
const QRegularExpression LanguageNames(QStringLiteral("語言|繁體中文|简体中文|系統"));
// Chart content that English texts quote as it is: dates of the Chinese
// calendar (the stems, branches and numerals, with 年月日時: 甲子年, 正月初一,
// 午時, and the early and late 子 periods), the stars a school's table names.
const QRegularExpression EnglishAllowed(
    QStringLiteral("[甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥正初廿一二三四五六七八九十年月日時閏]|"
                   "早子|夜子|太陽|天府|右弼|太陰|左輔|科"));
const QRegularExpression Han(QStringLiteral("\\p{Han}"));
// Words a Chinese window writes in Latin letters: keys, file formats, the
// program's name and the names it quotes.
const QRegularExpression LatinWord(QStringLiteral("[A-Za-z]{3,}"));
const std::set<QString> LatinAllowed{
    QStringLiteral("Ctrl"),    QStringLiteral("Alt"),    QStringLiteral("Enter"),    QStringLiteral("Esc"),
    QStringLiteral("PgUp"),    QStringLiteral("PgDn"),   QStringLiteral("Space"),    QStringLiteral("PNG"),
    QStringLiteral("SVG"),     QStringLiteral("PDF"),    QStringLiteral("HTML"),     QStringLiteral("UTF"),
    QStringLiteral("Big"),     QStringLiteral("Qorvel"), QStringLiteral("Language"), QStringLiteral("System"),
    QStringLiteral("English"), QStringLiteral("Asia"),   QStringLiteral("Taipei"),   QStringLiteral("tzdata"),
    QStringLiteral("txt"),     QStringLiteral("htm"),    QStringLiteral("html"),     QStringLiteral("svg"),
    QStringLiteral("png"),     QStringLiteral("pdf"),    QStringLiteral("ver"),      QStringLiteral("Shanghai"),
    QStringLiteral("ziwei"),   QStringLiteral("XDG"),    QStringLiteral("DATA"),     QStringLiteral("HOME"),
    QStringLiteral("ZIWEI"),
};

QString Simplified(const QString& text)
{
    static const opencc::SimpleConverter converter("t2s.json");
    return QString::fromStdString(converter.Convert(text.toStdString()));
}

// Why `text` is not in `language`, or empty when it is.
QString Foreign(const QString& shown, TLanguage language)
{
    QString text = shown;
    text.remove(LanguageNames);
    switch (language) {
    case TLanguage::English: {
        QString rest = text;
        rest.remove(EnglishAllowed);
        return rest.contains(Han) ? QStringLiteral("Chinese in the English window") : QString();
    }
    case TLanguage::Simplified:
        if (Simplified(text) != text) return QStringLiteral("Traditional characters in the Simplified window");
        [[fallthrough]];
    case TLanguage::Traditional: {
        for (const auto& m : LatinWord.globalMatch(text))
            if (LatinAllowed.count(m.captured()) == 0) return QStringLiteral("English in a Chinese window");
        return {};
    }
    }
    return {};
}

}  // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { UseLanguage(*qApp, TLanguage::Traditional); }
    void everyWindowSpeaksTheLanguage_data();
    void everyWindowSpeaksTheLanguage();
    void failureMessagesSpeakTheLanguage_data() { everyWindowSpeaksTheLanguage_data(); }
    void failureMessagesSpeakTheLanguage();
    void menuSwitchesAtOnceAndIsRemembered();
    void calendarSpanSpeaksTheLanguage_data();
    void calendarSpanSpeaksTheLanguage();

private:
    QTemporaryDir home_;
};

void LanguagesTest::initTestCase()
{
    UseProgramFonts();
    QVERIFY(home_.isValid());
    // Settings and the people book go to a scratch folder.
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
    const QString book = home_.filePath(QStringLiteral("people.sqlite"));
    qputenv("ZIWEI_DB", book.toUtf8());
    // Two persons, so that the people window lists births of both calendars.
    store::PeopleBook people(book.toStdString());
    store::TPersonEntry p;
    p.Name = "Lin Mei";
    p.IsFemale = true;
    p.Birth = store::TBirthEntry{true, 1984, 10, 1, true, 13, std::nullopt};
    people.Add(p);
    p.Name = "王小明";
    p.IsFemale = false;
    p.Birth = store::TBirthEntry{false, 1988, 7, 10, false, 7, std::nullopt};
    people.Add(p);
}

void LanguagesTest::everyWindowSpeaksTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("en") << static_cast<int>(TLanguage::English);
    QTest::newRow("zh_CN") << static_cast<int>(TLanguage::Simplified);
    QTest::newRow("zh_TW") << static_cast<int>(TLanguage::Traditional);
}

void LanguagesTest::everyWindowSpeaksTheLanguage()
{
    QFETCH(int, language);
    const auto lang = static_cast<TLanguage>(language);
    QVERIFY(UseLanguage(*qApp, lang));

    std::vector<TSeen> seen;
    std::set<std::type_index> windows;
    QStringList clipped;
    const auto collect = [&](QWidget& w) {
        windows.insert(std::type_index(typeid(w)));
        clipped << ClippedIn(w);
        for (TSeen& s : TextsOf(w)) seen.push_back(std::move(s));
    };
    const auto collectThen = [&](TStep step) -> TStep {
        return [&collect, step](QWidget& dialog) {
            collect(dialog);
            step(dialog);
        };
    };
    const auto collectAndClose = [&](QWidget& dialog) {
        collect(dialog);
        dialog.close();
    };

    TMainForm main;
    main.show();
    collect(main);
    // A birth, with the clock dialog looked at on the way, then a flow-hour target.
    const TStep hourWithClock = [&](QWidget& dialog) {
        auto* f = As<THrInForm>(dialog);
        if (f == nullptr) return;
        collect(dialog);
        Press(f->ClockButton);
        Press(f->HrRGroup->Item(3));
        Press(f->OKButton);
    };
    QVERIFY(RunScript({collectThen(YearStep(1984)), collectThen(MonthStep(1)), collectThen(DayStep(1)), hourWithClock,
                       collectAndClose},
                      [&] { main.GetBDateButton->click(); }));
    main.MFRGroup->Item(1)->click();
    main.TDRGroup->Item(0)->click();
    main.PTypeRGroup->Item(5)->click();
    QVERIFY(RunScript(
        {collectThen(YearStep(2025)), collectThen(MonthStep(3)), collectThen(DayStep(5)), collectThen(HourStep(7))},
        [&] { main.GetCDateButton->click(); }));
    main.ComputeButton->click();
    collect(main);
    // The chart window, from which a reading desk opens.
    std::string shownSummary;
    QVERIFY(RunScript({[&](QWidget& dialog) {
                          collect(dialog);
                          if (auto* chart = dynamic_cast<TStarChartForm*>(&dialog)) {
                              shownSummary = chart->Info1Memo->Text();
                              chart->ReadingDeskButton->click();
                          }
                          dialog.close();
                      }},
                      [&] { main.DisplayPButton->click(); }));
    // The chart's own texts follow the window into Simplified Chinese only
    // (the memo shows the texts' CR LF line breaks as its own).
    const auto shownAs = [&](TScript script) {
        std::string text = InScript(main.Texts.Info1Text, script);
        std::erase(text, '\r');
        return text;
    };
    const TScript expected = lang == TLanguage::Simplified ? TScript::Simplified : TScript::Traditional;
    QCOMPARE(shownSummary, shownAs(expected));
    QVERIFY(shownSummary != shownAs(expected == TScript::Simplified ? TScript::Traditional : TScript::Simplified));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* desk = dynamic_cast<TStarChartForm*>(top); desk != nullptr && desk->isVisible()) {
            collect(*desk);
            desk->close();
        }
    QVERIFY(RunScript({collectAndClose}, [&] { main.RulesButton->click(); }));
    QVERIFY(RunScript({collectAndClose}, [&] { main.PeopleButton->click(); }));
    QVERIFY(RunScript({collectAndClose}, [&] { main.QuickButtonClick(); }));

    for (const std::type_index expected : {std::type_index(typeid(TMainForm)), std::type_index(typeid(TYrInForm)),
                                           std::type_index(typeid(TMthInForm)), std::type_index(typeid(TDayInForm)),
                                           std::type_index(typeid(THrInForm)), std::type_index(typeid(TClockInForm)),
                                           std::type_index(typeid(TStarChartForm)), std::type_index(typeid(TRulesForm)),
                                           std::type_index(typeid(TPeopleForm)), std::type_index(typeid(TBirthForm))})
        QVERIFY2(windows.count(expected) == 1, expected.name());
    QStringList foreign;
    for (const TSeen& s : seen)
        if (const QString why = Foreign(s.Text, lang); !why.isEmpty())
            foreign << QStringLiteral("%1: \"%2\" (%3)").arg(why, s.Text, s.Where);
    foreign << clipped;
    foreign.removeDuplicates();
    for (const QString& f : foreign) qWarning("%s", qPrintable(f));
    QVERIFY2(foreign.isEmpty(), "texts in another language, listed above");
}

// What the people book and the file writer report reaches the user in the
// window's language, with the file and the system's detail as they are.
void LanguagesTest::failureMessagesSpeakTheLanguage()
{
    QFETCH(int, language);
    const auto lang = static_cast<TLanguage>(language);
    QVERIFY(UseLanguage(*qApp, lang));
    // A file name and details free of words of any language, so that what
    // is left is the window's own text.
    const std::filesystem::path file = "/x/1.db";
    std::vector<std::string> messages;
    for (int k = 0; k <= static_cast<int>(store::TBookProblem::Failed); ++k)
        messages.push_back(BookProblemText(store::StoreError(static_cast<store::TBookProblem>(k), file, "42", "-")));
    for (const TWriteProblem p : {TWriteProblem::System, TWriteProblem::DanglingLink, TWriteProblem::LinkLoop})
        messages.push_back(WriteFailureText(WriteError(file, p, ENOENT, "-")));
    messages.push_back(PersonRefusalText(store::PersonRefused(true, "-")));
    QStringList foreign;
    for (const std::string& m : messages) {
        QString text = QString::fromStdString(m);
        if (m.find(file.string()) != std::string::npos) text.remove(QString::fromStdString(file.string()));
        // The system's reason is in the words of the system's own locale.
        text.remove(QString::fromLocal8Bit(std::strerror(ENOENT)));
        if (const QString why = Foreign(text, lang); !why.isEmpty()) foreign << why + QStringLiteral(": ") + text;
    }
    for (const QString& f : foreign) qWarning("%s", qPrintable(f));
    QVERIFY2(foreign.isEmpty(), "messages in another language, listed above");
    // Each names what it is about.
    const std::string damaged = messages[static_cast<std::size_t>(store::TBookProblem::Damaged)];
    QVERIFY2(damaged.find(file.string()) != std::string::npos && damaged.find("42") != std::string::npos,
             damaged.c_str());
    const std::string written = messages[static_cast<std::size_t>(store::TBookProblem::Failed) + 1];
    QVERIFY2(
        written.find(file.string()) != std::string::npos && written.find(std::strerror(ENOENT)) != std::string::npos,
        written.c_str());
    // Qt's file dialog words ask before a file is replaced.
    const QString replace = QString::fromStdString(ReplaceQuestion("chart.txt")).remove(QStringLiteral("chart.txt"));
    QVERIFY2(Foreign(replace, lang).isEmpty(), qPrintable(replace));
}

void LanguagesTest::menuSwitchesAtOnceAndIsRemembered()
{
    QVERIFY(UseLanguage(*qApp, TLanguage::Traditional));
    TMainForm main;
    main.show();
    const QString ownCaption = main.ComputeButton->text();
    QMenu* menu = main.LanguageButton->menu();
    QVERIFY(menu != nullptr);
    const auto pick = [&](const QString& name) {
        for (QAction* a : menu->actions())
            if (a->text() == name) return a->trigger();
        QFAIL(qPrintable(QStringLiteral("no menu item ") + name));
    };
    pick(QStringLiteral("English"));
    QCOMPARE(WindowLanguage(), TLanguage::English);
    QTRY_VERIFY(main.ComputeButton->text() != ownCaption);
    QVERIFY(Foreign(main.ComputeButton->text(), TLanguage::English).isEmpty());
    QCOMPARE(ChosenLanguage(), std::optional<TLanguage>(TLanguage::English));
    QCOMPARE(StartingLanguage(), TLanguage::English);
    pick(QStringLiteral("简体中文"));
    QCOMPARE(StartingLanguage(), TLanguage::Simplified);
    QTRY_COMPARE(main.ComputeButton->text(), Simplified(ownCaption));
    pick(QStringLiteral("繁體中文"));
    QTRY_COMPARE(main.ComputeButton->text(), ownCaption);
    // Following the system again forgets the choice.
    qputenv("LANGUAGE", "en_GB");
    pick(QStringLiteral("System / 系統"));
    QCOMPARE(ChosenLanguage(), std::nullopt);
    QCOMPARE(WindowLanguage(), TLanguage::English);
    qunsetenv("LANGUAGE");
}

void LanguagesTest::calendarSpanSpeaksTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("gregorian");
    QTest::addColumn<QString>("lunar");
    QTest::newRow("en") << static_cast<int>(TLanguage::English) << QStringLiteral("Gregorian 1864-02-08 to 2103-12-31")
                        << QStringLiteral("lunar 1864-01-01 to 2103-12-03");
    QTest::newRow("zh_CN") << static_cast<int>(TLanguage::Simplified) << QStringLiteral("阳历 1864-02-08 至 2103-12-31")
                           << QStringLiteral("阴历 1864 年正月初一至 2103 年十二月初三");
    QTest::newRow("zh_TW") << static_cast<int>(TLanguage::Traditional)
                           << QStringLiteral("陽曆 1864-02-08 至 2103-12-31")
                           << QStringLiteral("陰曆 1864 年正月初一至 2103 年十二月初三");
}

// A date outside the calendar is refused with the calendar's span, in the
// window's language; a target year inside the span is only told how a
// target is written.
void LanguagesTest::calendarSpanSpeaksTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, gregorian);
    QFETCH(QString, lunar);
    QVERIFY(UseLanguage(*qApp, static_cast<TLanguage>(language)));
    const TMomentRefusal outside{MomentPart::Date, {}, "-"};
    const auto moment = [](int y, int m, int d, bool lunarDate) {
        return TMoment{TEnteredDate{y, m, d, lunarDate, false}, 1, std::nullopt};
    };
    struct Case {
        std::string Message;
        QString Span;
    };
    const std::vector<Case> cases{
        {MomentRefusalText(outside, moment(2104, 1, 1, false), false), gregorian},
        {MomentRefusalText(outside, moment(2103, 12, 4, true), false), lunar},
        {MomentRefusalText(outside, moment(2104, 0, 0, false), true), gregorian},
        {BirthTimeFaultText(BirthTimeFault::BadDate, TClockEntry{}), gregorian},
        {BirthTimeFaultText(BirthTimeFault::DateOutOfRange, TClockEntry{}), gregorian},
    };
    for (const Case& c : cases) QVERIFY2(QString::fromStdString(c.Message).contains(c.Span), c.Message.c_str());
    const std::string inside = MomentRefusalText(outside, moment(2050, 0, 0, false), true);
    QVERIFY2(!QString::fromStdString(inside).contains(gregorian), inside.c_str());
    QVERIFY2(inside.find("2026") != std::string::npos, inside.c_str());
}

QTEST_MAIN(LanguagesTest)
#include "test_languages.moc"
