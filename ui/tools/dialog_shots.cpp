// Renders the four date dialogs, shown modally through their drivers, the
// clock-time dialog, the people window, the main window with a person
// opened and the birth form into PNG files for a look at their layout and text:
//   QT_QPA_PLATFORM=offscreen ziwei_dialog_shots OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "ui/BirthFormUnit.h"
#include "ui/ClockInUnit.h"
#include "ui/MainUnit.h"
#include "ui/PeopleUnit.h"
#include "ui/RulesUnit.h"
#include "ui/fonts.h"
#include "ui/translations.h"

using namespace ziwei;

namespace {

QDir outDir;
int written = 0;

void Save(QWidget& w, const char* name)
{
    const QString file = outDir.filePath(QString::fromUtf8(name) + ".png");
    if (w.grab().save(file)) {
        ++written;
        std::printf("%s\n", qPrintable(file));
    } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    }
}

// Runs `steps` on the dialog once it is shown modally, then closes it.
template <class Form>
void OnShown(std::function<void(Form&)> steps)
{
    QTimer::singleShot(0, [steps] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (auto* form = dynamic_cast<Form*>(w.data())) steps(*form);
        if (w) w->close();
    });
}

void Click(QAbstractButton* b) { b->click(); }

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    UseProgramFonts();
    // In the language the locale asks for, as the program starts.
    UseLanguage(app, StartingLanguage());
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[1]));
    if (!outDir.mkpath(".")) return 1;

    TGJRec yr, mth, day, hr;
    std::uint16_t gcYr = 0;
    bool leap = false;
    std::uint8_t gcMth = 0, weekDay = 0;
    TGCDate gc;

    OnShown<TYrInForm>([](TYrInForm& f) { Save(f, "year_start"); });
    GetYr(MakeForm<TYrInForm>(nullptr), BirthWord, yr, gcYr);

    OnShown<TYrInForm>([](TYrInForm& f) {
        Click(f.GJRButton);
        Click(f.GonRGroup->Item(9));
        Click(f.JiRButtons[11]);
        Click(f.NYrRButtons[3]);
        Save(f, "year_stem_branch_guihai");
    });
    GetYr(MakeForm<TYrInForm>(nullptr), BirthWord, yr, gcYr);

    OnShown<TYrInForm>([](TYrInForm& f) {
        Click(f.GCRButton);
        f.GCYrNumComboBox->setFocus(Qt::TabFocusReason);
        f.GCYrNumComboBox->lineEdit()->selectAll();
        QTest::keyClicks(f.GCYrNumComboBox->lineEdit(), "1984");
        Click(f.GJYr1RButton);
        Save(f, "year_gregorian_1984");
    });
    GetYr(MakeForm<TYrInForm>(nullptr), TargetWord, yr, gcYr);

    yr = TGJRec{1, 1, 1984};
    OnShown<TMthInForm>([](TMthInForm& f) {
        Click(f.LCInRButton);
        Click(f.LCMthRGroup->Item(9));
        Save(f, "month_leap_question_1984");
    });
    GetMth(MakeForm<TMthInForm>(nullptr), BirthWord, yr, 1984, mth, leap, gcMth);

    OnShown<TMthInForm>([](TMthInForm& f) {
        Click(f.GCInRButton);
        Click(f.GCMthRGroup->Item(11));
        Save(f, "month_gregorian");
    });
    GetMth(MakeForm<TMthInForm>(nullptr), TargetWord, yr, 1984, mth, leap, gcMth);

    mth = TGJRec{3, 12, 10};
    leap = true;
    gc = TGCDate{1984, 0, 0};
    OnShown<TDayInForm>([](TDayInForm& f) {
        Click(f.LCInRButton);
        Click(f.DayRGroup->Item(14));
        Save(f, "day_lunar_leap_month");
    });
    GetDay(MakeForm<TDayInForm>(nullptr), BirthWord, yr, mth, day, leap, gc, weekDay);

    yr = TGJRec{7, 5, 2000};
    mth = TGJRec{};
    leap = false;
    gc = TGCDate{2000, 2, 0};
    OnShown<TDayInForm>([](TDayInForm& f) {
        Click(f.GCInRButton);
        Click(f.GCDayRGroup->Item(28));
        Save(f, "day_gregorian_feb_2000");
    });
    GetDay(MakeForm<TDayInForm>(nullptr), TargetWord, yr, mth, day, leap, gc, weekDay);

    OnShown<THrInForm>([](THrInForm& f) {
        Click(f.HrRGroup->Item(12));
        Save(f, "hour");
    });
    GetHr(MakeForm<THrInForm>(nullptr), BirthWord, TGJRec{1, 1, 1}, hr, TGCDate{1984, 2, 2});

    // The clock-time dialog: Urumqi on Beijing time with true solar time.
    ClockInDate = TGCDate{2000, 1, 15};
    {
        TClockInForm clock(nullptr);
        clock.SetEntry(TClockEntry{{}, {0, 20}, "烏魯木齊", "Asia/Shanghai", {}, SolarTime::True, DstChoice::Unset});
        clock.show();
        Save(clock, "clock_urumqi_true_solar");
    }

    // The people window over a scratch book of three persons, and the main
    // window with one of them opened.
    {
        const std::filesystem::path file = std::filesystem::path(outDir.filePath("people-shots.sqlite").toStdString());
        std::filesystem::remove(file);
        store::PeopleBook book(file);
        store::TPersonEntry a{"王小明", false, {false, 1988, 7, 10, false, 7, {}}, "初次見面 2026-03", {}};
        store::TPersonEntry b{"陳美玲", true, {true, 1984, 10, 1, true, 0, {}}, "", {}};
        b.Birth.Clock = store::TClockBirth{12, 30, "臺北", "Asia/Taipei", 121.53185, SolarTime::True, DstChoice::Unset};
        store::TPersonEntry c{"Alice Lee", true, {false, 2001, 2, 28, false, 13, {}}, "Singapore", {}};
        const std::int64_t id = book.Add(a);
        book.Add(b);
        book.Add(c);
        TPeopleForm people(nullptr, book, std::nullopt);
        people.SelectId(id);
        people.show();
        Save(people, "people_window");
        TMainForm main(nullptr);
        if (const auto person = book.Find(id); person && main.OpenPerson(*person)) {
            main.show();
            Save(main, "main_person_opened");
        }
    }

    // The 流派 dialog with two rules not at their defaults.
    {
        RulesInChoice = TChartRules{TransformationRule::Zhongzhou, LeapMonthRule::Split, LateZiRule::NextDay};
        TRulesForm rules(nullptr);
        rules.show();
        Save(rules, "rules_dialog");
    }

    // The birth form: a lunar leap-month birth by clock time with the towns
    // the place field offers, then with a date that does not exist marked.
    {
        TBirthForm form(nullptr);
        form.DateEdit->setText(QStringLiteral("2020-04-10"));
        form.LunarBox->setChecked(true);
        form.LeapBox->setEnabled(true);
        form.LeapBox->setChecked(true);
        form.ClockEdit->setText(QStringLiteral("23:30"));
        form.GenderRGroup->SetItemIndex(1);
        form.TypeRGroup->Item(2)->click();
        form.show();
        QApplication::setActiveWindow(&form);
        form.PlaceEdit->setFocus();
        QTest::keyClicks(form.PlaceEdit, QStringLiteral("Tai"));
        QTest::qWait(200);
        Save(form, "birth_form");
        if (QScreen* screen = form.screen()) {
            const QString file = outDir.filePath(QStringLiteral("birth_form_screen.png"));
            if (screen->grabWindow(0).save(file)) {
                ++written;
                std::printf("%s\n", qPrintable(file));
            }
        }
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        form.DateEdit->setText(QStringLiteral("1984-02-30"));
        form.LunarBox->setChecked(false);
        form.LeapBox->setChecked(false);
        form.PlaceEdit->setText(QStringLiteral("北"));
        form.MakeChart();
        Save(form, "birth_form_marked");
    }

    // What the main window says of a file that is not a people book.
    {
        const QString notABook = outDir.filePath(QStringLiteral("not-a-book.sqlite"));
        QFile file(notABook);
        if (file.open(QIODevice::WriteOnly)) file.write("not a book\n");
        file.close();
        qputenv("ZIWEI_DB", notABook.toUtf8());
        TMainForm main(nullptr);
        main.show();
        OnShown<QMessageBox>([](QMessageBox& box) { Save(box, "people_book_refused"); });
        main.PeopleButton->click();
    }

    // The screen grab is made only where there is a screen to grab.
    return written >= 12 ? 0 : 1;
}
