// A life at a glance and the thirteen periods in the window: the reading
// desk's 一生 tab (the decades and the years, the current year marked; Enter
// or a double click opens a year in the desk) and the window of the thirteen
// periods of a birth date whose hour is not known (each row opens that
// period's chart in a reading desk of its own).
#pragma once

#include <QTableWidget>

#include <functional>
#include <string>

#include "core/life_tables.h"
#include "core/moment.h"
#include "core/request.h"
#include "ui/widgets.h"

namespace ziwei {

class TStarChartForm;

// Fills `view` with `words`: the header in the window's language, the cells
// in the window's script, one read-only row per row, selected whole.
void FillWordTable(QTableWidget& view, const TWordTable& words);

// The reading desk's 一生 tab.
class TLifeTimelineView : public QWidget {
public:
    explicit TLifeTimelineView(QWidget* parent);

    QTableWidget* DecadeView{};
    QTableWidget* YearView{};

    // Shows the decades and years of `birth` (a heaven-plate request), with
    // the row of lunar year `currentYear` marked and made current; an empty
    // table for the earth plate.
    void ShowTimeline(const TChartRequest& birth, int currentYear);
    // The lunar year of a row of YearView, or of the first year of a
    // DecadeView row that the table shows; 0 for none.
    int YearOfRow(const QTableWidget& view, int row) const;
    // The row of YearView marked as the current year; -1 when none is.
    int CurrentYearRow() const { return currentRow_; }

    // Runs with the lunar year the user opens: Enter or a double click on a
    // year, or on a decade (its first year shown).
    std::function<void(int year)> OnOpenYear;

protected:
    // Shows the tables again in the window's new language.
    void changeEvent(QEvent* event) override;
    // Brings the current year into the middle of the view once it is laid out.
    void showEvent(QShowEvent* event) override;

private:
    void Open(const QTableWidget& view, int row);
    int currentRow_ = -1;
    TChartRequest birth_;
    int currentYear_ = 0;
};

// A window of the thirteen periods of one birth date side by side.
class THourComparisonForm : public TForm {
public:
    explicit THourComparisonForm(QWidget* owner);

    TLabel* BirthLabel{};
    QTableWidget* HourView{};

    // Whose birth it is, for the titles of the desks opened from it.
    std::string Whose;

    // Charts the thirteen periods of `date` with the gender, plate and rules
    // of `choices`; false, with the reason shown, when the date cannot be
    // charted.
    bool ShowHours(const TEnteredDate& date, const TChartRequest& choices);
    // Opens the chart of hour item 1..13 in a reading desk of its own, which
    // it returns (nothing when it cannot be charted).
    TStarChartForm* OpenHourDesk(int item);

protected:
    void changeEvent(QEvent* event) override;

private:
    TEnteredDate date_;
    TChartRequest choices_;
};

// Opens a window of the thirteen periods over `owner`, which does not block
// the other windows and is deleted when closed; nothing when the date cannot
// be charted.
THourComparisonForm* OpenHourComparison(QWidget* owner, const TEnteredDate& date, const TChartRequest& choices,
                                        const std::string& whose);

}  // namespace ziwei
