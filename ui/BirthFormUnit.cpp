/*
 * Reads a birth and a target date from a modal form, turns them into a chart, and can store the
 * birth in the book of people. MakeChart clears the old marks, reads both moments, has them
 * resolved, computes the chart and leaves the results in the form's members, with Charted telling
 * that they are new. A fault goes through Mark, which writes it beside its field and remembers the
 * first one in firstMarked_ for the focus. FillFrom loads a stored person, and a later edit of the
 * birth drops that link through ForgetPerson, so the person's name and rule overrides never go
 * with a different birth.
 */
#include "ui/BirthFormUnit.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "core/birth_caption.h"
#include "core/chart_types.h"
#include "core/engine.h"
#include "core/entry_words.h"
#include "core/places.h"
#include "store/birth_entry.h"
#include "ui/entry_messages.h"
#include "ui/failure_messages.h"
#include "ui/life_views.h"
#include "ui/translations.h"

namespace ziwei {

namespace {

constexpr std::string_view FormCaption = "快速排盤";
// Title of the message boxes SaveToBook shows when the book cannot be used or refuses the entry.
constexpr std::string_view BookCaption = "命例";
// How many towns the place field offers at most.
constexpr int ListedTowns = 30;

// Chart types by item of the type group, with the key that picks each.
constexpr std::array<std::string_view, 6> TypeItems{"命盤(&N)", "運限(&C)", "流年(&Y)",
                                                    "流月(&O)", "流日(&A)", "流時(&R)"};

// A typed date with "/" or "." between its parts read as with "-".
std::optional<TTypedDate> ReadDate(const QLineEdit& edit)
{
    // "1984/2/2" and "1984.2.2" both reach the parser as "1984-2-2". The result's Count tells how
    // many parts were typed: ReadBirth insists on three, while ReadTarget lets a bare year
    // through.
    QString text = edit.text().trimmed();
    text.replace(u'/', u'-').replace(u'.', u'-');
    return ParseTypedDate(ToUtf8(text));
}

// The accessible name is separate from the caption because the birth and the target have boxes
// with nearly the same short captions; the name says which date the box belongs to.
QCheckBox* MakeCheck(QWidget& parent, std::string_view name, std::string_view caption, std::string_view accessible)
{
    auto* box = MakeChild<QCheckBox>(parent, name, Tr(caption));
    SetTr(*box, "accessibleName", accessible);
    return box;
}

// The mark beside a field: red text, empty while the field is fine.
TLabel* MakeFault(QWidget& parent, std::string_view name)
{
    auto* label = MakeChild<TLabel>(parent, name, "");
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    label->setPalette(palette);
    return label;
}

// Makes `window` as large as `wanted` where it is smaller, as far as the free
// area of its screen has room for it and its frame, and moves it up or left
// as far as it needs to stay on that area.
void GrowOnScreen(QWidget& window, QSize wanted)
{
    // Without a screen there is no area to stay inside, so the window just grows.
    const QScreen* shown = window.screen();
    if (shown == nullptr) return window.resize(window.size().expandedTo(wanted));
    const QRect area = shown->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    // The frame is subtracted because resize() sets the size without it, while the free area has
    // to hold both.
    window.resize(window.size().expandedTo(wanted).boundedTo(area.size() - frame));
    const QSize outer = window.size() + frame;
    // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 1919, a window
    // 600 wide with its frame may start at 1320 at most, so one at 1500 moves left to 1320. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow, when the window is larger than the area.
    window.move(std::clamp(window.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                std::clamp(window.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
}

}  // namespace

// ---------------------------------------------------------------- TPeriodBox

TPeriodBox::TPeriodBox(QWidget* parent) : QComboBox(parent)
{
    // Items are numbered from 1 and land at index 0 onwards, the numbering SetItem undoes; 0 is
    // left free to mean that nothing is chosen.
    for (int item = 1; item <= PeriodCount; ++item)
        addItem(TrPhrase("%1時  %2", {Tr(PeriodName(item)).toStdString(), PeriodSpan(item)}));
    // Adding the first item to an empty combo box selects it. Undoing that shows the placeholder
    // and keeps the first period from passing as the user's choice.
    setCurrentIndex(-1);
    setPlaceholderText(Tr("（未選）"));
    // Each digit restarts this one-second timer, and when it runs out the typed hour is forgotten:
    // "2" and, after a longer pause, "3" mean 3 o'clock, not 23.
    typing_.setSingleShot(true);
    typing_.setInterval(1000);
    QObject::connect(&typing_, &QTimer::timeout, this, [this] { typed_.clear(); });
    // activated comes from a pick by the user and not from setCurrentIndex, so SetItem can be
    // called from code without running OnPick.
    QObject::connect(this, &QComboBox::activated, this, [this] {
        if (OnPick) RunHandler(*this, OnPick);
    });
}

// Takes item numbers from 1; 0 or anything out of range clears the choice. count() includes the
// uncertain choice where it was added, so that item can be set too.
void TPeriodBox::SetItem(int item) { setCurrentIndex(item >= 1 && item <= count() ? item - 1 : -1); }

void TPeriodBox::AddUncertainChoice() { addItem(Tr("不確定（比較十三時辰）")); }

void TPeriodBox::keyPressEvent(QKeyEvent* event)
{
    // A plain digit is taken as part of a clock hour instead of going to the combo box's own
    // search by first letters; other keys keep their usual effect.
    const QString text = event->text();
    if (text.size() == 1 && text[0].isDigit() && event->modifiers() == Qt::NoModifier) {
        // A clock hour typed digit by digit: "2" then "3" is 23:00, late 子.
        QString hour = typed_ + text;
        // An hour past 23 cannot be meant, so the new digit starts over: "2" then "5" would be 25
        // and is read as 5.
        if (hour.toInt() > 23) hour = text;
        typed_ = hour;
        typing_.start();
        SetItem(PeriodOfClockHour(hour.toInt()));
        // SetItem does not emit activated, so a typed hour has to report itself here to have the
        // same effect as a pick from the list.
        if (OnPick) RunHandler(*this, OnPick);
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------- TBirthForm

TBirthForm::TBirthForm(QWidget* owner) : TForm(owner), towns_(this)
{
    SetCaption(FormCaption);
    auto* form = MakeLayout<QVBoxLayout>(*this);
    auto* grid = new QGridLayout;  // owned by the form's layout once added
    form->addLayout(grid);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Puts the label, the fields and the mark in columns 0, 1 and 2 of the next row. The mark is
    // null for the plate and the chart type, which start with a valid item and so have nothing to
    // complain about.
    const auto addRow = [&](TLabel* label, QLayout* fields, TLabel* fault) {
        grid->addWidget(label, row, 0);
        grid->addLayout(fields, row, 1);
        if (fault != nullptr) grid->addWidget(fault, row, 2);
        ++row;
    };
    const auto line = [] { return new QHBoxLayout; };  // owned by the grid once added

    DateEdit = MakeLineEdit(*this, "DateEdit", "出生日期", "年-月-日，如 1984-02-02");
    LunarBox = MakeCheck(*this, "LunarBox", "農曆(&L)", "出生日期為農曆");
    LeapBox = MakeCheck(*this, "LeapBox", "閏月(&I)", "出生月份為閏月");
    DateFault = MakeFault(*this, "DateFault");
    auto* dateLine = line();
    dateLine->addWidget(DateEdit, 1);
    dateLine->addWidget(LunarBox);
    dateLine->addWidget(LeapBox);
    addRow(MakeBuddyLabel(*this, "DateLabel", "日期(&D)：", DateEdit), dateLine, DateFault);

    PeriodBox = MakeChild<TPeriodBox>(*this, "PeriodBox");
    // Only the birth may have an uncertain period, for which MakeChart opens the comparison of
    // hours; TargetPeriodBox is not given this choice.
    PeriodBox->AddUncertainChoice();
    PeriodBox->setAccessibleName(Tr("出生時辰"));
    PeriodBox->setAccessibleDescription(Tr("可直接輸入鐘點，如 8 為辰時"));
    PeriodFault = MakeFault(*this, "PeriodFault");
    auto* periodLine = line();
    periodLine->addWidget(PeriodBox, 1);
    addRow(MakeBuddyLabel(*this, "PeriodLabel", "時辰(&H)：", PeriodBox), periodLine, PeriodFault);

    ClockEdit = MakeLineEdit(*this, "ClockEdit", "出生時鐘時間", "或填時鐘時間 HH:MM，取代時辰");
    ClockFault = MakeFault(*this, "ClockFault");
    auto* clockLine = line();
    clockLine->addWidget(ClockEdit, 1);
    addRow(MakeBuddyLabel(*this, "ClockLabel", "時鐘時間(&T)：", ClockEdit), clockLine, ClockFault);

    PlaceEdit = MakeLineEdit(*this, "PlaceEdit", "出生地點", "時鐘所在的城市（中文或英文）");
    PlaceFault = MakeFault(*this, "PlaceFault");
    PlaceCompleter = new QCompleter(&towns_, this);  // owned by the form
    // ListTowns has already searched the places, so the popup shows all rows of the model.
    // Filtering by the completer as well could hide a town whose label does not begin with the
    // typed text.
    PlaceCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // A picked row writes its UserRole text, the label set in ListTowns, into the field rather
    // than the text shown in the list.
    PlaceCompleter->setCompletionRole(Qt::UserRole);
    PlaceCompleter->setMaxVisibleItems(10);
    PlaceEdit->setCompleter(PlaceCompleter);
    auto* placeLine = line();
    placeLine->addWidget(PlaceEdit, 1);
    addRow(MakeBuddyLabel(*this, "PlaceLabel", "地點(&P)：", PlaceEdit), placeLine, PlaceFault);

    // No item is preset here, unlike in the two groups below, so that ReadBirth can notice a
    // gender that was never chosen instead of charting a default.
    GenderRGroup = MakeChild<TRadioGroup>(*this, "GenderRGroup", "", 2);
    GenderRGroup->AddItem("男(&M)");
    GenderRGroup->AddItem("女(&F)");
    GenderRGroup->SetAccessibleName("性別");
    GenderFault = MakeFault(*this, "GenderFault");
    auto* genderLine = line();
    genderLine->addWidget(GenderRGroup);
    genderLine->addStretch(1);
    addRow(MakeChild<TLabel>(*this, "GenderLabel", "性別："), genderLine, GenderFault);

    PlateRGroup = MakeChild<TRadioGroup>(*this, "PlateRGroup", "", 2);
    PlateRGroup->AddItem("天盤(&U)");
    PlateRGroup->AddItem("地盤(&E)");
    PlateRGroup->SetAccessibleName("盤");
    PlateRGroup->SetItemIndex(0);
    auto* plateLine = line();
    plateLine->addWidget(PlateRGroup);
    plateLine->addStretch(1);
    addRow(MakeChild<TLabel>(*this, "PlateLabel", "盤："), plateLine, nullptr);

    TypeRGroup = MakeChild<TRadioGroup>(*this, "TypeRGroup", "", 6);
    // The order of the items matters: ChosenType takes the index plus one as the chart type.
    for (const std::string_view item : TypeItems) TypeRGroup->AddItem(item);
    TypeRGroup->SetAccessibleName("星盤種類");
    TypeRGroup->SetItemIndex(0);
    auto* typeLine = line();
    typeLine->addWidget(TypeRGroup);
    typeLine->addStretch(1);
    addRow(MakeChild<TLabel>(*this, "TypeLabel", "星盤種類："), typeLine, nullptr);

    TargetEdit = MakeLineEdit(*this, "TargetEdit", "目標日期", "流年、運限可只寫年份");
    // The target starts as today's date in Gregorian form, which agrees with TargetLunarBox
    // starting unchecked.
    TargetEdit->setText(ToQString(GregorianText(TGCDate{static_cast<std::uint16_t>(QDate::currentDate().year()),
                                                        static_cast<std::uint8_t>(QDate::currentDate().month()),
                                                        static_cast<std::uint8_t>(QDate::currentDate().day())})));
    TargetLunarBox = MakeCheck(*this, "TargetLunarBox", "農曆", "目標日期為農曆");
    TargetLeapBox = MakeCheck(*this, "TargetLeapBox", "閏月", "目標月份為閏月");
    TargetFault = MakeFault(*this, "TargetFault");
    auto* targetLine = line();
    targetLine->addWidget(TargetEdit, 1);
    targetLine->addWidget(TargetLunarBox);
    targetLine->addWidget(TargetLeapBox);
    addRow(MakeBuddyLabel(*this, "TargetLabel", "目標(&G)：", TargetEdit), targetLine, TargetFault);

    TargetPeriodBox = MakeChild<TPeriodBox>(*this, "TargetPeriodBox");
    TargetPeriodBox->setAccessibleName(Tr("目標時辰"));
    TargetPeriodBox->setAccessibleDescription(Tr("流時盤的時辰；可直接輸入鐘點"));
    TargetPeriodFault = MakeFault(*this, "TargetPeriodFault");
    auto* targetPeriodLine = line();
    targetPeriodLine->addWidget(TargetPeriodBox, 1);
    addRow(MakeBuddyLabel(*this, "TargetPeriodLabel", "目標時辰(&J)：", TargetPeriodBox), targetPeriodLine,
           TargetPeriodFault);

    PersonLabel = MakeChild<TLabel>(*this, "PersonLabel", "");
    form->addWidget(PersonLabel);
    SaveResultLabel = MakeChild<TLabel>(*this, "SaveResultLabel", "");
    form->addWidget(SaveResultLabel);
    form->addStretch(1);
    auto* buttons = AddLayout<QHBoxLayout>(*form);
    ChartButton = MakeChild<TButton>(*this, "ChartButton", "排盤");
    ChartButton->setAccessibleDescription(Tr("計算星盤並在閱盤窗開啟（Enter）"));
    SaveButton = MakeChild<TButton>(*this, "SaveButton", "儲存到命例(&B)…");
    CloseButton = MakeChild<TButton>(*this, "CloseButton", "關閉");
    buttons->addWidget(ChartButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);

    // Tab order: the fields as listed, a radio group entered at its items.
    std::vector<QWidget*> chain{DateEdit, LunarBox, LeapBox, PeriodBox, ClockEdit, PlaceEdit};
    for (TRadioGroup* group : {GenderRGroup, PlateRGroup, TypeRGroup})
        for (int i = 0; i < group->Count(); ++i) chain.push_back(group->Item(i));
    for (QWidget* w : std::initializer_list<QWidget*>{TargetEdit, TargetLunarBox, TargetLeapBox, TargetPeriodBox,
                                                      ChartButton, SaveButton, CloseButton})
        chain.push_back(w);
    // setTabOrder places its second widget right after its first, so the pairs are linked from
    // front to back and each one continues the chain.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);

    // Any change of the birth by the user makes it no stored person's; a
    // period and a clock time stand in place of each other.
    QObject::connect(DateEdit, &QLineEdit::textEdited, this, [this] { ForgetPerson(); });
    // clicked, like textEdited above, is not emitted when code sets the value, so FillFrom can
    // fill the fields without losing the person. A leap month exists only in the lunar calendar,
    // so its box is cleared as well as disabled; otherwise ReadBirth would still read a hidden
    // check.
    QObject::connect(LunarBox, &QCheckBox::clicked, this, [this] {
        if (!LunarBox->isChecked()) LeapBox->setChecked(false);
        LeapBox->setEnabled(LunarBox->isChecked());
        ForgetPerson();
    });
    QObject::connect(LeapBox, &QCheckBox::clicked, this, [this] { ForgetPerson(); });
    // A clock time left in its field would win over the picked period in ReadBirth, so both clock
    // fields are emptied, and the stored clock entry behind them is dropped.
    PeriodBox->OnPick = [this] {
        ClockEdit->clear();
        PlaceEdit->clear();
        storedClock_.reset();
        ForgetPerson();
    };
    // Typing a clock time clears the period it replaces. Emptying the field again does not bring
    // the period back; the user has to pick one.
    QObject::connect(ClockEdit, &QLineEdit::textEdited, this, [this] {
        if (!ClockEdit->text().isEmpty()) PeriodBox->SetItem(0);
        storedClock_.reset();
        ForgetPerson();
    });
    // The stored clock entry was kept for the place it came with, so a changed place must not
    // inherit its other details.
    QObject::connect(PlaceEdit, &QLineEdit::textEdited, this, [this] {
        storedClock_.reset();
        ForgetPerson();
        ListTowns();
    });
    GenderRGroup->OnClick = [this] { ForgetPerson(); };
    PlateRGroup->OnClick = [this] { EnableTarget(); };
    TypeRGroup->OnClick = [this] { EnableTarget(); };
    QObject::connect(TargetLunarBox, &QCheckBox::clicked, this, [this] {
        if (!TargetLunarBox->isChecked()) TargetLeapBox->setChecked(false);
        TargetLeapBox->setEnabled(TargetLunarBox->isChecked());
    });
    ChartButton->OnClick = [this] { MakeChart(); };
    SaveButton->OnClick = [this] { SaveToBook(); };
    CloseButton->OnClick = [this] { Close(); };

    LeapBox->setEnabled(false);
    TargetLeapBox->setEnabled(false);
    // Runs last because it reads the preset plate and type and touches the target fields, which
    // must all exist by now.
    EnableTarget();
    DateEdit->setFocus();
}

// The fields keep what was entered last time. Charted is reset because Chart, Texts and Request
// may still hold an earlier result; after the form closes they are new only if Charted is true.
void TBirthForm::ShowModal()
{
    Charted = false;
    SaveResultLabel->SetCaption("");
    DateEdit->setFocus();
    DateEdit->selectAll();
    TForm::ShowModal();
}

void TBirthForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a button presses that button; anywhere else it makes the chart.
    if (enter && event->modifiers() == Qt::NoModifier && qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
        RunHandler(*ChartButton, [this] { MakeChart(); });
        return;
    }
    TForm::keyPressEvent(event);
}

// The earth plate overrides the type group, which is disabled then but keeps its selection.
// Otherwise the third item, at index 2, gives type 3.
int TBirthForm::ChosenType() const
{
    if (PlateRGroup->ItemIndex() == 1) return PTypeEarth;
    return TypeRGroup->ItemIndex() + 1;
}

// TargetPillars decides which fields count: none at 0, the date above 0, and the period too from 4
// on. ReadTarget uses the same limits, so change both together, or a disabled field could be read
// or an enabled one ignored.
void TBirthForm::EnableTarget()
{
    const bool earth = PlateRGroup->ItemIndex() == 1;
    TypeRGroup->SetEnabled(!earth);
    const int pillars = ChartTypeOf(ChosenType()).TargetPillars;
    for (QWidget* w : std::initializer_list<QWidget*>{TargetEdit, TargetLunarBox}) w->setEnabled(pillars > 0);
    TargetLeapBox->setEnabled(pillars > 0 && TargetLunarBox->isChecked());
    TargetPeriodBox->setEnabled(pillars >= 4);
}

void TBirthForm::ListTowns()
{
    towns_.clear();
    const auto& places = Gazetteer();
    // Matches holds indexes into the list that was searched, so the loop must look them up in this
    // same list.
    const TPlaceSearch found = FindPlaces(ToUtf8(PlaceEdit->text().trimmed()), places);
    int listed = 0;
    for (const std::size_t i : found.Matches) {
        // The count is compared before it goes up, so 30 towns are added and the 31st match ends
        // the loop.
        if (listed++ == ListedTowns) break;
        const TPlace& p = places[i];
        auto* item = new QStandardItem(ToQString(PlaceListText(p)));  // owned by the model
        // Picking a town writes its label, which names it alone.
        item->setData(ToQString(PlaceLabel(p)), Qt::UserRole);
        towns_.appendRow(item);
    }
}

// The text also becomes the field's accessible description, so a screen reader tells it when the
// field gets the focus. Only the first mark since ClearMarks is remembered: with both the date and
// the gender missing, both are marked and the focus goes to the date.
void TBirthForm::Mark(TLabel* fault, QWidget* field, const std::string& text)
{
    fault->SetCaption(text);
    field->setAccessibleDescription(ToQString(text));
    if (firstMarked_ == nullptr) firstMarked_ = field;
}

void TBirthForm::FocusFirstMark()
{
    // A mark of two lines makes its row taller: the window grows to show it
    // whole, as far as the screen has room, and moves up to stay on it.
    if (firstMarked_ != nullptr && isVisible()) {
        // The new captions have to be worked into the layout first, or sizeHint could still be
        // that of the form without the marks.
        layout()->activate();
        GrowOnScreen(*this, sizeHint());
    }
    // A radio group is entered at its first item.
    if (firstMarked_ == GenderRGroup) GenderRGroup->Item(0)->setFocus();
    else if (firstMarked_ != nullptr) firstMarked_->setFocus();
}

// Must run before the fields are read again; otherwise firstMarked_ would still point to a field
// of the last attempt and draw the focus there, even if that field is now fine.
void TBirthForm::ClearMarks()
{
    firstMarked_ = nullptr;
    for (const auto& [fault, field] :
         std::initializer_list<std::pair<TLabel*, QWidget*>>{{DateFault, DateEdit},
                                                             {PeriodFault, PeriodBox},
                                                             {ClockFault, ClockEdit},
                                                             {PlaceFault, PlaceEdit},
                                                             {GenderFault, GenderRGroup},
                                                             {TargetFault, TargetEdit},
                                                             {TargetPeriodFault, TargetPeriodBox}}) {
        fault->SetCaption("");
        field->setAccessibleDescription(QString());
    }
    // The loop has just emptied these two descriptions, which hold standing help when there is no
    // fault. The texts repeat those set in the constructor.
    PeriodBox->setAccessibleDescription(Tr("可直接輸入鐘點，如 8 為辰時"));
    TargetPeriodBox->setAccessibleDescription(Tr("流時盤的時辰；可直接輸入鐘點"));
}

// Goes on after a fault so that all unreadable fields are marked at once. It checks how things are
// written, not whether the date exists or a period is chosen; callers have that checked
// afterwards. The gender is marked here but is not part of the result, so callers read it from the
// group.
std::optional<TMoment> TBirthForm::ReadBirth()
{
    TMoment m;
    bool read = true;
    const auto date = ReadDate(*DateEdit);
    // "1984-02" parses, with a Count of 2, but a birth needs its day.
    if (!date || date->Count != 3) {
        Mark(DateFault, DateEdit,
             DateEdit->text().trimmed().isEmpty() ? "請輸入出生日期，如 1984-02-02"
                                                  : "日期請寫成 年-月-日，如 1984-02-02");
        read = false;
    } else {
        m.Date = TEnteredDate{date->Yr, date->Mth, date->Day, LunarBox->isChecked(), LeapBox->isChecked()};
    }
    const QString clock = ClockEdit->text().trimmed();
    if (!clock.isEmpty()) {
        const auto time = ParseClockTime(ToUtf8(clock));
        if (!time) {
            Mark(ClockFault, ClockEdit, "時鐘時間請寫成 時:分，如 08:30（00:00 至 23:59）");
            read = false;
        } else {
            // Starting from the stored entry keeps what it holds beyond the two fields when a
            // person from the book is charted or saved again unchanged. After an edit storedClock_
            // is empty and the entry starts fresh.
            TClockEntry entry = storedClock_.value_or(TClockEntry{});
            entry.Clock = *time;
            entry.Place = ToUtf8(PlaceEdit->text().trimmed());
            m.Clock = std::move(entry);
        }
    } else {
        m.HourItem = PeriodBox->Item();
    }
    if (GenderRGroup->ItemIndex() < 0) {
        Mark(GenderFault, GenderRGroup, "請選擇性別");
        read = false;
    }
    if (!read) return std::nullopt;
    return m;
}

// Nothing is returned only when the date cannot be read. A type without a target gives an empty
// moment instead, so MakeChart does not take it for a failure and whatever stands in the disabled
// field does no harm.
std::optional<TMoment> TBirthForm::ReadTarget(int pType)
{
    TMoment m;
    const int pillars = ChartTypeOf(pType).TargetPillars;
    if (pillars == 0) return m;
    const auto date = ReadDate(*TargetEdit);
    if (!date) {
        Mark(TargetFault, TargetEdit,
             TargetEdit->text().trimmed().isEmpty() ? "請輸入目標日期" : "目標日期請寫成 年、年-月 或 年-月-日");
        return std::nullopt;
    }
    m.Date = TEnteredDate{date->Yr, date->Mth, date->Day, TargetLunarBox->isChecked(), TargetLeapBox->isChecked()};
    if (pillars >= 4) m.HourItem = TargetPeriodBox->Item();
    return m;
}

// Finds the field that a refusal is about. The target has no clock field, so anything but its
// period goes to its date; for a birth, a clock refused because of its place is marked at the
// place, which is what the user has to correct.
void TBirthForm::MarkRefusal(const TMomentRefusal& refusal, const TMoment& moment, bool target)
{
    const std::string text = MomentRefusalText(refusal, moment, target);
    if (target) {
        if (refusal.Part == MomentPart::Hour) return Mark(TargetPeriodFault, TargetPeriodBox, text);
        return Mark(TargetFault, TargetEdit, text);
    }
    switch (refusal.Part) {
    case MomentPart::Hour: return Mark(PeriodFault, PeriodBox, text);
    case MomentPart::Clock:
        switch (refusal.ClockFault) {
        case BirthTimeFault::NoPlace:
        case BirthTimeFault::PlaceNotFound:
        case BirthTimeFault::PlaceAmbiguous: return Mark(PlaceFault, PlaceEdit, text);
        default: return Mark(ClockFault, ClockEdit, text);
        }
    default: return Mark(DateFault, DateEdit, text);
    }
}

// Relies on MakeChart having cleared the marks. On success the form closes with Charted untouched,
// since the result is the comparison window and not a chart in this form.
bool TBirthForm::CompareHours()
{
    const std::optional<TMoment> birth = ReadBirth();
    if (!birth) {
        FocusFirstMark();
        return false;
    }
    // This path does not go through Resolve, so the date is checked here before the comparison
    // gets it.
    if (const std::string problem = EnteredDateProblem(birth->Date); !problem.empty()) {
        TMomentRefusal refusal{MomentPart::Date, {}, problem};
        MarkRefusal(refusal, *birth, false);
        FocusFirstMark();
        return false;
    }
    TChartRequest choices;
    choices.Rules = WithOverrides(RuleSettings, PersonRules);
    choices.IsFemale = GenderRGroup->ItemIndex() == 1;
    choices.IsDiPan = ChosenType() == PTypeEarth;
    // The comparison is given this form's parent rather than the form itself, which closes right
    // afterwards.
    if (OpenHourComparison(parentWidget(), birth->Date, choices, PersonName) == nullptr) {
        Mark(DateFault, DateEdit, "無法以這些資料排盤");
        FocusFirstMark();
        return false;
    }
    Close();
    return true;
}

bool TBirthForm::MakeChart()
{
    ClearMarks();
    // A clock time, if filled in, settles the period, so the comparison opens only when that field
    // is empty.
    if (PeriodBox->Item() == TPeriodBox::UncertainItem && ClockEdit->text().trimmed().isEmpty()) return CompareHours();
    const int pType = ChosenType();
    // Both moments are read before either is tested, so faults in the birth and in the target show
    // up together.
    const std::optional<TMoment> birth = ReadBirth();
    const std::optional<TMoment> target = ReadTarget(pType);
    const auto done = [this](bool made) {
        FocusFirstMark();
        return made;
    };
    if (!birth || !target) return done(false);

    const TChartOrder order{.Birth = *birth,
                            .Target = *target,
                            .Kind = ChartKindOfType(pType),
                            .Gender = GenderRGroup->ItemIndex() == 1 ? Gender::Female : Gender::Male,
                            .Plate = pType == PTypeEarth ? Plate::Earth : Plate::Heaven,
                            .Rules = WithOverrides(RuleSettings, PersonRules),
                            .Script = WindowScript()};
    TResolveResult resolved = Resolve(order, RuleSource::Standing);
    if (const auto* no = std::get_if<TOrderRefusal>(&resolved)) {
        const bool aboutTarget = no->Part == OrderPart::Target;
        if (no->Moment) MarkRefusal(*no->Moment, aboutTarget ? *target : *birth, aboutTarget);
        // Everything the fields give has been checked; what the engine would
        // still refuse is told beside the button.
        else Mark(TargetFault, TargetEdit, "無法以這些資料排盤");
        return done(false);
    }
    TResolvedOrder& made = std::get<TResolvedOrder>(resolved);
    const TChartRequest& req = made.Request;
    // ComposeChartTexts works from the computed chart, so it has to come second.
    ComputeChart(req, Chart);
    ComposeChartTexts(Chart, req, Texts);
    Request = req;
    Order = order;
    BirthClock = std::move(made.Birth.Time);
    TargetClock = std::move(made.Target.Time);
    // Set after everything else is stored, so an exception on the way leaves it false and a
    // half-filled result is not taken for a chart.
    Charted = true;
    Close();
    return true;
}

// Built from what the last successful MakeChart stored, not from the fields, so it has meaning
// only once a chart was made. The name is the exception: it is that of the person shown now, and
// empty when there is none.
std::vector<std::string> TBirthForm::CentreLines() const
{
    return BirthCaptionLines(Request, {PersonName, Order.Birth.Date.Lunar, BirthClock, Order.Script});
}

void TBirthForm::SaveToBook()
{
    ClearMarks();
    SaveResultLabel->SetCaption("");
    const std::optional<TMoment> birth = ReadBirth();
    if (!birth) return FocusFirstMark();
    TChartRequest req;
    // The request is filled only to have the birth checked and its clock time worked out; it is
    // then dropped, and the time goes into the entry. The target plays no part in saving.
    TFillResult filled = FillBirth(*birth, req);
    if (const auto* no = std::get_if<TMomentRefusal>(&filled)) {
        MarkRefusal(*no, *birth, false);
        return FocusFirstMark();
    }
    // Both callbacks are set from outside the form; without either of them saving does nothing.
    if (!AskName || !OpenBook) return;
    const std::optional<std::string> name = AskName(*this, "儲存到命例", "命例姓名：", PersonName);
    // No name means the question was cancelled, and the book has not been opened yet.
    if (!name) return;
    store::TPersonEntry entry;
    entry.Name = *name;
    entry.IsFemale = GenderRGroup->ItemIndex() == 1;
    entry.Birth = store::BirthEntryOf(*birth, std::get<TFilledMoment>(filled).Time);
    try {
        const std::unique_ptr<store::PeopleBook> book = OpenBook();
        const std::int64_t id = book->Add(entry);
        // Reached only if Add succeeded. The form now stands for the new entry, even if it showed
        // another person before, and starts without rule overrides because none were saved with
        // it.
        ShowPerson(id, entry.Name, {});
    } catch (const store::StoreError& e) {
        QMessageBox::critical(this, Tr(BookCaption), ToQString(BookProblemText(e)));
        return;
    } catch (const store::PersonRefused& e) {
        // A name the book does not take (empty); the book is unchanged.
        QMessageBox::warning(this, Tr(BookCaption), ToQString(PersonRefusalText(e)));
        return;
    }
    SaveResultLabel->SetCaption("已儲存到命例：" + entry.Name);
}

void TBirthForm::FillFrom(const store::TPerson& person)
{
    const store::TBirthEntry& b = person.Birth;
    ClearMarks();
    DateEdit->setText(ToQString(store::EnteredDateText(b)));
    LunarBox->setChecked(b.Lunar);
    LeapBox->setChecked(b.Leap);
    // Setting the boxes from code does not run their click handlers, so the leap box has to be
    // enabled here by hand.
    LeapBox->setEnabled(b.Lunar);
    if (b.Clock) {
        PeriodBox->SetItem(0);
        const TMoment m = store::MomentOf(b);
        // Keeps the whole stored entry, from which ReadBirth starts as long as neither the clock
        // nor the place is edited.
        storedClock_ = m.Clock;
        ClockEdit->setText(ToQString(ClockTimeText(TClockTime{b.Clock->Hour, b.Clock->Minute})));
        PlaceEdit->setText(ToQString(b.Clock->Place));
    } else {
        storedClock_.reset();
        PeriodBox->SetItem(b.HourItem);
        ClockEdit->clear();
        PlaceEdit->clear();
    }
    GenderRGroup->SetItemIndex(person.IsFemale ? 1 : 0);
    SaveResultLabel->SetCaption("");
    // Comes last so that nothing done while filling the fields can clear the person again.
    ShowPerson(person.Id, person.Name, person.Rules);
}

// An id of 0 stands for no stored person: the name, overrides and caption are emptied together,
// whatever was passed, so they cannot disagree with the id.
void TBirthForm::ShowPerson(std::int64_t id, const std::string& name, const TRuleOverrides& rules)
{
    PersonId = id;
    PersonName = id == 0 ? std::string() : name;
    PersonRules = id == 0 ? TRuleOverrides{} : rules;
    PersonLabel->SetCaption(id == 0 ? std::string() : "命例：" + name);
}

// The fields keep their contents; what goes is the name and the person's overrides, so the next
// chart follows the general rule settings alone.
void TBirthForm::ForgetPerson()
{
    if (PersonId != 0) ShowPerson(0, "", {});
}

}  // namespace ziwei
