// The chart window: caption and cells by chart type, the square layout of
// the fourteen memos with every line shown, the texts it shows for computed
// charts, and the drawn chart with its printing and export.
#include <QAccessible>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cerrno>
#include <cstring>
#include <string>

#include "../render/chart_samples.h"
#include "core/chart_texts.h"
#include "core/engine.h"
#include "core/safe_write_testing.h"
#include "mainwindow_support.h"
#include "ui/StarChartUnit.h"
#include "ui/fonts.h"
#include "ui_test_support.h"

using namespace ziwei;
using namespace ziwei::testing;
using ziwei::testing::TSampleChart;

namespace {

constexpr TLunarMoment Birth1984{1984, 1, false, 1, 1};

std::string WithLineFeeds(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

// What the chart window showed, captured while it was open.
struct TShownChart {
    std::string Caption;
    QSize WindowSize;
    QSize CellSize;
    std::array<std::string, 13> Palace;  // [1..12] by branch
    std::string Info1, Info2;
};

// Opens the chart window with the display button and reads it.
bool DisplayChart(TMainForm& form, TShownChart& shown)
{
    return RunScript({[&](QWidget& dialog) {
                         auto* chart = As<TStarChartForm>(dialog);
                         if (chart == nullptr) return;
                         QCOMPARE(form.StarChartForm, chart);
                         shown.Caption = chart->Caption();
                         shown.WindowSize = chart->size();
                         shown.CellSize = chart->Ji01Memo->size();
                         for (int b = 1; b <= 12; ++b)
                             shown.Palace[static_cast<std::size_t>(b)] = chart->PalaceMemo(b)->Text();
                         shown.Info1 = chart->Info1Memo->Text();
                         shown.Info2 = chart->Info2Memo->Text();
                         chart->Close();
                     }},
                     [&] { Press(form.DisplayPButton); });
}

// The shown texts equal the texts composed afresh for the same request.
void CompareWithComposedTexts(const TMainForm& form, const TShownChart& shown)
{
    TChart chart;
    TChartTexts texts;
    ComputeChart(form.Request, chart);
    ComposeChartTexts(chart, form.Request, texts);
    for (int b = 1; b <= 12; ++b)
        QCOMPARE(shown.Palace[static_cast<std::size_t>(b)],
                 WithLineFeeds(texts.PalaceText[static_cast<std::size_t>(b)]));
    QCOMPARE(shown.Info1, WithLineFeeds(texts.Info1Text));
    QCOMPARE(shown.Info2, WithLineFeeds(texts.Info2Text));
}

}  // namespace

class StarChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void cellsByChartType_data();
    void cellsByChartType();
    void memosAreReadOnlyMonospacedAndUnscrolled();
    void natalChartShowsComposedTexts();
    void flowHourChartShowsComposedTexts();
    void earthPlate();
    void memosShowEveryLine_data();
    void memosShowEveryLine();
    void drawnChartTabAndExport();
    void failedExportKeepsTheEarlierFile();
    void printsOnePage();
};

void StarChartTest::cellsByChartType_data()
{
    QTest::addColumn<int>("pType");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("earth") << 0 << QStringLiteral("地盤") << 240 << 120;
    QTest::newRow("natal") << 1 << QStringLiteral("命盤") << 250 << 135;
    QTest::newRow("decade") << 2 << QStringLiteral("運盤") << 250 << 150;
    QTest::newRow("flow year") << 3 << QStringLiteral("年盤") << 305 << 180;
    QTest::newRow("flow month") << 4 << QStringLiteral("月盤") << 330 << 195;
    QTest::newRow("flow day") << 5 << QStringLiteral("日盤") << 395 << 210;
    QTest::newRow("flow hour") << 6 << QStringLiteral("時盤") << 475 << 225;
    QTest::newRow("unknown") << 7 << QStringLiteral("地盤") << 240 << 120;
}

// The memos form the square chart: 巳 午 未 申 on top, 子 one column left of
// the bottom-right corner, the summaries in the upper centre, the lower
// centre empty; the whole grid can be scrolled into the fixed-size window.
void StarChartTest::cellsByChartType()
{
    QFETCH(int, pType);
    QFETCH(QString, caption);
    QFETCH(int, w);
    QFETCH(int, h);
    const TChartCells cells = ChartCellsFor(pType);
    QCOMPARE(ToQString(cells.Caption), caption);
    QCOMPARE(cells.Width, w);
    QCOMPARE(cells.Height, h);

    TStarChartForm form(nullptr);
    form.PlaceMemos(cells.Width, cells.Height);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // clang-format off
    const std::pair<TMemo*, QPoint> grid[] = {
        {form.Ji06Memo, {0, 0}}, {form.Ji07Memo, {1, 0}}, {form.Ji08Memo, {2, 0}},  {form.Ji09Memo, {3, 0}},
        {form.Ji05Memo, {0, 1}}, {form.Info1Memo, {1, 1}}, {form.Info2Memo, {2, 1}}, {form.Ji10Memo, {3, 1}},
        {form.Ji04Memo, {0, 2}}, {form.Ji11Memo, {3, 2}},  {form.Ji03Memo, {0, 3}},  {form.Ji02Memo, {1, 3}},
        {form.Ji01Memo, {2, 3}}, {form.Ji12Memo, {3, 3}},
    };
    // clang-format on
    for (const auto& [memo, cell] : grid) QCOMPARE(memo->geometry(), QRect(10 + cell.x() * w, 10 + cell.y() * h, w, h));
    const QRect lowerCentre(10 + w, 10 + 2 * h, 2 * w, h);
    for (TMemo* memo : form.Memos()) QVERIFY(!memo->geometry().intersects(lowerCentre));

    QCOMPARE(form.size(), QSize(914, 375));
    QScrollArea* area = form.ChartScrollBox;
    QVERIFY(area->horizontalScrollBar()->maximum() + area->viewport()->width() >= 10 + 4 * w);
    QVERIFY(area->verticalScrollBar()->maximum() + area->viewport()->height() >= 10 + 4 * h);
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
}

void StarChartTest::memosAreReadOnlyMonospacedAndUnscrolled()
{
    TStarChartForm form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto memos = form.Memos();
    const char* names[] = {"Ji06Memo", "Ji05Memo", "Ji04Memo", "Ji03Memo", "Ji07Memo", "Ji08Memo",  "Ji09Memo",
                           "Ji10Memo", "Ji11Memo", "Ji12Memo", "Ji02Memo", "Ji01Memo", "Info1Memo", "Info2Memo"};
    for (std::size_t i = 0; i < memos.size(); ++i) {
        TMemo* memo = memos[i];
        QCOMPARE(memo->objectName(), QString::fromLatin1(names[i]));
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Monospaced: narrow and wide Latin letters take the same room.
        const QFontMetrics metrics(memo->font());
        QCOMPARE(metrics.horizontalAdvance(QChar(u'i')), metrics.horizontalAdvance(QChar(u'W')));
        QVERIFY(metrics.inFont(QChar(u'紫')));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(a != nullptr && !a->text(QAccessible::Name).isEmpty());
    }
    // Tab moves through the memos in declaration order.
    memos[0]->setFocus();
    for (TMemo* memo : memos) {
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_Tab);
    }
    const QColor menu = form.palette().color(QPalette::Window);
    QCOMPARE(form.Info1Memo->palette().color(QPalette::Base), menu);
    QCOMPARE(form.Info2Memo->palette().color(QPalette::Base), menu);
    QVERIFY(form.Ji01Memo->palette().color(QPalette::Base) != menu);

    form.Ji01Memo->SetText("紫微+\r\n天府 \r\n");
    QCOMPARE(form.Ji01Memo->Text(), std::string("紫微+\n天府 \n"));
    form.Ji01Memo->setFocus();
    QTest::keyClicks(form.Ji01Memo, "abc");
    QTest::keyClick(form.Ji01Memo, Qt::Key_Backspace);
    QCOMPARE(form.Ji01Memo->Text(), std::string("紫微+\n天府 \n"));
    // Screen readers get the text as the memo's value.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form.Ji01Memo);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("紫微+\n天府 \n"));
}

void StarChartTest::natalChartShowsComposedTexts()
{
    TMainForm form;
    QVERIFY(PrepareHeavenPlate(form, Birth1984));
    Pick(form.PTypeRGroup, 0);
    Press(form.ComputeButton);
    TShownChart shown;
    QVERIFY(DisplayChart(form, shown));
    QCOMPARE(shown.Caption, std::string("命盤"));
    // The cells are at least as large as the natal row asks, and larger where
    // a text needs it; the window fits the screen.
    QVERIFY(shown.CellSize.width() >= 250 && shown.CellSize.height() >= 135);
    QVERIFY(shown.WindowSize.width() <= QGuiApplication::primaryScreen()->availableGeometry().width());
    QVERIFY(shown.WindowSize.height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
    QVERIFY(!shown.Palace[1].empty() && !shown.Info1.empty());
    QVERIFY(shown.Info2.empty());
    CompareWithComposedTexts(form, shown);
    QVERIFY(form.StarChartForm == nullptr);
    // The main window's state is unchanged by showing.
    QCOMPARE(form.CmpResultLabel->Caption(), std::string("推算星盤成功"));
    QVERIFY(form.DisplayPButton->isEnabled() && form.SavePButton->isEnabled());
}

void StarChartTest::flowHourChartShowsComposedTexts()
{
    TMainForm form;
    QVERIFY(PrepareHeavenPlate(form, Birth1984, 1));
    Pick(form.PTypeRGroup, 5);
    QVERIFY(EnterTarget(form, {2024, 4, false, 8, 5}));
    Press(form.ComputeButton);
    TShownChart first;
    QVERIFY(DisplayChart(form, first));
    QCOMPARE(first.Caption, std::string("時盤"));
    QVERIFY(first.CellSize.width() >= 475 && first.CellSize.height() >= 225);
    QVERIFY(!first.Info2.empty());
    CompareWithComposedTexts(form, first);

    // A new computation shows the new chart in the next window.
    QVERIFY(EnterTarget(form, {2030, 7, false, 20, 9}));
    Press(form.ComputeButton);
    TShownChart second;
    QVERIFY(DisplayChart(form, second));
    QVERIFY(second.Info2 != first.Info2);
    CompareWithComposedTexts(form, second);
}

void StarChartTest::earthPlate()
{
    TMainForm form;
    QVERIFY(EnterBirth(form, Birth1984));
    Pick(form.MFRGroup, 0);
    Pick(form.TDRGroup, 1);
    Press(form.ComputeButton);
    TShownChart shown;
    QVERIFY(DisplayChart(form, shown));
    QCOMPARE(shown.Caption, std::string("地盤"));
    QVERIFY(shown.CellSize.width() >= 240 && shown.CellSize.height() >= 120);
    QVERIFY(shown.Info2.empty());
    CompareWithComposedTexts(form, shown);
}

void StarChartTest::memosShowEveryLine_data()
{
    QTest::addColumn<int>("pType");
    for (int t = PTypeEarth; t <= PTypeHour; ++t) QTest::newRow(ChartCellsFor(t).Caption.data()) << t;
}

// At the size the window opens with, every memo shows each line of its text
// whole: no line wraps, the last line ends inside the memo, nothing scrolls;
// the grid scrolls with visible scroll bars where the screen is smaller.
void StarChartTest::memosShowEveryLine()
{
    QFETCH(int, pType);
    const TSampleChart s(pType);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.ChartTabs->currentWidget(), form.ChartScrollBox);
    for (TMemo* memo : form.Memos()) {
        const QString name = memo->objectName();
        QVERIFY2(memo->document()->blockCount() > 1 || memo == form.Info2Memo, qPrintable(name));
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.layout()->lineCount() == 1, qPrintable(name + ": " + b.text()));
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        QVERIFY2(memo->cursorRect(end).bottom() < memo->viewport()->height(), qPrintable(name));
        QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
        QVERIFY(memo->width() >= ChartCellsFor(pType).Width && memo->height() >= ChartCellsFor(pType).Height);
    }
    const QRect screen = form.screen()->availableGeometry();
    QVERIFY(form.width() <= screen.width() && form.height() <= screen.height());
    QScrollArea* area = form.ChartScrollBox;
    QCOMPARE(area->horizontalScrollBar()->isVisible(), form.ChartCanvas->width() > area->viewport()->width());
    QCOMPARE(area->verticalScrollBar()->isVisible(), form.ChartCanvas->height() > area->viewport()->height());
}

void StarChartTest::drawnChartTabAndExport()
{
    const TSampleChart s(PTypeYear);
    TStarChartForm form(nullptr);
    // Nothing to print or export before a chart is shown.
    QVERIFY(!form.PrintButton->isEnabled() && !form.ExportButton->isEnabled());
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The memo grid first and current, the drawn chart second.
    QCOMPARE(form.ChartTabs->count(), 2);
    QCOMPARE(form.ChartTabs->widget(0), form.ChartScrollBox);
    QCOMPARE(form.ChartTabs->tabText(1), QStringLiteral("圖盤"));
    QCOMPARE(form.ChartTabs->currentIndex(), 0);
    QVERIFY(!form.PictureView->Picture().Items.empty());
    form.ChartTabs->setCurrentIndex(1);
    QVERIFY(form.PictureView->isVisible());

    // Each format through the export dialog, written as the picture's bytes.
    QTemporaryDir dir;
    for (const auto& [name, format] :
         {std::pair{"chart.png", TImageFormat::Png}, std::pair{"chart.svg", TImageFormat::Svg},
          std::pair{"chart.pdf", TImageFormat::Pdf}}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QWidget* asked = nullptr;
        QString offered;
        form.AskExportFile = [&](QWidget& owner, const QString& suggested) {
            asked = &owner;
            offered = suggested;
            return std::optional<TExportChoice>(TExportChoice{path, format});
        };
        Press(form.ExportButton);
        QCOMPARE(asked, static_cast<QWidget*>(&form));
        // The dialog offers a name from the chart type and the target.
        QCOMPARE(offered, QStringLiteral("年盤-2024甲辰年"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(format == TImageFormat::Png   ? QByteArray("\x89PNG")
                                 : format == TImageFormat::Svg ? QByteArray("<?xml")
                                                               : QByteArray("%PDF")));
        if (format == TImageFormat::Svg) QCOMPARE(bytes, form.PictureBytes(TImageFormat::Svg));
    }
    // Cancelling writes nothing.
    form.AskExportFile = [](QWidget&, const QString&) { return std::optional<TExportChoice>(); };
    Press(form.ExportButton);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void StarChartTest::failedExportKeepsTheEarlierFile()
{
    const TSampleChart s(PTypeNatal);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.png");
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier picture");
    }
    form.AskExportFile = [&](QWidget&, const QString&) {
        return std::optional<TExportChoice>(TExportChoice{path, TImageFormat::Png});
    };
    // The real safe writer, on a disk that fills up halfway through.
    form.WriteExport = [](const std::filesystem::path& target, std::string_view bytes) {
        detail::TFileOps ops = detail::SystemFileOps();
        ops.Write = [](int, const void*, std::size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        detail::WriteFileSafely(target, bytes, ops);
    };
    QString shown;
    WhileModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.close();
    });
    Press(form.ExportButton);
    QVERIFY2(shown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(shown));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier picture"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"chart.png"}));
}

// Printing draws the chart on one page of the printer the dialog set up
// (here a PDF file), with its text as text.
void StarChartTest::printsOnePage()
{
    const TSampleChart s(PTypeHour);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    form.AskPrinter = [&](QPrinter& printer, QWidget&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setOutputFileName(path);
        return true;
    };
    Press(form.PrintButton);
    QProcess info;
    info.start("pdfinfo", {path});
    QVERIFY(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression("Pages:\\s+1\\n")) && text.contains("letter"), qPrintable(text));
    QProcess words;
    words.start("pdftotext", {path, "-"});
    QVERIFY(words.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(words.readAllStandardOutput()).contains(QStringLiteral("時盤")));
}

QTEST_MAIN(StarChartTest)
#include "test_starchart.moc"
