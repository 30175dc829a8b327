// The reading desk's 合盤… window: a second person, from the people book or
// by a birth typed in, whose year-stem four transformations the desk lays
// over its chart.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include <optional>
#include <string>

#include "core/birth_caption.h"
#include "core/chart_rules.h"
#include "core/request.h"
#include "store/people_book.h"
#include "ui/BirthFormUnit.h"
#include "ui/widgets.h"

namespace ziwei {

// The partner picked: a natal request (with the partner's rules) and how its
// birth is told.
struct TPartnerChoice {
    TChartRequest Birth;
    TBirthCaption Caption;
};

class TPartnerForm : public TForm {
public:
    // `rules`: the rules the desk's chart is cast by, which a partner follows
    // save for a stored person's own choices. `openBook` lists the stored
    // persons; without it, or when the book cannot be opened, a birth is
    // typed in.
    TPartnerForm(QWidget* owner, const TChartRules& rules, const TOpenPeopleBook& openBook);

    QComboBox* PersonBox{};  // item 0: a birth typed in; then the stored persons
    QLineEdit* DateEdit{};
    QCheckBox* LunarBox{};
    TPeriodBox* PeriodBox{};
    TRadioGroup* GenderRGroup{};
    TLabel* FaultLabel{};
    TButton* OkButton{};
    TButton* CancelButton{};
    TButton* ClearButton{};  // 不合盤: takes the partner off the chart

    // Set when 確定 picked a partner (the form has closed then).
    std::optional<TPartnerChoice> Chosen;
    // Set when 不合盤 was pressed.
    bool Cleared = false;

    // Reads the person or the birth; on success sets Chosen and closes,
    // otherwise says why in FaultLabel.
    bool Accept();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<TPartnerChoice> ReadTyped();
    void EnableBirthFields();
    TChartRules rules_;
    std::vector<store::TPerson> persons_;
};

}  // namespace ziwei
