// The chart window: caption and cells by chart type, the square layout of
// the fourteen memos, and the texts it shows for computed charts.
#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "core/chart_texts.h"
#include "core/engine.h"
#include "mainwindow_support.h"
#include "ui/StarChartUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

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
    std::array<std::string, 13> Palace;   // [1..12] by branch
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
    const std::pair<TMemo*, QPoint> grid[] = {
        {form.Ji06Memo, {0, 0}}, {form.Ji07Memo, {1, 0}}, {form.Ji08Memo, {2, 0}},  {form.Ji09Memo, {3, 0}},
        {form.Ji05Memo, {0, 1}}, {form.Info1Memo, {1, 1}}, {form.Info2Memo, {2, 1}}, {form.Ji10Memo, {3, 1}},
        {form.Ji04Memo, {0, 2}}, {form.Ji11Memo, {3, 2}},  {form.Ji03Memo, {0, 3}},  {form.Ji02Memo, {1, 3}},
        {form.Ji01Memo, {2, 3}}, {form.Ji12Memo, {3, 3}},
    };
    for (const auto& [memo, cell] : grid)
        QCOMPARE(memo->geometry(), QRect(10 + cell.x() * w, 10 + cell.y() * h, w, h));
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
    const char* names[] = {"Ji06Memo", "Ji05Memo", "Ji04Memo", "Ji03Memo", "Ji07Memo", "Ji08Memo", "Ji09Memo",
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
    QCOMPARE(shown.WindowSize, QSize(914, 375));
    QCOMPARE(shown.CellSize, QSize(250, 135));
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
    QCOMPARE(first.CellSize, QSize(475, 225));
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
    QCOMPARE(shown.CellSize, QSize(240, 120));
    QVERIFY(shown.Info2.empty());
    CompareWithComposedTexts(form, shown);
}

QTEST_MAIN(StarChartTest)
#include "test_starchart.moc"
