/*
 * Turns a clock time on a given date, with a town or a zone and longitude, into a two-hour period
 * and shows the derivation as the user types. User edits end in Update, which reads the controls
 * through Entry, hands them to DeriveBirthTime, writes the outcome or the reason for its failure
 * to the memo, and enables 確定 only when there is an outcome. ClockInDate must be set before the
 * form is built, because the constructor already reads it. ClockInAnswer receives the derivation
 * only when 確定 is clicked.
 */
#include "ui/ClockInUnit.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/birth_caption.h"
#include "core/digits.h"
#include "core/entry_words.h"
#include "core/places.h"
#include "core/request.h"
#include "ui/entry_messages.h"
#include "ui/translations.h"

namespace ziwei {

// The form writes this only from its two buttons, so a window closed in another way leaves the
// earlier value standing.
std::int32_t ClockInResult = -1;
TGCDate ClockInDate;
std::optional<TBirthTime> ClockInAnswer;

namespace {

// "1988年7月10日"
std::string DateText(const TGCDate& d)
{
    return Phrase("%1年%2月%3日", {std::to_string(d.Yr), std::to_string(d.Mth), std::to_string(d.Day)});
}

// "3 分 20 秒", "1 小時"
std::string DurationText(int secs)
{
    // Parts that are zero are left out: 3800 seconds give 1 hour, 200 / 60 = 3 minutes and 20
    // seconds, while 7200 give hours alone. The parts.empty() test keeps a duration of 0 from
    // becoming an empty text; it reads "0 秒".
    std::vector<std::string> parts;
    if (secs >= 3600) parts.push_back(Phrase("%1 小時", {std::to_string(secs / 3600)}));
    if (secs % 3600 / 60) parts.push_back(Phrase("%1 分", {std::to_string(secs % 3600 / 60)}));
    if (secs % 60 || parts.empty()) parts.push_back(Phrase("%1 秒", {std::to_string(secs % 60)}));
    std::string s;
    for (const std::string& part : parts) s += (s.empty() ? "" : " ") + part;
    return s;
}

}  // namespace

// Runs from what was typed (t.Entry) down to the period, so each shift of the time can be checked
// against the lines above it. The solar lines, the date change and the closing warning appear only
// when they apply, so the number of lines varies.
std::string DescribeBirthTime(const TBirthTime& t)
{
    const TClockEntry& e = t.Entry;
    std::string s = Phrase("時鐘時間：%1 %2", {DateText(e.Date), ClockTimeText(e.Clock)}) + "\n";
    // Without a place label there is no town to name, and the line says that zone and longitude
    // were given instead.
    s += Phrase("地點：%1", {t.PlaceLabel.empty()
                                 ? Tr("（以時區及經度指定）").toStdString()
                                 : Phrase("%1（%2）", {TownNameInScript(t.PlaceName, WindowScript()), t.PlaceLabel})}) +
         "\n";
    s += Phrase("時區：%1，%2", {t.Zone, UtcOffsetText(t.UtcOffsetSeconds)}) + "\n";
    s += (t.DstInForce ? Phrase("夏令時間：實施中，撥快 %1", {DurationText(t.DstSeconds)})
                       : Phrase("夏令時間：未實施", {})) +
         "\n";
    s += Phrase("標準時間：%1 %2", {DateText(t.Standard.Date), HoursMinutesText(t.Standard.Seconds)}) + "\n";
    // With standard time chosen the longitude plays no part in the lines shown, so it is left out.
    if (e.Solar != SolarTime::None) {
        s += Phrase("經度：%1", {LongitudeText(t.Longitude)}) + "\n";
        if (e.Solar == SolarTime::True) {
            char buf[32];
            // The + flag prints the sign for positive values too, so 3.24 reads "+3.2" and the
            // direction of the correction is plain.
            std::snprintf(buf, sizeof buf, "%+.1f", t.EquationOfTimeMinutes);
            s += Phrase("均時差：%1 分鐘", {buf}) + "\n";
        }
        s += Phrase(e.Solar == SolarTime::True ? "真太陽時：%1 %2" : "平太陽時：%1 %2",
                    {DateText(t.Solar.Date), TimeOfDayText(t.Solar.Seconds)}) +
             "\n";
    }
    s += Phrase("時辰：%1", {PeriodCaption(t.Item)});
    // The date is named only when the derivation moved it off the typed one, a change that is
    // easily missed.
    if (t.Date != e.Date) s += Phrase("，日期改為 %1", {DateText(t.Date)});
    // NearItem is 0 when there is no neighbouring period to warn about.
    if (t.NearItem != 0)
        s += "\n" + Phrase("注意：距離%1只有 %2，請留意時間是否準確",
                           {PeriodCaption(t.NearItem), DurationText(t.NearSeconds)});
    return s;
}

std::string DescribeBirthTimeError(const TBirthTimeError& e, const TClockEntry& entry)
{
    return BirthTimeFaultText(e.Fault, entry);
}

TClockInForm::TClockInForm(QWidget* owner) : TForm(owner)
{
    SetCaption("依時鐘時間輸入時辰");
    resize(620, 700);
    auto* form = MakeLayout<QVBoxLayout>(*this);

    DateLabel = MakeChild<TLabel>(*this, "DateLabel", "");
    form->addWidget(DateLabel);

    auto* grid = new QGridLayout;  // owned by the form's layout once added
    form->addLayout(grid);
    ClockEdit = MakeLineEdit(*this, "ClockEdit", "時鐘時間", "HH:MM");
    PlaceEdit = MakeLineEdit(*this, "PlaceEdit", "地點", "城市名稱（中文或英文）");
    PlaceList = MakeChild<QListWidget>(*this, "PlaceList");
    PlaceList->setAccessibleName(Tr("符合的地點"));
    PlaceList->setMaximumHeight(100);
    ZoneEdit = MakeLineEdit(*this, "ZoneEdit", "時區", "空白 = 地點的時區，如 Asia/Shanghai");
    LongitudeEdit = MakeLineEdit(*this, "LongitudeEdit", "經度", "空白 = 地點的經度；東經為正");
    grid->addWidget(MakeBuddyLabel(*this, "ClockLabel", "時鐘時間(&T)：", ClockEdit), 0, 0);
    grid->addWidget(ClockEdit, 0, 1);
    grid->addWidget(MakeBuddyLabel(*this, "PlaceLabel", "地點(&P)：", PlaceEdit), 1, 0);
    grid->addWidget(PlaceEdit, 1, 1);
    grid->addWidget(PlaceList, 2, 1);
    grid->addWidget(MakeBuddyLabel(*this, "ZoneLabel", "時區(&Z)：", ZoneEdit), 3, 0);
    grid->addWidget(ZoneEdit, 3, 1);
    grid->addWidget(MakeBuddyLabel(*this, "LongitudeLabel", "經度(&L)：", LongitudeEdit), 4, 0);
    grid->addWidget(LongitudeEdit, 4, 1);

    auto* choices = AddLayout<QHBoxLayout>(*form);
    SolarRGroup = MakeChild<TRadioGroup>(*this, "SolarRGroup", "定時辰所用的時間", 1);
    // Entry and SetEntry translate these items by position, so a new order here needs the same
    // change in both.
    SolarRGroup->AddItem("標準時間");
    SolarRGroup->AddItem("平太陽時");
    SolarRGroup->AddItem("真太陽時");
    SolarRGroup->SetItemIndex(0);
    DstRGroup = MakeChild<TRadioGroup>(*this, "DstRGroup", "重複的時鐘時間", 1);
    DstRGroup->AddItem("夏令時間");
    DstRGroup->AddItem("標準時間");
    DstRGroup->SetEnabled(false);
    choices->addWidget(SolarRGroup);
    choices->addWidget(DstRGroup);

    DerivationMemo = MakeChild<TMemo>(*this, "DerivationMemo");
    DerivationMemo->setAccessibleName(Tr("推算過程"));
    // The memo can be reached with Tab, but a click does not take the focus from the field being
    // typed in.
    DerivationMemo->setFocusPolicy(Qt::TabFocus);
    // The memo has no scroll bars: room for the longest derivation, twelve lines.
    DerivationMemo->setMinimumHeight(DerivationMemo->fontMetrics().lineSpacing() * 13);
    form->addWidget(DerivationMemo, 1);

    auto* buttons = AddLayout<QHBoxLayout>(*form);
    OKButton = MakeChild<TButton>(*this, "OKButton", "確定");
    CancelButton = MakeChild<TButton>(*this, "CancelButton", "取消");
    OKButton->SetEnabled(false);
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);

    // The label is filled once, while Entry reads ClockInDate afresh each time; changing the date
    // while the form exists would leave the two apart.
    DateLabel->SetCaption(Phrase("陽曆日期：%1", {DateText(ClockInDate)}));

    // textEdited and the list's activation come from the user only; the
    // program's own changes to these controls run nothing.
    QObject::connect(ClockEdit, &QLineEdit::textEdited, this, [this] { RunHandler(*ClockEdit, [this] { Update(); }); });
    QObject::connect(PlaceEdit, &QLineEdit::textEdited, this,
                     [this] { RunHandler(*PlaceEdit, [this] { PlaceEdited(); }); });
    QObject::connect(PlaceList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (PlaceList->signalsBlocked()) return;
        RunHandler(*PlaceList, [this, row] { PlaceChosen(row); });
    });
    QObject::connect(ZoneEdit, &QLineEdit::textEdited, this, [this] { RunHandler(*ZoneEdit, [this] { Update(); }); });
    QObject::connect(LongitudeEdit, &QLineEdit::textEdited, this,
                     [this] { RunHandler(*LongitudeEdit, [this] { Update(); }); });
    SolarRGroup->OnClick = [this] { Update(); };
    DstRGroup->OnClick = [this] { Update(); };
    OKButton->OnClick = [this] { OKButtonClick(); };
    CancelButton->OnClick = [this] { CancelButtonClick(); };
    // Puts the prompt for a clock time into the memo before anything is typed.
    Update();
}

std::optional<TClockEntry> TClockInForm::Entry() const
{
    TClockEntry e;
    e.Date = ClockInDate;
    const auto clock = ParseClockTime(ToUtf8(ClockEdit->text()));
    if (!clock) return std::nullopt;
    e.Clock = *clock;
    e.Place = ToUtf8(PlaceEdit->text());
    e.Zone = ToUtf8(ZoneEdit->text().trimmed());
    const std::string lon = ToUtf8(LongitudeEdit->text().trimmed());
    if (!lon.empty()) {
        // A longitude that is typed but unreadable voids the whole entry; falling back to the
        // town's own longitude would hide the typing error.
        e.Longitude = ParseDecimalDegrees(lon);
        if (!e.Longitude) return std::nullopt;
    }
    e.Solar = SolarRGroup->ItemIndex() == 2   ? SolarTime::True
              : SolarRGroup->ItemIndex() == 1 ? SolarTime::Mean
                                              : SolarTime::None;
    // With no item picked (-1), Dst keeps its initial value.
    if (DstRGroup->ItemIndex() >= 0) e.Dst = DstRGroup->ItemIndex() == 0 ? DstChoice::On : DstChoice::Off;
    return e;
}

// Setting a line edit's text does not emit textEdited, so the town list and the derivation are
// brought up to date by hand, once, after the last control is filled.
void TClockInForm::SetEntry(const TClockEntry& e)
{
    ClockEdit->setText(ToQString(ClockTimeText(e.Clock)));
    PlaceEdit->setText(ToQString(e.Place));
    ZoneEdit->setText(ToQString(e.Zone));
    LongitudeEdit->setText(e.Longitude ? QString::number(*e.Longitude) : QString());
    SolarRGroup->SetItemIndex(e.Solar == SolarTime::True ? 2 : e.Solar == SolarTime::Mean ? 1 : 0);
    DstRGroup->SetItemIndex(e.Dst == DstChoice::On ? 0 : e.Dst == DstChoice::Off ? 1 : -1);
    ListPlaces();
    Update();
}

void TClockInForm::PlaceEdited()
{
    ListPlaces();
    Update();
}

// Row i of the list and listedLabels_[i] belong to the same town: the row shows the longer list
// text, the label is what goes into the place field. Both are cleared and filled together.
void TClockInForm::ListPlaces()
{
    const auto& places = Gazetteer();
    const TPlaceSearch found = FindPlaces(ToUtf8(PlaceEdit->text()), places);
    // Clearing and filling move the current row; with signals on, that would reach PlaceChosen and
    // overwrite what the user is typing.
    PlaceList->blockSignals(true);
    PlaceList->clear();
    listedLabels_.clear();
    for (const std::size_t i : found.Matches) {
        if (static_cast<int>(listedLabels_.size()) == ClockInMaxListedPlaces) break;
        const TPlace& p = places[i];
        listedLabels_.push_back(PlaceLabel(p));
        PlaceList->addItem(ToQString(PlaceListText(p)));
    }
    // No row is left current, so choosing the first town still counts as a change of row.
    PlaceList->setCurrentRow(-1);
    PlaceList->blockSignals(false);
}

// The list is not searched again after a choice, so its rows stay valid and another of the same
// matches can be picked. A row of -1, meaning no current row, is ignored.
void TClockInForm::PlaceChosen(int row)
{
    if (row < 0 || row >= static_cast<int>(listedLabels_.size())) return;
    PlaceEdit->setText(ToQString(listedLabels_[static_cast<std::size_t>(row)]));
    Update();
}

void TClockInForm::Update()
{
    // Dropped first, so that no path below can leave 確定 enabled with the derivation of an earlier
    // entry.
    derivation_.reset();
    const auto entry = Entry();
    std::string text;
    if (!entry) {
        // Entry fails only on the clock time or the longitude, so if the clock time parses, the
        // longitude is at fault.
        text = Tr(ParseClockTime(ToUtf8(ClockEdit->text())) ? "經度須為十進位度數，東經為正，如 116.4"
                                                            : "請輸入時鐘時間 (HH:MM，00:00 至 23:59)")
                   .toStdString();
        DstRGroup->SetEnabled(false);
    } else {
        // The choice of reading counts, and can be made, only while the clock
        // time is one that occurred twice.
        TClockEntry probe = *entry;
        // The first try leaves the reading open on purpose: only then does a repeated clock time
        // show up as RepeatedTime. With the user's choice filled in, the group could not tell
        // whether it should be enabled.
        probe.Dst = DstChoice::Unset;
        auto result = DeriveBirthTime(probe);
        const auto* err = std::get_if<TBirthTimeError>(&result);
        const bool repeated = err && err->Fault == BirthTimeFault::RepeatedTime;
        DstRGroup->SetEnabled(repeated);
        // The second try settles a repeated time with the reading picked. If none is picked, the
        // RepeatedTime error stands and its text goes to the memo.
        if (repeated && entry->Dst != DstChoice::Unset) result = DeriveBirthTime(*entry);
        if (const auto* t = std::get_if<TBirthTime>(&result)) {
            derivation_ = *t;
            text = DescribeBirthTime(*t);
        } else {
            text = DescribeBirthTimeError(std::get<TBirthTimeError>(result), *entry);
        }
    }
    DerivationMemo->SetText(InWindowScript(ToQString(text)).toStdString());
    OKButton->SetEnabled(derivation_.has_value());
}

// The button is enabled only while derivation_ holds a value, so result 0 comes with an answer.
// The copy outlives the form.
void TClockInForm::OKButtonClick()
{
    ClockInAnswer = derivation_;
    ClockInResult = 0;
    Close();
}

// ClockInAnswer is left untouched and may hold an earlier derivation, so ClockInResult has to be
// looked at first.
void TClockInForm::CancelButtonClick()
{
    ClockInResult = 1;
    Close();
}

}  // namespace ziwei
