/*
 * Converts persons of the book to JSON objects and back. Writing starts at WritePersonJson, which
 * hands the birth to WriteBirth. Reading parses the whole line first and then descends from person
 * to birth to clock. At each level the names go through CheckMembers before a value is looked up,
 * so the lookups that follow can rely on known names given once. Mistakes in the input leave as
 * UsageError, usually with a dotted path such as birth.clock.zone. Once the fields are filled,
 * store::BirthProblem and then store::PersonProblem judge them as a whole.
 */
#include "cli/people_json.h"

#include <array>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "cli/cli_args.h"
#include "core/birth_time.h"

namespace ziwei::cli {

using store::DstChoice;
using store::SolarTime;
using store::TBirthEntry;
using store::TClockBirth;
using store::TPerson;

namespace {

// Indexed by the numeric value of SolarTime when writing, and turned back from index to enum when
// reading, so the order here must follow the enum's.
constexpr std::array<std::string_view, 3> SolarWords{"none", "mean", "true"};

// The presence of b.Clock alone decides the form, so exactly one of hourItem and clock is written,
// which is what ReadBirth demands.
void WriteBirth(JsonWriter& w, const TBirthEntry& b)
{
    w.BeginObject();
    w.Member("calendar", b.Lunar ? "lunar" : "gregorian");
    w.Member("date", store::EnteredDateText(b));
    if (b.Leap) w.Member("leap", true);
    if (!b.Clock) {
        w.Member("hourItem", b.HourItem);
    } else {
        const TClockBirth& c = *b.Clock;
        w.Key("clock");
        w.BeginObject();
        // ParseClock reads this back and takes five characters only, so the hour needs its leading
        // zero: 08:05, not 8:05.
        w.Member("time", ClockTimeText(TClockTime{c.Hour, c.Minute}));
        if (!c.Place.empty()) w.Member("place", c.Place);
        w.Member("zone", c.Zone);
        w.Member("longitude", c.Longitude);
        w.Member("solarTime", SolarWords[static_cast<std::size_t>(c.Solar)]);
        // Unset has no word of its own: ReadClock accepts only on and off, and a missing member
        // leaves Dst at its initial value.
        if (c.Dst != DstChoice::Unset) w.Member("dst", c.Dst == DstChoice::On ? "on" : "off");
        w.EndObject();
    }
    w.EndObject();
}

// ---------------------------------------------------------------- reading

using Value = rapidjson::Value;

// Being noreturn, it lets callers use a value right after the check without an else branch.
[[noreturn]] void Bad(std::string_view member, std::string_view why)
{
    throw UsageError("member \"" + std::string(member) + "\" " + std::string(why));
}

// The view points into the parsed document and is valid only as long as that lives. Taking the
// stored length keeps a name with an embedded NUL from passing for a shorter one.
std::string_view NameOf(const Value::ConstMemberIterator& m)
{
    return {m->name.GetString(), m->name.GetStringLength()};
}

// The members of `object`, each of which must be one of `known` and given
// once: a second value for a member would otherwise be dropped unseen.
void CheckMembers(const Value& object, std::string_view where, std::initializer_list<std::string_view> known)
{
    // Empty for the person object itself; for the birth, a message ends in: in "birth".
    const std::string in = where.empty() ? "" : " in \"" + std::string(where) + "\"";
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        const std::string_view name = NameOf(m);
        bool ok = false;
        for (std::string_view k : known) ok = ok || k == name;
        // The document is parsed without encoding validation, so an unknown name can hold
        // malformed bytes and is made well-formed before it enters the message.
        if (!ok) throw UsageError("unknown member \"" + std::string(WellFormedUtf8(name)) + "\"" + in);
        // Only known names get this far, so this looks at a few members.
        for (auto earlier = object.MemberBegin(); earlier != m; ++earlier)
            if (NameOf(earlier) == name) throw UsageError("member \"" + std::string(name) + "\" is given twice" + in);
    }
}

// A null pointer means the member is missing. A member given as JSON null is found, so callers
// that accept null must test IsNull as well.
const Value* Find(const Value& object, const char* name)
{
    const auto m = object.FindMember(name);
    return m == object.MemberEnd() ? nullptr : &m->value;
}

// Only `name` is looked up, in `object` itself; `path` serves the message, as with "time" and
// "birth.clock.time".
const Value& Need(const Value& object, const char* name, std::string_view path)
{
    if (const Value* v = Find(object, name)) return *v;
    throw UsageError("missing member \"" + std::string(path) + "\"");
}

// JSON null is refused like any other non-string, so an optional text must be left out, not set to
// null.
std::string Text(const Value& v, std::string_view path)
{
    if (!v.IsString()) Bad(path, "must be a string");
    return std::string(v.GetString(), v.GetStringLength());
}

// The numbers 0 and 1 are not taken for false and true.
bool Flag(const Value& v, std::string_view path)
{
    if (!v.IsBool()) Bad(path, "must be true or false");
    return v.GetBool();
}

// "HH:MM" with two digits each.
bool ParseClock(const std::string& s, int& h, int& m)
{
    // The length test comes first because the fixed indexes below depend on it. Only the form is
    // tested here, not the range: "25:99" returns true with h = 25 and m = 99.
    if (s.size() != 5 || s[2] != ':') return false;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (s[i] < '0' || s[i] > '9') return false;
    h = (s[0] - '0') * 10 + (s[1] - '0');
    m = (s[3] - '0') * 10 + (s[4] - '0');
    return true;
}

// "2024-03-01T08:15:00Z", also with a fraction of a second before the Z.
bool IsUtcTime(const std::string& s)
{
    // A "d" stands for one digit, every other character for itself. The form has 19 characters, so
    // the shortest accepted text has 20 with its Z.
    static constexpr std::string_view Form = "dddd-dd-ddTdd:dd:dd";
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.size() < Form.size() + 1 || s.back() != 'Z') return false;
    for (std::size_t i = 0; i < Form.size(); ++i)
        if (Form[i] == 'd' ? !digit(s[i]) : s[i] != Form[i]) return false;
    // What lies between the seconds and the Z. For "2024-03-01T08:15:00.25Z", 23 characters, that
    // is 23 - 19 - 1 = 3 characters, ".25". The size test above keeps the subtraction from
    // wrapping.
    const std::string_view fraction(s.data() + Form.size(), s.size() - Form.size() - 1);
    if (fraction.empty()) return true;
    // A dot needs at least one digit after it, so "00.Z" is refused.
    if (fraction.size() < 2 || fraction[0] != '.') return false;
    for (char c : fraction.substr(1))
        if (!digit(c)) return false;
    return true;
}

// Time, zone and longitude are required; place, solarTime and dst keep the initial values of
// TClockBirth when missing.
TClockBirth ReadClock(const Value& v)
{
    if (!v.IsObject()) Bad("birth.clock", "must be an object");
    CheckMembers(v, "birth.clock", {"time", "place", "zone", "longitude", "solarTime", "dst"});
    TClockBirth c;
    if (!ParseClock(Text(Need(v, "time", "birth.clock.time"), "birth.clock.time"), c.Hour, c.Minute))
        Bad("birth.clock.time", "must be a time HH:MM");
    if (const Value* p = Find(v, "place")) c.Place = Text(*p, "birth.clock.place");
    c.Zone = Text(Need(v, "zone", "birth.clock.zone"), "birth.clock.zone");
    const Value& longitude = Need(v, "longitude", "birth.clock.longitude");
    // Whole numbers count too: GetDouble converts 116 as readily as 116.41.
    if (!longitude.IsNumber()) Bad("birth.clock.longitude", "must be a number of degrees");
    c.Longitude = longitude.GetDouble();
    if (const Value* s = Find(v, "solarTime")) {
        const std::string word = Text(*s, "birth.clock.solarTime");
        bool known = false;
        // The position of the word becomes the enum value, so "mean", at index 1, gives the
        // SolarTime with value 1.
        for (std::size_t i = 0; i < SolarWords.size(); ++i)
            if (word == SolarWords[i]) c.Solar = static_cast<SolarTime>(i), known = true;
        if (!known) Bad("birth.clock.solarTime", "must be \"none\", \"mean\" or \"true\"");
    }
    if (const Value* d = Find(v, "dst")) {
        const std::string word = Text(*d, "birth.clock.dst");
        if (word != "on" && word != "off") Bad("birth.clock.dst", "must be \"on\" or \"off\"");
        c.Dst = word == "on" ? DstChoice::On : DstChoice::Off;
    }
    return c;
}

TBirthEntry ReadBirth(const Value& v)
{
    if (!v.IsObject()) Bad("birth", "must be an object");
    CheckMembers(v, "birth", {"calendar", "date", "leap", "hourItem", "clock"});
    TBirthEntry b;
    const std::string calendar = Text(Need(v, "calendar", "birth.calendar"), "birth.calendar");
    if (calendar != "lunar" && calendar != "gregorian") Bad("birth.calendar", "must be \"gregorian\" or \"lunar\"");
    b.Lunar = calendar == "lunar";
    const std::string date = Text(Need(v, "date", "birth.date"), "birth.date");
    DateParts d;
    // The parser's own UsageError is replaced by one that names the JSON member. Bad does not
    // return, so `d` is set whenever the code below is reached.
    try {
        d = ParseDateParts(date, "birth.date", FullDateForm);
    } catch (const UsageError&) {
        Bad("birth.date", "must be a date Y-M-D");
    }
    b.Year = d.Yr;
    b.Month = d.Mth;
    b.Day = d.Day;
    if (const Value* l = Find(v, "leap")) b.Leap = Flag(*l, "birth.leap");
    const Value* item = Find(v, "hourItem");
    const Value* clock = Find(v, "clock");
    // The two tests are equal when both members are given and also when neither is, so one
    // comparison catches both mistakes.
    if ((item != nullptr) == (clock != nullptr))
        throw UsageError("member \"birth\" needs exactly one of \"hourItem\" and \"clock\"");
    if (item != nullptr) {
        // IsInt looks at the type alone: 3.5 and 3.0 fail here, while 14 goes on to
        // store::BirthProblem.
        if (!item->IsInt()) Bad("birth.hourItem", "must be a whole number 1-13");
        b.HourItem = item->GetInt();
    } else {
        b.Clock = ReadClock(*clock);
    }
    // An empty text means no problem. This has to wait until either HourItem or Clock is set,
    // since the entry is judged as a whole.
    if (std::string problem = store::BirthProblem(b); !problem.empty())
        throw UsageError("member \"birth\": " + problem);
    return b;
}

// A person's own rule choices: an object of rule names and value names.
TRuleOverrides ReadRules(const Value& v)
{
    if (!v.IsObject()) Bad("rules", "must be an object");
    // The next line spells out the keys one by one. With a fourth rule, its key would be refused
    // as unknown, so the build stops here until the list is extended.
    static_assert(ChartRuleCount == 3);
    CheckMembers(v, "rules", {ChartRuleTable[0].Key, ChartRuleTable[1].Key, ChartRuleTable[2].Key});
    TRuleOverrides rules;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto r = static_cast<ChartRule>(k);
        // Find takes a C string, so the key is copied to have its terminating NUL.
        const std::string key(ChartRuleTable[k].Key);
        const std::string where = "rules." + key;
        if (const Value* c = Find(v, key.c_str())) {
            const auto index = RuleValueIndex(r, Text(*c, where));
            // `index` is tested for presence, not for its value: index 0 is a valid choice. A rule
            // that is not named stays without a choice.
            if (!index) Bad(where, "must be one of " + RuleValueNames(r));
            rules.Choice[k] = index;
        }
    }
    return rules;
}

}  // namespace

void WritePersonJson(JsonWriter& w, const TPerson& p, bool withNotes)
{
    w.BeginObject();
    w.Member("id", static_cast<long long>(p.Id));
    w.Member("name", p.Name);
    w.Member("gender", p.IsFemale ? "female" : "male");
    w.Key("birth");
    WriteBirth(w, p.Birth);
    // With no choice of the person's own, the member is left out rather than written as an empty
    // object.
    if (!p.Rules.Empty()) {
        w.Key("rules");
        w.BeginObject();
        // Choices are held as indexes into a rule's Values but written as names, which ReadRules
        // looks up again through RuleValueIndex.
        for (std::size_t k = 0; k < ChartRuleCount; ++k)
            if (const auto& choice = p.Rules.Choice[k])
                w.Member(ChartRuleTable[k].Key, ChartRuleTable[k].Values[*choice].Name);
        w.EndObject();
    }
    if (withNotes && !p.Notes.empty()) w.Member("notes", p.Notes);
    w.Member("created", p.Created);
    w.Member("changed", p.Changed);
    w.EndObject();
}

TPerson ReadPersonJson(std::string_view line)
{
    // Owns the parsed values; names and texts are copied out of it, so the returned person does
    // not depend on it.
    rapidjson::Document doc;
    // The iterative parser keeps its own stack on the heap, so that however
    // deeply a line nests arrays or objects it cannot overflow the program's.
    doc.Parse<rapidjson::kParseIterativeFlag>(line.data(), line.size());
    // The offset counts from 0 and the message from 1, so an error at the very first character is
    // reported at byte 1.
    if (doc.HasParseError())
        throw UsageError(std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                         " at byte " + std::to_string(doc.GetErrorOffset() + 1) + ")");
    // Any JSON value parses, such as [1], and the member functions used from here on may only be
    // called on an object.
    if (!doc.IsObject()) throw UsageError("a person must be a JSON object");
    CheckMembers(doc, "", {"id", "name", "gender", "birth", "rules", "notes", "created", "changed"});

    TPerson p;
    // Null counts as missing here, and p.Id then keeps its initial value. A number too large for
    // 64 signed bits fails IsInt64 and is refused, not cut short.
    if (const Value* id = Find(doc, "id"); id != nullptr && !id->IsNull()) {
        if (!id->IsInt64() || id->GetInt64() < 1) Bad("id", "must be a whole number from 1 on");
        p.Id = id->GetInt64();
    }
    p.Name = Text(Need(doc, "name", "name"), "name");
    const std::string gender = Text(Need(doc, "gender", "gender"), "gender");
    if (gender != "male" && gender != "female") Bad("gender", "must be \"male\" or \"female\"");
    p.IsFemale = gender == "female";
    p.Birth = ReadBirth(Need(doc, "birth", "birth"));
    if (const Value* r = Find(doc, "rules")) p.Rules = ReadRules(*r);
    if (const Value* n = Find(doc, "notes")) {
        if (!n->IsString()) Bad("notes", "must be a string");
        p.Notes = Text(*n, "notes");
    }
    // Both times follow one path, and null is accepted as missing. The text is kept as it was
    // given, including a fraction of a second.
    for (const char* when : {"created", "changed"}) {
        if (const Value* t = Find(doc, when); t != nullptr && !t->IsNull()) {
            std::string s = Text(*t, when);
            if (!IsUtcTime(s)) Bad(when, "must be a UTC time such as 2024-03-01T08:15:00Z");
            (std::string_view(when) == "created" ? p.Created : p.Changed) = std::move(s);
        }
    }
    // Runs last because it looks at the complete person; its text is thrown as it stands, with no
    // member name put in front.
    if (std::string problem = store::PersonProblem(p); !problem.empty()) throw UsageError(problem);
    return p;
}

}  // namespace ziwei::cli
