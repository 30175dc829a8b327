// The clock-time dialog, opened from the hour dialog: the time on the clock,
// the place (a town found by name, or a zone and longitude), solar time and,
// for a clock time that occurred twice, which reading is meant. It shows how
// the clock time becomes a two-hour period while the user types, and answers
// that derivation.
#pragma once

#include <QLineEdit>
#include <QListWidget>

#include <cstdint>
#include <optional>
#include <string>

#include "core/birth_time.h"
#include "ui/widgets.h"

namespace ziwei {

// Input and answer; they outlive the window.
extern std::int32_t ClockInResult;               // -1 no answer, 0 "確定", 1 "取消"
extern TGCDate ClockInDate;                      // input: the Gregorian date the clock time is read on
extern std::optional<TBirthTime> ClockInAnswer;  // on 0: the derivation

// How many matching towns the list shows at most.
inline constexpr int ClockInMaxListedPlaces = 50;

// The lines of a derivation, in the window's language.
std::string DescribeBirthTime(const TBirthTime& t);
// Why the clock time of `entry` gives no period, in the window's language.
std::string DescribeBirthTimeError(const TBirthTimeError& e, const TClockEntry& entry);

class TClockInForm : public TForm {
public:
    explicit TClockInForm(QWidget* owner);

    TLabel* DateLabel{};
    QLineEdit* ClockEdit{};
    QLineEdit* PlaceEdit{};
    QListWidget* PlaceList{};
    QLineEdit* ZoneEdit{};
    QLineEdit* LongitudeEdit{};
    TRadioGroup* SolarRGroup{};  // 0 standard time, 1 mean, 2 true solar time
    TRadioGroup* DstRGroup{};    // for a repeated clock time: 0 summer time, 1 standard time
    TMemo* DerivationMemo{};
    TButton* OKButton{};
    TButton* CancelButton{};

    // The entry as the controls hold it now; nothing while the clock time or
    // longitude cannot be read.
    std::optional<TClockEntry> Entry() const;
    // Fills the controls from an entry (its date is ignored); runs no handler.
    void SetEntry(const TClockEntry& e);

    // The derivation of the current entry, or nothing.
    const std::optional<TBirthTime>& Derivation() const { return derivation_; }

private:
    void PlaceEdited();
    // Lists the towns the place text finds.
    void ListPlaces();
    void PlaceChosen(int row);
    void Update();
    void OKButtonClick();
    void CancelButtonClick();

    std::optional<TBirthTime> derivation_;
    std::vector<std::string> listedLabels_;
};

}  // namespace ziwei
