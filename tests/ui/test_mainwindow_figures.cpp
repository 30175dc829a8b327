// Figures of the desktop program, printed rather than checked against a
// limit: the time from the compute click to the texts ready, the resident
// memory with a flow-hour chart shown, and (with ZIWEI_SCREENSHOT_DIR set)
// pictures of the main window and the chart window.
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "mainwindow_support.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// VmRSS of this process in kB, 0 when it cannot be read.
long ResidentKilobytes()
{
    // Goes through the status text word by word: the first word of a line is the key, and the
    // number after VmRSS: is the result. Where the file cannot be opened the loop never runs and 0
    // is returned.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, up to 4096 characters, so that values are not read as keys.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Leaves the form ready to compute without pressing the button, so that the caller can time the
// press alone. False means a step failed or the button stayed disabled.
bool FlowHourChart(TMainForm& form)
{
    if (!PrepareHeavenPlate(form, {1984, 1, false, 1, 1}, 1)) return false;
    Pick(form.PTypeRGroup, 5);
    return EnterTarget(form, {2024, 4, false, 8, 5}) && form.ComputeButton->isEnabled();
}

QString ScreenshotDir() { return qEnvironmentVariable("ZIWEI_SCREENSHOT_DIR"); }

}  // namespace

class MainWindowFigures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void computeClickToTextsReady_data();
    void computeClickToTextsReady();
    void residentMemoryWithFlowHourChartShown();
};

void MainWindowFigures::computeClickToTextsReady_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("natal") << 0;
    QTest::newRow("flow hour") << 5;
}

void MainWindowFigures::computeClickToTextsReady()
{
    QFETCH(int, item);
    TMainForm form;
    if (item == 5) QVERIFY(FlowHourChart(form));
    else {
        QVERIFY(PrepareHeavenPlate(form, {1984, 1, false, 1, 1}));
        Pick(form.PTypeRGroup, item);
    }
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        // A new timer for each click keeps the check of the texts below out of the measured time.
        QElapsedTimer timer;
        timer.start();
        Press(form.ComputeButton);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QVERIFY(!form.Texts.PalaceText[1].empty());
    }
    QCOMPARE(form.CmpResultLabel->Caption(), std::string("推算星盤成功"));
    std::sort(ms.begin(), ms.end());
    // With 200 sorted values, index 200 / 2 = 100 is the upper of the two middle ones.
    qInfo("compute click to texts ready (%s, 200 clicks): min %.3f ms, median %.3f ms, max %.3f ms",
          QTest::currentDataTag(), ms.front(), ms[ms.size() / 2], ms.back());
}

void MainWindowFigures::residentMemoryWithFlowHourChartShown()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(FlowHourChart(form));
    Press(form.ComputeButton);
    // Stays 0 if the dialog is not a TStarChartForm or the memory cannot be read; the check after
    // the script catches both.
    long rss = 0;
    const QString shots = ScreenshotDir();
    if (!shots.isEmpty()) QVERIFY(form.grab().save(shots + "/main-window.png"));
    QVERIFY(RunScript({[&](QWidget& dialog) {
                          auto* chart = As<TStarChartForm>(dialog);
                          if (chart == nullptr) return;
                          // Lets pending events, painting among them, run before the memory is
                          // read. The reading precedes the pictures of this window, so that their
                          // images do not add to it.
                          QTest::qWait(50);
                          rss = ResidentKilobytes();
                          if (!shots.isEmpty()) {
                              QVERIFY(chart->grab().save(shots + "/chart-window.png"));
                              QVERIFY(chart->ChartCanvas->grab().save(shots + "/chart-grid.png"));
                          }
                          chart->Close();
                      }},
                      [&] { Press(form.DisplayPButton); }));
    QVERIFY(rss > 0);
    qInfo("resident memory with the flow-hour chart window shown: %ld kB", rss);
}

QTEST_MAIN(MainWindowFigures)
#include "test_mainwindow_figures.moc"
