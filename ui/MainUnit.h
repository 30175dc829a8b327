// The main window's unit: the main window with its birth and target wizards,
// display and save handlers, and the date dialog drivers the wizards call.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/chart_files.h"
#include "core/chart_model.h"
#include "core/chart_order.h"
#include "core/chart_texts.h"
#include "core/languages.h"
#include "core/moment.h"
#include "core/request.h"
#include "store/people_book.h"
#include "ui/BirthFormUnit.h"
#include "ui/DayInUnit.h"
#include "ui/HrInUnit.h"
#include "ui/MthInUnit.h"
#include "ui/PeopleUnit.h"
#include "ui/RulesUnit.h"
#include "ui/StarChartUnit.h"
#include "ui/YrInUnit.h"
#include "ui/chart_save.h"

namespace ziwei {

// =====================================================================
// Date dialog drivers
// =====================================================================
//
// The word built into the dialogs' captions: the birth date or the target
// date being entered.
inline constexpr std::string_view BirthWord = "出生";
inline constexpr std::string_view TargetWord = "推算";

// Every driver takes the dialog window the wizard has just created (owned by
// the main window; the wizard may have set controls on it), writes the
// captions with `word` and the dialog's inputs, presets the dialog's result
// code to -1, shows the dialog modally and destroys it when it closes — also
// when showing ends by an exception, which then passes on to the caller and
// nothing is stored. On answer 0 it stores the dialog's answer into the
// arguments through the shared date-entry mapping; on any other answer it
// zeroes only its own step's values. It returns the result code, which also
// stays readable in the dialog unit's variable (YrInResult ...).

// Year step: on 0 the year pillar and the Gregorian year; otherwise both 0.
int GetYr(std::unique_ptr<TYrInForm> form, std::string_view word, TGJRec& yr, std::uint16_t& gcYr);

// Month step, in the year `yr` (whose main reference year asks for the leap
// month) and Gregorian year `gcYr`: on 0 the month pillar, leap flag and
// Gregorian month (exactly one of month Num and gcMth is non-zero);
// otherwise the pillar zeroed, leap false, gcMth 0.
int GetMth(std::unique_ptr<TMthInForm> form, std::string_view word, const TGJRec& yr, std::uint16_t gcYr, TGJRec& mth,
           bool& leap, std::uint8_t& gcMth);

// Day step, for the month entered as a lunar month (mth.Num non-zero) or as
// the Gregorian month gc.Mth: on 0 the completed date replaces the year,
// month and day pillars, leap flag, Gregorian date and weekday; otherwise
// only the day pillar and gc.Day are zeroed.
int GetDay(std::unique_ptr<TDayInForm> form, std::string_view word, TGJRec& yr, TGJRec& mth, TGJRec& day, bool& leap,
           TGCDate& gc, std::uint8_t& weekDay);

// Hour step on the day `day` (its stem gives the hour stem): on 0 the hour
// pillar; otherwise the pillar zeroed. With the day's Gregorian date `gc` the
// dialog also offers the clock-time dialog; a period found from a clock time
// is answered in HrInClock, whose date the caller takes over when it differs.
int GetHr(std::unique_ptr<THrInForm> form, std::string_view word, const TGJRec& day, TGJRec& hr,
          const TGCDate& gc = {});

// =====================================================================
// Main window
// =====================================================================

// Opens the people book; throws store::StoreError when it cannot be used.
using TOpenBook = std::function<std::unique_ptr<store::PeopleBook>()>;

// The user's people book: --db is not available to the window, so $ZIWEI_DB
// or the default location.
std::unique_ptr<store::PeopleBook> OpenDefaultBook();

class TMainForm : public TForm {
public:
    explicit TMainForm(QWidget* owner = nullptr);

    static constexpr int FormWidth = 544;
    static constexpr int FormHeight = 405;

    // Controls in tab order.
    TButton* GetBDateButton{};
    TRadioGroup* MFRGroup{};
    TRadioGroup* TDRGroup{};
    TRadioGroup* PTypeRGroup{};
    TButton* GetCDateButton{};
    TButton* ComputeButton{};
    TButton* DisplayPButton{};
    TButton* SavePButton{};
    TButton* CloseButton{};
    TLabel* B_GCLabel{};
    TLabel* B_LCLabel{};
    TLabel* C_GCLabel{};
    TLabel* C_LCLabel{};
    TLabel* CmpResultLabel{};
    TLabel* SaveResultLabel{};
    // The people book, in the free space below the specified controls.
    TButton* PeopleButton{};
    TLabel* PersonLabel{};   // whose birth entry this is: "命例：王小明"
    TButton* RulesButton{};  // "流派": the school's rules the charts follow
    TButton* QuickButton{};  // "快速排盤" (Ctrl+N): the birth form
    // "語言 / Language": a menu of the window's languages, each named in
    // itself, and the system's; the choice applies at once and is kept.
    TButton* LanguageButton{};

    // The birth form, made on first use and kept, so that it shows what was
    // typed last; nullptr before.
    std::unique_ptr<TBirthForm> BirthForm;
    // The chart window the birth form opened last, while it is open.
    QPointer<TStarChartForm> LastChartWindow;

    // The chart window while it is shown, nullptr otherwise.
    TStarChartForm* StarChartForm = nullptr;

    // The one chart request, chart model and set of composed texts of the
    // program; they live as long as the main window.
    TChartRequest Request;
    TChart Chart;
    TChartTexts Texts;
    // How the birth and target periods were found when they were given as
    // clock times; empty when the period was picked.
    std::optional<TBirthTime> BirthClock, TargetClock;

    // How the save handler asks for a file; the real dialog unless replaced.
    TAskSaveFile AskSaveFile = AskSaveFileWithDialog;
    // How "命例" opens the book, and how the people window asks.
    TOpenBook OpenBook = OpenDefaultBook;
    TPeopleDialogs PeopleDialogs;

    // The birth entry's day step was given in the Gregorian calendar.
    bool BirthEnteredGregorian = false;
    // The birth as entered: the date in the calendar of the wizard's day step
    // and the period or clock time of its hour step, or the stored person's;
    // empty while no birth wizard has completed.
    std::optional<TMoment> EnteredBirth;
    // The stored person whose birth entry the window holds (0: none).
    std::int64_t PersonId = 0;
    std::string PersonName;  // that person's name
    // The school's rules chosen in the 流派 dialog (kept in the settings), and
    // the stored person's own choices, which win over them.
    TChartRules RuleSettings;
    TRuleOverrides PersonRules;

    // Puts a stored person's birth entry, gender and name into the window
    // as a completed birth wizard and a picked gender do; false (and nothing
    // changed) when the entry cannot be filled in.
    bool OpenPerson(const store::TPerson& person);
    // The current birth entry and gender, when both are complete.
    std::optional<TCurrentEntry> CurrentEntry() const;
    // The order of the request: the birth as entered (once a birth wizard
    // has completed or a person was opened), the target as the target wizard
    // left it in the request. The chart window and its reading desks cast
    // from it.
    TChartOrder RequestOrder() const;

    // Shows the birth form; a chart made there opens in a chart window.
    void QuickButtonClick();
    // Opens the chart the birth form made in a reading-desk window.
    void OpenBirthFormDesk();
    // The birth form, made when first needed.
    TBirthForm& TheBirthForm();

    // Makes `language` (none: the system's) the window's language and keeps
    // the choice for the next start.
    void ChooseLanguage(std::optional<TLanguage> language);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Writes again, in the window's language, the texts made from the
    // request: the birth's and the target's date lines once they are complete.
    void RephraseEntryLines();
    // Writes the completed birth into its two date labels.
    void WriteBirthLines();
    // Places the controls whose room depends on the language's words.
    void ArrangeForLanguage();
    void GetBDateButtonClick();
    void MFRGroupClick();
    void TDRGroupClick();
    void PTypeRGroupClick();
    void GetCDateButtonClick();
    void ComputeButtonClick();
    void DisplayPButtonClick();
    void SavePButtonClick();
    void CloseButtonClick();
    void PeopleButtonClick();
    void RulesButtonClick();
    void ShowPerson(std::int64_t id, std::string_view name, const TRuleOverrides& rules = {});
    // Puts the rules in force into the request; a change throws the chart away.
    void ApplyRules();

    // Throws the computed chart away and disables what needs one.
    void DiscardChart();
    // Clears the plate, chart type and target and discards the chart, as a
    // new birth entry starts.
    void ClearForNewBirth();
    // Enables the compute button when the request can be computed for its
    // plate and chart type and no rejected target stands in it.
    void EnableComputeIfReady();
    bool ComputeAllowed() const;

    // Which moment a date wizard asks for.
    enum class WizardMoment { Birth, Target };
    // Leads through the year, month, day and hour dialogs of the birth or
    // the target ("出生" or "推算"), as far as the moment needs: the birth
    // all four, a target as far as its chart type goes.
    void RunDateWizard(WizardMoment moment);
};

}  // namespace ziwei
