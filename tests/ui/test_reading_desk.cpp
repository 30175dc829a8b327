// The drawn chart as a reading desk, driven as a screen-reader user drives
// it, through accessibility calls and keys alone: the palaces as accessible
// elements, selection with the arrow keys, Enter and Esc, the 三方四正 and
// flights of the selected palace, the fitted view and its zoom, the 自化
// toggle, and a reading-desk window that blocks nothing.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "../render/chart_samples.h"
#include "core/palace_relations.h"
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

}  // namespace

class ReadingDeskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UseProgramFonts();
        QAccessible::setActive(true);
    }
    void selectPalaceWithKeysAndReadItsFour();
    void fitsTheWindowAndZooms();
    void selfTransformTagsToggle();
    void readingDeskWindowBlocksNothing();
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
}

void ReadingDeskTest::readingDeskWindowBlocksNothing()
{
    const TSampleChart s(PTypeYear);
    QWidget owner;
    TStarChartForm form(&owner);
    form.Whose = "王小明";
    form.ShowChart(s.Req, *s.Chart, s.Texts);
    form.PictureView->SelectPalace(5);
    Act(Accessible(form.ReadingDeskButton), QAccessibleActionInterface::pressAction());
    // The press is an animated click, which lands a moment later.
    TStarChartForm* desk = nullptr;
    const auto findDesk = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TStarChartForm*>(w); f != nullptr && f != &form && f->isVisible()) desk = f;
        return desk != nullptr;
    };
    QTRY_VERIFY(findDesk());
    QVERIFY(!desk->isModal());
    QCOMPARE(desk->windowTitle(), QStringLiteral("王小明 — 年盤 甲辰年"));
    QCOMPARE(desk->PictureView->SelectedPalace(), 5);
    QCOMPARE(desk->ChartTabs->currentWidget(), desk->PictureScrollBox);
    desk->close();
}

QTEST_MAIN(ReadingDeskTest)
#include "test_reading_desk.moc"
