// The birth form, driven from the main window by keys alone: a natal chart,
// a year chart for this year and an hour chart from a clock time and a town
// picked from the completion list, each compared with the same chart from
// ziwei-cli; bad fields marked beside the field with nothing opened; the
// form stored in and filled from the people book.
#include <QAccessible>
#include <QDate>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../scratch_files.h"
#include "core/chart_files.h"
#include "core/entry_words.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"
#include "ui_test_support.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// A key on whatever has the keyboard focus, as the user presses it.
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // An open list (the towns a field offers) takes the keys while it is shown.
    QWidget* to = QApplication::activePopupWidget();
    if (to == nullptr) to = QApplication::focusWidget();
    if (to == nullptr) to = QApplication::activeModalWidget();
    QVERIFY2(to != nullptr, "nothing has the keyboard focus");
    QTest::keyClick(to, key, mods);
    // A closed list gives the window back its activation, as a window
    // manager does; the offscreen platform leaves the list active.
    if (to->windowType() == Qt::Popup && !to->isVisible() && QApplication::activeModalWidget() != nullptr)
        QVERIFY(Activate(*QApplication::activeModalWidget()));
    // A key that picks a button by its underlined letter presses it and
    // lets it go a moment later, as a click shown on screen.
    if (mods & Qt::AltModifier) QTest::qWait(150);
}

// Text typed key by key into the focused control, replacing a selection.
void Type(const char* text)
{
    QWidget* to = QApplication::focusWidget();
    QVERIFY2(to != nullptr, "nothing has the keyboard focus");
    QTest::keyClicks(to, QString::fromUtf8(text));
}

// The chart ziwei-cli writes as text for these options.
std::string CliChart(const QStringList& options)
{
    QProcess cli;
    cli.start(QStringLiteral(ZIWEI_CLI_PATH),
              QStringList{"chart", "--format", "text", "--encoding", "utf-8"} + options);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return "ziwei-cli failed: " + cli.readAllStandardError().toStdString();
    return cli.readAllStandardOutput().toStdString();
}

std::string ChartText(const TBirthForm& f)
{
    return ChartFileBytes(f.Texts, f.Request, ChartFormat::Text, FileEncoding::Utf8);
}

QString Today() { return QDate::currentDate().toString(Qt::ISODate); }

}  // namespace

class BirthFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UseProgramFonts();
        QAccessible::setActive(true);
        // The settings of the rules go to a scratch folder, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("ziwei"), QStringLiteral("ziwei")).clear();
    }

    // Each case: the keys after Ctrl+N, then ziwei-cli's options for the
    // same chart and the chart window's title. The natal and year charts
    // take at most 6 and 8 key actions from the main window (Ctrl+N and
    // Enter counted; a text typed into one field counted once).
    void chartsByKeysMatchTheCommandLine_data()
    {
        QTest::addColumn<std::function<void()>>("keys");
        QTest::addColumn<QStringList>("cli");
        QTest::addColumn<QString>("title");

        // 6: Ctrl+N, date, Alt+H, "8" (辰), Alt+F, Enter.
        QTest::newRow("natal") << std::function<void()>([] {
            Type("1984-02-02");
            Key(Qt::Key_H, Qt::AltModifier);
            Type("8");
            Key(Qt::Key_F, Qt::AltModifier);
            Key(Qt::Key_Return);
        }) << QStringList{"--birth", "1984-02-02", "--hour", "辰", "--gender", "female"}
                               << QStringLiteral("閱盤 — 命盤");
        // 7: as above with Alt+Y for 流年; the target is today.
        QTest::newRow("year chart for this year") << std::function<void()>([] {
            Type("1990-07-21");
            Key(Qt::Key_H, Qt::AltModifier);
            Type("23");
            Key(Qt::Key_M, Qt::AltModifier);
            Key(Qt::Key_Y, Qt::AltModifier);
            Key(Qt::Key_Return);
        }) << QStringList{"--birth", "1990-07-21", "--hour", "夜子",     "--gender",
                          "male",    "--type",     "year",   "--target", Today()}
                                                  << QString();
        // A lunar leap-month birth read from a clock time in Taipei, the town
        // picked from the completion list, for an hour chart at 15:00.
        QTest::newRow("hour chart from a clock time and town") << std::function<void()>([] {
            Type("2020-04-10");
            Key(Qt::Key_L, Qt::AltModifier);
            Key(Qt::Key_I, Qt::AltModifier);
            Key(Qt::Key_T, Qt::AltModifier);
            Type("23:30");
            Key(Qt::Key_P, Qt::AltModifier);
            Type("Taipei");
            Key(Qt::Key_Down);
            Key(Qt::Key_Return);
            // Enter on the list picks the town and does not chart yet.
            QCOMPARE(dynamic_cast<TBirthForm*>(QApplication::activeModalWidget())->GenderFault->Caption(),
                     std::string());
            Key(Qt::Key_M, Qt::AltModifier);
            Key(Qt::Key_R, Qt::AltModifier);
            Key(Qt::Key_G, Qt::AltModifier);
            Type("2024-03-15");
            Key(Qt::Key_J, Qt::AltModifier);
            Type("15");
            Key(Qt::Key_Return);
        }) << QStringList{"--birth",  "2020-04-10",     "--lunar",       "--leap", "--clock", "23:30",
                          "--place",  "Taipei, Taiwan", "--gender",      "male",   "--type",  "hour",
                          "--target", "2024-03-15",     "--target-hour", "申"}
                                                               << QString();
    }

    void chartsByKeysMatchTheCommandLine()
    {
        QFETCH(std::function<void()>, keys);
        QFETCH(QStringList, cli);
        QFETCH(QString, title);
        TMainForm main;
        main.show();
        QVERIFY(Activate(main));
        WhileModal<TBirthForm>([&](TBirthForm& f) {
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.DateEdit));
            keys();
        });
        Key(Qt::Key_N, Qt::ControlModifier);

        QVERIFY(main.BirthForm != nullptr);
        const TBirthForm& f = *main.BirthForm;
        QVERIFY2(f.Charted, qPrintable(Q(f.DateFault->Caption() + f.PeriodFault->Caption() + f.ClockFault->Caption() +
                                         f.PlaceFault->Caption() + f.GenderFault->Caption() + f.TargetFault->Caption() +
                                         f.TargetPeriodFault->Caption())));
        QCOMPARE(ChartText(f), CliChart(cli));
        // A town is taken as the completion list wrote it.
        if (const qsizetype place = cli.indexOf("--place"); place >= 0) QCOMPARE(f.PlaceEdit->text(), cli[place + 1]);
        // The chart is shown in a reading-desk window that blocks nothing.
        QVERIFY(main.LastChartWindow != nullptr);
        TStarChartForm& desk = *main.LastChartWindow;
        QVERIFY(desk.isVisible() && !desk.isModal());
        TMemo shown(nullptr);  // the texts as a memo shows them, line breaks and all
        shown.SetText(f.Texts.Info2Text);
        QCOMPARE(desk.Info2Memo->Text(), shown.Text());
        shown.SetText(f.Texts.PalaceText[1]);
        QCOMPARE(desk.PalaceMemo(1)->Text(), shown.Text());
        if (!title.isEmpty()) QCOMPARE(desk.windowTitle(), title);
    }

    // A bad field is marked beside it, for sight and for screen readers, the
    // keyboard goes to it, and no chart is made; the other fields stand.
    void badFieldsAreMarkedAndNothingElseHappens()
    {
        struct Case {
            const char* date;
            const char* clock;
            const char* place;
            int gender;
            QLineEdit* TBirthForm::*field;
            TLabel* TBirthForm::*fault;
            const char* words;  // part of the mark
        };
        const Case cases[] = {
            {"1984-02-30", "", "", 0, &TBirthForm::DateEdit, &TBirthForm::DateFault, "不存在"},
            {"1984/2", "", "", 0, &TBirthForm::DateEdit, &TBirthForm::DateFault, "年-月-日"},
            {"1984-02-02", "25:00", "Taipei", 0, &TBirthForm::ClockEdit, &TBirthForm::ClockFault, "時:分"},
            {"1984-02-02", "08:00", "北", 1, &TBirthForm::PlaceEdit, &TBirthForm::PlaceFault, "「北」"},
            {"1984-02-02", "08:00", "Nowhereville", 1, &TBirthForm::PlaceEdit, &TBirthForm::PlaceFault, "找不到"},
            // The clock skipped 00:00-00:59 in Taipei on 1 April 1974.
            {"1974-04-01", "00:30", "Taipei", 1, &TBirthForm::ClockEdit, &TBirthForm::ClockFault, "不存在"},
        };
        for (const Case& c : cases) {
            TBirthForm f(nullptr);
            f.show();
            QVERIFY(Activate(f));
            f.DateEdit->setText(QString::fromUtf8(c.date));
            f.ClockEdit->setText(QString::fromUtf8(c.clock));
            f.PlaceEdit->setText(QString::fromUtf8(c.place));
            f.GenderRGroup->SetItemIndex(c.gender);
            f.PeriodBox->SetItem(*c.clock ? 0 : 5);
            QVERIFY2(!f.MakeChart(), c.date);
            QVERIFY(!f.Charted);
            QVERIFY(f.isVisible());
            const std::string mark = (f.*c.fault)->Caption();
            QVERIFY2(mark.find(c.words) != std::string::npos, mark.c_str());
            QCOMPARE(ToUtf8((f.*c.field)->accessibleDescription()), mark);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.*c.field));
            // Only that field is marked, and every mark is in the window's language.
            for (TLabel* other : {f.DateFault, f.PeriodFault, f.ClockFault, f.PlaceFault, f.GenderFault, f.TargetFault})
                if (other != f.*c.fault) QCOMPARE(other->Caption(), std::string());
            QVERIFY2(mark.find("the ") == std::string::npos && mark.find("give") == std::string::npos, mark.c_str());
            QCOMPARE(ToUtf8(f.DateEdit->text()), std::string(c.date));
        }

        // No gender and a target before the birth: both marked at once would
        // need the birth first, so the gender alone is told.
        TBirthForm f(nullptr);
        f.show();
        QVERIFY(Activate(f));
        f.DateEdit->setText("1984-02-02");
        f.PeriodBox->SetItem(5);
        QVERIFY(!f.MakeChart());
        QCOMPARE(f.GenderFault->Caption(), std::string("請選擇性別"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.GenderRGroup->Item(0)));
        f.GenderRGroup->SetItemIndex(0);
        f.TypeRGroup->SetItemIndex(2);  // 流年
        f.TargetEdit->setText("1980");
        QVERIFY(!f.MakeChart());
        QVERIFY2(f.TargetFault->Caption().find("出生") != std::string::npos, f.TargetFault->Caption().c_str());
        QCOMPARE(f.GenderFault->Caption(), std::string());
        f.TargetEdit->setText("2030");
        QVERIFY(f.MakeChart());
        QCOMPARE(f.TargetFault->Caption(), std::string());
    }

    // A birth stored from the form and filled into a fresh form orders the
    // same chart again: the date in its calendar, the leap mark and late 子
    // come back as they were typed.
    void storedBirthOrdersTheSameChartAgain()
    {
        struct Case {
            const char* date;
            bool lunar;
            bool leap;
            int item;
            int gender;
        };
        const Case cases[] = {
            {"1984-02-02", false, false, 13, 0},  // late 子
            {"2023-02-01", true, true, 1, 1},     // early 子 in a leap month
            {"2103-12-03", true, false, 13, 1},   // late 子 on the calendar's last day
        };
        const TempDir dir;
        const std::filesystem::path bookPath = dir / "people.sqlite";
        for (const Case& c : cases) {
            TBirthForm f(nullptr);
            f.OpenBook = [&] { return std::make_unique<store::PeopleBook>(bookPath); };
            f.AskName = [](QWidget&, std::string_view, std::string_view, std::string_view) {
                return std::optional<std::string>("王小明");
            };
            f.DateEdit->setText(QString::fromUtf8(c.date));
            f.LunarBox->setChecked(c.lunar);
            f.LeapBox->setChecked(c.leap);
            f.PeriodBox->SetItem(c.item);
            f.GenderRGroup->SetItemIndex(c.gender);
            QVERIFY2(f.MakeChart(), c.date);
            f.SaveToBook();
            QVERIFY2(f.PersonId != 0, c.date);

            const std::optional<store::TPerson> stored = store::PeopleBook(bookPath).Find(f.PersonId);
            QVERIFY(stored.has_value());
            TBirthForm fresh(nullptr);
            fresh.FillFrom(*stored);
            QVERIFY2(fresh.MakeChart(), c.date);
            QVERIFY2(fresh.Order == f.Order, c.date);
            QCOMPARE(fresh.Order.Birth.HourItem, c.item);
            QCOMPARE(fresh.Order.Birth.Date.Leap, c.leap);
            QCOMPARE(ChartText(fresh), ChartText(f));
        }
    }

    // The school's choice of transformations, which the earth plate does not
    // read, stays with an earth-plate chart, whose drawn chart names the school.
    void earthPlateKeepsTheSchoolInForce()
    {
        TBirthForm f(nullptr);
        SetChoice(f.RuleSettings, ChartRule::Transformations, 1);
        f.DateEdit->setText("1984-02-02");
        f.PeriodBox->SetItem(5);
        f.GenderRGroup->SetItemIndex(0);
        f.PlateRGroup->SetItemIndex(1);
        QVERIFY(f.MakeChart());
        QVERIFY(f.Request.IsDiPan);
        QVERIFY(f.Order.Plate == Plate::Earth);
        QVERIFY(f.Request.Rules == f.RuleSettings);
    }

    // A megabyte pasted into the place field (which keeps what it holds):
    // the mark quotes the start of it, and the form stays on the screen with
    // its button in view.
    void pastedPageQuotedShortlyFormStaysOnScreen()
    {
        TBirthForm f(nullptr);
        f.show();
        QVERIFY(Activate(f));
        f.DateEdit->setText("1984-02-02");
        f.ClockEdit->setText("08:30");
        f.GenderRGroup->SetItemIndex(0);
        QString page;
        while (page.size() < (1 << 20)) page += QStringLiteral("新北市板橋區 Banqiao District, New Taipei; ");
        const QRect before = f.frameGeometry();
        f.PlaceEdit->setFocus();
        f.PlaceEdit->insert(page);
        QVERIFY(f.PlaceEdit->text().size() > 1000);
        QVERIFY(!f.MakeChart());
        const QString mark = Q(f.PlaceFault->Caption());
        const QString start = f.PlaceEdit->text().left(40);
        QVERIFY2(mark.contains(QStringLiteral("「") + start + QStringLiteral("…」")), qPrintable(mark));
        QVERIFY2(mark.size() < 120, qPrintable(mark));
        QCOMPARE(f.PlaceEdit->accessibleDescription(), mark);
        // The form is as wide as before (wider than the small screen of the
        // test platform) and no taller than the screen, on it.
        const QRect screen = f.screen()->availableGeometry();
        const QRect frame = f.frameGeometry();
        const QString where =
            QStringLiteral("%1x%2 at %3,%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
        QVERIFY2(frame.width() <= std::max(before.width(), screen.width()), qPrintable(where));
        QVERIFY2(frame.top() >= screen.top() && frame.bottom() <= screen.bottom(), qPrintable(where));
        QVERIFY(f.rect().contains(QRect(f.ChartButton->mapTo(&f, QPoint(0, 0)), f.ChartButton->size())));
    }

    // 儲存到命例… stores the birth as typed; opening that person from the
    // people window fills the form as well as the main window and opens the
    // person's chart in a reading-desk window titled with the person's name.
    void storedInAndFilledFromThePeopleBook()
    {
        const TempDir dir;
        const std::filesystem::path bookPath = dir / "people.sqlite";
        TMainForm main;
        main.OpenBook = [&] { return std::make_unique<store::PeopleBook>(bookPath); };
        TBirthForm& f = main.TheBirthForm();
        f.AskName = [](QWidget&, std::string_view, std::string_view, std::string_view) {
            return std::optional<std::string>("林小玉");
        };
        f.DateEdit->setText("2020-04-10");
        f.LunarBox->setChecked(true);
        f.LeapBox->setChecked(true);
        f.ClockEdit->setText("23:30");
        f.PlaceEdit->setText("Taipei, Taiwan");
        f.GenderRGroup->SetItemIndex(1);
        f.SaveToBook();
        QCOMPARE(f.SaveResultLabel->Caption(), std::string("已儲存到命例：林小玉"));

        store::PeopleBook book(bookPath);
        const auto ids = book.Ids("", store::PersonOrder::ByName);
        QCOMPARE(ids.size(), std::size_t(1));
        const store::TPerson stored = *book.Find(ids[0]);
        QCOMPARE(stored.Name, std::string("林小玉"));
        QVERIFY(stored.IsFemale && stored.Birth.Lunar && stored.Birth.Leap);
        QVERIFY(stored.Birth.Clock.has_value());
        QCOMPARE(stored.Birth.Clock->Zone, std::string("Asia/Taipei"));

        // A fresh form filled from the person charts the same birth.
        TBirthForm fresh(nullptr);
        fresh.FillFrom(stored);
        QCOMPARE(ToUtf8(fresh.DateEdit->text()), std::string("2020-04-10"));
        QVERIFY(fresh.LunarBox->isChecked() && fresh.LeapBox->isChecked());
        QCOMPARE(ToUtf8(fresh.ClockEdit->text()), std::string("23:30"));
        QCOMPARE(fresh.GenderRGroup->ItemIndex(), 1);
        QCOMPARE(fresh.PersonLabel->Caption(), std::string("命例：林小玉"));
        QVERIFY(fresh.MakeChart());
        QCOMPARE(ChartText(fresh), CliChart({"--birth", "2020-04-10", "--lunar", "--leap", "--clock", "23:30",
                                             "--place", "Taipei, Taiwan", "--gender", "female"}));
        // Editing the birth makes it nobody's.
        fresh.show();
        QVERIFY(Activate(fresh));
        fresh.DateEdit->setFocus();
        QTest::keyClick(fresh.DateEdit, Qt::Key_Backspace);
        QCOMPARE(fresh.PersonId, std::int64_t(0));
        QCOMPARE(fresh.PersonLabel->Caption(), std::string());

        // Opening the person in the people window fills the main window's
        // form too, and its chart window carries the name.
        main.show();
        QVERIFY(Activate(main));
        main.BirthForm.reset();
        WhileModal<TPeopleForm>([](TPeopleForm& people) { people.OpenButton->click(); });
        main.PeopleButton->click();
        QCOMPARE(main.PersonId, stored.Id);  // the main window as before
        QVERIFY(main.BirthForm != nullptr);
        QCOMPARE(main.BirthForm->PersonName, std::string("林小玉"));
        // The person's chart opens at once in a reading-desk window that
        // blocks nothing, the main window still at hand.
        QVERIFY(main.LastChartWindow != nullptr);
        TStarChartForm* opened = main.LastChartWindow;
        QVERIFY(opened->isVisible() && !opened->isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(opened->windowTitle().startsWith(QStringLiteral("林小玉 — 命盤")), qPrintable(opened->windowTitle()));
        QCOMPARE(ChartText(*main.BirthForm), CliChart({"--birth", "2020-04-10", "--lunar", "--leap", "--clock", "23:30",
                                                       "--place", "Taipei, Taiwan", "--gender", "female"}));
        WhileModal<TBirthForm>([](TBirthForm& form) { form.ChartButton->click(); });
        main.QuickButton->click();
        QVERIFY(main.LastChartWindow != nullptr);
        QVERIFY2(main.LastChartWindow->windowTitle().startsWith(QStringLiteral("林小玉 — 命盤")),
                 qPrintable(main.LastChartWindow->windowTitle()));
    }
};

QTEST_MAIN(BirthFormTest)
#include "test_birth_form.moc"
