// The drawn chart as a reading desk, driven as a screen-reader user drives
// it, through accessibility calls and keys alone: the palaces as accessible
// elements, selection with the arrow keys, Enter and Esc, the 三方四正 and
// flights of the selected palace, the fitted view and its zoom, the 自化
// toggle, a reading-desk window that blocks nothing, the layers shown or
// hidden and kept per chart type, and the pane of the selected palace.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <set>
#include <variant>

#include "../render/chart_samples.h"
#include "core/chart_files.h"
#include "core/chart_order.h"
#include "core/chart_types.h"
#include "core/engine.h"
#include "core/layer_names.h"
#include "core/moment.h"
#include "core/palace_relations.h"
#include "core/star_names.h"
#include "ui/MainUnit.h"
#include "ui/StarChartUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using ziwei::testing::TSampleChart;

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

void Act(QAccessibleInterface* element, const QString& action)
{
    QVERIFY(element != nullptr && element->actionInterface() != nullptr);
    element->actionInterface()->doAction(action);
}

// The palaces of the drawn chart that report the selected state.
QStringList SelectedNames(QAccessibleInterface* view)
{
    QStringList names;
    for (int i = 0; i < view->childCount(); ++i)
        if (view->child(i)->state().selected) names << view->child(i)->text(QAccessible::Name);
    return names;
}

QString BranchNamed(const TChart& chart, int branch)
{
    const std::uint8_t idx = chart.Palaces[static_cast<std::size_t>(branch)].PIdx[1];
    return QString::fromUtf8(JiName[static_cast<std::size_t>(branch)].data()) +
           QString::fromUtf8(PalaceName[idx].data());
}

// Shows the drawn tab through its tab's accessible press and gives the
// drawn chart the keyboard focus through its accessible focus action.
QAccessibleInterface* OpenDrawnTab(TStarChartForm& form)
{
    QAccessibleInterface* tabs = Accessible(form.ChartTabs->tabBar());
    QAccessibleInterface* drawn = nullptr;
    for (int i = 0; i < tabs->childCount(); ++i)
        if (tabs->child(i)->text(QAccessible::Name) == QStringLiteral("圖盤")) drawn = tabs->child(i);
    if (drawn == nullptr || drawn->actionInterface() == nullptr) return nullptr;
    drawn->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* view = Accessible(form.PictureView);
    view->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    return view;
}

// The reading desk that the chart window's 在閱盤窗開啟 opens, pressed
// through its accessible action (an animated click, which lands a moment
// later).
TStarChartForm* OpenDeskFrom(TStarChartForm& form)
{
    Act(Accessible(form.ReadingDeskButton), QAccessibleActionInterface::pressAction());
    TStarChartForm* desk = nullptr;
    const auto findDesk = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TStarChartForm*>(w); f != nullptr && f != &form && f->isVisible()) desk = f;
        return desk != nullptr;
    };
    for (int i = 0; i < 100 && !findDesk(); ++i) QTest::qWait(50);
    return desk;
}

// A year chart of the sample birth in a chart window, and the reading desk
// opened from it, shown and active; the desk closes with the fixture.
struct TYearDesk {
    TSampleChart Sample{PTypeYear};
    QWidget Owner;
    TStarChartForm Form{&Owner};
    TStarChartForm* Desk = nullptr;

    TYearDesk()
    {
        Form.ShowChart(Sample.Req, *Sample.Chart, Sample.Texts);
        Desk = OpenDeskFrom(Form);
        if (Desk != nullptr && !QTest::qWaitForWindowActive(Desk)) Desk = nullptr;
    }
    ~TYearDesk()
    {
        if (Desk != nullptr) Desk->close();
    }
    TYearDesk(const TYearDesk&) = delete;
    TYearDesk& operator=(const TYearDesk&) = delete;
};

// The sample birth's chart of type `pType` for a lunar target (or a
// Gregorian one), computed directly by the core and shown in a chart window
// of its own.
struct TDirectChart {
    TChartRequest Req = ziwei::testing::SampleRequest(PTypeNatal);
    TChart Chart;
    TChartTexts Texts;
    std::unique_ptr<TStarChartForm> Form = std::make_unique<TStarChartForm>(nullptr);

    TDirectChart(int pType, int yr, int mth = 0, int day = 0, int item = 0, bool lunar = true)
    {
        Req.PType = pType;
        const TFillResult filled =
            FillTarget(TMoment{TEnteredDate{yr, mth, day, lunar, false}, item, std::nullopt}, Req);
        if (const auto* no = std::get_if<TMomentRefusal>(&filled)) qFatal("%s", no->Message.c_str());
        ComputeChart(Req, Chart);
        ComposeChartTexts(Chart, Req, Texts);
        Form->ShowChart(Req, Chart, Texts);
    }
};

// Whether `desk` shows what the core computes directly: the request's type
// and target, every memo's text as assistive technology reads it, and every
// text of the drawn chart in its place, as the chart computed directly is
// laid out for the desk's room and layers.
void CompareWithDirect(TStarChartForm& desk, const TDirectChart& direct)
{
    const TChartRequest& r = desk.Request();
    QCOMPARE(r.PType, direct.Req.PType);
    // The target pillars the chart type takes.
    const int pillars = ChartTypeOf(r.PType).TargetPillars;
    QCOMPARE(r.C_Yr, direct.Req.C_Yr);
    if (pillars >= 2) QCOMPARE(r.C_Mth, direct.Req.C_Mth);
    if (pillars >= 3) QCOMPARE(r.C_Day, direct.Req.C_Day);
    if (pillars >= 4) QCOMPARE(r.C_Hr, direct.Req.C_Hr);
    const auto deskMemos = desk.Memos();
    const auto directMemos = direct.Form->Memos();
    for (std::size_t i = 0; i < deskMemos.size(); ++i)
        QCOMPARE(Accessible(deskMemos[i])->text(QAccessible::Value),
                 Accessible(directMemos[i])->text(QAccessible::Value));
    const auto& mine = desk.PictureView->Picture().Items;
    const TChartLayoutOptions screen{.Shown = desk.PictureView->ShownLayers(),
                                     .ScreenPixels = desk.PictureView->Picture().Size / ChartUnitsPerPoint};
    const auto theirs = LayOutChart(direct.Chart, direct.Req, direct.Texts, screen).Items;
    QCOMPARE(mine.size(), theirs.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        QCOMPARE(mine[i].Text, theirs[i].Text);
        QCOMPARE(mine[i].Rect, theirs[i].Rect);
    }
}

// Sends a key to the window's focus widget, as a user at the keyboard does.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The step button a screen reader finds by its name.
QAccessibleInterface* StepButtonNamed(TStarChartForm& desk, const QString& name)
{
    for (const auto& pair : desk.StepButtons)
        for (TButton* b : pair)
            if (b->isVisible() && Accessible(b)->text(QAccessible::Name) == name) return Accessible(b);
    return nullptr;
}

// The star slots of lists 7..12 (the projected layers' stars) that the
// drawn chart shows, and those the chart's own lists hold for the layers
// `shown`, each with its palace.
std::multiset<std::pair<int, int>> DrawnLayerStars(const TChartPicture& picture)
{
    std::multiset<std::pair<int, int>> drawn;
    for (const TPictureItem& item : picture.Items)
        if (item.Role == TItemRole::LayerStar) drawn.insert({item.Cell, item.Slot});
    return drawn;
}
std::multiset<std::pair<int, int>> ListedLayerStars(const TChart& chart, int pType, const TShownLayers& shown)
{
    std::multiset<std::pair<int, int>> listed;
    for (int branch = 1; branch <= 12; ++branch)
        for (int list = 7; list <= ChartTypeOf(pType).ShownLists; ++list)
            if (shown.ShowsList(list))
                for (const std::uint8_t slot :
                     chart.Palaces[static_cast<std::size_t>(branch)].Lists[static_cast<std::size_t>(list)])
                    if (!MarkerKindOf(slot) && !chart.Stars[slot].Name.empty()) listed.insert({branch, slot});
    return listed;
}

// The layers of the drawn chart's tags, layer names and key.
std::set<int> DrawnLayers(const TChartPicture& picture, TItemRole role)
{
    std::set<int> layers;
    for (const TPictureItem& item : picture.Items)
        if (item.Role == role && item.Layer > 0) layers.insert(item.Layer);
    return layers;
}

// The pane's text as a screen reader reads it.
QString PaneText(TStarChartForm& desk)
{
    QAccessibleTextInterface* text = Accessible(desk.PalacePane)->textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QString();
}

QString Words(const std::string& words) { return QString::fromStdString(words); }

QString StarText(const TStar& star)
{
    const std::string_view name = star.Name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed();
}

}  // namespace

class ReadingDeskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The layers kept shown go to a settings file of the test's own.
        QStandardPaths::setTestModeEnabled(true);
        ProgramSettings().remove(QStringLiteral("ReadingDesk"));
        UseProgramFonts();
        QAccessible::setActive(true);
        // The main window's settings go to a scratch folder, not the user's.
        QStandardPaths::setTestModeEnabled(true);
    }
    void selectPalaceWithKeysAndReadItsFour();
    void fitsTheWindowAndZooms();
    void selfTransformTagsToggle();
    void copiesTheReadingSheet();
    void readingDeskWindowBlocksNothing();
    void stepsAFlowYearChartAndSwitchesItsType();
    void stepsStopAtTheBirth();
    void stepsStopAtTheCalendarsEnd();
    void oneStepTakesLittleTime();
    void deskAnswersBesideTheModalChartWindow();
    void targetLineReadsOutEachStepAndRefusal();
    void layersShowAndHideAndTheChoiceIsKept();
    void palacePaneFollowsTheSelectionAndTheSteps();
    void printAndExportAskWhatToDraw();
    void stepsKeepTheOrderedBirth();
};

void ReadingDeskTest::selectPalaceWithKeysAndReadItsFour()
{
    const TSampleChart s(PTypeYear);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QAccessibleInterface* view = OpenDrawnTab(form);
    QVERIFY(view != nullptr);
    QCOMPARE(form.ChartTabs->currentWidget(), form.PictureScrollBox);
    QTRY_VERIFY(form.PictureView->hasFocus());
    QCOMPARE(view->childCount(), 12);
    QVERIFY(SelectedNames(view).isEmpty());

    // The first arrow key puts the cursor on the Life palace 寅 (bottom
    // left); up reaches 卯, right steps over the centre to 戌, Enter selects.
    const int life = s.Chart->PalacePos[1][1];
    QCOMPARE(life, 3);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right}) QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(form.PictureView->SelectedPalace(), 11);
    QAccessibleInterface* selected = view->child(10);
    QCOMPARE(SelectedNames(view), QStringList{selected->text(QAccessible::Name)});
    // Named by stem, branch and palace names, each layer's included.
    QVERIFY2(selected->text(QAccessible::Name).startsWith(QStringLiteral("甲戌宮 財帛 大限")),
             qPrintable(selected->text(QAccessible::Name)));
    // The description names the other three of its 三方四正, as the chart
    // computed directly places them, and the flights of its stem.
    const auto four = SanFangSiZheng(11);
    const QString description = selected->text(QAccessible::Description);
    QVERIFY2(
        description.startsWith(QStringLiteral("對宮 ") + BranchNamed(*s.Chart, four[1]) + QStringLiteral("；三合 ") +
                               BranchNamed(*s.Chart, four[2]) + QStringLiteral("、") + BranchNamed(*s.Chart, four[3])),
        qPrintable(description));
    QVERIFY2(description.contains(QStringLiteral("宮干甲：簾貞化祿入丑、破軍化權入巳、武曲化科入巳、太陽化忌入午")),
             qPrintable(description));
    // The picture draws that selection: the four palaces and the flights.
    const TChartSelection& drawn = form.PictureView->Picture().Selection;
    QCOMPARE(drawn.Related, four);
    QCOMPARE(drawn.Flights[3].To, PalaceFlights(*s.Chart, s.Req, 11)[3].To);

    // Space selects as Enter does; Esc clears, and leaves the window open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(SelectedNames(view), QStringList{view->child(3)->text(QAccessible::Name)});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(SelectedNames(view).isEmpty());
    QVERIFY(form.isVisible());

    // A palace's own press action selects it.
    Act(view->child(0), QAccessibleActionInterface::pressAction());
    QCOMPARE(form.PictureView->SelectedPalace(), 1);
    QVERIFY(view->child(0)->state().selected);
    QVERIFY(!view->child(10)->state().selected);
}

void ReadingDeskTest::fitsTheWindowAndZooms()
{
    const TSampleChart s(PTypeHour);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    form.resize(1000, 640);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(OpenDrawnTab(form) != nullptr);
    QScrollArea* area = form.PictureScrollBox;
    const QRect viewport = area->viewport()->rect();
    // Fitted: every palace lies inside the visible area, without scroll bars.
    for (int b = 1; b <= 12; ++b) {
        const QRect palace = form.PictureView->PalaceRect(b).toAlignedRect();
        QVERIFY2(viewport.contains(QRect(form.PictureView->mapTo(area->viewport(), palace.topLeft()), palace.size())),
                 qPrintable(QString::number(b)));
    }
    QVERIFY(!area->verticalScrollBar()->isVisible());
    const double fitted = form.PictureView->PalaceRect(1).width();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    QTRY_VERIFY(form.PictureView->PalaceRect(1).width() > fitted * 1.4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(form.PictureView->Zoom() > 1.0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(form.PictureView->Zoom(), 1.0);
    QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
    QTRY_COMPARE(form.PictureView->PalaceRect(1).width(), fitted);
}

void ReadingDeskTest::selfTransformTagsToggle()
{
    // The 1984 birth: 巳 (己, 武曲 化祿 in 巳), 午 (庚, 太陽 化祿 in 午) and
    // 酉 (癸, 貪狼 化忌 in 酉) transform stars of their own.
    const TSampleChart s(PTypeNatal);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    const auto tags = [&] {
        QStringList found;
        for (const TPictureItem& item : form.PictureView->Picture().Items)
            if (item.Role == TItemRole::SelfTransform)
                found << QString::fromUtf8(JiName[static_cast<std::size_t>(item.Cell)].data()) + item.Text;
        return found;
    };
    QCOMPARE(tags(), (QStringList{QStringLiteral("巳自祿"), QStringLiteral("午自祿"), QStringLiteral("酉自忌")}));
    Act(Accessible(form.SelfTransformBox), QAccessibleActionInterface::toggleAction());
    QVERIFY(!form.SelfTransformBox->isChecked());
    QVERIFY(tags().isEmpty());
    Act(Accessible(form.SelfTransformBox), QAccessibleActionInterface::toggleAction());
    QCOMPARE(tags().size(), 3);

    // Inward 自化 beside them, on their own toggle: only 申, whose opposite
    // 寅 (丙) turns 申's 天機 to 權.
    const auto inward = [&] {
        QStringList found;
        for (const TPictureItem& item : form.PictureView->Picture().Items)
            if (item.Role == TItemRole::SelfInward)
                found << QString::fromUtf8(JiName[static_cast<std::size_t>(item.Cell)].data()) + item.Text;
        return found;
    };
    QVERIFY(!form.InwardTransformBox->isChecked());
    QVERIFY(inward().isEmpty());
    QVERIFY(!Accessible(form.InwardTransformBox)->text(QAccessible::Description).isEmpty());
    Act(Accessible(form.InwardTransformBox), QAccessibleActionInterface::toggleAction());
    QCOMPARE(inward(), QStringList{QStringLiteral("申向權")});
    QCOMPARE(tags().size(), 3);
    Act(Accessible(form.InwardTransformBox), QAccessibleActionInterface::toggleAction());
    QVERIFY(inward().isEmpty());
}

void ReadingDeskTest::copiesTheReadingSheet()
{
    // Ctrl+Shift+C puts the sheet of the chart shown on the clipboard, with
    // the birth as the centre tells it.
    const TSampleChart s(PTypeYear);
    TStarChartForm form(nullptr);
    form.ShowChart(s.Req, *s.Chart, s.Texts, TBirthCaption{"王小明", false, std::nullopt});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromStdString(form.ReadingSheetText()));
    QVERIFY2(copied.startsWith(QStringLiteral("# 紫微斗數 年盤\n\n## 出生\n- 姓名：王小明\n")), qPrintable(copied));
    for (int branch = 1; branch <= 12; ++branch)
        QVERIFY(copied.contains(QStringLiteral("\n## ") + QString::fromUtf8(JiName[branch].data()) +
                                QStringLiteral("宮\n")));

    // The selected palace shows its flights in and the palace its 忌
    // clashes, and its description names them.
    form.PictureView->SelectPalace(9);
    const TChartSelection& drawn = form.PictureView->Picture().Selection;
    QCOMPARE(drawn.FlightsIn.size(), FlightsIn(ChartFlights(*s.Chart, s.Req), 9).size());
    QCOMPARE(drawn.Clashed, std::uint8_t{12});
    const QString description = form.PictureView->PalaceDescription(9);
    QVERIFY2(description.contains(QStringLiteral("飛入：子宮丙干 天機化權 入申")), qPrintable(description));
    QVERIFY2(description.endsWith(QStringLiteral("；忌沖亥")), qPrintable(description));
}

void ReadingDeskTest::readingDeskWindowBlocksNothing()
{
    const TSampleChart s(PTypeYear);
    QWidget owner;
    TStarChartForm form(&owner);
    form.Whose = "王小明";
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    form.PictureView->SelectPalace(5);
    TStarChartForm* desk = OpenDeskFrom(form);
    QVERIFY(desk != nullptr);
    QVERIFY(!desk->isModal());
    QCOMPARE(desk->windowTitle(), QStringLiteral("王小明 — 年盤 甲辰年"));
    QCOMPARE(desk->PictureView->SelectedPalace(), 5);
    QCOMPARE(desk->ChartTabs->currentWidget(), desk->PictureScrollBox);
    desk->close();
}

// The sample man, born on lunar 1984-1-1, read in a year chart of lunar
// 2024: stepped by year and decade with the keys, switched to finer types
// with the keyboard in the 星盤種類 box, each chart compared with the one the
// core computes for the same target.
void ReadingDeskTest::stepsAFlowYearChartAndSwitchesItsType()
{
    const TYearDesk fixture;
    TStarChartForm* desk = fixture.Desk;
    QVERIFY(desk != nullptr);
    QAccessibleInterface* view = OpenDrawnTab(*desk);
    QVERIFY(view != nullptr);
    Act(view->child(4), QAccessibleActionInterface::pressAction());
    QCOMPARE(desk->PictureView->SelectedPalace(), 5);
    CompareWithDirect(*desk, TDirectChart(PTypeYear, 2024));

    // A year chart shows the decade and year steps only.
    QVERIFY(StepButtonNamed(*desk, QStringLiteral("下一年")) != nullptr);
    QVERIFY(StepButtonNamed(*desk, QStringLiteral("上一大限")) != nullptr);
    QVERIFY(StepButtonNamed(*desk, QStringLiteral("下一月")) == nullptr);

    Key(Qt::Key_Right, Qt::AltModifier);
    CompareWithDirect(*desk, TDirectChart(PTypeYear, 2025));
    QCOMPARE(desk->windowTitle(), QStringLiteral("閱盤 — 年盤 乙巳年"));
    QCOMPARE(desk->PictureView->SelectedPalace(), 5);
    QVERIFY(view->child(4)->state().selected);
    Key(Qt::Key_Left, Qt::AltModifier);
    Key(Qt::Key_Left, Qt::AltModifier);
    CompareWithDirect(*desk, TDirectChart(PTypeYear, 2023));
    // One decade back: the same year of the decade before (age 40 to 30).
    const int decadeAge = [&] {
        const TChart direct = TDirectChart(PTypeYear, 2023).Chart;
        return int{direct.Palaces[direct.PalacePos[2][1]].DecAge};
    }();
    Key(Qt::Key_PageUp, Qt::AltModifier);
    const TDirectChart back(PTypeYear, 2013);
    CompareWithDirect(*desk, back);
    QCOMPARE(int{back.Chart.Palaces[back.Chart.PalacePos[2][1]].DecAge}, decadeAge - 10);
    QCOMPARE(desk->PictureView->SelectedPalace(), 5);

    // The type box, reached with its label's Alt+T: one down is
    // a month chart of the year's first month, one more a day chart of its
    // first day; back up to the year chart, a year on, and down to the hour
    // chart, which finds the month and day again and takes early 子.
    QAccessibleInterface* typeBox = Accessible(desk->ChartTypeBox);
    QCOMPARE(typeBox->text(QAccessible::Value), QStringLiteral("年盤"));
    const auto labels = typeBox->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QVERIFY(labels.constFirst().first->text(QAccessible::Name).startsWith(QStringLiteral("星盤種類")));
    Key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(desk->ChartTypeBox->hasFocus());
    Key(Qt::Key_Down);
    CompareWithDirect(*desk, TDirectChart(PTypeMonth, 2013, 1));
    Key(Qt::Key_Down);
    CompareWithDirect(*desk, TDirectChart(PTypeDay, 2013, 1, 1));
    QVERIFY(StepButtonNamed(*desk, QStringLiteral("上一日")) != nullptr);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    CompareWithDirect(*desk, TDirectChart(PTypeYear, 2013));
    Key(Qt::Key_Right, Qt::AltModifier);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
    CompareWithDirect(*desk, TDirectChart(PTypeHour, 2014, 1, 1, 1));
    QCOMPARE(desk->PictureView->SelectedPalace(), 5);
    // The hour chart steps its period with Alt+arrows and its day with
    // Alt+PgUp / Alt+PgDn.
    // Lunar 2014-1-1 is 31 January 2014.
    Key(Qt::Key_Left, Qt::AltModifier);
    CompareWithDirect(*desk, TDirectChart(PTypeHour, 2014, 1, 30, 12, false));
    Key(Qt::Key_PageDown, Qt::AltModifier);
    const TDirectChart last(PTypeHour, 2014, 1, 31, 12, false);
    CompareWithDirect(*desk, last);

    // Ctrl+S saves the chart the desk shows now, as the main window's save
    // writes a chart's text file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart"));
    desk->AskSaveFile = [&](QWidget&) { return std::optional<TSaveChoice>(TSaveChoice{path, ChartFormat::Text}); };
    Key(Qt::Key_S, Qt::ControlModifier);
    QFile saved(path + QStringLiteral(".txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const std::string expected = ChartFileBytes(last.Texts, last.Req, ChartFormat::Text, FileEncoding::Big5);
    QCOMPARE(saved.readAll(), QByteArray::fromStdString(expected));
    QVERIFY(desk->StepMessageLabel->text().endsWith(saved.fileName()));
}

// The sample birth is lunar 1984-1-1: a year chart reaches lunar 1984 and
// no further back, the step button saying why, and a flow-day chart starts
// at the birth's own day and steps no further back.
void ReadingDeskTest::stepsStopAtTheBirth()
{
    const TYearDesk fixture;
    TStarChartForm* desk = fixture.Desk;
    QVERIFY(desk != nullptr);
    QVERIFY(OpenDrawnTab(*desk) != nullptr);
    QAccessibleInterface* earlier = StepButtonNamed(*desk, QStringLiteral("上一年"));
    QVERIFY(earlier != nullptr);
    for (int i = 0; i < 60 && !earlier->state().disabled; ++i) Key(Qt::Key_Left, Qt::AltModifier);
    QVERIFY(earlier->state().disabled);
    QCOMPARE(int{desk->Request().C_Yr.Num}, 1984);
    const QString why = earlier->text(QAccessible::Description);
    QVERIFY2(why.startsWith(QStringLiteral("不可早於出生")), qPrintable(why));
    QCOMPARE(desk->StepButtons[1][0]->toolTip(), why);
    // The key does nothing while its step is not allowed.
    Key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(int{desk->Request().C_Yr.Num}, 1984);
    // The decade before the first one lies before the birth too.
    QVERIFY(StepButtonNamed(*desk, QStringLiteral("上一大限"))->state().disabled);

    // In the birth year a day chart starts on the birth's own day.
    QVERIFY(desk->SwitchChartType(PTypeDay));
    CompareWithDirect(*desk, TDirectChart(PTypeDay, 1984, 1, 1));
    QVERIFY(StepButtonNamed(*desk, QStringLiteral("上一日"))->state().disabled);
    QVERIFY(!StepButtonNamed(*desk, QStringLiteral("下一日"))->state().disabled);
}

// A year chart of the calendar's last lunar year steps no further on, the
// step button naming the calendar's span.
void ReadingDeskTest::stepsStopAtTheCalendarsEnd()
{
    const TDirectChart last(PTypeYear, 2103);
    TStarChartForm* desk = OpenDeskFrom(*last.Form);
    QVERIFY(desk != nullptr);
    QAccessibleInterface* later = StepButtonNamed(*desk, QStringLiteral("下一年"));
    QVERIFY(later != nullptr);
    QVERIFY(later->state().disabled);
    QCOMPARE(later->text(QAccessible::Description),
             QStringLiteral("超出曆法範圍（農曆1864年正月初一至2103年十二月初三）"));
    desk->close();
}

// A step recomputes the chart, its texts and its drawing in place, the
// drawing laid out for the desk's room at the two screen sizes practitioners
// read on; the median and the slowest of 100 steps are printed, and a step
// must stay well within what a user notices.
void ReadingDeskTest::oneStepTakesLittleTime()
{
    const TSampleChart s(PTypeHour);
    QWidget owner;
    TStarChartForm form(&owner);
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    TStarChartForm* desk = form.OpenReadingDesk();
    QVERIFY(desk != nullptr);
    desk->PictureView->SelectPalace(3);
    for (const QSize size : {QSize(1366, 700), QSize(1920, 1010)}) {
        desk->resize(size);
        QTRY_COMPARE(desk->size(), size);
        QApplication::processEvents();
        std::vector<double> ms;
        QElapsedTimer timer;
        const TChartRequest before = desk->Request();
        for (int i = 0; i < 100; ++i) {
            timer.start();
            QVERIFY(desk->StepTime(TimeUnit::Hour, true));
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        // 100 periods on is 8 days and 4 periods on.
        QCOMPARE(int{desk->Request().C_Hr.Ji}, Wrap12(static_cast<std::uint8_t>(before.C_Hr.Ji + 4)));
        QCOMPARE(desk->PictureView->SelectedPalace(), 3);
        // Laid out for the room the desk gives the chart.
        const QSizeF area = desk->PictureView->Picture().Size / ChartUnitsPerPoint;
        QVERIFY2(area.width() > size.width() * 0.6, qPrintable(QString::number(area.width())));
        std::sort(ms.begin(), ms.end());
        qInfo("one step of a flow-hour chart in a %dx%d desk (chart %.0fx%.0f px): median %.2f ms, max %.2f ms",
              size.width(), size.height(), area.width(), area.height(), ms[ms.size() / 2], ms.back());
        QVERIFY2(ms[ms.size() / 2] < 100.0, qPrintable(QString::number(ms[ms.size() / 2])));
    }
    desk->close();
}

// The main window's 顯示星盤 shows the chart window modally; the desk that
// its 在閱盤窗開啟 opens answers at once, while the chart window is still
// open: Alt+→, sent as the keyboard sends it, steps it to the next year. The
// desk outlives the chart window and closes with the main window.
void ReadingDeskTest::deskAnswersBesideTheModalChartWindow()
{
    const TSampleChart s(PTypeYear);
    auto main = std::make_unique<TMainForm>();
    main->Request = s.Req;
    main->Chart = *s.Chart;
    main->Texts = s.Texts;
    main->DisplayPButton->SetEnabled(true);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QPointer<TStarChartForm> desk;
    int steppedTo = 0;
    bool chartStillOpen = false;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        auto* chart = dynamic_cast<TStarChartForm*>(modal.data());
        if (chart == nullptr) return;
        desk = OpenDeskFrom(*chart);
        if (desk != nullptr) {
            desk->activateWindow();
            if (QTest::qWaitForWindowActive(desk)) {
                QTest::keyClick(desk->windowHandle(), Qt::Key_Right, Qt::AltModifier);
                steppedTo = desk->Request().C_Yr.Num;
            }
        }
        chartStillOpen = modal != nullptr && modal->isVisible();
        if (modal != nullptr) modal->close();
    });
    main->DisplayPButton->click();
    QVERIFY(chartStillOpen);
    QCOMPARE(steppedTo, 2025);
    QVERIFY(desk != nullptr && desk->isVisible());
    main.reset();
    QVERIFY(desk == nullptr);
}

// The time bar's line, named 推算時間, describes what it shows to a screen
// reader: the target after each step, and why a step was refused.
void ReadingDeskTest::targetLineReadsOutEachStepAndRefusal()
{
    const TYearDesk fixture;
    TStarChartForm* desk = fixture.Desk;
    QVERIFY(desk != nullptr);
    QAccessibleInterface* line = Accessible(desk->StepMessageLabel);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("推算時間"));
    const auto heard = [&] { return line->text(QAccessible::Description); };
    QVERIFY2(heard().startsWith(QStringLiteral("推算：農曆2024年")), qPrintable(heard()));
    QCOMPARE(heard(), desk->StepMessageLabel->text());
    QVERIFY(desk->StepTime(TimeUnit::Year, true));
    QVERIFY2(heard().startsWith(QStringLiteral("推算：農曆2025年")), qPrintable(heard()));
    QCOMPARE(heard(), desk->StepMessageLabel->text());
    // Decades back to the birth, and one more, refused: the line says why.
    int decades = 0;
    while (decades < 20 && desk->StepTime(TimeUnit::Decade, false)) ++decades;
    QVERIFY(decades > 0 && decades < 20);
    QVERIFY2(!heard().isEmpty() && !heard().startsWith(QStringLiteral("推算：")), qPrintable(heard()));
    QCOMPARE(heard(), desk->StepMessageLabel->text());

    // A natal chart of 1900 read as a year chart starts today, more than 120
    // years on: the switch is refused, the chart kept, and the line says why.
    TChartRequest old = ziwei::testing::SampleRequest(PTypeNatal);
    QVERIFY(std::holds_alternative<TFilledMoment>(
        FillBirth(TMoment{TEnteredDate{1900, 1, 1, true, false}, 1, std::nullopt}, old)));
    const TSampleChart natal(old);
    TStarChartForm form(nullptr);
    form.ShowChart(natal.Req, *natal.Chart, natal.Texts);
    TStarChartForm* natalDesk = form.OpenReadingDesk();
    QVERIFY(natalDesk != nullptr);
    QVERIFY(!natalDesk->SwitchChartType(PTypeYear));
    QCOMPARE(natalDesk->Request().PType, PTypeNatal);
    QAccessibleInterface* natalLine = Accessible(natalDesk->StepMessageLabel);
    QVERIFY2(natalLine->text(QAccessible::Description).contains(QStringLiteral("一百二十年")),
             qPrintable(natalLine->text(QAccessible::Description)));
    QCOMPARE(natalLine->text(QAccessible::Description), natalDesk->StepMessageLabel->text());
    natalDesk->close();
}

// The 流年 box hidden with its Alt key, the natal minor stars through their
// box's accessible toggle: the drawn chart drops those stars, tags, names,
// key entries and the year's Life-palace frame, and keeps the rest as the
// chart lists it; the choice is kept for year charts alone, and a new desk
// of a year chart opens with it.
void ReadingDeskTest::layersShowAndHideAndTheChoiceIsKept()
{
    ProgramSettings().remove(QStringLiteral("ReadingDesk"));
    TShownLayers noYear;
    noYear.Projected[4] = false;
    {
        const TYearDesk fixture;
        TStarChartForm* desk = fixture.Desk;
        QVERIFY(desk != nullptr);
        QVERIFY(OpenDrawnTab(*desk) != nullptr);
        const TChart& chart = *fixture.Sample.Chart;
        const auto picture = [&]() -> const TChartPicture& { return desk->PictureView->Picture(); };
        const auto topLife = [&] {
            for (const TPictureCell& cell : picture().Cells)
                if (cell.TopLife) return cell.Content;
            return 0;
        };
        // A year chart offers its own layers only, every one shown at first.
        for (int layer = 2; layer <= LayerCount; ++layer)
            QCOMPARE(desk->LayerBoxes[static_cast<std::size_t>(layer)]->isVisibleTo(desk), layer <= 4);
        QCOMPARE(Accessible(desk->LayerBoxes[4])->text(QAccessible::Name), QStringLiteral("顯示流年"));
        QCOMPARE(DrawnLayerStars(picture()), ListedLayerStars(chart, PTypeYear, {}));
        QCOMPARE(DrawnLayers(picture(), TItemRole::LayerName), (std::set<int>{2, 3, 4}));
        QCOMPARE(DrawnLayers(picture(), TItemRole::TransTag), (std::set<int>{1, 2, 3, 4}));
        QCOMPARE(topLife(), int{chart.PalacePos[4][1]});

        // The box's Alt key clicks it (an animated click, which lands a moment later).
        Key(Qt::Key_Y, Qt::AltModifier);
        QTRY_VERIFY(!desk->LayerBoxes[4]->isChecked());
        QCOMPARE(desk->PictureView->ShownLayers(), noYear);
        QCOMPARE(DrawnLayerStars(picture()), ListedLayerStars(chart, PTypeYear, noYear));
        QCOMPARE(DrawnLayers(picture(), TItemRole::LayerName), (std::set<int>{2, 3}));
        QCOMPARE(DrawnLayers(picture(), TItemRole::TransTag), (std::set<int>{1, 2, 3}));
        QVERIFY(!DrawnLayers(picture(), TItemRole::Legend).contains(4));
        // The minor limit is now the topmost layer shown.
        QCOMPARE(topLife(), int{chart.PalacePos[3][1]});

        Act(Accessible(desk->NatalMinorBox), QAccessibleActionInterface::toggleAction());
        QVERIFY(std::none_of(picture().Items.begin(), picture().Items.end(), [](const TPictureItem& item) {
            return item.Role == TItemRole::MinorStar || item.Role == TItemRole::CycleStar;
        }));
        Act(Accessible(desk->NatalMinorBox), QAccessibleActionInterface::toggleAction());
        QVERIFY(std::any_of(picture().Items.begin(), picture().Items.end(),
                            [](const TPictureItem& item) { return item.Role == TItemRole::MinorStar; }));

        // Kept for year charts, not for month charts; switching back to a
        // year chart shows the year's choice again.
        QCOMPARE(KeptShownLayers(PTypeYear), noYear);
        QCOMPARE(KeptShownLayers(PTypeMonth), TShownLayers{});
        QVERIFY(desk->SwitchChartType(PTypeMonth));
        QVERIFY(desk->LayerBoxes[4]->isChecked());
        QVERIFY(desk->LayerBoxes[5]->isVisibleTo(desk));
        QCOMPARE(DrawnLayers(picture(), TItemRole::LayerName), (std::set<int>{2, 3, 4, 5}));
        QVERIFY(desk->SwitchChartType(PTypeYear));
        QVERIFY(!desk->LayerBoxes[4]->isChecked());
        QCOMPARE(DrawnLayers(picture(), TItemRole::LayerName), (std::set<int>{2, 3}));
    }
    // A new desk of a year chart opens with the year hidden; shown again,
    // it draws every layer.
    const TYearDesk again;
    QVERIFY(again.Desk != nullptr);
    QCOMPARE(again.Desk->PictureView->ShownLayers(), noYear);
    again.Desk->LayerBoxes[4]->click();
    QCOMPARE(DrawnLayerStars(again.Desk->PictureView->Picture()), ListedLayerStars(*again.Sample.Chart, PTypeYear, {}));
    QCOMPARE(KeptShownLayers(PTypeYear), TShownLayers{});
}

// The pane holds a hint until a palace is selected; then the palace as the
// chart's own data gives it: stem, branch and names, decade ages, every
// star, its four flights, the flights of other palaces into it, the 忌 that
// clash it and its 自化; it follows the layers shown and the steps.
void ReadingDeskTest::palacePaneFollowsTheSelectionAndTheSteps()
{
    ProgramSettings().remove(QStringLiteral("ReadingDesk"));
    const TYearDesk fixture;
    TStarChartForm* desk = fixture.Desk;
    QVERIFY(desk != nullptr);
    QAccessibleInterface* view = OpenDrawnTab(*desk);
    QVERIFY(view != nullptr);
    QCOMPARE(Accessible(desk->PalacePane)->text(QAccessible::Name), QStringLiteral("宮位詳情"));
    QVERIFY(desk->PalacePane->font().pixelSize() >= 13);
    QVERIFY2(PaneText(*desk).contains(QStringLiteral("點選一宮")), qPrintable(PaneText(*desk)));

    const auto expectPalace = [&](const TChart& chart, const TChartRequest& req, std::uint8_t b) {
        const QString text = PaneText(*desk);
        const TPalace& p = chart.Palaces[b];
        QVERIFY2(text.contains(QString::fromUtf8(GonName[p.Gon].data()) + QString::fromUtf8(JiName[b].data()) +
                               QStringLiteral("宮")),
                 qPrintable(text));
        QVERIFY(text.contains(QString::fromUtf8(PalaceName[p.PIdx[1]].data())));
        QVERIFY(text.contains(QStringLiteral("%1–%2").arg(p.DecAge).arg(p.DecAge + 9)));
        for (int layer = 2; layer <= 4; ++layer)
            QVERIFY(text.contains(QString::fromUtf8(LayerWord[static_cast<std::size_t>(layer)].data()) +
                                  QLatin1Char(' ') +
                                  QString::fromUtf8(PalaceName[p.PIdx[static_cast<std::size_t>(layer)]].data())));
        for (int list = 1; list <= ChartTypeOf(req.PType).ShownLists; ++list)
            for (const std::uint8_t slot : p.Lists[static_cast<std::size_t>(list)])
                if (!MarkerKindOf(slot) && !chart.Stars[slot].Name.empty())
                    QVERIFY2(text.contains(StarText(chart.Stars[slot])), qPrintable(StarText(chart.Stars[slot])));
        const TChartFlights flights = ChartFlights(chart, req);
        for (const TFlight& f : flights[b]) QVERIFY(text.contains(Words(FlightWords(chart, f))));
        int in = 0;
        for (const TFlight& f : FlightsIn(flights, b))
            if (f.From != b) {
                QVERIFY(text.contains(Words(FlightWords(chart, f, FlightSource::PalaceAndStem))));
                ++in;
            }
        QVERIFY(in > 0);
        for (const TClash& c : ClashesOn(flights, b)) QVERIFY(text.contains(Words(ClashWords(chart, c))));
        for (const TLayerClash& c : LayerClashesOn(chart, req, b)) QVERIFY(text.contains(Words(LayerClashWords(c))));
        for (const TSelfTransform& st : SelfTransformsOf(flights, b))
            QVERIFY(text.contains(Words(SelfTransformWords(chart, st))));
    };
    // 午: 庚 flies 太陽 化祿 into itself (outward 自化).
    Act(view->child(6), QAccessibleActionInterface::pressAction());
    expectPalace(*fixture.Sample.Chart, fixture.Sample.Req, 7);
    QVERIFY(PaneText(*desk).contains(QStringLiteral("離心自化")));
    // A hidden layer leaves the pane too.
    QVERIFY(PaneText(*desk).contains(QStringLiteral("流年星")));
    Key(Qt::Key_Y, Qt::AltModifier);
    QTRY_VERIFY(!PaneText(*desk).contains(QStringLiteral("流年星")));
    QVERIFY(!PaneText(*desk).contains(QStringLiteral("流年 ")));
    Key(Qt::Key_Y, Qt::AltModifier);
    QTRY_VERIFY(PaneText(*desk).contains(QStringLiteral("流年星")));
    // A step on: the pane tells the chart of the next year.
    Key(Qt::Key_Right, Qt::AltModifier);
    const TDirectChart next(PTypeYear, 2025);
    expectPalace(next.Chart, next.Req, 7);
    // Esc on the drawn chart clears the selection, and the pane gives its hint again.
    view->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QTRY_VERIFY(desk->PictureView->hasFocus());
    Key(Qt::Key_Escape);
    QVERIFY(PaneText(*desk).contains(QStringLiteral("點選一宮")));
}

// With a layer hidden, print and export ask what to draw: the layers shown
// or the full chart, each on the printed page; cancelled, nothing is written.
void ReadingDeskTest::printAndExportAskWhatToDraw()
{
    ProgramSettings().remove(QStringLiteral("ReadingDesk"));
    const TYearDesk fixture;
    TStarChartForm* desk = fixture.Desk;
    QVERIFY(desk != nullptr);
    desk->PictureView->SelectPalace(5);
    std::optional<TDrawnScope> answer;
    int asked = 0;
    desk->AskDrawnScope = [&](QWidget&) {
        ++asked;
        return answer;
    };
    desk->AskExportFile = [](QWidget&, const QString&) {
        return std::optional<TExportChoice>(TExportChoice{QStringLiteral("chart.svg"), TImageFormat::Svg});
    };
    QByteArray written;
    desk->WriteExport = [&](const std::filesystem::path&, std::string_view bytes) {
        written = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    const auto page = [&](const TShownLayers& shown) {
        TChartPicture picture =
            LayOutChart(*fixture.Sample.Chart, fixture.Sample.Req, fixture.Sample.Texts, {.Shown = shown});
        picture.Selection = desk->PictureView->Picture().Selection;
        return ChartImageBytes(picture, fixture.Sample.Req, TImageFormat::Svg);
    };
    // Every layer shown: no question, the full page.
    Key(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(asked, 0);
    QCOMPARE(written, page({}));

    TShownLayers noYear;
    noYear.Projected[4] = false;
    desk->LayerBoxes[4]->click();
    for (const auto& [choice, expected] :
         {std::pair{TDrawnScope::Shown, page(noYear)}, std::pair{TDrawnScope::Full, page({})}}) {
        answer = choice;
        written.clear();
        Key(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(written, expected);
    }
    QCOMPARE(asked, 2);
    answer.reset();
    written.clear();
    Key(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(asked, 3);
    QVERIFY(written.isEmpty());
}

// A desk opened on a chart made from an order (a clock time at a town in
// late 子, a target typed as a Gregorian date) casts each step from that
// order: the birth stays as it was entered, only the target and the chart
// type change, and the chart shown is the changed order resolved.
void ReadingDeskTest::stepsKeepTheOrderedBirth()
{
    TChartOrder order{.Birth = {{1988, 7, 10}, 0, TClockEntry{}},
                      .Target = {{2026, 3, 5}, 0, std::nullopt},
                      .Kind = ChartKind::Year,
                      .Gender = Gender::Female};
    order.Birth.Clock->Clock = TClockTime{23, 30};
    order.Birth.Clock->Place = "Taipei, Taiwan";
    const TResolveResult first = Resolve(order);
    QVERIFY(std::holds_alternative<TResolvedOrder>(first));
    const TChartRequest& req = std::get<TResolvedOrder>(first).Request;
    TChart chart;
    TChartTexts texts;
    ComputeChart(req, chart);
    ComposeChartTexts(chart, req, texts);
    QWidget owner;
    TStarChartForm form(&owner);
    form.ShowChart(req, chart, texts);
    form.HoldOrder(order);
    TStarChartForm* desk = OpenDeskFrom(form);
    QVERIFY(desk != nullptr);
    QVERIFY(desk->Order() == order);

    struct Step {
        TimeUnit Unit;
        bool Later;
        int Year;  // the lunar year reached
    };
    for (const Step step :
         {Step{TimeUnit::Year, true, 2027}, Step{TimeUnit::Decade, true, 2037}, Step{TimeUnit::Year, false, 2036}}) {
        QVERIFY(desk->StepTime(step.Unit, step.Later));
        const TChartOrder& now = desk->Order();
        QVERIFY(now.Birth == order.Birth);
        QVERIFY(now.Gender == order.Gender && now.Rules == order.Rules && now.Kind == ChartKind::Year);
        QVERIFY(now.Target == (TMoment{{step.Year, 0, 0, true, false}, 0, std::nullopt}));
        const TResolveResult again = Resolve(now);
        QVERIFY(std::holds_alternative<TResolvedOrder>(again));
        const TChartRequest& r = std::get<TResolvedOrder>(again).Request;
        QCOMPARE(int{desk->Request().C_Yr.Num}, step.Year);
        QVERIFY(desk->Request().C_Yr == r.C_Yr);
        QVERIFY(desk->Request().B_Day == req.B_Day && desk->Request().B_Hr == req.B_Hr);
    }
    QVERIFY(desk->SwitchChartType(PTypeMonth));
    QVERIFY(desk->Order().Kind == ChartKind::Month);
    QVERIFY(desk->Order().Birth == order.Birth);
    QCOMPARE(desk->Request().PType, PTypeMonth);
    desk->close();
}

QTEST_MAIN(ReadingDeskTest)
#include "test_reading_desk.moc"
