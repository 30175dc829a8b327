/*
 * Offers a second birth, either a stored person or one typed into the fields, and resolves it into
 * a chart request with its caption. Both ways go through ResolvePartner, and a refusal is shown in
 * FaultLabel while the form stays open. Item 0 of PersonBox stands for the typed birth and item i
 * for persons_[i - 1], a pairing set up in the constructor on which EnableBirthFields and Accept
 * rely. The outcome is left in Chosen or Cleared before the form closes; with neither set, it was
 * closed without a choice.
 */
#include "ui/partner_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <variant>

#include "core/chart_order.h"
#include "store/birth_entry.h"
#include "ui/translations.h"

namespace ziwei {

TPartnerForm::TPartnerForm(QWidget* owner, const TChartRules& rules, const TOpenPeopleBook& openBook)
    : TForm(owner), rules_(rules)
{
    SetCaption("合盤");
    auto* layout = MakeLayout<QVBoxLayout>(*this);
    auto* grid = new QGridLayout;  // owned by the form's layout once added
    layout->addLayout(grid);
    grid->setColumnStretch(1, 1);

    PersonBox = MakeChild<QComboBox>(*this, "PersonBox");
    SetTr(*PersonBox, "accessibleName", "合盤對象");
    PersonBox->addItem(Tr("（輸入出生資料）"));
    if (openBook) {
        try {
            // The list is kept in persons_, so Accept can take the picked person from memory
            // without opening the book again.
            persons_ = openBook()->List();
        } catch (const std::exception&) {
            // Without the book a birth is typed in.
            persons_.clear();
        }
    }
    // Added in the order of persons_ and after the typed item; sorting or filtering the box alone
    // would make Accept pick the wrong person.
    for (const store::TPerson& p : persons_) PersonBox->addItem(ToQString(p.Name));
    grid->addWidget(MakeBuddyLabel(*this, "PersonLabel", "命例(&P)：", PersonBox), 0, 0);
    grid->addWidget(PersonBox, 0, 1);

    DateEdit = MakeLineEdit(*this, "DateEdit", "合盤對象的出生日期", "年-月-日，如 1986-05-01");
    LunarBox = MakeChild<QCheckBox>(*this, "LunarBox", Tr("農曆(&L)"));
    SetTr(*LunarBox, "accessibleName", "出生日期為農曆");
    auto* dateLine = new QHBoxLayout;  // owned by the grid once added
    dateLine->addWidget(DateEdit, 1);
    dateLine->addWidget(LunarBox);
    grid->addWidget(MakeBuddyLabel(*this, "DateLabel", "日期(&D)：", DateEdit), 1, 0);
    grid->addLayout(dateLine, 1, 1);

    PeriodBox = MakeChild<TPeriodBox>(*this, "PeriodBox");
    PeriodBox->setAccessibleName(Tr("出生時辰"));
    grid->addWidget(MakeBuddyLabel(*this, "PeriodLabel", "時辰(&H)：", PeriodBox), 2, 0);
    grid->addWidget(PeriodBox, 2, 1);

    GenderRGroup = MakeChild<TRadioGroup>(*this, "GenderRGroup", "", 2);
    GenderRGroup->AddItem("男(&M)");
    GenderRGroup->AddItem("女(&F)");
    GenderRGroup->SetAccessibleName("性別");
    grid->addWidget(MakeChild<TLabel>(*this, "GenderLabel", "性別："), 3, 0);
    grid->addWidget(GenderRGroup, 3, 1);

    FaultLabel = MakeChild<TLabel>(*this, "FaultLabel", "");
    FaultLabel->setWordWrap(true);
    layout->addWidget(FaultLabel);
    auto* buttons = new QHBoxLayout;  // owned by the form's layout once added
    layout->addLayout(buttons);
    buttons->addStretch(1);
    ClearButton = MakeChild<TButton>(*this, "ClearButton", "不合盤");
    OkButton = MakeChild<TButton>(*this, "OkButton", "確定");
    CancelButton = MakeChild<TButton>(*this, "CancelButton", "取消");
    buttons->insertWidget(0, ClearButton);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    // Cleared is set before Close, so that code reacting to the closing already finds it.
    ClearButton->OnClick = [this] {
        Cleared = true;
        Close();
    };
    OkButton->OnClick = [this] { Accept(); };
    CancelButton->OnClick = [this] { Close(); };
    // The items were added before this connection, so the call below sets the first state of the
    // fields.
    QObject::connect(PersonBox, &QComboBox::currentIndexChanged, this, [this] { EnableBirthFields(); });
    EnableBirthFields();
}

void TPartnerForm::EnableBirthFields()
{
    // An index of -1, when the box has no current item, counts as a typed birth too, as it does in
    // Accept.
    const bool typed = PersonBox->currentIndex() <= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit, LunarBox, PeriodBox, GenderRGroup})
        w->setEnabled(typed);
}

void TPartnerForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With the focus on a push button, Enter is passed on to TForm, so that it does not confirm
    // the form from 不合盤 or 取消.
    if (enter && event->modifiers() == Qt::NoModifier && qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
        RunHandler(*OkButton, [this] { Accept(); });
        return;
    }
    TForm::keyPressEvent(event);
}

namespace {

// The natal chart of a partner's birth, by the rules the partner follows.
TResolveResult ResolvePartner(const TMoment& birth, bool female, const TChartRules& rules)
{
    return Resolve(
        TChartOrder{
            .Birth = birth, .Gender = female ? Gender::Female : Gender::Male, .Rules = rules, .Script = WindowScript()},
        RuleSource::Standing);
}

}  // namespace

std::optional<TPartnerChoice> TPartnerForm::ReadTyped()
{
    QString text = DateEdit->text().trimmed();
    // Slashes and dots are taken as well: 1986/5/1 and 1986.5.1 both reach the parser as 1986-5-1.
    text.replace(u'/', u'-').replace(u'.', u'-');
    const std::optional<TTypedDate> date = ParseTypedDate(ToUtf8(text));
    // Year, month and day are all read below, so a date that parses with any other count of parts
    // is refused as well.
    if (!date || date->Count != 3) {
        FaultLabel->SetCaption("日期請寫成 年-月-日，如 1986-05-01");
        return std::nullopt;
    }
    // Item 0 means that no period is picked yet.
    if (PeriodBox->Item() == 0) {
        FaultLabel->SetCaption("請選擇時辰");
        return std::nullopt;
    }
    if (GenderRGroup->ItemIndex() < 0) {
        FaultLabel->SetCaption("請選擇性別");
        return std::nullopt;
    }
    const TMoment birth{
        {date->Yr, date->Mth, date->Day, LunarBox->isChecked(), false}, PeriodBox->Item(), std::nullopt};
    // The gender index follows the order in which the constructor added the items: 0 is 男, 1 is 女.
    // A negative index has been turned away above, so it cannot pass for a man here.
    const TResolveResult resolved = ResolvePartner(birth, GenderRGroup->ItemIndex() == 1, rules_);
    if (const auto* no = std::get_if<TOrderRefusal>(&resolved)) {
        FaultLabel->setText(ToQString(no->Message));
        return std::nullopt;
    }
    return TPartnerChoice{std::get<TResolvedOrder>(resolved).Request,
                          TBirthCaption{"", LunarBox->isChecked(), std::nullopt, WindowScript()}};
}

bool TPartnerForm::Accept()
{
    // Clears the message of an earlier attempt, so that what FaultLabel shows belongs to this one.
    FaultLabel->SetCaption("");
    std::optional<TPartnerChoice> c;
    const int index = PersonBox->currentIndex();
    if (index <= 0) {
        c = ReadTyped();
    } else {
        // Skips the typed item: index 3 is persons_[2].
        const store::TPerson& p = persons_[static_cast<std::size_t>(index - 1)];
        TResolveResult resolved = ResolvePartner(store::MomentOf(p.Birth), p.IsFemale, WithOverrides(rules_, p.Rules));
        if (const auto* no = std::get_if<TOrderRefusal>(&resolved)) {
            FaultLabel->setText(ToQString(no->Message));
            return false;
        }
        // A reference into the local result, which is not const so that the birth time can be
        // moved into the caption; the request is copied.
        TResolvedOrder& stored = std::get<TResolvedOrder>(resolved);
        c = TPartnerChoice{stored.Request,
                           TBirthCaption{p.Name, p.Birth.Lunar, std::move(stored.Birth.Time), WindowScript()}};
    }
    // ReadTyped has already put the reason in FaultLabel.
    if (!c) return false;
    Chosen = std::move(c);
    Close();
    return true;
}

}  // namespace ziwei
