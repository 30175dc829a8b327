// Renders the chart window of a natal, a flow-year and a flow-hour chart,
// each with its memo grid and its drawn chart, into PNG files for a look at
// their layout (the drawn chart with the Life palace selected), and the drawn
// chart once more with the palace opposite selected, its flights in drawn,
// and the inward 自化 tags shown:
//   QT_QPA_PLATFORM=offscreen ziwei_chart_shots OUTPUT_FOLDER [--maximized | --desk]
// (--maximized: the window filling the screen, as on a display of that size;
// --desk: instead, reading desks filling the screen, a flow-year chart of a
// woman born on 2 February 1984 in the 辰 period for 2026 with every layer
// and its flow-hour chart with the month, day and hour layers hidden, each
// with its Life palace selected)
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>

#include "core/date_entry.h"
#include "core/engine.h"
#include "core/palace_relations.h"
#include "ui/StarChartUnit.h"
#include "ui/fonts.h"
#include "ui/translations.h"

using namespace ziwei;

namespace {

// A chart of type `pType` for a birth on the Gregorian `birth` in the period
// `item`, projected to `target` in the period `targetItem`, with its texts.
struct TShotChart {
    TChartRequest Req;
    std::unique_ptr<TChart> Chart = std::make_unique<TChart>();
    TChartTexts Texts;

    TShotChart(int pType, TGCDate birth, int item, bool female, TGCDate target, int targetItem)
    {
        StoreDate(*CompleteGregorianDate(birth), Req.B_Yr, Req.B_Mth, Req.B_Day, Req.B_Leap, Req.B_GC, Req.B_WkDay);
        StoreHour(Req.B_Day.Gon, static_cast<std::uint8_t>(item), Req.B_Hr);
        Req.IsFemale = female;
        Req.PType = pType;
        StoreDate(*CompleteGregorianDate(target), Req.C_Yr, Req.C_Mth, Req.C_Day, Req.C_Leap, Req.C_GC, Req.C_WkDay);
        StoreHour(Req.C_Day.Gon, static_cast<std::uint8_t>(targetItem), Req.C_Hr);
        ComputeChart(Req, *Chart);
        ComposeChartTexts(*Chart, Req, Texts);
    }
};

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
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) return 1;
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--desk")) {
        QStandardPaths::setTestModeEnabled(true);
        for (const int pType : {PTypeYear, PTypeHour}) {
            const TShotChart shot(pType, {1984, 2, 2}, 5, true, {2026, 12, 18}, 7);
            TShownLayers shown;
            if (pType == PTypeHour)
                for (int layer = 5; layer <= LayerCount; ++layer)
                    shown.Projected[static_cast<std::size_t>(layer)] = false;
            KeepShownLayers(pType, shown);
            QWidget owner;
            TStarChartForm form(&owner);
            form.ShowChart(shot.Req, *shot.Chart, shot.Texts, TBirthCaption{"", false, std::nullopt});
            TStarChartForm* desk = form.OpenReadingDesk();
            desk->showMaximized();
            if (!QTest::qWaitForWindowExposed(desk)) return 1;
            // Without a window manager to maximise it, the desk takes the screen itself.
            desk->setGeometry(desk->screen()->availableGeometry());
            desk->PictureView->SelectPalace(shot.Chart->PalacePos[1][1]);
            QTest::qWait(200);
            const QString file = out.filePath(QStringLiteral("desk_%1.png").arg(pType));
            if (!desk->grab().save(file)) return 1;
            std::printf("%s (chart %.0fx%.0f px)\n", qPrintable(file), desk->PictureView->Picture().Size.width() / 10,
                        desk->PictureView->Picture().Size.height() / 10);
            desk->close();
        }
        return 0;
    }

    for (const int pType : {PTypeNatal, PTypeYear, PTypeHour}) {
        // A man born on 2 February 1984 in the early 子 period, projected to
        // the 申 period of 12 May 2024.
        const TShotChart shot(pType, {1984, 2, 2}, 1, false, {2024, 5, 12}, 9);
        const TChartRequest& r = shot.Req;
        const std::unique_ptr<TChart>& chart = shot.Chart;
        const TChartTexts& texts = shot.Texts;

        TStarChartForm form(nullptr);
        form.ShowChart(r, *chart, texts);
        // The drawn chart with the Life palace selected, its 三方四正 and flights shown.
        form.PictureView->SelectPalace(chart->PalacePos[1][1]);
        if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--maximized")) form.showMaximized();
        else form.show();
        if (!QTest::qWaitForWindowExposed(&form)) return 1;
        for (int tab = 0; tab < form.ChartTabs->count(); ++tab) {
            form.ChartTabs->setCurrentIndex(tab);
            QApplication::processEvents();
            const QString file = out.filePath(QStringLiteral("chart_%1_tab%2.png").arg(pType).arg(tab));
            if (!form.grab().save(file)) return 1;
            std::printf("%s\n", qPrintable(file));
        }
        form.PictureView->SelectPalace(OppositeBranch(chart->PalacePos[1][1]));
        form.InwardTransformBox->setChecked(true);
        QApplication::processEvents();
        const QString file = out.filePath(QStringLiteral("chart_%1_flights_in.png").arg(pType));
        if (!form.grab().save(file)) return 1;
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
