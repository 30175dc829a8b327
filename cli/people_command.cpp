/*
 * Declares the subcommands of `ziwei-cli people` and runs the one that was called.
 * AddPeopleCommands binds the options of every subcommand to one shared PeopleOptions; after CLI11
 * has filled it, RunPeopleCommand passes it with the parsed subcommand to that subcommand's Run
 * function. A bound string is empty both when its option was left out and when it was given as "",
 * so the functions mostly ask the subcommand's count() whether an option was given. Values that
 * can be judged without the book are checked before it is opened, so a mistyped command leaves the
 * book alone. Failures travel as exceptions, and their type decides the exit status in main.
 */
#include "cli/people_command.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "cli/birth_options.h"
#include "cli/cli_args.h"
#include "cli/json_writer.h"
#include "cli/people_json.h"
#include "cli/rule_options.h"
#include "core/ascii.h"
#include "core/entry_words.h"
#include "core/moment.h"
#include "core/safe_write.h"

namespace ziwei::cli {

using store::PeopleBook;
using store::TBirthEntry;
using store::TClockBirth;
using store::TPerson;
using store::TPersonEntry;

namespace {

// Stored text for one line of a table: control characters (a tab or a line
// break in a name, and any that a terminal would act on) are shown escaped,
// so that every person stays on one line and a name can change nothing on
// the screen.
std::string OneLine(std::string_view s) { return Printable(s); }

// "lunar 2023-02-01 leap 夜子", "1988-07-10 12:30 北京".
std::string BirthText(const TBirthEntry& b)
{
    const auto period = [](int item) { return std::string(PeriodName(item)); };
    // " 北京 Asia/Shanghai 116.4°E mean-solar": every part a clock time was stored with.
    const auto clockPlace = [](const TClockEntry& c) {
        // Each part brings its own leading blank, so a missing place leaves no double blank. Zone
        // and longitude are shown in every case, a missing longitude as 0; the solar and daylight
        // saving words appear only when a choice was stored.
        std::string s = c.Place.empty() ? "" : " " + OneLine(c.Place);
        s += " " + OneLine(c.Zone) + " " + LongitudeText(c.Longitude.value_or(0));
        if (c.Solar != SolarTime::None) s += c.Solar == SolarTime::Mean ? " mean-solar" : " true-solar";
        if (c.Dst != DstChoice::Unset) s += c.Dst == DstChoice::On ? " dst-on" : " dst-off";
        return s;
    };
    return MomentSummary(store::MomentOf(b), TMomentSummaryWords{"lunar ", "", " leap", period, clockPlace});
}

std::string_view GenderWord(bool female) { return female ? "女" : "男"; }

// The date options of add and edit (--birth, --lunar, --leap) as an entry
// without its hour, checked with the same words as `ziwei-cli chart` uses.
TBirthEntry ParseBirthDate(const PeopleOptions& o)
{
    if (o.Leap && !o.Lunar) throw UsageError("--leap marks a lunar leap month and needs --lunar");
    const DateParts d = ParseDateParts(o.Birth, "--birth", FullDateForm);
    // Called for its checks. The entry below takes the parts as typed, so a lunar date is stored
    // as a lunar date and not converted.
    CompleteTypedDate(d, o.Lunar, o.Leap, "--birth");
    // The hour is left unset here: the caller adds either a period or a clock time.
    TBirthEntry b;
    b.Lunar = o.Lunar;
    b.Leap = o.Leap;
    b.Year = d.Yr;
    b.Month = d.Mth;
    b.Day = d.Day;
    return b;
}

bool HourGiven(const CLI::App& cmd) { return cmd.count("--hour") + cmd.count("--hour-item") > 0; }

// The period of --hour (as people write it) or --hour-item (its number), as
// `ziwei-cli chart` reads them.
int ParseHourOptions(const CLI::App& cmd, const PeopleOptions& o)
{
    // With neither option given this would fall through to parsing an empty --hour, so callers ask
    // HourGiven first.
    if (cmd.count("--hour-item") > 0) {
        if (cmd.count("--hour") > 0) throw UsageError("give --hour or --hour-item, not both");
        return ParseHourItemNumber(o.HourItem, "--hour-item");
    }
    return ParseHour(o.Hour, "--hour", "--hour-item");
}

bool ClockGiven(const CLI::App& cmd) { return cmd.count(std::string(BirthClockNames.Clock)) > 0; }

// The option that gives the birth hour as a period, for messages.
std::string HourOptionGiven(const CLI::App& cmd) { return cmd.count("--hour") > 0 ? "--hour" : "--hour-item"; }

// The clock options without --clock are a mistake, as in `ziwei-cli chart`.
void CheckClockOptions(const CLI::App& cmd)
{
    // After this check a clock time and a period are never both given. It also means that an edit
    // cannot change just the place or zone of a stored clock time: the time has to be given again
    // with --clock.
    if (ClockGiven(cmd)) {
        if (HourGiven(cmd))
            throw UsageError(HourOptionGiven(cmd) + " and --clock both give the birth hour: give one of them");
        return;
    }
    for (std::string_view option : {BirthClockNames.Place, BirthClockNames.Zone, BirthClockNames.Longitude,
                                    BirthClockNames.Solar, BirthClockNames.Dst})
        if (cmd.count(std::string(option)) > 0)
            throw UsageError(std::string(option) + " goes with --clock: it describes a clock time");
}

// The clock options on the Gregorian date `gc`, derived as a chart derives
// them (refusing a clock time that was skipped, or repeated without --dst),
// kept with the zone and longitude they settled on.
TClockBirth ParseClockBirth(const PeopleOptions& o, const TEnteredDate& date)
{
    // FillBirth needs a request to fill; this one is thrown away, as only the settled birth time
    // is wanted. The 0 in the moment stands where a period would be, since the hour comes from the
    // clock entry.
    TChartRequest scratch;
    auto filled = FillBirth(TMoment{date, 0, ClockEntryOf(o.Clock, BirthClockNames)}, scratch);
    if (const auto* no = std::get_if<TMomentRefusal>(&filled)) {
        // A refusal of the clock part is worded with the names of the clock options; any other
        // refusal is put down to the date, and so to --birth.
        if (no->Part == MomentPart::Clock) ThrowClockRefusal(*no, BirthClockNames);
        throw UsageError("--birth: " + no->Message);
    }
    // Refers into `filled`, which has to outlive it. The place is kept as the user gave it, while
    // zone and longitude are the settled ones, so the stored birth has them even when only a place
    // was typed.
    const TBirthTime& t = *std::get<TFilledMoment>(filled).Time;
    return TClockBirth{t.Entry.Clock.Hour, t.Entry.Clock.Minute, o.Clock.Place, t.Zone,
                       t.Longitude,        t.Entry.Solar,        t.Entry.Dst};
}

void CheckName(const std::string& name)
{
    // NameProblem answers with an empty string when the name is acceptable, otherwise with the
    // text of the complaint.
    if (std::string problem = store::NameProblem(name); !problem.empty()) throw UsageError("--name: " + problem);
}

// The notes are never quoted back.
void CheckNotes(const std::string& notes)
{
    if (std::string problem = store::NotesProblem(notes); !problem.empty()) throw UsageError("--notes: " + problem);
}

enum class ListFormat { Text, Json };

ListFormat ParseListFormat(const CLI::App& cmd, const std::string& text)
{
    // Without --format the text is not looked at. An explicit empty value counts as given and ends
    // in the error below.
    if (cmd.count("--format") == 0 || EqualsIgnoringCase(text, "text")) return ListFormat::Text;
    if (EqualsIgnoringCase(text, "json")) return ListFormat::Json;
    throw UsageError("--format '" + text + "' is not valid: give text or json");
}

// One "key: value" line for each field, with the notes last because they alone may run over
// several lines.
void WriteShowText(const TPerson& p, std::string& out)
{
    out += "id: " + std::to_string(p.Id) + "\n";
    out += "name: " + OneLine(p.Name) + "\n";
    out += "gender: " + std::string(GenderWord(p.IsFemale)) + "\n";
    out += "birth: " + BirthText(p.Birth) + "\n";
    // Choice and ChartRuleTable share the index k, and a choice is itself an index into that
    // rule's Values. Rules for which the person has no choice of their own are left out.
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (const auto& choice = p.Rules.Choice[k])
            out +=
                std::string(ChartRuleTable[k].Key) + ": " + std::string(ChartRuleTable[k].Values[*choice].Name) + "\n";
    out += "created: " + p.Created + "\n";
    out += "changed: " + p.Changed + "\n";
    out += "notes:\n";
    if (!p.Notes.empty()) {
        // Line breaks and tabs as written; other control characters escaped.
        out += Printable(p.Notes, "\n\t");
        // Ends the notes with a line break only if they lack one, so the output always finishes a
        // line without adding a blank one.
        if (p.Notes.back() != '\n') out += '\n';
    }
}

// Reads the whole import source: a file, or standard input for "-".
std::string ReadSource(const std::string& source)
{
    std::string bytes;
    if (source == "-") {
        char buf[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) bytes.append(buf, n);
        // fread gives 0 both at the end of input and on an error; only ferror tells them apart.
        // Without this test a broken read would pass for a shorter, complete import.
        if (std::ferror(stdin))
            throw std::runtime_error(std::string("import: reading standard input failed: ") + std::strerror(errno));
        return bytes;
    }
    std::ifstream in(source, std::ios::binary);
    // A file that cannot be opened is a mistake in the command line (exit status 2), unlike a
    // failed read of standard input, which is reported as a failure of the system (exit status 1).
    if (!in) throw UsageError("import: cannot read '" + source + "': " + std::strerror(errno));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("import: reading '" + source + "' failed");
    return bytes;
}

// Every person of an export, or UsageError naming the first bad line.
std::vector<TPerson> ParseImport(const std::string& bytes)
{
    std::vector<TPerson> persons;
    std::size_t start = 0, lineNo = 0;
    while (start < bytes.size()) {
        // The last line may lack its line break. For "A\n\nB" the lines are 0-1, 2-2 and 3-4;
        // start then becomes 5, past the size of 4, and the loop ends.
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + start, end - start);
        ++lineNo;
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        try {
            persons.push_back(ReadPersonJson(line));
        } catch (const UsageError& e) {
            // The promise that nothing was imported holds because RunImport opens the book only
            // after this function has returned.
            throw UsageError("import: line " + std::to_string(lineNo) + ": " + e.what() + "; nothing was imported");
        }
    }
    return persons;
}

bool RulesGiven(const CLI::App& cmd)
{
    // Goes through the table instead of naming the options, so a rule added to ChartRuleTable is
    // noticed here without a change.
    for (const TRuleInfo& info : ChartRuleTable)
        if (cmd.count(std::string(info.Option)) > 0) return true;
    return false;
}

// The person's own rule choices from the rule options given.
void ApplyPersonRules(const PeopleOptions& o, const CLI::App& cmd, TRuleOverrides& rules)
{
    // The three strings stand in the same order as in the AddRuleOptions call of
    // AddPeopleCommands; the two lists must stay in step, or a value would be read as another
    // rule's. The callback tells which options were given, so rules not mentioned can keep their
    // present choice.
    ApplyPersonRuleOptions(
        {&o.Transformations, &o.LeapMonth, &o.LateZi},
        [&](std::string_view n) { return cmd.count(std::string(n)) > 0; }, rules);
}

void RunAdd(const CLI::App& cmd, const PeopleOptions& o, StdoutSink& out)
{
    // Tested by hand because add and edit declare their birth options through the same code, and
    // edit must work without them.
    if (cmd.count("--birth") == 0)
        throw UsageError("missing --birth: give the birth date as Y-M-D (Gregorian, or lunar with --lunar)");
    if (!HourGiven(cmd) && !ClockGiven(cmd))
        throw UsageError(
            "missing --hour: give the birth hour as a period name (子 .. 亥, 早子, 夜子), a clock time "
            "HH:MM or --hour-item 1-13, or the clock time with --clock and --place");
    CheckClockOptions(cmd);
    if (cmd.count("--gender") == 0) throw UsageError("missing --gender: give male or female");
    TPersonEntry p;
    CheckName(o.Name);
    p.Name = o.Name;
    p.IsFemale = ParseGender(o.Gender) == Gender::Female;
    p.Birth = ParseBirthDate(o);
    // The checks above leave exactly one kind of hour, so the else branch does have a period to
    // read. The date has to be in p.Birth already, since the clock time is settled on that date.
    if (ClockGiven(cmd)) p.Birth.Clock = ParseClockBirth(o, store::MomentOf(p.Birth).Date);
    else p.Birth.HourItem = ParseHourOptions(cmd, o);
    if (cmd.count("--notes") > 0) {
        CheckNotes(o.Notes);
        p.Notes = o.Notes;
    }
    ApplyPersonRules(o, cmd, p.Rules);
    // Opened only now that every value has passed. add and import are the two commands that open
    // the book without IfMissing::Refuse; the others insist on a book that is already there.
    PeopleBook book(BookLocationOf(cmd, o.Db));
    // The id is written before the person is committed: when it cannot be,
    // the command fails and the book stays as it was, so that a script that
    // tries again makes no second person.
    book.Add(p, [&out](std::int64_t id) {
        out.Write(std::to_string(id) + "\n");
        // Write may leave the id in the sink's buffer. Flushing inside the callback makes a failed
        // write show up here, before the commit, and not after it.
        out.Flush();
    });
}

void RunList(const CLI::App& cmd, const PeopleOptions& o, StdoutSink& out)
{
    const ListFormat format = ParseListFormat(cmd, o.Format);
    store::PersonOrder order = store::PersonOrder::ByName;
    if (cmd.count("--sort") > 0) {
        if (EqualsIgnoringCase(o.Sort, "changed")) order = store::PersonOrder::ByChange;
        else if (!EqualsIgnoringCase(o.Sort, "name"))
            throw UsageError("--sort '" + o.Sort + "' is not valid: give name or changed");
    }
    // Format and order are settled by now, so a wrong value is reported before the book is
    // touched.
    PeopleBook book(BookLocationOf(cmd, o.Db), store::IfMissing::Refuse);
    for (const TPerson& p : book.List(o.Search, order)) {
        if (format == ListFormat::Json) {
            // The false is where show and export pass true: those two give the notes, a list does
            // not.
            AppendJsonLine(out.Buffer(), [&](JsonWriter& w) { WritePersonJson(w, p, false); });
        } else {
            // Five fields separated by tabs: id, name, gender, birth and time of change. Tabs
            // inside a name are escaped by OneLine, so they cannot shift the columns.
            out.Buffer() += std::to_string(p.Id) + "\t" + OneLine(p.Name) + "\t" + std::string(GenderWord(p.IsFemale)) +
                            "\t" + BirthText(p.Birth) + "\t" + p.Changed + "\n";
        }
    }
    out.Flush();
}

void RunShow(const CLI::App& cmd, const PeopleOptions& o, StdoutSink& out)
{
    const std::int64_t id = ParsePersonId(o.Id, "ID");
    const ListFormat format = ParseListFormat(cmd, o.Format);
    PeopleBook book(BookLocationOf(cmd, o.Db), store::IfMissing::Refuse);
    // Throws when there is no such person, before anything has been put in the output buffer.
    const TPerson p = FindPerson(book, id);
    if (format == ListFormat::Json) AppendJsonLine(out.Buffer(), [&](JsonWriter& w) { WritePersonJson(w, p, true); });
    else WriteShowText(p, out.Buffer());
    out.Flush();
}

// Works in two halves: the options are checked first, then the stored person is read, changed in
// the fields that were given, and written back whole. Fields without an option keep their stored
// value.
void RunEdit(const CLI::App& cmd, const PeopleOptions& o)
{
    const std::int64_t id = ParsePersonId(o.Id, "ID");
    const bool birth = cmd.count("--birth") > 0;
    // Without a new date the two flags would be silently ignored further down, so they are
    // refused.
    if (!birth && (cmd.count("--lunar") > 0 || cmd.count("--leap") > 0))
        throw UsageError("--lunar and --leap describe the date given with --birth: give --birth too");
    CheckClockOptions(cmd);
    // --db alone does not count as a change. The test is on options given and not on their values,
    // so --notes "" passes and clears the notes.
    if (cmd.count("--name") + cmd.count("--notes") + cmd.count("--gender") == 0 && !HourGiven(cmd) && !birth &&
        !ClockGiven(cmd) && !RulesGiven(cmd))
        throw UsageError(
            "nothing to change: give --name, --gender, --birth, --hour, --clock, --notes or a rule option "
            "(--transformations, --leap-month, --late-zi)");
    if (cmd.count("--name") > 0) CheckName(o.Name);
    if (cmd.count("--notes") > 0) CheckNotes(o.Notes);
    // Every value is checked before the book is opened.
    const bool female = cmd.count("--gender") > 0 && ParseGender(o.Gender) == Gender::Female;
    // The empty entry is a placeholder that is not read unless --birth was given.
    const TBirthEntry date = birth ? ParseBirthDate(o) : TBirthEntry{};
    // 0 means that no period was given; real periods are numbered from 1 to 13.
    const int item = HourGiven(cmd) ? ParseHourOptions(cmd, o) : 0;
    // A trial run on an empty set of rules: a wrong rule value throws here, while the book is
    // still closed. The result is dropped, and the options are applied again to the person's own
    // rules once those are loaded.
    TRuleOverrides checkedRules;
    ApplyPersonRules(o, cmd, checkedRules);

    PeopleBook book(BookLocationOf(cmd, o.Db), store::IfMissing::Refuse);
    TPerson p = FindPerson(book, id);
    if (cmd.count("--name") > 0) p.Name = o.Name;
    if (cmd.count("--notes") > 0) p.Notes = o.Notes;
    if (cmd.count("--gender") > 0) p.IsFemale = female;
    ApplyPersonRules(o, cmd, p.Rules);
    if (birth) {
        // A new date keeps the hour as it was entered, period or clock time.
        p.Birth.Lunar = date.Lunar;
        p.Birth.Leap = date.Leap;
        p.Birth.Year = date.Year;
        p.Birth.Month = date.Month;
        p.Birth.Day = date.Day;
    }
    // A birth holds either a period or a clock time. Setting one clears the other, here and in the
    // clock branch below; leaving both would make the stored hour ambiguous.
    if (item != 0) {
        p.Birth.HourItem = item;
        p.Birth.Clock.reset();
    }
    // Has to follow the date change above, because zone and daylight saving depend on the day. The
    // clock options can be settled only here, since without --birth the date comes from the book.
    if (ClockGiven(cmd)) {
        // On the person's date as it now stands.
        p.Birth.Clock = ParseClockBirth(o, store::MomentOf(p.Birth).Date);
        p.Birth.HourItem = 0;
    }
    // Looks at the person as a whole, since new values now stand beside stored ones, such as a new
    // date beside the old hour. Nothing has been written yet, so a problem leaves the stored
    // person unchanged.
    if (std::string problem = store::PersonProblem(p); !problem.empty()) throw UsageError(problem);
    // FindPerson has already found the id, so false here is for a person who has gone from the
    // book since then.
    if (!book.Update(id, p))
        throw UsageError("no person with id " + std::to_string(id) + " in the people book '" + book.File().string() +
                         "'");
}

void RunRemove(const CLI::App& cmd, const PeopleOptions& o)
{
    const std::int64_t id = ParsePersonId(o.Id, "ID");
    PeopleBook book(BookLocationOf(cmd, o.Db), store::IfMissing::Refuse);
    // No lookup beforehand: the result of Remove itself tells whether the person was there. A
    // successful removal prints nothing.
    if (!book.Remove(id))
        throw UsageError("no person with id " + std::to_string(id) + " in the people book '" + book.File().string() +
                         "'");
}

void RunExport(const CLI::App& cmd, const PeopleOptions& o, StdoutSink& out)
{
    // An empty name would otherwise be taken further down for no --output at all, and the private
    // notes would go to standard output.
    if (cmd.count("--output") > 0 && o.Output.empty()) throw UsageError("--output needs a file name");
    PeopleBook book(BookLocationOf(cmd, o.Db), store::IfMissing::Refuse);
    // The whole export is built in memory first, so an error while reading the book leaves neither
    // a partial file nor partial output.
    std::string bytes;
    for (const TPerson& p : book.All()) AppendJsonLine(bytes, [&](JsonWriter& w) { WritePersonJson(w, p, true); });
    if (o.Output.empty()) {
        out.Write(bytes);
        out.Flush();
        return;
    }
    WriteOwnerOnlyFileSafely(std::filesystem::path(o.Output), bytes);
}

void RunImport(const CLI::App& cmd, const PeopleOptions& o)
{
    // The source is read and parsed to its end before the book is opened, so a bad line anywhere
    // leaves the book untouched.
    const std::vector<TPerson> persons = ParseImport(ReadSource(o.Source));
    PeopleBook book(BookLocationOf(cmd, o.Db));
    book.Import(persons);
}

}  // namespace

void AddDbOption(CLI::App& command, std::string& db)
{
    command
        .add_option("--db", db,
                    "the people book to use (default: $ZIWEI_DB, else "
                    "$XDG_DATA_HOME/ziwei/people.sqlite)")
        ->type_name("FILE");
}

store::TBookLocation BookLocationOf(const CLI::App& command, const std::string& db)
{
    // Decided by count and not by an empty string: --db "" is refused instead of quietly falling
    // back to the default book, as could happen when a script passes an unset variable.
    if (command.count("--db") > 0) {
        if (db.empty()) throw UsageError("--db needs a file name");
        return store::LocateBook(db);
    }
    return store::LocateBook();
}

std::int64_t ParsePersonId(std::string_view text, std::string_view what)
{
    std::int64_t id = 0;
    // from_chars takes no leading blank and no plus sign, and stops at the first character that is
    // not a digit. So "12x" fails because `end` is not at the end of the text, "-3" because it is
    // below 1, and a number too large for 64 bits because of `ec`.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || id < 1)
        throw UsageError(std::string(what) + " '" + std::string(text) +
                         "' is not a person's id: ids are whole numbers from 1 on (see ziwei-cli people list)");
    return id;
}

TPerson FindPerson(PeopleBook& book, std::int64_t id)
{
    // Turns a missing person into a UsageError, so callers get a person in any case and need no
    // test of their own.
    if (std::optional<TPerson> p = book.Find(id)) return *p;
    throw UsageError("no person with id " + std::to_string(id) + " in the people book '" + book.File().string() + "'");
}

CLI::App* AddPeopleCommands(CLI::App& app, PeopleOptions& o)
{
    CLI::App* people = app.add_subcommand("people", "the people book: saved persons with their births and notes");
    // Exactly one subcommand per call. That is what lets all of them share one PeopleOptions:
    // strings such as Id, Format and Db are bound several times, but only one subcommand fills
    // them.
    people->require_subcommand(1, 1);

    // Shared by add and edit, so both take the same birth and rule options. Which of them must be
    // given is decided in RunAdd and RunEdit.
    const auto birthOptions = [&o](CLI::App& c) {
        AddBirthOptions(c, {o.Birth, o.Lunar, o.Leap, o.Hour, o.HourItem, o.Gender});
        AddClockOptions(c, o.Clock, BirthClockNames);
        AddRuleOptions(c, {&o.Transformations, &o.LeapMonth, &o.LateZi}, true);
    };

    CLI::App* add = people->add_subcommand("add", "store a new person and print its id");
    add->add_option("--name", o.Name, "the person's name")->type_name("NAME")->required();
    birthOptions(*add);
    add->add_option("--notes", o.Notes, "notes about the person")->type_name("TEXT");
    AddDbOption(*add, o.Db);

    CLI::App* list = people->add_subcommand("list", "list persons, one per line");
    list->add_option("--search", o.Search, "only names containing TEXT (letter case ignored)")->type_name("TEXT");
    list->add_option("--sort", o.Sort, "name (default) or changed (latest change first)")->type_name("ORDER");
    list->add_option("--format", o.Format, "text (default) or json")->type_name("FORMAT");
    AddDbOption(*list, o.Db);

    CLI::App* show = people->add_subcommand("show", "show one person with the notes");
    show->add_option("ID", o.Id, "the person's id")->required();
    show->add_option("--format", o.Format, "text (default) or json")->type_name("FORMAT");
    AddDbOption(*show, o.Db);

    CLI::App* edit = people->add_subcommand("edit", "change a person's name, gender, birth or notes");
    edit->add_option("ID", o.Id, "the person's id")->required();
    edit->add_option("--name", o.Name, "a new name")->type_name("NAME");
    birthOptions(*edit);
    edit->add_option("--notes", o.Notes, "new notes (\"\" clears them)")->type_name("TEXT");
    AddDbOption(*edit, o.Db);

    CLI::App* remove = people->add_subcommand("remove", "delete a person");
    remove->add_option("ID", o.Id, "the person's id")->required();
    AddDbOption(*remove, o.Db);

    CLI::App* exportCmd = people->add_subcommand("export", "write every person as JSON lines, notes included");
    exportCmd->add_option("--output", o.Output, "write to FILE (owner-only) instead of standard output")
        ->type_name("FILE");
    AddDbOption(*exportCmd, o.Db);

    CLI::App* importCmd =
        people->add_subcommand("import", "add the persons of an export: all of them, or none on any error");
    importCmd->add_option("FILE", o.Source, "the export to read ('-': standard input)")->required();
    AddDbOption(*importCmd, o.Db);
    return people;
}

std::string ParsedPeopleCommand(const CLI::App& people)
{
    // With an empty filter CLI11 returns all declared subcommands, not only the parsed ones, hence
    // the test of parsed(). After a failed parse there may be none, and the bare command name is
    // used; otherwise the result is for example "ziwei-cli people edit".
    for (const CLI::App* c : people.get_subcommands({}))
        if (c->parsed()) return "ziwei-cli people " + c->get_name();
    return "ziwei-cli people";
}

void RunPeopleCommand(const CLI::App& people, const PeopleOptions& o, StdoutSink& out)
{
    // get_subcommand throws for a name that was not declared, so the names below must match those
    // in AddPeopleCommands. A new subcommand needs a line here too: without one it would parse, do
    // nothing and still report success.
    const auto sub = [&people](const char* name) { return people.get_subcommand(name); };
    if (sub("add")->parsed()) return RunAdd(*sub("add"), o, out);
    if (sub("list")->parsed()) return RunList(*sub("list"), o, out);
    if (sub("show")->parsed()) return RunShow(*sub("show"), o, out);
    // edit, remove and import are not handed the sink, as they print nothing when they succeed.
    if (sub("edit")->parsed()) return RunEdit(*sub("edit"), o);
    if (sub("remove")->parsed()) return RunRemove(*sub("remove"), o);
    if (sub("export")->parsed()) return RunExport(*sub("export"), o, out);
    if (sub("import")->parsed()) return RunImport(*sub("import"), o);
}

}  // namespace ziwei::cli
