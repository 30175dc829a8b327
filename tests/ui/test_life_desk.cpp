// The reading desk's 一生 tab, the birth form's 不確定 hour with its window of
// the thirteen periods, and 合盤 on the desk, each checked against the
// core's own charts: a year opened from the tab is the flow-year chart of
// that year, a period's row and desk are that period's natal chart, and the
// partner's tags stand where the partner's transformations land.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

#include <map>
#include <memory>
#include <variant>

#include "../render/chart_samples.h"
#include "core/engine.h"
#include "core/hour_comparison.h"
#include "core/partner_overlay.h"
#include "core/star_names.h"
#include "core/timeline.h"
#include "ui/BirthFormUnit.h"
#include "ui/StarChartUnit.h"
#include "ui/fonts.h"
#include "ui/life_views.h"
#include "ui/translations.h"

using namespace ziwei;
using ziwei::testing::TSampleChart;

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// A natal desk of the sample birth (a man born 1984-02-02 in early 子),
// opened as the chart window's button opens one; closed with the fixture.
struct TNatalDesk {
    TSampleChart Sample{PTypeNatal};
    QWidget Owner;
    TStarChartForm Form{&Owner};
    TStarChartForm* Desk = nullptr;

    TNatalDesk()
    {
        Form.ShowChart(Sample.Req, *Sample.Chart, Sample.Texts);
        Desk = Form.OpenReadingDesk();
    }
    ~TNatalDesk()
    {
        if (Desk != nullptr) Desk->close();
    }
    TNatalDesk(const TNatalDesk&) = delete;
    TNatalDesk& operator=(const TNatalDesk&) = delete;
};

// The top-level windows of type T shown now.
template <class T>
std::vector<T*> Shown()
{
    std::vector<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t != nullptr && t->isVisible()) found.push_back(t);
    return found;
}

}  // namespace

class LifeDeskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UseProgramFonts();
        QAccessible::setActive(true);
    }
    void lifeTabListsTheYearsMarksTodayAndOpensAYear();
    void uncertainHourOpensTheThirteenPeriods();
    void partnerTagsStandWhereThePartnersTransformationsLand();
    void tablesFollowTheWindowsLanguage();
};

void LifeDeskTest::lifeTabListsTheYearsMarksTodayAndOpensAYear()
{
    TNatalDesk d;
    QVERIFY(d.Desk != nullptr && d.Desk->LifeView != nullptr);
    TLifeTimelineView& life = *d.Desk->LifeView;
    QCOMPARE(d.Desk->ChartTabs->tabText(d.Desk->ChartTabs->indexOf(&life)), QStringLiteral("一生"));
    const TTimeline t = ComputeTimeline(d.Sample.Req, TimelineYears(d.Sample.Req));
    QCOMPARE(life.YearView->rowCount(), static_cast<int>(t.Years.size()));
    QCOMPARE(life.DecadeView->rowCount(), static_cast<int>(t.Decades.size()));
    // Lunar 1984 to 2103: the calendar ends before 120 years are out.
    QCOMPARE(life.YearOfRow(*life.YearView, 0), 1984);
    QCOMPARE(life.YearOfRow(*life.YearView, life.YearView->rowCount() - 1), 2103);

    // Today's lunar year is marked in words and made current.
    const int row = life.CurrentYearRow();
    QVERIFY(row >= 0);
    QVERIFY(life.YearView->item(row, 0)->text().contains(QStringLiteral("今年")));
    QVERIFY(life.YearView->item(row, 0)->font().bold());
    QCOMPARE(life.YearView->currentRow(), row);
    QVERIFY(!Accessible(life.YearView)->text(QAccessible::Name).isEmpty());

    // Enter on a year opens that year's flow-year chart in the desk.
    const int chosen = 10;  // lunar 1994
    d.Desk->ChartTabs->setCurrentWidget(&life);
    life.YearView->setFocus();
    life.YearView->setCurrentCell(chosen, 0);
    QTest::keyClick(life.YearView, Qt::Key_Return);
    const TChartRequest& r = d.Desk->Request();
    QCOMPARE(r.PType, PTypeYear);
    QCOMPARE(static_cast<int>(r.C_Yr.Num), 1994);
    QCOMPARE(d.Desk->ChartTabs->currentWidget(), d.Desk->PictureScrollBox);
    TChartRequest direct = d.Sample.Req;
    direct.PType = PTypeYear;
    QVERIFY(std::holds_alternative<TFilledMoment>(
        FillTarget(TMoment{TEnteredDate{1994, 0, 0, true, false}, 0, std::nullopt}, direct)));
    TChart chart;
    ComputeChart(direct, chart);
    // The row told what the chart now shows.
    const TYearRow& y = t.Years[static_cast<std::size_t>(chosen)];
    QCOMPARE(int(y.Decade), int(chart.PalacePos[2][1]));
    QCOMPARE(int(y.MinorLimit), int(chart.PalacePos[3][1]));
    QCOMPARE(life.YearView->item(chosen, 3)->text(), QString::fromUtf8(JiName[chart.PalacePos[2][1]].data()));

    // A double click on a decade opens its first year.
    d.Desk->ChartTabs->setCurrentWidget(&life);
    QVERIFY(QTest::qWaitForWindowExposed(d.Desk));
    QApplication::processEvents();
    const int decadeRow = 2;
    const QRect cell = life.DecadeView->visualItemRect(life.DecadeView->item(decadeRow, 0));
    QTest::mouseClick(life.DecadeView->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(life.DecadeView->viewport(), Qt::LeftButton, {}, cell.center());
    const TDecadeRow& decade = t.Decades[static_cast<std::size_t>(decadeRow)];
    QCOMPARE(static_cast<int>(d.Desk->Request().C_Yr.Num), 1984 + decade.FirstAge - 1);
}

void LifeDeskTest::uncertainHourOpensTheThirteenPeriods()
{
    QWidget owner;
    TBirthForm form(&owner);
    form.DateEdit->setText(QStringLiteral("1987-11-30"));
    form.PeriodBox->SetItem(TPeriodBox::UncertainItem);
    QCOMPARE(form.PeriodBox->currentText(), QStringLiteral("不確定（比較十三時辰）"));
    form.GenderRGroup->SetItemIndex(1);
    QVERIFY(form.MakeChart());
    QVERIFY(!form.Charted);
    const auto windows = Shown<THourComparisonForm>();
    QCOMPARE(windows.size(), std::size_t{1});
    THourComparisonForm& hours = *windows.front();
    QCOMPARE(hours.HourView->rowCount(), 13);

    TChartRequest choices;
    choices.IsFemale = true;
    const auto rows = CompareBirthHours(TEnteredDate{1987, 11, 30, false, false}, choices);
    for (int item = 1; item <= 13; ++item) {
        TChartRequest r = choices;
        r.PType = PTypeNatal;
        QVERIFY(std::holds_alternative<TFilledMoment>(
            FillBirth(TMoment{TEnteredDate{1987, 11, 30, false, false}, item, std::nullopt}, r)));
        TChart chart;
        ComputeChart(r, chart);
        QCOMPARE(hours.HourView->item(item - 1, 2)->text(), QString::fromUtf8(JiName[chart.PalacePos[1][1]].data()));
        QCOMPARE(hours.HourView->item(item - 1, 4)->text(), QString::fromUtf8(JiName[chart.BodyPos].data()));
        QCOMPARE(int(rows[static_cast<std::size_t>(item - 1)].LifePalace), int(chart.PalacePos[1][1]));
    }

    // Enter on a row opens that period's natal chart in a desk of its own.
    const auto desksBefore = Shown<TStarChartForm>().size();
    hours.HourView->setFocus();
    hours.HourView->setCurrentCell(4, 0);  // 辰
    QTest::keyClick(hours.HourView, Qt::Key_Return);
    const auto desks = Shown<TStarChartForm>();
    QCOMPARE(desks.size(), desksBefore + 1);
    TStarChartForm* desk = nullptr;
    for (TStarChartForm* f : desks)
        if (f->Request().B_Hr.Ji == 5) desk = f;
    QVERIFY(desk != nullptr);
    QCOMPARE(desk->Request().PType, PTypeNatal);
    QVERIFY(desk->StepBar->isVisibleTo(desk));
    desk->close();
    hours.close();
}

void LifeDeskTest::partnerTagsStandWhereThePartnersTransformationsLand()
{
    TNatalDesk d;
    QVERIFY(d.Desk != nullptr && d.Desk->PartnerButton != nullptr);
    QVERIFY(!d.Desk->SwapPartnerBox->isEnabled());
    TPartnerChoice partner;
    partner.Birth.PType = PTypeNatal;
    partner.Birth.IsFemale = true;
    QVERIFY(std::holds_alternative<TFilledMoment>(
        FillBirth(TMoment{TEnteredDate{1986, 5, 1, true, false}, 7, std::nullopt}, partner.Birth)));
    partner.Caption.Person = "李小華";
    d.Desk->SetPartner(partner);
    QVERIFY(d.Desk->SwapPartnerBox->isEnabled());

    const TPartnerOverlay overlay = OverlayPartner(*d.Sample.Chart, partner.Birth);
    std::map<int, QStringList> tags;
    bool legend = false;
    QString centre;
    for (const TPictureItem& item : d.Desk->PictureView->Picture().Items) {
        if (item.Role == TItemRole::PartnerTag) tags[item.Cell] << item.Text;
        if (item.Role == TItemRole::Legend && item.Text == QStringLiteral("伴")) legend = true;
        if (item.Role == TItemRole::Birth) centre += item.Text + QLatin1Char(' ');
    }
    QVERIFY(legend);
    // The centre says whose chart is read and whose transformations lie over it.
    QVERIFY2(centre.contains(QStringLiteral("合盤：讀 本人 之盤")) && centre.contains(QStringLiteral("李小華")),
             qPrintable(centre));
    std::map<int, QStringList> expected;
    expected[overlay.LifePalace] << QStringLiteral("伴命");
    for (const TFlight& f : overlay.Transforms)
        expected[f.To] << QStringLiteral("伴") + QString::fromUtf8(TransKind[f.Kind].data());
    for (auto& [cell, list] : expected) list.sort();
    for (auto& [cell, list] : tags) list.sort();
    QVERIFY(tags == expected);

    // 對調: the partner's chart is read, with this birth laid over it.
    d.Desk->SwapPartnerBox->setChecked(true);
    QVERIFY(d.Desk->Request().B_Yr == partner.Birth.B_Yr);
    QCOMPARE(d.Desk->Request().IsFemale, true);
    QVERIFY(d.Desk->Partner()->Birth.B_Yr == d.Sample.Req.B_Yr);
    TChart theirs;
    ComputeChart(partner.Birth, theirs);
    const TPartnerOverlay back = OverlayPartner(theirs, d.Sample.Req);
    int lifeTags = 0;
    for (const TPictureItem& item : d.Desk->PictureView->Picture().Items)
        if (item.Role == TItemRole::PartnerTag && item.Text == QStringLiteral("伴命")) {
            QCOMPARE(item.Cell, static_cast<int>(back.LifePalace));
            ++lifeTags;
        }
    QCOMPARE(lifeTags, 1);
    d.Desk->SwapPartnerBox->setChecked(false);
    QVERIFY(d.Desk->Request().B_Yr == d.Sample.Req.B_Yr);

    d.Desk->ClearPartner();
    for (const TPictureItem& item : d.Desk->PictureView->Picture().Items) QVERIFY(item.Role != TItemRole::PartnerTag);
}

void LifeDeskTest::tablesFollowTheWindowsLanguage()
{
    TNatalDesk d;
    QVERIFY(d.Desk != nullptr);
    TLifeTimelineView& life = *d.Desk->LifeView;
    QCOMPARE(life.YearView->horizontalHeaderItem(2)->text(), QStringLiteral("虛歲"));
    QVERIFY(UseLanguage(*qApp, TLanguage::English));
    // The windows hear of the new language through posted events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The tables are shown again in English; the chart's words stay its own.
    QCOMPARE(life.YearView->horizontalHeaderItem(2)->text(), QStringLiteral("Age"));
    QCOMPARE(life.DecadeView->horizontalHeaderItem(0)->text(), QStringLiteral("Ages"));
    QVERIFY(life.YearView->item(life.CurrentYearRow(), 0)->text().endsWith(QStringLiteral("(this year)")));
    QCOMPARE(life.YearView->item(0, 1)->text(), QStringLiteral("甲子"));
    QVERIFY(UseLanguage(*qApp, TLanguage::Traditional));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(life.YearView->horizontalHeaderItem(2)->text(), QStringLiteral("虛歲"));
}

QTEST_MAIN(LifeDeskTest)
#include "test_life_desk.moc"
