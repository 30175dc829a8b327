#include "ui/MainUnit.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QShortcut>
#include <QStringList>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/birth_caption.h"
#include "core/chart_types.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/moment.h"
#include "core/places.h"
#include "core/safe_write.h"
#include "core/version.h"
#include "store/birth_entry.h"
#include "ui/entry_messages.h"
#include "ui/failure_messages.h"
#include "ui/fonts.h"
#include "ui/translations.h"

namespace ziwei {

// =====================================================================
// Date dialog drivers
// =====================================================================

namespace {

// A name from a table, the empty string for an index outside it.
template <class Table>
std::string_view NameAt(const Table& table, std::size_t index)
{
    return index < table.size() ? table[index] : std::string_view();
}

std::string Cat(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (const std::string_view p : parts) s += p;
    return s;
}

// "甲子年（主要參考年份=1984年）陰曆": the lunar year heading of the month and day captions.
std::string LunarYearHeading(const TGJRec& yr)
{
    return Phrase("%1%2年（主要參考年份=%3年）陰曆",
                  {NameAt(GonName, yr.Gon), NameAt(JiName, yr.Ji), std::to_string(yr.Num)});
}

// "正" for the first month, the numeral otherwise.
std::string_view LunarMonthName(std::uint16_t mth) { return mth == 1 ? "正" : NameAt(MthName, mth); }

}  // namespace

int GetYr(std::unique_ptr<TYrInForm> form, std::string_view word, TGJRec& yr, std::uint16_t& gcYr)
{
    const std::string w = Tr(word).toStdString();
    form->MainGBox->SetCaption(Phrase("輸入%1年", {w}));
    form->GonRGroup->SetCaption(Phrase("%1年天干", {w}));
    form->JiGBox->SetCaption(Phrase("%1年地支", {w}));
    form->GCLabel->SetCaption(Phrase("陽曆%1年份", {w}));
    YrInResult = -1;
    form->ShowModal();
    form.reset();
    if (YrInResult == 0) StoreYear(YrInGon, YrInJi, YrInMainYr, static_cast<std::uint16_t>(YrInGCYr), yr, gcYr);
    else {
        yr = TGJRec{};
        gcYr = 0;
    }
    return YrInResult;
}

int GetMth(std::unique_ptr<TMthInForm> form, std::string_view word, const TGJRec& yr, std::uint16_t gcYr, TGJRec& mth,
           bool& leap, std::uint8_t& gcMth)
{
    const std::string w = Tr(word).toStdString();
    form->LCMthGBox->SetCaption(Phrase("%1%2月份", {LunarYearHeading(yr), w}));
    form->GCMthRGroup->SetCaption(Phrase("%1年陽曆%2月份", {std::to_string(gcYr), w}));
    MthInYr = yr.Num;
    MthInResult = -1;
    form->ShowModal();
    form.reset();
    if (MthInResult == 0)
        StoreMonth(yr.Gon, MthInLCMth, MthInLeap != 0, static_cast<std::uint8_t>(MthInGCMth), mth, leap, gcMth);
    else {
        mth = TGJRec{};
        leap = false;
        gcMth = 0;
    }
    return MthInResult;
}

int GetDay(std::unique_ptr<TDayInForm> form, std::string_view word, TGJRec& yr, TGJRec& mth, TGJRec& day, bool& leap,
           TGCDate& gc, std::uint8_t& weekDay)
{
    const bool lunar = mth.Num != 0;
    const std::string w = Tr(word).toStdString();
    if (lunar) {
        form->DayRGroup->SetCaption(
            Phrase("%1%2%3月%4日期", {LunarYearHeading(yr), leap ? "潤" : "", LunarMonthName(mth.Num), w}));
        form->LCInRButton->SetEnabled(true);
    } else {
        form->GCDayRGroup->SetCaption(Phrase("%1年陽曆%2月%3日期", {std::to_string(gc.Yr), std::to_string(gc.Mth), w}));
        form->GCInRButton->SetEnabled(true);
    }
    DayInLCYr = yr.Num;
    DayInLCMth = lunar ? mth.Num : 0;
    DayInLeap = leap ? 1 : 0;
    DayInGCYr = gc.Yr;
    DayInGCMth = lunar ? 0 : gc.Mth;
    DayInResult = -1;
    form->ShowModal();
    form.reset();
    if (DayInResult == 0) StoreDate(DayInAnswer(), yr, mth, day, leap, gc, weekDay);
    else {
        day = TGJRec{};
        gc.Day = 0;
    }
    return DayInResult;
}

int GetHr(std::unique_ptr<THrInForm> form, std::string_view word, const TGJRec& day, TGJRec& hr, const TGCDate& gc)
{
    form->HrRGroup->SetCaption(Phrase("輸入%1時辰", {Tr(word).toStdString()}));
    HrInDayGon = day.Gon;
    HrInGCDate = gc;
    HrInClock.reset();
    form->ClockButton->SetEnabled(IsGCDateInRange(gc));
    HrInResult = -1;
    form->ShowModal();
    form.reset();
    if (HrInResult == 0) StoreHour(HrInDayGon, HrInItem, hr);
    else hr = TGJRec{};
    return HrInResult;
}

// =====================================================================
// Main window
// =====================================================================

namespace {

// ---------------------------------------------------------------- texts

constexpr std::string_view ComputedText = "推算星盤成功";
constexpr std::string_view PeopleCaption = "命例";
constexpr std::string_view PersonCaption = "命例：%1";

// Items of the chart-type group; item i stands for chart type i + 1.
constexpr std::array<std::string_view, 6> PTypeItems{"本命    ", "運限    ", "流年    ", "流月    ", "流日", "流時"};

// Why a wizard ended: the pair of texts written into its two date labels.
struct TErrorPair {
    std::string_view Gregorian;
    std::string_view Lunar;
};
constexpr TErrorPair YearError{"陽曆: 年份輸入錯誤", "陰曆: 年份輸入錯誤"};
constexpr TErrorPair MonthError{"陽曆: 月份輸入錯誤", "陰曆: 月份輸入錯誤"};
constexpr TErrorPair DayError{"陽曆: 日期輸入錯誤", "陰曆: 日期輸入錯誤"};
constexpr TErrorPair HourError{"陽曆: 時辰輸入錯誤", "陰曆: 時辰輸入錯誤"};
constexpr TErrorPair TargetYearError{"陽曆: 推算年份輸入錯誤", "陰曆: 推算年份輸入錯誤"};
constexpr TErrorPair BeforeBirthError{"陽曆: 推算年月份輸入錯誤", "陰曆: 推算年月份輸入錯誤"};

// Dialog answers as the wizards read them.
constexpr int AnswerNext = 0;
constexpr int AnswerQuit = 1;
constexpr int AnswerBack = 2;

constexpr std::array<std::string_view, 7> WeekDayNames{"星期日", "星期一", "星期二", "星期三",
                                                       "星期四", "星期五", "星期六"};

// "陽曆:  1984年 2月 2日  星期四"
std::string GregorianLine(const TGCDate& gc, std::uint8_t weekDay)
{
    return Phrase("陽曆:  %1年 %2月 %3日  %4", {std::to_string(gc.Yr), std::to_string(gc.Mth), std::to_string(gc.Day),
                                                Tr(NameAt(WeekDayNames, weekDay)).toStdString()});
}

// "陽曆:  2024年 3月": a target month given in the Gregorian calendar, before
// the day step has completed the date.
std::string GregorianMonthLine(const TGCDate& gc)
{
    return Phrase("陽曆:  %1年 %2月", {std::to_string(gc.Yr), std::to_string(gc.Mth)});
}

// "陰曆:  甲子(1984)年  "
std::string YearPart(const TGJRec& yr)
{
    return Phrase("陰曆:  %1%2(%3)年  ", {NameAt(GonName, yr.Gon), NameAt(JiName, yr.Ji), std::to_string(yr.Num)});
}

// "丙寅正月  ", with 潤 before the month name of a leap month.
std::string MonthPart(const TGJRec& mth, bool leap)
{
    return Cat({NameAt(GonName, mth.Gon), NameAt(JiName, mth.Ji), leap ? "潤" : "", LunarMonthName(mth.Num), "月  "});
}

// "丙寅初一日  "
std::string DayPart(const TGJRec& day)
{
    return Cat({NameAt(GonName, day.Gon), NameAt(JiName, day.Ji), NameAt(DayName, day.Num), "日  "});
}

// "甲子時"
std::string HourPart(const TGJRec& hr) { return Cat({NameAt(GonName, hr.Gon), NameAt(JiName, hr.Ji), "時"}); }

// "  時鐘 12:30 北京": the clock time and place a period was found from.
std::string ClockPart(const std::optional<TBirthTime>& t)
{
    if (!t) return {};
    return Phrase("  時鐘 %1 %2", {ClockTimeText(t->Entry.Clock),
                                   t->PlaceName.empty() ? t->Zone : TownNameInScript(t->PlaceName, WindowScript())});
}

// The moment the hour step ends on: the Gregorian date the day step
// completed and the period picked, or the clock time with the zone and
// longitude the clock dialog settled. Filling the request from it moves the
// date when the clock time falls on the day before or after.
TMoment HourStepMoment(const TGCDate& gc)
{
    TMoment m{TEnteredDate{gc.Yr, gc.Mth, gc.Day, false, false}, 0, std::nullopt};
    if (HrInClock) {
        m.Clock = HrInClock->Entry;
        m.Clock->Zone = HrInClock->Zone;
        m.Clock->Longitude = HrInClock->Longitude;
    } else {
        m.HourItem = HrInItem;
    }
    return m;
}

// The birth as the wizard entered it: the date of the day step in the
// calendar it was given in, with the period or clock time of the hour step.
TMoment DayStepMoment(const TChartRequest& r, bool gregorian, TMoment hourStep)
{
    hourStep.Date = gregorian ? TEnteredDate{r.B_GC.Yr, r.B_GC.Mth, r.B_GC.Day, false, false}
                              : TEnteredDate{r.B_Yr.Num, r.B_Mth.Num, r.B_Day.Num, true, r.B_Leap};
    return hourStep;
}

// The two date labels a wizard writes into.
struct TDateLabels {
    TLabel* Gregorian;
    TLabel* Lunar;

    void Write(std::string_view gregorian, std::string_view lunar) const
    {
        Gregorian->SetCaption(gregorian);
        Lunar->SetCaption(lunar);
    }
    void Write(const TErrorPair& error) const { Write(error.Gregorian, error.Lunar); }
    void Clear() const { Write("", ""); }
};

// The fields of one moment of the request that a date wizard fills (the
// birth's or the target's), the word its dialogs ask with and the two labels
// it writes the entered date into.
struct TWizardSide {
    std::string_view Word;
    TGJRec &Yr, &Mth, &Day, &Hr;
    bool& Leap;
    TGCDate& GC;
    std::uint8_t& WkDay;
    TDateLabels Labels;
};

TWizardSide BirthSide(TChartRequest& r, TLabel* gregorian, TLabel* lunar)
{
    return {BirthWord, r.B_Yr, r.B_Mth, r.B_Day, r.B_Hr, r.B_Leap, r.B_GC, r.B_WkDay, {gregorian, lunar}};
}

TWizardSide TargetSide(TChartRequest& r, TLabel* gregorian, TLabel* lunar)
{
    return {TargetWord, r.C_Yr, r.C_Mth, r.C_Day, r.C_Hr, r.C_Leap, r.C_GC, r.C_WkDay, {gregorian, lunar}};
}

// Writes a completed moment into its two labels: the Gregorian date with
// the clock time it was found from, and the four pillars.
void WriteMomentLines(const TWizardSide& s, const std::optional<TBirthTime>& clock)
{
    s.Labels.Write(GregorianLine(s.GC, s.WkDay) + ClockPart(clock),
                   YearPart(s.Yr) + MonthPart(s.Mth, s.Leap) + DayPart(s.Day) + HourPart(s.Hr));
}

// What the date labels say when the hour step's moment cannot be filled in:
// a clock time that moved a target's date may have moved it before the
// birth or out of the span; anything else is a failed hour.
const TErrorPair& HourStepError(const TMomentRefusal& no)
{
    if (no.Part == MomentPart::BeforeBirth) return BeforeBirthError;
    if (no.Part == MomentPart::Span) return TargetYearError;
    return HourError;
}

// Ends a wizard on a dialog that did not answer "下一步" or the back button:
// "退出" empties the labels, anything else is a failed entry of that step.
void EndWizard(int answer, const TDateLabels& labels, const TErrorPair& error)
{
    if (answer == AnswerQuit) labels.Clear();
    else labels.Write(error);
}

}  // namespace

// ---------------------------------------------------------------- TMainForm

TMainForm::TMainForm(QWidget* owner) : TForm(owner)
{
    SetCaption(Phrase("Qorvel紫微斗數 (%1)", {ChartRulesVersion}));
    SetFixedClientSize(FormWidth, FormHeight);
    move(166, 141);

    GetBDateButton = MakeChild<TButton>(*this, "GetBDateButton", "輸入出生日期");
    GetBDateButton->SetBounds(24, 24, 97, 33);

    MFRGroup = MakeChild<TRadioGroup>(*this, "MFRGroup", "", 2);
    MFRGroup->AddItem("男");
    MFRGroup->AddItem("女");
    MFRGroup->SetAccessibleName("性別");

    TDRGroup = MakeChild<TRadioGroup>(*this, "TDRGroup", "", 2);
    TDRGroup->AddItem("天盤");
    TDRGroup->AddItem("地盤");
    TDRGroup->SetAccessibleName("天盤或地盤");

    ArrangeForLanguage();

    PTypeRGroup = MakeChild<TRadioGroup>(*this, "PTypeRGroup", "輸入星盤類別", 3);
    for (const std::string_view item : PTypeItems) PTypeRGroup->AddItem(item);
    PTypeRGroup->SetBounds(232, 72, 273, 97);

    GetCDateButton = MakeChild<TButton>(*this, "GetCDateButton", "輸入推算日期");
    GetCDateButton->SetBounds(24, 192, 97, 33);
    ComputeButton = MakeChild<TButton>(*this, "ComputeButton", "計算星盤");
    ComputeButton->SetBounds(24, 240, 97, 33);
    DisplayPButton = MakeChild<TButton>(*this, "DisplayPButton", "顯示星盤");
    DisplayPButton->SetBounds(280, 240, 97, 33);
    SavePButton = MakeChild<TButton>(*this, "SavePButton", "儲存星盤");
    SavePButton->SetBounds(400, 240, 97, 33);
    CloseButton = MakeChild<TButton>(*this, "CloseButton", "結束");
    CloseButton->SetBounds(32, 336, 65, 33);

    B_GCLabel = MakeChild<TLabel>(*this, "B_GCLabel", "");
    B_GCLabel->SetBounds(136, 16, 361, 17);
    B_LCLabel = MakeChild<TLabel>(*this, "B_LCLabel", "");
    B_LCLabel->SetBounds(136, 40, 361, 17);
    C_GCLabel = MakeChild<TLabel>(*this, "C_GCLabel", "");
    C_GCLabel->SetBounds(136, 184, 361, 17);
    C_LCLabel = MakeChild<TLabel>(*this, "C_LCLabel", "");
    C_LCLabel->SetBounds(136, 208, 361, 17);
    CmpResultLabel = MakeChild<TLabel>(*this, "CmpResultLabel", "");
    CmpResultLabel->SetBounds(136, 248, 129, 25);
    SaveResultLabel = MakeChild<TLabel>(*this, "SaveResultLabel", "");
    SaveResultLabel->SetBounds(24, 296, 497, 25);
    SaveResultLabel->setFont(UiFont(UiFontPixels - 2));
    PeopleButton = MakeChild<TButton>(*this, "PeopleButton", PeopleCaption);
    PeopleButton->SetBounds(120, 336, 65, 33);
    PeopleButton->setAccessibleDescription(Tr("開啟命例簿：儲存與開啟命例"));
    RulesButton = MakeChild<TButton>(*this, "RulesButton", "流派");
    RulesButton->SetBounds(200, 336, 65, 33);
    RulesButton->setAccessibleDescription(Tr("流派設定：四化表、閏月與夜子時的算法"));
    QuickButton = MakeChild<TButton>(*this, "QuickButton", "快速排盤");
    QuickButton->SetBounds(280, 336, 97, 33);
    QuickButton->setAccessibleDescription(Tr("在一個視窗輸入出生資料並排盤（Ctrl+N）"));
    QuickButton->setToolTip(Tr("快速排盤（Ctrl+N）"));
    PersonLabel = MakeChild<TLabel>(*this, "PersonLabel", "");
    PersonLabel->SetBounds(392, 344, 137, 17);
    LanguageButton = MakeChild<TButton>(*this, "LanguageButton", "語言 / Language");
    LanguageButton->SetBounds(392, 368, 137, 29);
    {
        auto* menu = new QMenu(LanguageButton);  // owned by the button
        menu->setObjectName(QStringLiteral("LanguageMenu"));
        auto* choices = new QActionGroup(menu);  // owned by the menu
        const std::optional<TLanguage> chosen = ChosenLanguage();
        const auto add = [&](const QString& text, std::optional<TLanguage> language) {
            QAction* action = menu->addAction(text);
            action->setCheckable(true);
            action->setChecked(chosen == language);
            action->setActionGroup(choices);
            QObject::connect(action, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
        };
        // The languages are named in themselves, so that anyone finds their own.
        add(QStringLiteral("System / 系統"), std::nullopt);
        add(QStringLiteral("繁體中文"), TLanguage::Traditional);
        add(QStringLiteral("简体中文"), TLanguage::Simplified);
        add(QStringLiteral("English"), TLanguage::English);
        LanguageButton->setMenu(menu);
    }

    for (QWidget* off : std::initializer_list<QWidget*>{MFRGroup, TDRGroup, PTypeRGroup, GetCDateButton, ComputeButton,
                                                        DisplayPButton, SavePButton})
        off->setEnabled(false);

    // Tab order as the controls are listed; a radio group is entered at its items.
    std::vector<QWidget*> chain{GetBDateButton};
    for (TRadioGroup* group : {MFRGroup, TDRGroup, PTypeRGroup})
        for (int i = 0; i < group->Count(); ++i) chain.push_back(group->Item(i));
    for (QWidget* w :
         std::initializer_list<QWidget*>{GetCDateButton, ComputeButton, DisplayPButton, SavePButton, CloseButton,
                                         PeopleButton, RulesButton, QuickButton, LanguageButton})
        chain.push_back(w);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
    // The keyboard starts on the first control of that order. Set before the
    // window is shown, it holds also where no window manager activates the
    // window: keys reaching the window then go to this control.
    GetBDateButton->setFocus();

    GetBDateButton->OnClick = [this] { GetBDateButtonClick(); };
    MFRGroup->OnClick = [this] { MFRGroupClick(); };
    TDRGroup->OnClick = [this] { TDRGroupClick(); };
    PTypeRGroup->OnClick = [this] { PTypeRGroupClick(); };
    GetCDateButton->OnClick = [this] { GetCDateButtonClick(); };
    ComputeButton->OnClick = [this] { ComputeButtonClick(); };
    DisplayPButton->OnClick = [this] { DisplayPButtonClick(); };
    SavePButton->OnClick = [this] { SavePButtonClick(); };
    CloseButton->OnClick = [this] { CloseButtonClick(); };
    PeopleButton->OnClick = [this] { PeopleButtonClick(); };
    RulesButton->OnClick = [this] { RulesButtonClick(); };
    QuickButton->OnClick = [this] { QuickButtonClick(); };
    auto* quick = new QShortcut(QKeySequence::New, this);  // owned by the window
    QObject::connect(quick, &QShortcut::activated, this,
                     [this] { RunHandler(*QuickButton, [this] { QuickButtonClick(); }); });

    RuleSettings = LoadRuleSettings();
    ApplyRules();
}

void TMainForm::ChooseLanguage(std::optional<TLanguage> language)
{
    RememberChosenLanguage(language);
    UseLanguage(*QCoreApplication::instance(), language ? *language : StartingLanguage());
}

void TMainForm::ArrangeForLanguage()
{
    // English words need more room than the two characters of each item; the
    // groups then take the free space up to the chart-type group.
    const bool wide = WindowLanguage() == TLanguage::English;
    MFRGroup->SetBounds(wide ? 24 : 40, 72, wide ? 200 : 137, 41);
    TDRGroup->SetBounds(wide ? 24 : 32, 128, wide ? 200 : 161, 41);
}

void TMainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ArrangeForLanguage();
        RetranslateWindow(*this);
        RephraseEntryLines();
        ApplyRules();
    }
    TForm::changeEvent(event);
}

void TMainForm::RephraseEntryLines()
{
    const TChartRequest& r = Request;
    if (MFRGroup->Enabled() && r.B_Hr.Ji != 0 && r.B_GC.Yr != 0) WriteBirthLines();
    if (PersonId != 0) PersonLabel->SetCaption(PhraseAsTyped(PersonCaption, {PersonName}));
}

void TMainForm::WriteBirthLines() { WriteMomentLines(BirthSide(Request, B_GCLabel, B_LCLabel), BirthClock); }

void TMainForm::DiscardChart()
{
    if (!CmpResultLabel->Caption().empty()) {
        FreeStarLists(Chart);
        CmpResultLabel->SetCaption("");
    }
    DisplayPButton->SetEnabled(false);
    SavePButton->SetEnabled(false);
    SaveResultLabel->SetCaption("");
}

// A target the wizard turned away as earlier than the birth stays in the
// request; the request check refuses it when the chart type is picked again.
bool TMainForm::ComputeAllowed() const { return RequestProblem(Request).empty(); }

void TMainForm::EnableComputeIfReady() { ComputeButton->SetEnabled(ComputeAllowed()); }

// What a new birth entry undoes before it is made: the plate, the chart type,
// the target and the chart of the old birth.
void TMainForm::ClearForNewBirth()
{
    TDRGroup->SetItemIndex(-1);
    TDRGroup->SetEnabled(false);
    PTypeRGroup->SetItemIndex(-1);
    PTypeRGroup->SetEnabled(false);
    GetCDateButton->SetEnabled(false);
    ComputeButton->SetEnabled(false);
    DiscardChart();
}

void TMainForm::GetBDateButtonClick()
{
    ClearForNewBirth();
    EnteredBirth.reset();
    // A birth entered anew is no longer the stored person's.
    ShowPerson(0, "");
    RunDateWizard(WizardMoment::Birth);
}

void TMainForm::MFRGroupClick()
{
    ComputeButton->SetEnabled(false);
    DiscardChart();
    Request.IsFemale = MFRGroup->ItemIndex() != 0;
    TDRGroup->SetEnabled(true);
    // The other gender makes another person's chart.
    ShowPerson(0, "");
}

void TMainForm::TDRGroupClick()
{
    PTypeRGroup->SetItemIndex(-1);
    GetCDateButton->SetEnabled(false);
    if (TDRGroup->ItemIndex() == 1) {
        Request.IsDiPan = true;
        Request.PType = PTypeEarth;
        PTypeRGroup->SetEnabled(false);
        C_GCLabel->SetCaption("");
        C_LCLabel->SetCaption("");
        EnableComputeIfReady();
    } else {
        Request.IsDiPan = false;
        PTypeRGroup->SetEnabled(true);
        ComputeButton->SetEnabled(false);
    }
    DiscardChart();
}

void TMainForm::PTypeRGroupClick()
{
    Request.PType = PTypeRGroup->ItemIndex() + 1;
    GetCDateButton->SetEnabled(ChartTypeOf(Request.PType).TargetPillars > 0);
    // Ready when the target pillars the type needs are complete, valid and
    // not before the birth: the request check answers all three.
    EnableComputeIfReady();
    DiscardChart();
}

void TMainForm::GetCDateButtonClick()
{
    ComputeButton->SetEnabled(false);
    DiscardChart();
    RunDateWizard(WizardMoment::Target);
}

void TMainForm::ComputeButtonClick()
{
    // The button is enabled only for a computable request; should it be
    // reached anyway, nothing is computed and no chart is shown.
    if (!ComputeAllowed()) {
        DiscardChart();
        return;
    }
    try {
        ComputeChart(Request, Chart);
    } catch (const ChartRequestError&) {
        DiscardChart();
        return;
    }
    CmpResultLabel->SetCaption(ComputedText);
    ComposeChartTexts(Chart, Request, Texts);
    DisplayPButton->SetEnabled(true);
    SavePButton->SetEnabled(true);
}

void TMainForm::DisplayPButtonClick()
{
    auto form = MakeForm<TStarChartForm>(this);
    form->OpenBook = [this] { return OpenBook(); };
    // A stored person's name titles the reading-desk windows opened from here.
    if (PersonId != 0) form->Whose = PersonName;
    form->ShowChart(Request, Chart, Texts, TBirthCaption{PersonName, !BirthEnteredGregorian, BirthClock});
    form->HoldOrder(RequestOrder());
    // The reference is cleared however showing ends; the window goes with `form`.
    struct ShownScope {
        TStarChartForm*& ref;
        ShownScope(TStarChartForm*& r, TStarChartForm* f) : ref(r) { ref = f; }
        ~ShownScope() { ref = nullptr; }
        ShownScope(const ShownScope&) = delete;
        ShownScope& operator=(const ShownScope&) = delete;
    } shown(StarChartForm, form.get());
    // Modal to the main window alone: the reading desks opened from it answer
    // while it is open.
    form->setWindowModality(Qt::WindowModal);
    form->ShowModal();
}

void TMainForm::SavePButtonClick()
{
    const TSaveResult saved = SaveChartFile(*this, AskSaveFile, Texts, Request);
    if (saved.Outcome == TSaveResult::Saved) SaveResultLabel->SetCaption(Tr(SavedText).toStdString() + saved.Name);
    else if (saved.Outcome == TSaveResult::Cancelled) SaveResultLabel->SetCaption("");
}

void TMainForm::CloseButtonClick() { Close(); }

// ---------------------------------------------------------------- people book

std::unique_ptr<store::PeopleBook> OpenDefaultBook()
{
    return std::make_unique<store::PeopleBook>(store::LocateBook());
}

void TMainForm::ShowPerson(std::int64_t id, std::string_view name, const TRuleOverrides& rules)
{
    PersonId = id;
    PersonName = id == 0 ? std::string() : std::string(name);
    PersonLabel->SetCaption(id == 0 ? std::string() : PhraseAsTyped(PersonCaption, {name}));
    PersonRules = rules;
    ApplyRules();
}

void TMainForm::ApplyRules()
{
    const TChartRules rules = WithOverrides(RuleSettings, PersonRules);
    // The button says which school is in force, also to a screen reader.
    const std::string inForce =
        NonDefaultRulesText(rules, [](std::string_view text) { return Tr(text).toStdString(); });
    RulesButton->setToolTip(inForce.empty() ? Tr("流派：全部預設") : ToQString(inForce));
    if (rules == Request.Rules) return;
    Request.Rules = rules;
    const bool ready = ComputeButton->Enabled();
    DiscardChart();
    if (ready) EnableComputeIfReady();
}

void TMainForm::RulesButtonClick()
{
    RulesInChoice = RuleSettings;
    RulesInResult = -1;
    auto form = MakeForm<TRulesForm>(this);
    form->ShowModal();
    form.reset();
    if (RulesInResult != 0) return;
    RuleSettings = RulesInChoice;
    SaveRuleSettings(RuleSettings);
    ApplyRules();
}

std::optional<TCurrentEntry> TMainForm::CurrentEntry() const
{
    const TChartRequest& r = Request;
    for (const TGJRec* p : {&r.B_Yr, &r.B_Mth, &r.B_Day, &r.B_Hr})
        if (!IsComplete(*p)) return std::nullopt;
    // A wizard that ended early has zeroed the pillar of its step.
    if (MFRGroup->ItemIndex() < 0 || !EnteredBirth) return std::nullopt;
    return TCurrentEntry{store::BirthEntryOf(*EnteredBirth, BirthClock), MFRGroup->ItemIndex() != 0};
}

TChartOrder TMainForm::RequestOrder() const
{
    TChartOrder order = OrderOfRequest(Request, WindowScript());
    if (EnteredBirth) order.Birth = *EnteredBirth;
    return order;
}

bool TMainForm::OpenPerson(const store::TPerson& person)
{
    // Filled into a copy first: an entry that cannot be filled changes nothing.
    TChartRequest filled = Request;
    const TMoment moment = store::MomentOf(person.Birth);
    auto birth = FillBirth(moment, filled);
    if (const auto* no = std::get_if<TMomentRefusal>(&birth)) {
        QMessageBox::warning(this, Tr(PeopleCaption), ToQString(MomentRefusalText(*no, moment, false)));
        return false;
    }
    // What clicking the birth-date button does before its wizard runs.
    ClearForNewBirth();
    // The completed wizard: the birth fields and both birth labels.
    CopyBirthFields(filled, Request);
    BirthEnteredGregorian = !person.Birth.Lunar;
    EnteredBirth = moment;
    BirthClock = std::move(std::get<TFilledMoment>(birth).Time);
    WriteBirthLines();
    MFRGroup->SetEnabled(true);
    // The gender as picking it does.
    MFRGroup->SetItemIndex(person.IsFemale ? 1 : 0);
    Request.IsFemale = person.IsFemale;
    TDRGroup->SetEnabled(true);
    ShowPerson(person.Id, person.Name, person.Rules);
    return true;
}

void TMainForm::PeopleButtonClick()
{
    std::unique_ptr<store::PeopleBook> book;
    try {
        book = OpenBook();
    } catch (const store::StoreError& e) {
        QMessageBox::critical(this, Tr(PeopleCaption), ToQString(BookProblemText(e)));
        return;
    }
    auto form = MakeForm<TPeopleForm>(this, *book, CurrentEntry(), PeopleDialogs);
    if (PersonId != 0) form->SelectId(PersonId);
    form->ShowModal();
    if (form->Chosen) {
        // The birth form holds the person too, ready for Ctrl+N, and charts
        // the person as it stands (by default the natal chart) in a
        // reading-desk window beside the main window.
        if (OpenPerson(*form->Chosen)) {
            TBirthForm& birth = TheBirthForm();
            birth.FillFrom(*form->Chosen);
            birth.RuleSettings = RuleSettings;
            if (birth.MakeChart()) OpenBirthFormDesk();
        }
        return;
    }
    if (form->LastSaved) ShowPerson(form->LastSaved->Id, form->LastSaved->Name, form->LastSaved->Rules);
    // The person shown may have been renamed or deleted meanwhile.
    if (PersonId != 0) {
        std::optional<store::TPerson> shown;
        try {
            shown = book->Find(PersonId);
        } catch (const store::StoreError&) {
            return;
        }
        if (shown) ShowPerson(shown->Id, shown->Name, shown->Rules);
        else ShowPerson(0, "");
    }
}

// ---------------------------------------------------------------- birth form

TBirthForm& TMainForm::TheBirthForm()
{
    if (!BirthForm) {
        BirthForm = MakeForm<TBirthForm>(this);
        BirthForm->OpenBook = [this] { return OpenBook(); };
    }
    return *BirthForm;
}

void TMainForm::QuickButtonClick()
{
    TBirthForm& form = TheBirthForm();
    form.RuleSettings = RuleSettings;
    form.ShowModal();
    if (form.Charted) OpenBirthFormDesk();
}

void TMainForm::OpenBirthFormDesk()
{
    TBirthForm& form = TheBirthForm();
    // The chart goes to a reading-desk window as the chart window's own
    // button opens it: shown there from a chart window that is never shown.
    auto carrier = MakeForm<TStarChartForm>(this);
    carrier->Whose = form.PersonName;
    carrier->OpenBook = [this] { return OpenBook(); };
    carrier->ShowChart(form.Request, form.Chart, form.Texts, form.CentreLines());
    carrier->HoldOrder(form.Order);
    TStarChartForm* desk = carrier->OpenReadingDesk();
    LastChartWindow = desk;
    if (desk == nullptr) return;
    // The next birth is one key away from the chart too.
    auto* next = new QShortcut(QKeySequence::New, desk);  // owned by the chart window
    QObject::connect(next, &QShortcut::activated, this, [this] {
        activateWindow();
        RunHandler(*QuickButton, [this] { QuickButtonClick(); });
    });
}

// ---------------------------------------------------------------- wizards

void TMainForm::RunDateWizard(WizardMoment moment)
{
    TChartRequest& r = Request;
    const bool target = moment == WizardMoment::Target;
    const TWizardSide s = target ? TargetSide(r, C_GCLabel, C_LCLabel) : BirthSide(r, B_GCLabel, B_LCLabel);
    // A birth takes all four pillars; a target as many as its chart type needs.
    const int pillars = target ? ChartTypeOf(r.PType).TargetPillars : 4;
    std::optional<TBirthTime>& clock = target ? TargetClock : BirthClock;
    enum class Step { Year, Month, Day, Hour } step = Step::Year;
    for (;;) {
        switch (step) {
        case Step::Year: {
            const int answer = GetYr(MakeForm<TYrInForm>(this), s.Word, s.Yr, s.GC.Yr);
            if (answer != AnswerNext) return EndWizard(answer, s.Labels, YearError);
            if (target) {
                if (!TargetYearInSpan(r)) return s.Labels.Write(TargetYearError);
                s.Labels.Write("", YearPart(s.Yr));
            }
            if (pillars == 1) return EnableComputeIfReady();
            step = Step::Month;
            break;
        }
        case Step::Month: {
            auto form = MakeForm<TMthInForm>(this);
            // The month a month chart is cast for is a lunar month.
            if (target) form->GCInRButton->SetEnabled(pillars != 2);
            const int answer = GetMth(std::move(form), s.Word, s.Yr, s.GC.Yr, s.Mth, s.Leap, s.GC.Mth);
            if (answer == AnswerBack) {
                step = Step::Year;
                break;
            }
            if (answer != AnswerNext) return EndWizard(answer, s.Labels, MonthError);
            if (target) {
                if (s.Mth.Num != 0) {
                    if (TargetMonthBeforeBirth(r)) return s.Labels.Write(BeforeBirthError);
                    s.Labels.Write("", YearPart(s.Yr) + MonthPart(s.Mth, s.Leap));
                } else {
                    // A Gregorian month: the lunar month is known only once the
                    // day step has converted the date, which checks it then.
                    s.Labels.Write(GregorianMonthLine(s.GC), YearPart(s.Yr));
                }
            }
            if (pillars == 2) return EnableComputeIfReady();
            step = Step::Day;
            break;
        }
        case Step::Day: {
            // The day dialog takes the day in the calendar the month was given in.
            if (!target) BirthEnteredGregorian = s.Mth.Num == 0;
            const int answer = GetDay(MakeForm<TDayInForm>(this), s.Word, s.Yr, s.Mth, s.Day, s.Leap, s.GC, s.WkDay);
            if (answer == AnswerBack) {
                step = Step::Month;
                break;
            }
            if (answer != AnswerNext) return EndWizard(answer, s.Labels, DayError);
            // A Gregorian target date may fall into the lunar year before or
            // after the one the year step gave, so the span is checked again.
            if (target && TargetBeforeBirth(r)) return s.Labels.Write(BeforeBirthError);
            if (target && !TargetYearInSpan(r)) return s.Labels.Write(TargetYearError);
            s.Labels.Write(GregorianLine(s.GC, s.WkDay), YearPart(s.Yr) + MonthPart(s.Mth, s.Leap) + DayPart(s.Day));
            if (pillars == 3) return EnableComputeIfReady();
            step = Step::Hour;
            break;
        }
        case Step::Hour: {
            clock.reset();
            const int answer = GetHr(MakeForm<THrInForm>(this), s.Word, s.Day, s.Hr, s.GC);
            if (answer != AnswerNext) return EndWizard(answer, s.Labels, HourError);
            // The birth's date as the day step took it, before a clock time
            // moves it.
            const std::optional<TMoment> entered =
                target ? std::nullopt : std::optional(DayStepMoment(r, BirthEnteredGregorian, HourStepMoment(s.GC)));
            // A clock time that moved the date may have moved a target
            // before the birth or out of the span.
            auto filled = target ? FillTarget(HourStepMoment(s.GC), r) : FillBirth(HourStepMoment(s.GC), r);
            if (const auto* no = std::get_if<TMomentRefusal>(&filled)) {
                s.Hr = TGJRec{};
                return s.Labels.Write(HourStepError(*no));
            }
            if (entered) EnteredBirth = *entered;
            clock = std::move(std::get<TFilledMoment>(filled).Time);
            WriteMomentLines(s, clock);
            if (target) return EnableComputeIfReady();
            MFRGroup->SetEnabled(true);
            if (MFRGroup->ItemIndex() >= 0) TDRGroup->SetEnabled(true);
            return;
        }
        }
    }
}

}  // namespace ziwei
