// The birth form ("快速排盤"): one window from a client's birth to the chart.
// The date is typed, the period picked from its list (or a clock time and
// town given instead), gender, plate and chart type chosen, and for a
// projected chart its target typed; Enter computes the chart. A field the
// chart cannot be made from is marked beside it, and nothing else happens.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/birth_time.h"
#include "core/chart_model.h"
#include "core/chart_order.h"
#include "core/chart_rules.h"
#include "core/chart_texts.h"
#include "core/moment.h"
#include "core/request.h"
#include "store/people_book.h"
#include "ui/PeopleUnit.h"
#include "ui/widgets.h"

namespace ziwei {

// The list of the thirteen periods, each with its clock span. Besides the
// usual keys, typing a clock hour (8, 23) picks the period it falls in.
class TPeriodBox : public QComboBox {
public:
    explicit TPeriodBox(QWidget* parent);

    // The item of the 不確定 choice, after the thirteen periods: the hour is
    // not known, and the periods are to be compared.
    static constexpr int UncertainItem = 14;
    // Adds the 不確定 choice.
    void AddUncertainChoice();

    // The hour item 1..13 picked; 0 for none.
    int Item() const { return currentIndex() + 1; }
    // Picks an hour item, or none with 0; runs no handler.
    void SetItem(int item);

    // Runs when the user picks a period.
    THandler OnPick;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString typed_;  // the clock hour typed so far
    QTimer typing_;  // ends a typed hour after a pause
};

// Opens the people book; throws store::StoreError when it cannot be used.
using TOpenPeopleBook = std::function<std::unique_ptr<store::PeopleBook>()>;

class TBirthForm : public TForm {
public:
    explicit TBirthForm(QWidget* owner);

    // Fields in tab order, each with the mark beside it that says why the
    // chart cannot be made from what it holds.
    QLineEdit* DateEdit{};
    QCheckBox* LunarBox{};
    QCheckBox* LeapBox{};
    TLabel* DateFault{};
    TPeriodBox* PeriodBox{};
    TLabel* PeriodFault{};
    QLineEdit* ClockEdit{};
    TLabel* ClockFault{};
    QLineEdit* PlaceEdit{};
    TLabel* PlaceFault{};
    TRadioGroup* GenderRGroup{};  // 0 男, 1 女; none picked at first
    TLabel* GenderFault{};
    TRadioGroup* PlateRGroup{};  // 0 天盤, 1 地盤
    TRadioGroup* TypeRGroup{};   // item i: chart type i + 1 (命盤 .. 流時)
    QLineEdit* TargetEdit{};
    QCheckBox* TargetLunarBox{};
    QCheckBox* TargetLeapBox{};
    TLabel* TargetFault{};
    TPeriodBox* TargetPeriodBox{};
    TLabel* TargetPeriodFault{};
    TLabel* PersonLabel{};  // "命例：王小明" while the form holds a stored person's birth
    TLabel* SaveResultLabel{};
    TButton* ChartButton{};  // 排盤
    TButton* SaveButton{};   // 儲存到命例…
    TButton* CloseButton{};

    // The towns the place field offers as the user types.
    QCompleter* PlaceCompleter{};

    // The school's rules in force; a stored person's own choices win over them.
    TChartRules RuleSettings;

    // How the form opens the people book and asks for a name; the real book
    // and dialog unless replaced.
    TOpenPeopleBook OpenBook;
    TAskText AskName = AskLineWithDialog;

    // The chart the form made: set when Enter or 排盤 computed one (the form
    // has closed then), cleared when the form is shown again.
    bool Charted = false;
    // The order the chart was made from: the birth and target as typed.
    TChartOrder Order;
    TChartRequest Request;
    TChart Chart;
    TChartTexts Texts;
    std::optional<TBirthTime> BirthClock, TargetClock;

    // The stored person whose birth the form holds (0 none), and that
    // person's name and own rules.
    std::int64_t PersonId = 0;
    std::string PersonName;
    TRuleOverrides PersonRules;

    // Shows the form modally, the date field focused with its text selected
    // so that typing replaces it.
    void ShowModal() override;

    // Computes the chart from the fields; on success the results above are
    // set and the form closes, otherwise each bad field is marked and the
    // form stays as it was.
    bool MakeChart();
    // Stores the birth and gender in the people book under a name the user
    // gives; the fields are marked instead when they do not make a birth.
    void SaveToBook();
    // Puts a stored person's birth, gender and name into the fields.
    void FillFrom(const store::TPerson& person);

    // The centre lines of the drawn chart for the chart made.
    std::vector<std::string> CentreLines() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The birth and gender as the fields hold them, or nothing when a field
    // cannot be read (then marked).
    std::optional<TMoment> ReadBirth();
    // With the 不確定 period: opens the thirteen periods of the date in a
    // window of their own and closes the form; false, with the fields
    // marked, when the date or gender cannot be read.
    bool CompareHours();
    std::optional<TMoment> ReadTarget(int pType);
    // Marks the field a refusal is about.
    void MarkRefusal(const TMomentRefusal& refusal, const TMoment& moment, bool target);
    void Mark(TLabel* fault, QWidget* field, const std::string& text);
    void ClearMarks();
    void FocusFirstMark();
    // The birth was changed by the user: it is no longer the stored person's.
    void ForgetPerson();
    void ShowPerson(std::int64_t id, const std::string& name, const TRuleOverrides& rules);
    // Enables the fields the plate and chart type take.
    void EnableTarget();
    // Offers the towns the place text finds.
    void ListTowns();
    // The chart type the plate and type groups choose.
    int ChosenType() const;

    // Zone, longitude, solar-time and summer-time choices of a stored clock
    // time, kept while its clock time and town stand as they were filled in.
    std::optional<TClockEntry> storedClock_;
    QStandardItemModel towns_;
    QWidget* firstMarked_ = nullptr;
};

}  // namespace ziwei
