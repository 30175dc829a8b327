// Renders the chart window of a natal, a flow-year and a flow-hour chart,
// each with its memo grid and its drawn chart, into PNG files for a look at
// their layout (the drawn chart with the Life palace selected), and the drawn
// chart once more with the palace opposite selected, its flights in drawn,
// and the inward 自化 tags shown:
//   QT_QPA_PLATFORM=offscreen ziwei_chart_shots OUTPUT_FOLDER [--maximized]
// (--maximized: the window filling the screen, as on a display of that size)
#include <QApplication>
#include <QDir>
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

    for (const int pType : {PTypeNatal, PTypeYear, PTypeHour}) {
        // A man born on 2 February 1984 in the early 子 period, projected to
        // the 申 period of 12 May 2024.
        TChartRequest r;
        StoreDate(*CompleteGregorianDate({1984, 2, 2}), r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
        StoreHour(r.B_Day.Gon, 1, r.B_Hr);
        r.PType = pType;
        StoreDate(*CompleteGregorianDate({2024, 5, 12}), r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
        StoreHour(r.C_Day.Gon, 9, r.C_Hr);
        auto chart = std::make_unique<TChart>();
        ComputeChart(r, *chart);
        TChartTexts texts;
        ComposeChartTexts(*chart, r, texts);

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
