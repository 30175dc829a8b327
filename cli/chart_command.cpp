#include "cli/chart_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>
#include <variant>

#include <CLI/CLI.hpp>

#include "cli/birth_options.h"
#include "cli/chart_json.h"
#include "cli/chart_picture_loader.h"
#include "cli/people_command.h"
#include "cli/rule_options.h"
#include "core/birth_caption.h"
#include "core/calendar.h"
#include "core/chart_files.h"
#include "core/chart_order.h"
#include "core/chart_types.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/moment.h"
#include "core/partner_overlay.h"
#include "core/reading_sheet.h"
#include "core/safe_write.h"
#include "render/render_plugin.h"
#include "store/birth_entry.h"
#include "store/people_book.h"

namespace ziwei::cli {

namespace {

// The options that describe a target, in the order they are reported.
constexpr std::array<std::string_view, 5> TargetOptions{"--target", "--target-lunar", "--target-leap", "--target-hour",
                                                        "--target-hour-item"};

std::string ChartWord(int pType) { return std::string(ChartTypeName(pType)) + " chart"; }

// The accepted target forms of each projected chart type, for messages.
std::string_view TargetFormsText(int pType)
{
    switch (pType) {
    case PTypeDecade:
    case PTypeYear: return "a lunar year Y or a date Y-M-D (Gregorian, or lunar with --target-lunar)";
    case PTypeMonth:
        return "a Gregorian date Y-M-D (its lunar month is taken) or a lunar month Y-M with --target-lunar "
               "(--target-leap for the leap month)";
    default: return "a date Y-M-D (Gregorian, or lunar with --target-lunar)";
    }
}

// The hour item of `hourOption` (an hour as people write it) or of
// `itemOption` (its number); exactly one of the two is given.
std::uint8_t HourOption(const ChartOptions& o, std::string_view hourOption, const std::string& hour,
                        std::string_view itemOption, const std::string& item)
{
    if (o.Given(itemOption)) {
        if (o.Given(hourOption))
            throw UsageError("give " + std::string(hourOption) + " or " + std::string(itemOption) + ", not both");
        return ParseHourItemNumber(item, itemOption);
    }
    return ParseHour(hour, hourOption, itemOption);
}

// Options of a clock set given without its clock time.
void CheckClockOptions(const ChartOptions& o, const ClockOptionNames& n)
{
    if (o.Given(n.Clock)) return;
    for (std::string_view option : {n.Place, n.Zone, n.Longitude, n.Solar, n.Dst})
        if (o.Given(option))
            throw UsageError(std::string(option) + " goes with " + std::string(n.Clock) +
                             ": it describes a clock time");
}

// Throws the refusal of a moment as a UsageError naming the option at
// fault: the clock option of a clock time's fault, the hour option of a
// period's, the date option of any other.
[[noreturn]] void ThrowMomentRefusal(const TMomentRefusal& no, std::string_view dateOption, std::string_view hourOption,
                                     const ClockOptionNames& clock)
{
    if (no.Part == MomentPart::Clock) ThrowClockRefusal(no, clock);
    throw UsageError(std::string(no.Part == MomentPart::Hour ? hourOption : dateOption) + ": " + no.Message);
}

// The typed values of one set of birth options.
struct BirthOptionText {
    const std::string &Birth, &Hour, &HourItem, &Gender, &Person;
    bool Lunar, Leap;
    const ClockOptions& Clock;
    std::array<const std::string*, ChartRuleCount> Rules;
};

BirthOptionText OwnBirthText(const ChartOptions& o)
{
    return {o.Birth,  o.Hour,       o.HourItem,
            o.Gender, o.Person,     o.Lunar,
            o.Leap,   o.BirthClock, {&o.Transformations, &o.LeapMonth, &o.LateZi}};
}

BirthOptionText PartnerBirthText(const ChartOptions& o)
{
    const PartnerOptions& w = o.With;
    return {w.Birth,  w.Hour,   w.HourItem,
            w.Gender, w.Person, w.Lunar,
            w.Leap,   w.Clock,  {&w.Transformations, &w.LeapMonth, &w.LateZi}};
}

// The birth as typed: its date and its period or clock time.
TMoment TypedBirth(const ChartOptions& o, const BirthOptionSet& n, const BirthOptionText& t)
{
    const DateParts d = ParseDateParts(t.Birth, n.Birth, FullDateForm);
    TMoment birth{{d.Yr, d.Mth, d.Day, t.Lunar, t.Leap}, 0, std::nullopt};
    if (o.Given(n.Hour) && t.Hour == AllHoursWord)
        throw UsageError(std::string(n.Hour) +
                         " all compares the thirteen periods of a birth date: use ziwei-cli "
                         "hours, or --hour all in a --batch line");
    if (o.Given(n.Clock.Clock)) birth.Clock = ClockEntryOf(t.Clock, n.Clock);
    else birth.HourItem = HourOption(o, n.Hour, t.Hour, n.HourItem, t.HourItem);
    return birth;
}

// The birth options that a stored person replaces, by their place in a
// BirthOptionSet.
constexpr std::array<std::string_view BirthOptionSet::*, 6> PersonReplaces{
    &BirthOptionSet::Birth, &BirthOptionSet::Lunar,    &BirthOptionSet::Leap,
    &BirthOptionSet::Hour,  &BirthOptionSet::HourItem, &BirthOptionSet::Gender};

// The stored person of a set's person option, when one is given.
struct PersonRead {
    std::int64_t Id = 0;
    std::string Name;
};

// The birth of an order from one set of birth options: the stored person's
// birth as entered, gender and own rule choices over the order's rules (as
// its plate takes them), or the birth typed (its gender is read first).
std::optional<PersonRead> ReadBirth(const ChartOptions& o, const BirthOptionSet& n, const BirthOptionText& t,
                                    TChartOrder& order)
{
    if (!o.Given(n.Person)) {
        order.Birth = TypedBirth(o, n, t);
        return std::nullopt;
    }
    const std::int64_t id = ParsePersonId(t.Person, n.Person);
    store::PeopleBook book(o.Given("--db") ? store::LocateBook(o.Db) : store::LocateBook(), store::IfMissing::Refuse);
    const store::TPerson person = FindPerson(book, id);
    order.Birth = store::MomentOf(person.Birth);
    order.Gender = person.IsFemale ? Gender::Female : Gender::Male;
    order.Rules = RulesOnPlate(WithOverrides(order.Rules, person.Rules), order.Plate);
    return PersonRead{id, person.Name};
}

// Throws the refusal of an order's birth, naming the stored person or the
// birth option at fault.
[[noreturn]] void ThrowBirthRefusal(const TMomentRefusal& no, const BirthOptionSet& n,
                                    const std::optional<PersonRead>& person)
{
    if (!person) ThrowMomentRefusal(no, n.Birth, n.Hour, n.Clock);
    // A damaged time-zone database is the system's fault, not the person's: status 1.
    if (IsSystemFault(no)) throw std::runtime_error(no.Message);
    throw UsageError(std::string(n.Person) + " " + std::to_string(person->Id) + ": " + no.Message);
}

// Reads the options that come after a birth's, its rules and a target. The
// order is resolved once they are read, but a mistake in them is told only
// once the birth stands: the birth is checked first.
template <class Read>
std::exception_ptr ReadAfterBirth(Read read)
{
    try {
        read();
    } catch (const UsageError&) {
        return std::current_exception();
    }
    return nullptr;
}

// The options of one birth set agree with one another: a stored person and
// no birth options, or a date, an hour or clock time and a gender.
void CheckBirthOptions(const ChartOptions& o, const BirthOptionSet& n, const BirthOptionText& t)
{
    const ClockOptionNames& c = n.Clock;
    if (o.Given(n.Person)) {
        for (auto field : PersonReplaces)
            if (o.Given(n.*field))
                throw UsageError(std::string(n.*field) + " does not go with " + std::string(n.Person) +
                                 ": the stored person gives the birth and the gender");
        for (std::string_view option : {c.Clock, c.Place, c.Zone, c.Longitude, c.Solar, c.Dst})
            if (o.Given(option))
                throw UsageError(std::string(option) + " does not go with " + std::string(n.Person) +
                                 ": the stored person gives the birth time");
        return;
    }
    if (!o.Given(n.Birth))
        throw UsageError("missing " + std::string(n.Birth) +
                         ": give the birth date as Y-M-D (Gregorian, or lunar with " + std::string(n.Lunar) +
                         "), or a stored person with " + std::string(n.Person) + " ID");
    const bool hour = o.Given(n.Hour) || o.Given(n.HourItem);
    if (hour && o.Given(c.Clock))
        throw UsageError(std::string(o.Given(n.Hour) ? n.Hour : n.HourItem) + " and " + std::string(c.Clock) +
                         " both give the birth hour: give one of them");
    if (!hour && !o.Given(c.Clock))
        throw UsageError("missing " + std::string(n.Hour) +
                         ": give the birth hour as a period name (子 .. 亥, 早子, 夜子), a clock time HH:MM or " +
                         std::string(n.HourItem) + " 1-13, or the clock time with " + std::string(c.Clock) + " and " +
                         std::string(c.Place));
    CheckClockOptions(o, c);
    if (!o.Given(n.Gender)) throw UsageError("missing " + std::string(n.Gender) + ": give male or female");
    if (t.Leap && !t.Lunar)
        throw UsageError(std::string(n.Leap) + " marks a lunar leap month and needs " + std::string(n.Lunar));
}

// Sets the rules whose options of set `n` were given.
void ApplyBirthRuleOptions(const ChartOptions& o, const BirthOptionSet& n, const BirthOptionText& t, TChartRules& rules)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (o.Given(n.Rules[k]))
            SetChoice(rules, static_cast<ChartRule>(k),
                      ParseRuleValue(static_cast<ChartRule>(k), *t.Rules[k], n.Rules[k]));
}

// Any option of the partner's set was given.
bool PartnerGiven(const ChartOptions& o)
{
    const BirthOptionSet& n = PartnerBirthOptions;
    for (std::string_view option :
         {n.Birth, n.Lunar, n.Leap, n.Hour, n.HourItem, n.Gender, n.Person, n.Clock.Clock, n.Clock.Place, n.Clock.Zone,
          n.Clock.Longitude, n.Clock.Solar, n.Clock.Dst, n.Rules[0], n.Rules[1], n.Rules[2]})
        if (o.Given(option)) return true;
    return false;
}

// The partner of a 合盤: a natal chart under the chart's own rules, save those
// the partner's person or --with- rule options choose.
PartnerBirth ResolvePartner(const ChartOptions& o, const TChartRules& ownRules)
{
    const BirthOptionSet& n = PartnerBirthOptions;
    const BirthOptionText t = PartnerBirthText(o);
    CheckBirthOptions(o, n, t);
    TChartOrder order;
    order.Rules = ownRules;
    if (!o.Given(n.Person)) order.Gender = ParseGender(t.Gender, n.Gender);
    PartnerBirth p;
    const std::optional<PersonRead> person = ReadBirth(o, n, t, order);
    if (person) p.Name = person->Name;
    const std::exception_ptr later = ReadAfterBirth([&] { ApplyBirthRuleOptions(o, n, t, order.Rules); });
    TResolveResult resolved = Resolve(order);
    const auto* no = std::get_if<TOrderRefusal>(&resolved);
    if (no && no->Part == OrderPart::Birth) ThrowBirthRefusal(*no->Moment, n, person);
    if (later) std::rethrow_exception(later);
    if (no) throw UsageError(std::string(person ? n.Person : n.Birth) + ": " + no->Message);
    p.Req = std::get<TResolvedOrder>(std::move(resolved)).Request;
    return p;
}

// The target of a projected chart as typed: --target and, for an hour
// chart, its hour or clock time.
TMoment TypedTarget(const ChartOptions& o, ChartKind kind)
{
    const DateParts d = ParseDateParts(o.Target, "--target", YearForm | YearMonthForm | FullDateForm);
    if (kind == ChartKind::Month && !o.TargetLunar && d.Count == 2)
        throw UsageError("--target " + d.Text +
                         " is a month: a month chart takes a Gregorian date Y-M-D "
                         "(its lunar month is used) or a lunar month Y-M with --target-lunar");
    TMoment target{{d.Yr, d.Mth, d.Day, o.TargetLunar, o.TargetLeap}, 0, std::nullopt};
    if (kind == ChartKind::Hour) {
        if (o.Given("--target-clock")) target.Clock = ClockEntryOf(o.TargetClock, TargetClockNames);
        else target.HourItem = HourOption(o, "--target-hour", o.TargetHour, "--target-hour-item", o.TargetHourItem);
    }
    return target;
}

// The target options must match the chart type: none for the earth plate and
// natal charts, --target for every projected chart, --target-hour exactly for
// hour charts.
void CheckTargetOptions(const ChartOptions& o, int pType, bool earth)
{
    if (pType != PTypeHour)
        for (std::string_view option : {TargetClockNames.Clock, TargetClockNames.Place, TargetClockNames.Zone,
                                        TargetClockNames.Longitude, TargetClockNames.Solar, TargetClockNames.Dst})
            if (o.Given(option))
                throw UsageError(std::string(option) + " is only for hour charts, not for " +
                                 (earth ? std::string("an earth-plate chart") : "a " + ChartWord(pType)));
    if (pType <= PTypeNatal) {
        for (std::string_view option : TargetOptions)
            if (o.Given(option))
                throw UsageError(std::string(option) + " is not taken by " +
                                 (earth ? "an earth-plate chart" : "a natal chart") +
                                 ": targets are for decade, year, month, day and hour charts");
        return;
    }
    if (!o.Given("--target"))
        throw UsageError("missing --target: a " + ChartWord(pType) + " needs " + std::string(TargetFormsText(pType)));
    const bool targetHour = o.Given("--target-hour") || o.Given("--target-hour-item");
    const std::string_view hourWord = o.Given("--target-hour") ? "--target-hour" : "--target-hour-item";
    if (pType == PTypeHour && targetHour && o.Given("--target-clock"))
        throw UsageError(std::string(hourWord) + " and --target-clock both give the target hour: give one of them");
    if (pType == PTypeHour && !targetHour && !o.Given("--target-clock"))
        throw UsageError(
            "missing --target-hour: an hour chart needs the target hour as a period name (子 .. 亥, "
            "早子, 夜子), a clock time HH:MM or --target-hour-item 1-13 (or --target-clock with a place)");
    CheckClockOptions(o, TargetClockNames);
    if (pType != PTypeHour && targetHour)
        throw UsageError(std::string(hourWord) + " is only for hour charts, not for a " + ChartWord(pType));
    if (o.Given("--target-leap") && !o.Given("--target-lunar"))
        throw UsageError("--target-leap marks a lunar leap month and needs --target-lunar");
}

// True when `path` names a terminal, where binary data would garble the screen.
bool IsTerminal(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    return terminal;
}

// The options of a picture format: a file to write, a resolution for PNG
// only, no text encoding.
void CheckPictureOptions(const ChartOptions& o, ChartJob& job)
{
    const bool picture = IsPictureFormat(job.Format);
    if (o.Given("--dpi")) {
        if (job.Format != OutputFormat::Png) throw UsageError("--dpi sets the resolution of --format png only");
        int dpi = 0;
        const auto [end, ec] = std::from_chars(o.Dpi.data(), o.Dpi.data() + o.Dpi.size(), dpi);
        if (ec != std::errc() || end != o.Dpi.data() + o.Dpi.size() || dpi < PictureMinDpi || dpi > PictureMaxDpi)
            throw UsageError("--dpi \"" + o.Dpi + "\" is not valid: give a whole number of dots per inch from " +
                             std::to_string(PictureMinDpi) + " to " + std::to_string(PictureMaxDpi));
        job.Dpi = dpi;
    } else if (job.Format == OutputFormat::Png) {
        job.Dpi = PictureDefaultDpi;
    }
    if (o.Given("--select")) {
        // A palace that does not exist is named first, whatever the format.
        const std::optional<TPalaceRef> palace = ParsePalaceRef(o.Select);
        if (!palace)
            throw UsageError("--select \"" + Printable(o.Select) + "\" is not a palace: give a branch " +
                             std::string(PalaceRefChoices));
        if (!picture && job.Format != OutputFormat::Sheet)
            throw UsageError(
                "--select draws a palace selected into a picture, or gives a sheet of that palace and its 三方四正: "
                "use it with --format png, svg, pdf or sheet");
        job.Select = *palace;
    }
    if (!picture) return;
    const std::string format(o.Format);
    if (!o.Given("--output"))
        throw UsageError("--format " + format + " writes binary data: give the file to write with --output FILE");
    if (o.Given("--encoding"))
        throw UsageError("--encoding applies to text and html; a " + format + " picture holds its text as it is");
    if (IsTerminal(job.Output))
        throw UsageError("--output " + job.Output + " is a terminal: --format " + format +
                         " writes binary data, give a file instead");
}

}  // namespace

namespace {

// The options' places in ChartOptionNames, ordered by the length of their
// names, and where each length begins in that order: the checks of a chart
// call ask for options by name some fifty times, so a name is compared only
// with the few names of its length.
constexpr std::size_t LongestOptionName = 22;
static_assert(std::all_of(ChartOptionNames.begin(), ChartOptionNames.end(),
                          [](std::string_view n) { return n.size() <= LongestOptionName; }));
constexpr auto OptionsByLength = [] {
    std::array<std::uint8_t, ChartOptionNames.size()> order{};
    std::size_t k = 0;
    for (std::size_t length = 0; length <= LongestOptionName; ++length)
        for (std::size_t i = 0; i < ChartOptionNames.size(); ++i)
            if (ChartOptionNames[i].size() == length) order[k++] = static_cast<std::uint8_t>(i);
    return order;
}();
constexpr auto OptionLengthStarts = [] {
    std::array<std::uint8_t, LongestOptionName + 2> starts{};
    for (std::size_t length = 0; length <= LongestOptionName + 1; ++length) {
        std::size_t k = 0;
        while (k < OptionsByLength.size() && ChartOptionNames[OptionsByLength[k]].size() < length) ++k;
        starts[length] = static_cast<std::uint8_t>(k);
    }
    return starts;
}();

// The last four bytes of a name as one number, in the order of
// OptionsByLength: names of one length nearly always differ there, so a
// name is compared in full only with the one that ends as it does.
constexpr std::uint32_t TailOf(std::string_view name)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[name.size() - 4 + i])) << (8 * i);
    return v;
}
static_assert(std::all_of(ChartOptionNames.begin(), ChartOptionNames.end(),
                          [](std::string_view n) { return n.size() >= 4; }));
constexpr auto OptionTails = [] {
    std::array<std::uint32_t, ChartOptionNames.size()> tails{};
    for (std::size_t k = 0; k < tails.size(); ++k) tails[k] = TailOf(ChartOptionNames[OptionsByLength[k]]);
    return tails;
}();

std::size_t OptionIndex(std::string_view name)
{
    if (name.size() < 4 || name.size() > LongestOptionName) return ChartOptionNames.size();
    std::uint32_t tail;
    std::memcpy(&tail, name.data() + name.size() - 4, 4);
    if constexpr (std::endian::native != std::endian::little) tail = TailOf(name);
    for (std::size_t k = OptionLengthStarts[name.size()]; k < OptionLengthStarts[name.size() + 1]; ++k) {
        if (OptionTails[k] != tail) continue;
        const std::string_view candidate = ChartOptionNames[OptionsByLength[k]];
        if (std::equal(candidate.begin(), candidate.end(), name.begin())) return OptionsByLength[k];
    }
    return ChartOptionNames.size();
}

}  // namespace

bool ChartOptions::Given(std::string_view name) const
{
    const std::size_t i = OptionIndex(name);
    if (i == ChartOptionNames.size()) return false;
    return (Marked >> i & 1) != 0 || (Bound[i] != nullptr && Bound[i]->count() > 0);
}

void ChartOptions::MarkGiven(std::string_view name)
{
    const std::size_t i = OptionIndex(name);
    if (i < ChartOptionNames.size()) Marked |= std::uint64_t{1} << i;
}

void AddChartOptions(CLI::App& app, ChartOptions& o)
{
    AddBirthOptions(app, {o.Birth, o.Lunar, o.Leap, o.Hour, o.HourItem, o.Gender});
    app.add_option("--plate", o.Plate, "heaven (default) or earth")->type_name("PLATE");
    app.add_option("--type", o.Type, "natal (default), decade, year, month, day or hour")->type_name("TYPE");
    app.add_option("--target", o.Target,
                   "target: Y or Y-M-D (decade, year), Y-M-D or lunar Y-M (month), Y-M-D (day, hour)")
        ->type_name("TDATE");
    app.add_flag("--target-lunar", o.TargetLunar, "the target is lunar")->disable_flag_override();
    app.add_flag("--target-leap", o.TargetLeap, "the lunar target month is the leap month")->disable_flag_override();
    app.add_option("--target-hour", o.TargetHour, "target hour of an hour chart, as --hour")->type_name("HOUR");
    app.add_option("--target-hour-item", o.TargetHourItem, "target hour of an hour chart, as --hour-item")
        ->type_name("N");
    AddClockOptions(app, o.BirthClock, BirthClockNames);
    AddClockOptions(app, o.TargetClock, TargetClockNames);
    app.add_option("--format", o.Format,
                   "text (default), json, html, sheet (the reading sheet, Markdown), or the drawn chart as png, svg "
                   "or pdf (with --output)")
        ->type_name("FORMAT");
    app.add_option("--fields", o.Fields, "what JSON holds besides the request: all (default), texts or chart")
        ->type_name("FIELDS");
    app.add_option("--encoding", o.Encoding, "utf-8 (default on standard output) or big5 (default with --output)")
        ->type_name("ENCODING");
    app.add_option("--output", o.Output, "write to this file instead of standard output")->type_name("FILE");
    app.add_option("--person", o.Person,
                   "chart the stored person with this id (see ziwei-cli people list) instead "
                   "of --birth, --hour and --gender")
        ->type_name("ID");
    AddDbOption(app, o.Db);
    app.add_option("--batch", o.Batch, "compute one chart per line of FILE ('-': standard input) as JSON lines")
        ->type_name("FILE");
    app.add_option("--jobs", o.Jobs, "with --batch: charts computed side by side (default: one per processor)")
        ->type_name("N");
    AddRuleOptions(app, {&o.Transformations, &o.LeapMonth, &o.LateZi});
    AddPartnerBirthOptions(app, {o.With.Birth, o.With.Lunar, o.With.Leap, o.With.Hour, o.With.HourItem, o.With.Gender});
    app.add_option("--with-person", o.With.Person,
                   "lay the stored person with this id over the chart as its partner, instead of --with-birth, "
                   "--with-hour and --with-gender")
        ->type_name("ID");
    AddClockOptions(app, o.With.Clock, PartnerClockNames);
    AddPartnerRuleOptions(app, {&o.With.Transformations, &o.With.LeapMonth, &o.With.LateZi});
    app.add_option("--script", o.Script,
                   "traditional (default) or simplified: the characters of the chart's names, summaries and dates")
        ->type_name("SCRIPT");
    app.add_option("--dpi", o.Dpi, "resolution of --format png in dots per inch (default 150)")->type_name("DPI");
    app.add_option("--select", o.Select,
                   "with --format png, svg or pdf: draw this palace selected, with its 三方四正 and the flights of "
                   "its stem; with --format sheet: give only this palace and its 三方四正 (a branch 子 .. 亥, or a "
                   "natal palace name 命宮 .. 父母)")
        ->type_name("PALACE");

    for (std::size_t i = 0; i < ChartOptionNames.size(); ++i)
        o.Bound[i] = app.get_option(std::string(ChartOptionNames[i]));
}

ChartJob BuildChartJob(const ChartOptions& o, OutputFormat defaultFormat)
{
    const bool person = o.Given("--person");
    if (!person && o.Given("--db") && !o.Given("--with-person"))
        throw UsageError("--db names the people book of --person: give --person ID too");
    CheckBirthOptions(o, OwnBirthOptions, OwnBirthText(o));

    ChartJob job;
    TChartOrder& order = job.Order;
    if (!person) order.Gender = ParseGender(o.Gender);
    if (o.Given("--plate")) order.Plate = ParsePlate(o.Plate);
    const bool earth = order.Plate == Plate::Earth;
    if (o.Given("--type")) order.Kind = ParseChartKind(o.Type);
    // The earth plate is a natal chart: natal is the one type it takes.
    if (earth && order.Kind != ChartKind::Natal)
        throw UsageError("--plate earth takes no --type " + o.Type +
                         ": the earth plate is a natal chart only (give --type natal or no --type)");
    const int pType = ChartTypeOfKind(order.Kind, order.Plate);

    job.Format = o.Given("--format") ? ParseOutputFormat(o.Format) : defaultFormat;
    if (o.Given("--fields")) {
        job.Fields = ParseJsonFields(o.Fields);
        if (job.Format != OutputFormat::Json)
            throw UsageError("--fields chooses the parts of a JSON document: use it with --format json");
    }
    if (o.Given("--output")) {
        if (o.Output.empty()) throw UsageError("--output needs a file name");
        job.Output = o.Output;
        job.Encoding = FileEncoding::Big5;
    }
    if (o.Given("--encoding")) job.Encoding = ParseEncoding(o.Encoding);
    CheckPictureOptions(o, job);
    if (job.Format == OutputFormat::Json && job.Encoding == FileEncoding::Big5) {
        if (o.Given("--encoding"))
            throw UsageError("--encoding big5 does not apply to JSON, which is always UTF-8: use it with text or html");
        job.Encoding = FileEncoding::Utf8;  // JSON to a file is UTF-8 as well
    }
    if (job.Format == OutputFormat::Sheet && job.Encoding == FileEncoding::Big5) {
        if (o.Given("--encoding"))
            throw UsageError(
                "--encoding big5 does not apply to the sheet, which is always UTF-8: use it with text or html");
        job.Encoding = FileEncoding::Utf8;
    }
    if (o.Given("--script")) order.Script = ParseScript(o.Script);
    // Big5 has no Simplified characters: a Simplified text or HTML file is
    // written in UTF-8 only.
    if (order.Script == TScript::Simplified && !IsPictureFormat(job.Format) && job.Encoding == FileEncoding::Big5)
        throw UsageError(o.Given("--encoding")
                             ? "--script simplified cannot be written in Big5, which has no Simplified characters: "
                               "give --encoding utf-8"
                             : "--script simplified cannot be written in Big5, which has no Simplified characters, "
                               "and a file from --output is Big5 unless told otherwise: give --encoding utf-8");

    CheckTargetOptions(o, pType, earth);
    if (earth)
        for (std::size_t k = 0; k < ChartRuleCount; ++k)
            if (o.Given(ChartRuleTable[k].Option))
                if (std::string problem = EarthPlateRuleProblem(static_cast<ChartRule>(k)); !problem.empty())
                    throw UsageError(problem);
    const BirthOptionText own = OwnBirthText(o);
    const std::optional<PersonRead> stored = ReadBirth(o, OwnBirthOptions, own, order);
    if (stored) job.PersonName = stored->Name;
    const std::exception_ptr later = ReadAfterBirth([&] {
        // Rule options given with the call win over the person's own choices.
        ApplyBirthRuleOptions(o, OwnBirthOptions, own, order.Rules);
        if (ChartTypeOf(pType).TargetPillars > 0) order.Target = TypedTarget(o, order.Kind);
    });
    TResolveResult resolved = Resolve(order);
    if (auto* no = std::get_if<TOrderRefusal>(&resolved)) {
        if (no->Part == OrderPart::Birth) ThrowBirthRefusal(*no->Moment, OwnBirthOptions, stored);
        if (later) std::rethrow_exception(later);
        if (no->Part == OrderPart::Target)
            ThrowMomentRefusal(*no->Moment, "--target", "--target-hour", TargetClockNames);
        job.ChartRefusal = std::move(no->Message);
        job.Birth = std::move(no->Birth);
        job.Target = std::move(no->Target);
    } else {
        if (later) std::rethrow_exception(later);
        TResolvedOrder& r = std::get<TResolvedOrder>(resolved);
        job.Req = r.Request;
        job.Birth = std::move(r.Birth);
        job.Target = std::move(r.Target);
    }
    if (PartnerGiven(o)) {
        if (earth)
            throw UsageError(
                "--with-birth and --with-person lay a partner's transformations over a chart: the earth "
                "plate shows none, give the heaven plate");
        if (IsPictureFormat(job.Format))
            throw UsageError(
                "--with-birth and --with-person lay a partner over the text, HTML and JSON of a chart; "
                "--format png, svg and pdf draw the chart alone: give text, html or json");
        job.Partner = ResolvePartner(o, order.Rules);
    }
    return job;
}

void ComputeChartJob(const ChartJob& job, TChart& chart, TChartTexts& texts)
{
    if (job.ChartRefusal) throw UsageError(*job.ChartRefusal);
    ComputeChart(job.Req, chart);
    // The sheet is made from the chart alone.
    if (job.Format == OutputFormat::Sheet) return;
    // Text and HTML files are converted to their script as a whole, and
    // pictures text by text as they are drawn.
    if (job.Format != OutputFormat::Json) {
        ComposeChartTexts(chart, job.Req, texts);
        // Text and HTML say in the chart's summary whose chart is read and
        // whose transformations are laid over it.
        if (job.Partner) {
            const auto name = [](const std::string& n, std::string_view unnamed) {
                return n.empty() ? unnamed : std::string_view(n);
            };
            for (const std::string& line :
                 PartnerOverlayLines(OverlayPartner(chart, job.Partner->Req), name(job.PersonName, UnnamedSelf),
                                     name(job.Partner->Name, UnnamedPartner)))
                texts.Info1Text += "\r\n" + line;
        }
        return;
    }
    // A JSON document holds the texts with their line breaks escaped, and a
    // document of the chart's structure alone none of them.
    if (job.Fields != JsonFields::Chart) {
        ComposeChartTexts(chart, job.Req, texts, TextLineBreak::JsonEscapedCrLf);
        ConvertChartTexts(texts, job.Order.Script);
    }
}

void AppendChartOutput(const ChartJob& job, const TChart& chart, const TChartTexts& texts, std::string& out)
{
    switch (job.Format) {
    case OutputFormat::Json: AppendJsonLine(out, [&](JsonWriter& w) { WriteChartJson(w, job, chart, texts); }); break;
    case OutputFormat::Text:
        out += ChartFileBytes(texts, job.Req, ChartFormat::Text, job.Encoding, job.Order.Script);
        break;
    case OutputFormat::Html:
        out += ChartFileBytes(texts, job.Req, ChartFormat::Html, job.Encoding, job.Order.Script);
        break;
    case OutputFormat::Sheet: {
        TSheetOptions options;
        options.Birth = {job.PersonName, job.Order.Birth.Date.Lunar, job.Birth.Time, job.Order.Script};
        options.Select = PalaceBranch(chart, job.Select);
        if (job.Partner) {
            options.Partner = OverlayPartner(chart, job.Partner->Req);
            options.PartnerName = job.Partner->Name;
        }
        const std::string sheet = ReadingSheet(chart, job.Req, options);
        if (!job.BatchLine) {
            out += sheet;
            break;
        }
        // A batch answers each line with one line: the sheet as a JSON string.
        AppendJsonLine(out, [&](JsonWriter& w) {
            w.BeginObject();
            if (!job.Id.empty()) w.Member("id", job.Id);
            w.Member("sheet", sheet);
            w.EndObject();
        });
        break;
    }
    case OutputFormat::Png:
    case OutputFormat::Svg:
    case OutputFormat::Pdf:
        out += DrawChartPicture(
            job.Format, job.Dpi, PalaceBranch(chart, job.Select), job.Req, chart, texts,
            BirthCaptionLines(job.Req, {job.PersonName, job.Order.Birth.Date.Lunar, job.Birth.Time, job.Order.Script}),
            job.Order.Script);
        break;
    }
}

void RunChartCommand(const ChartOptions& o, StdoutSink& out)
{
    const ChartJob job = BuildChartJob(o);
    if (job.Format != OutputFormat::Json) {
        // Text, HTML and pictures do not show how a clock time became its
        // period, so a time near a period's edge is noted on standard error.
        for (const auto& [time, whose] : {std::pair{&job.Birth.Time, "birth"}, {&job.Target.Time, "target"}})
            if (*time) std::fputs(NearBoundaryNote(**time, whose).c_str(), stderr);
    }
    // The chart model is large (twelve palaces of twelve fixed-size lists), so
    // it lives on the heap rather than on the stack.
    const auto chart = std::make_unique<TChart>();
    TChartTexts texts;
    ComputeChartJob(job, *chart, texts);
    if (job.Output.empty()) {
        AppendChartOutput(job, *chart, texts, out.Buffer());
        out.Flush();
        return;
    }
    std::string bytes;
    AppendChartOutput(job, *chart, texts, bytes);
    WriteFileSafely(std::filesystem::path(job.Output), bytes);
}

}  // namespace ziwei::cli
