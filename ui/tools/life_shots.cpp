// Renders a reading desk's 一生 tab, the desk's drawn chart with a partner
// laid over it (合盤) and the window of the thirteen periods into PNG files,
// for a look at their layout:
//   QT_QPA_PLATFORM=offscreen ziwei_life_shots OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <variant>

#include "core/engine.h"
#include "ui/StarChartUnit.h"
#include "ui/fonts.h"
#include "ui/life_views.h"
#include "ui/translations.h"

using namespace ziwei;

namespace {

bool Save(QWidget& window, const QDir& out, const QString& name)
{
    QApplication::processEvents();
    const QString file = out.filePath(name);
    if (!window.grab().save(file)) return false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    UseProgramFonts();
    UseLanguage(app, StartingLanguage());
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) return 1;

    // A woman born on 1987-11-30 in the 酉 period.
    const TEnteredDate date{1987, 11, 30, false, false};
    TChartRequest r;
    r.PType = PTypeNatal;
    r.IsFemale = true;
    if (!std::holds_alternative<TFilledMoment>(FillBirth(TMoment{date, 10, std::nullopt}, r))) return 1;
    TChart chart;
    ComputeChart(r, chart);
    TChartTexts texts;
    ComposeChartTexts(chart, r, texts);

    QWidget owner;
    TStarChartForm carrier(&owner);
    carrier.ShowChart(r, chart, texts, TBirthCaption{"王小美", false, std::nullopt, WindowScript()});
    TStarChartForm* desk = carrier.OpenReadingDesk();
    if (desk == nullptr || !QTest::qWaitForWindowExposed(desk)) return 1;
    desk->resize(1200, 900);
    desk->ChartTabs->setCurrentWidget(desk->LifeView);
    if (!Save(*desk, out, QStringLiteral("life_tab.png"))) return 1;

    // A partner: a man born on lunar 1986-05-01 in the 午 period.
    TPartnerChoice partner;
    partner.Birth.PType = PTypeNatal;
    if (!std::holds_alternative<TFilledMoment>(
            FillBirth(TMoment{TEnteredDate{1986, 5, 1, true, false}, 7, std::nullopt}, partner.Birth)))
        return 1;
    partner.Caption = TBirthCaption{"李大同", true, std::nullopt, WindowScript()};
    desk->SetPartner(partner);
    desk->ChartTabs->setCurrentWidget(desk->PictureScrollBox);
    if (!Save(*desk, out, QStringLiteral("partner_chart.png"))) return 1;
    if (!Save(*desk->PictureView, out, QStringLiteral("partner_picture.png"))) return 1;

    THourComparisonForm* hours = OpenHourComparison(&owner, date, r, "王小美");
    if (hours == nullptr || !QTest::qWaitForWindowExposed(hours)) return 1;
    hours->resize(1000, 520);
    if (!Save(*hours, out, QStringLiteral("hours_table.png"))) return 1;
    return 0;
}
