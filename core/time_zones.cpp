#include "core/time_zones.h"

#include <absl/time/civil_time.h>
#include <absl/time/time.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ascii.h"
#include "core/time_zones_testing.h"

namespace ziwei {

namespace {

constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

// A file of the database is read only when it is a regular file of at most
// this size. The source text is about 110 KB and a compiled zone file a few
// KB; 4 MiB leaves room for a source text many times today's, while a device,
// a FIFO or a runaway file in the database's place is refused before it is
// read, with memory to match.
constexpr std::size_t DatabaseFileCap = std::size_t{4} << 20;

enum class FileFault { None, Unreadable, NotRegular, TooLarge };

// An open file descriptor, closed when it goes.
class TOpenFile {
public:
    explicit TOpenFile(const std::string& path) : Fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {}
    ~TOpenFile()
    {
        if (Fd >= 0) ::close(Fd);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

    const int Fd;
};

// Reads a file of the database whole into `bytes`. It is opened without
// waiting, so that a FIFO is refused at once rather than waited on.
FileFault ReadDatabaseFile(const std::string& path, std::string& bytes)
{
    const TOpenFile file(path);
    struct stat st {};
    if (file.Fd < 0 || ::fstat(file.Fd, &st) != 0) return FileFault::Unreadable;
    if (!S_ISREG(st.st_mode)) return FileFault::NotRegular;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > DatabaseFileCap) return FileFault::TooLarge;
    // Room for one byte more than the file's size shows its end; a file that
    // grows while it is read is read on up to one byte beyond the cap.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == bytes.size()) {
            if (have > DatabaseFileCap) break;
            bytes.resize(std::min(2 * have, DatabaseFileCap + 1));
        }
        const ssize_t n = ::read(file.Fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileFault::Unreadable;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > DatabaseFileCap) return FileFault::TooLarge;
    bytes.resize(have);
    return FileFault::None;
}

std::string ZoneDirectory()
{
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

std::string Lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = AsciiLower(c);
    return r;
}

// Why a line of the source text is refused ("does not parse").
struct TLineFault {
    std::string Why;
};

[[noreturn]] void RefuseLine(std::string_view why) { throw TLineFault{std::string(why)}; }

constexpr std::string_view DoesNotParse = "does not parse";
constexpr std::string_view OutOfRange = "holds a number out of range";

// The digits at the front of `s` as a number of at most `maxDigits` digits,
// taken off `s`: none is a line that does not parse, more a number out of range.
std::int64_t LeadingNumber(std::string_view& s, std::size_t maxDigits)
{
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0) RefuseLine(DoesNotParse);
    if (n > maxDigits) RefuseLine(OutOfRange);
    std::int64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value = value * 10 + (s[i] - '0');
    s.remove_prefix(n);
    return value;
}

// A signed duration of the source text: "2", "-1", "0:30", "-0:25:21", "-"
// (none), in seconds. The hours take at most six digits, the minutes and
// seconds 0 to 59, so that no sum can overflow.
std::int64_t DurationSeconds(std::string_view s)
{
    if (s == "-") return 0;
    const bool negative = s.starts_with('-');
    if (negative) s.remove_prefix(1);
    std::int64_t total = LeadingNumber(s, 6) * 3600;
    for (const int scale : {60, 1}) {
        if (s.empty()) break;
        if (s.front() != ':') RefuseLine(DoesNotParse);
        s.remove_prefix(1);
        const std::int64_t part = LeadingNumber(s, 2);
        if (part > 59) RefuseLine(OutOfRange);
        total += part * scale;
    }
    if (!s.empty()) RefuseLine(DoesNotParse);
    return negative ? -total : total;
}

// A duration that must lie within [low, high] seconds, or the line is
// refused for the reason given.
int BoundedDuration(std::string_view s, std::int64_t low, std::int64_t high, std::string_view why)
{
    const std::int64_t d = DurationSeconds(s);
    if (d < low || d > high) RefuseLine(why);
    return static_cast<int>(d);
}

constexpr int DaySeconds = 86400;

// Summer time of more than a day either way is no clock's.
int SaveSeconds(std::string_view s)
{
    return BoundedDuration(s, -DaySeconds, DaySeconds, "gives summer time of more than a day");
}

// A zone's offset from UTC: more than -25 hours and less than 26 hours, the
// range the compiled files' format allows.
int StandardOffsetSeconds(std::string_view s)
{
    return BoundedDuration(s, -89999, 93599, "gives an offset from UTC beyond 25 hours");
}

// The time of day a stretch ends at: within a week either way of midnight
// (the database writes times such as 24:00 and 25:00).
int TimeOfDaySeconds(std::string_view s) { return BoundedDuration(s, -7 * DaySeconds, 7 * DaySeconds, OutOfRange); }

// A time of day with the clock it is read on: the wall clock ('w', also
// when no letter is written), standard time ('s') or universal time ('u',
// written u, g or z).
std::pair<int, char> TimeOfDayField(std::string_view t)
{
    char kind = 'w';
    if (!t.empty() && std::string_view("wsugz").find(t.back()) != std::string_view::npos) {
        kind = t.back() == 'w' ? 'w' : t.back() == 's' ? 's' : 'u';
        t.remove_suffix(1);
    }
    return {TimeOfDaySeconds(t), kind};
}

// The index of `word` among `names` as an abbreviation of one of them ("Ja",
// "Au", "lastSu" without "last"), or nothing.
template <std::size_t N>
std::optional<int> NameIndex(std::string_view word, const std::array<std::string_view, N>& names)
{
    if (word.empty()) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (names[i].size() >= word.size() && EqualsIgnoringCase(names[i].substr(0, word.size()), word))
            return static_cast<int>(i);
    return std::nullopt;
}

constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> WeekdayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
constexpr std::array<absl::Weekday, 7> Weekdays{
    absl::Weekday::monday, absl::Weekday::tuesday,  absl::Weekday::wednesday, absl::Weekday::thursday,
    absl::Weekday::friday, absl::Weekday::saturday, absl::Weekday::sunday};

absl::Weekday WeekdayOfName(std::string_view name)
{
    const auto wd = NameIndex(name, WeekdayNames);
    if (!wd) RefuseLine(DoesNotParse);
    return Weekdays[static_cast<std::size_t>(*wd)];
}

// A day of the month written as a number: 1 up to the month's last day.
int DayNumber(std::string_view s, absl::CivilMonth month)
{
    const std::int64_t n = LeadingNumber(s, 2);
    if (!s.empty()) RefuseLine(DoesNotParse);
    const int last = (absl::CivilDay(month + 1) - 1).day();
    if (n < 1 || n > last) RefuseLine(OutOfRange);
    return static_cast<int>(n);
}

// The day of a day field in a month: "5", "lastSun", "Sun>=8", "Sat<=24".
absl::CivilDay DayOfField(std::string_view field, absl::CivilMonth month)
{
    const absl::CivilDay first(month);
    if (!field.empty() && field.front() >= '0' && field.front() <= '9') return first + (DayNumber(field, month) - 1);
    if (field.starts_with("last")) return absl::PrevWeekday(absl::CivilDay(month + 1), WeekdayOfName(field.substr(4)));
    const std::size_t op = field.find_first_of("<>");
    if (op == std::string_view::npos || op + 1 >= field.size() || field[op + 1] != '=') RefuseLine(DoesNotParse);
    const absl::Weekday w = WeekdayOfName(field.substr(0, op));
    const absl::CivilDay d = first + (DayNumber(field.substr(op + 2), month) - 1);
    return field[op] == '>' ? absl::NextWeekday(d - 1, w) : absl::PrevWeekday(d + 1, w);
}

// A year written out: 1 to 9999.
std::int64_t YearNumber(std::string_view s)
{
    const std::int64_t y = LeadingNumber(s, 4);
    if (!s.empty()) RefuseLine(DoesNotParse);
    if (y < 1) RefuseLine(OutOfRange);
    return y;
}

// A rule's FROM or TO year: a year, "min", "max", or (for TO) "only", the
// FROM year again.
std::int64_t RuleYear(std::string_view s, std::optional<std::int64_t> only)
{
    if (s.size() >= 2 && std::string_view("minimum").starts_with(s)) return std::numeric_limits<int>::min();
    if (s.size() >= 2 && std::string_view("maximum").starts_with(s)) return std::numeric_limits<int>::max();
    if (only && !s.empty() && std::string_view("only").starts_with(s)) return *only;
    return YearNumber(s);
}

// One stretch of a zone's history: its standard offset, and the summer
// time its rules count below zero (which makes the winter the standard).
struct TZoneLine {
    int StdOff = 0;
    std::string Rules;  // "-", a fixed amount, or a rule name
    bool Last = true;   // no end
    absl::CivilSecond Until;
    char UntilKind = 'w';  // wall clock, 's'tandard time or 'u'niversal time
    int Lowering = 0;      // <= 0
    int Raising = 0;       // >= 0: the most summer time its rules (or those still in force) give
    std::size_t LineNumber = 0;
};

struct TRuleSave {
    std::int64_t From = 0, To = 0;
    int Save = 0;
};

struct TSource {
    std::string Path;                                    // the source text's file
    std::string Problem;                                 // why the source could not be read; empty when it was
    std::unordered_map<std::string, std::string> Names;  // lower-case zone or link name -> zone name
    std::unordered_map<std::string, std::vector<TZoneLine>> Zones;
};

// Whether a line's rules field is a fixed amount of summer time ("1", "-1",
// "0:30") rather than "-" or a rule name.
bool IsFixedAmount(std::string_view rules)
{
    const std::string_view digits = rules.starts_with('-') ? rules.substr(1) : rules;
    return !digits.empty() && digits.front() >= '0' && digits.front() <= '9';
}

// The fields of a zone line from its standard offset on.
TZoneLine ReadZoneLine(const std::vector<std::string_view>& f, std::size_t at)
{
    if (f.size() < at + 3 || f.size() > at + 7) RefuseLine(DoesNotParse);
    TZoneLine line;
    line.StdOff = StandardOffsetSeconds(f[at]);
    line.Rules = std::string(f[at + 1]);
    if (IsFixedAmount(line.Rules)) SaveSeconds(line.Rules);
    if (f.size() == at + 3) return line;
    line.Last = false;
    const std::int64_t year = YearNumber(f[at + 3]);
    int month = 1;
    if (f.size() > at + 4) {
        const auto m = NameIndex(f[at + 4], MonthNames);
        if (!m) RefuseLine(DoesNotParse);
        month = *m + 1;
    }
    absl::CivilDay day(year, month, 1);
    if (f.size() > at + 5) day = DayOfField(f[at + 5], absl::CivilMonth(year, month));
    int secs = 0;
    if (f.size() > at + 6) std::tie(secs, line.UntilKind) = TimeOfDayField(f[at + 6]);
    line.Until = absl::CivilSecond(day) + secs;
    return line;
}

// A zone or link name as the database writes them ("America/Argentina/Salta",
// "Etc/GMT+5"): parts of letters, digits and ". _ + -", none starting with a
// dot, so that no name leads out of the database's directory.
bool IsZoneName(std::string_view name)
{
    if (name.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part.front() == '.') return false;
        for (const char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) ||
                  std::string_view("._+-").find(c) != std::string_view::npos))
                return false;
        if (slash == name.size()) return true;
        start = slash + 1;
    }
}

std::string_view ZoneNameField(std::string_view name)
{
    if (!IsZoneName(name)) RefuseLine(DoesNotParse);
    return name;
}

// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view line)
{
    constexpr std::string_view Blanks = " \t\r\v\f";
    std::vector<std::string_view> words;
    std::size_t at = line.find_first_not_of(Blanks);
    while (at != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(Blanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(Blanks, end);
    }
    return words;
}

// The source text read whole: every zone complete and every number in range,
// or the reason it is not, naming the file and the line.
TSource ParseSource(std::string_view text, const std::string& path)
{
    TSource src;
    src.Path = path;
    auto refuse = [&](std::string problem) {
        src.Problem = path + " " + problem;
        src.Names.clear();
        src.Zones.clear();
        return std::move(src);
    };
    if (!text.empty() && text.back() != '\n') return refuse("is cut short: its last line has no line break");
    std::unordered_map<std::string, std::vector<TRuleSave>> rules;
    struct TLink {
        std::string Name, Target;
        std::size_t LineNumber;
    };
    std::vector<TLink> links;
    std::string zoneName;  // the zone whose lines are being read
    std::vector<TZoneLine>* zone = nullptr;
    // A zone is whole when its last line has no end.
    auto zoneIsWhole = [&] { return !zone || zone->back().Last; };
    std::size_t number = 0;
    try {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            const std::vector<std::string_view> f = Words(text.substr(at, end - at));
            at = end + 1;
            ++number;
            if (f.empty() || f[0].starts_with("#")) continue;
            const bool continuation = f[0] != "R" && f[0] != "L" && f[0] != "Z";
            if (!continuation && !zoneIsWhole())
                return refuse("is cut short: the zone " + zoneName + " ends on line " +
                              std::to_string(zone->back().LineNumber) + ", which has an UNTIL date");
            if (f[0] == "R") {
                zone = nullptr;
                if (f.size() != 10) RefuseLine(DoesNotParse);
                if (IsFixedAmount(f[1]) || f[1] == "-") RefuseLine(DoesNotParse);
                const std::int64_t from = RuleYear(f[2], std::nullopt);
                const std::int64_t to = RuleYear(f[3], from);
                if (to < from) RefuseLine("has a TO year before its FROM year");
                // The month, day and time of the change, checked on a leap
                // year so that February 29 is a day.
                const auto month = NameIndex(f[5], MonthNames);
                if (!month) RefuseLine(DoesNotParse);
                DayOfField(f[6], absl::CivilMonth(2000, *month + 1));
                TimeOfDayField(f[7]);
                std::string_view save = f[8];
                if (!save.empty() && (save.back() == 's' || save.back() == 'd')) save.remove_suffix(1);
                rules[std::string(f[1])].push_back({from, to, SaveSeconds(save)});
            } else if (f[0] == "L") {
                zone = nullptr;
                if (f.size() != 3) RefuseLine(DoesNotParse);
                links.push_back({std::string(ZoneNameField(f[2])), std::string(ZoneNameField(f[1])), number});
            } else if (f[0] == "Z") {
                if (f.size() < 2) RefuseLine(DoesNotParse);
                zoneName = ZoneNameField(f[1]);
                if (!src.Names.emplace(Lower(zoneName), zoneName).second) RefuseLine("repeats the name " + zoneName);
                zone = &src.Zones[zoneName];
                zone->push_back(ReadZoneLine(f, 2));
                zone->back().LineNumber = number;
            } else {
                if (zoneIsWhole()) RefuseLine(DoesNotParse);
                TZoneLine line = ReadZoneLine(f, 0);
                line.LineNumber = number;
                if (!line.Last && line.Until <= zone->back().Until) RefuseLine("ends no later than the line before it");
                zone->push_back(std::move(line));
            }
        }
    } catch (const TLineFault& fault) {
        return refuse("line " + std::to_string(number) + " " + fault.Why);
    }
    if (!zoneIsWhole())
        return refuse("is cut short: the zone " + zoneName + " ends on line " +
                      std::to_string(zone->back().LineNumber) + ", which has an UNTIL date");
    if (src.Zones.empty()) return refuse("holds no zones");
    for (const TLink& link : links) {
        if (!src.Zones.count(link.Target))
            return refuse("line " + std::to_string(link.LineNumber) + " links to " + link.Target +
                          ", which is not a zone");
        if (!src.Names.emplace(Lower(link.Name), link.Target).second)
            return refuse("line " + std::to_string(link.LineNumber) + " repeats the name " + link.Name);
    }
    // The summer time a line's rules count below zero, and the most they
    // give, in the years the line was in force.
    for (auto& [name, lines] : src.Zones) {
        std::int64_t startYear = std::numeric_limits<int>::min();
        for (TZoneLine& line : lines) {
            const std::int64_t endYear = line.Last ? std::numeric_limits<int>::max() : line.Until.year();
            if (IsFixedAmount(line.Rules)) {
                const int fixed = static_cast<int>(DurationSeconds(line.Rules));
                line.Lowering = std::min(0, fixed);
                line.Raising = std::max(0, fixed);
            } else if (const auto it = rules.find(line.Rules); it != rules.end()) {
                // The rules of the last year before the line may still be in force.
                std::int64_t lastYearBefore = std::numeric_limits<std::int64_t>::min();
                for (const TRuleSave& r : it->second)
                    if (r.To < startYear) lastYearBefore = std::max(lastYearBefore, r.To);
                for (const TRuleSave& r : it->second) {
                    if (r.From <= endYear && r.To >= startYear) {
                        line.Lowering = std::min(line.Lowering, r.Save);
                        line.Raising = std::max(line.Raising, r.Save);
                    } else if (r.To == lastYearBefore) {
                        line.Raising = std::max(line.Raising, r.Save);
                    }
                }
            } else if (line.Rules != "-") {
                return refuse("line " + std::to_string(line.LineNumber) + " uses the rules " + line.Rules +
                              ", which it does not hold");
            }
            startYear = endYear;
        }
    }
    return src;
}

TSource ReadSource()
{
    const std::string path = ZoneDirectory() + "/tzdata.zi";
    std::string text;
    switch (ReadDatabaseFile(path, text)) {
    case FileFault::None: return ParseSource(text, path);
    case FileFault::Unreadable: break;
    case FileFault::NotRegular: return TSource{path, path + " is not a regular file", {}, {}};
    case FileFault::TooLarge: return TSource{path, path + " is larger than 4 MiB", {}, {}};
    }
    return TSource{path, "cannot read " + path, {}, {}};
}

// Whether the counts in a compiled zone file's headers fit within the file.
// Abseil sizes its tables by them before it reads the data, so counts that a
// damaged header inflates would have it reserve gigabytes.
bool ZoneFileCountsFit(std::string_view bytes)
{
    constexpr std::size_t HeaderSize = 44;  // "TZif", version, 15 reserved bytes, six counts
    std::size_t at = 0;
    // Version 1 data, then in later versions a second header and its data
    // with 64-bit times.
    for (const std::uint64_t timeSize : {4, 8}) {
        if (bytes.size() - at < HeaderSize || bytes.substr(at, 4) != "TZif") return false;
        std::array<std::uint64_t, 6> counts{};
        for (std::size_t i = 0; i < counts.size(); ++i)
            for (std::size_t b = 0; b < 4; ++b)
                counts[i] = counts[i] << 8 | static_cast<unsigned char>(bytes[at + 20 + 4 * i + b]);
        const auto [isUt, isStd, leaps, times, types, chars] = counts;
        const std::uint64_t data = times * (timeSize + 1) + types * 6 + chars + leaps * (timeSize + 4) + isStd + isUt;
        const char version = bytes[at + 4];
        at += HeaderSize;
        if (data > bytes.size() - at) return false;
        at += data;
        if (version == '\0') break;
    }
    return true;
}

const TSource& Source()
{
    static const TSource source = ReadSource();
    return source;
}

absl::CivilSecond CivilOf(const TCivilTime& t)
{
    return absl::CivilSecond(absl::CivilDay(t.Date.Yr, t.Date.Mth, t.Date.Day)) + t.Seconds;
}

const absl::CivilSecond Epoch(1970, 1, 1);

}  // namespace

struct TTimeZone::TData {
    std::string Name;
    absl::TimeZone Zone;
    // Each stretch of the zone's history: its end in UTC seconds (Never for
    // the last) and the standard offset in force until then.
    std::vector<std::pair<std::int64_t, int>> Stretches;

    std::size_t StretchAt(std::int64_t utc) const
    {
        const auto it = std::upper_bound(Stretches.begin(), Stretches.end(), utc,
                                         [](std::int64_t t, const auto& s) { return t < s.first; });
        return it == Stretches.end() ? Stretches.size() - 1 : static_cast<std::size_t>(it - Stretches.begin());
    }

    int DstAt(std::int64_t utc, int offset) const { return std::max(0, offset - Stretches[StretchAt(utc)].second); }
};

namespace {

int OffsetAt(const absl::TimeZone& zone, std::int64_t utc) { return zone.At(absl::FromUnixSeconds(utc)).offset; }

// The moments the compiled file changes the offset, up to the end of the
// calendar's last year.
std::vector<std::int64_t> OffsetChanges(const absl::TimeZone& zone)
{
    const absl::Time limit = absl::FromCivil(absl::CivilSecond(2104, 1, 1), absl::UTCTimeZone());
    std::vector<std::int64_t> changes;
    absl::Time t = absl::InfinitePast();
    absl::TimeZone::CivilTransition change;
    while (zone.NextTransition(t, &change)) {
        // The clock time after a change was read once (forward, or no change
        // of offset), or first when the clocks went back.
        const absl::TimeZone::TimeInfo after = zone.At(change.to);
        const absl::Time moment = after.kind == absl::TimeZone::TimeInfo::UNIQUE ? after.pre : after.trans;
        if (moment >= limit || moment <= t) break;
        changes.push_back(absl::ToUnixSeconds(moment));
        t = moment;
    }
    return changes;
}

// Whether the compiled file's offsets agree with the source text: at each
// change of offset, and a day into each stretch of the zone's history, the
// offset less the stretch's standard offset is summer time that the
// stretch's rules can give; and a stretch whose rules count summer time
// below zero shows its standard offset (the winter) at some time. The end of
// a stretch written in wall-clock time is placed by the compiled offsets and
// can come late by the change it makes, so within a day of an end either
// stretch beside it may answer.
bool OffsetsAgree(const TTimeZone::TData& data, const std::vector<TZoneLine>& lines)
{
    const std::size_t count = data.Stretches.size();
    std::vector<std::int64_t> moments = OffsetChanges(data.Zone);
    const std::int64_t firstEnd = data.Stretches.front().first;
    moments.push_back((moments.empty() ? std::min<std::int64_t>(firstEnd, 0) : std::min(moments.front(), firstEnd)) -
                      2 * DaySeconds);
    for (std::size_t i = 0; i + 1 < count; ++i) moments.push_back(data.Stretches[i].first + DaySeconds);
    std::vector<bool> showsStandard(count, false);
    for (const std::int64_t t : moments) {
        const int offset = OffsetAt(data.Zone, t);
        const std::size_t own = data.StretchAt(t);
        std::vector<std::size_t> stretches{own};
        if (own > 0 && t - data.Stretches[own - 1].first < DaySeconds) stretches.push_back(own - 1);
        if (own + 1 < count && data.Stretches[own].first - t <= DaySeconds) stretches.push_back(own + 1);
        bool fits = false;
        for (const std::size_t i : stretches) {
            const int summer = offset - data.Stretches[i].second;
            if (summer < 0 || summer > lines[i].Raising - lines[i].Lowering) continue;
            fits = true;
            if (summer == 0) showsStandard[i] = true;
        }
        if (!fits) return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (lines[i].Lowering < 0 && !showsStandard[i]) return false;
    return true;
}

}  // namespace

TCivilTime CivilTimeOfSeconds(std::int64_t seconds)
{
    const absl::CivilSecond c = Epoch + seconds;
    const absl::CivilDay d(c);
    return TCivilTime{TGCDate{static_cast<std::uint16_t>(d.year()), static_cast<std::uint8_t>(d.month()),
                              static_cast<std::uint8_t>(d.day())},
                      static_cast<int>(c - absl::CivilSecond(d))};
}

std::int64_t SecondsOfCivilTime(const TCivilTime& t) { return CivilOf(t) - Epoch; }

TTimeZone::TTimeZone(std::shared_ptr<const TData> data) : Data(std::move(data)) {}

const std::string& TTimeZone::Name() const { return Data->Name; }

TClockReading TTimeZone::At(std::int64_t utcSeconds) const
{
    const int offset = OffsetAt(Data->Zone, utcSeconds);
    return TClockReading{utcSeconds, offset, Data->DstAt(utcSeconds, offset)};
}

TClockLookup TTimeZone::Lookup(const TCivilTime& t) const
{
    const absl::TimeZone::TimeInfo info = Data->Zone.At(CivilOf(t));
    TClockLookup r;
    switch (info.kind) {
    case absl::TimeZone::TimeInfo::UNIQUE: r.Earlier = r.Later = At(absl::ToUnixSeconds(info.pre)); break;
    case absl::TimeZone::TimeInfo::SKIPPED: {
        r.Kind = ClockTimeKind::Skipped;
        const std::int64_t jump = absl::ToUnixSeconds(info.trans);
        r.Earlier = At(jump - 1);
        r.Earlier.UtcSeconds = jump;
        r.Later = At(jump);
        break;
    }
    case absl::TimeZone::TimeInfo::REPEATED:
        r.Kind = ClockTimeKind::Repeated;
        r.Earlier = At(absl::ToUnixSeconds(info.pre));
        r.Later = At(absl::ToUnixSeconds(info.post));
        break;
    }
    return r;
}

namespace {

TTimeZoneError DamagedDatabase(const std::string& problem)
{
    return TTimeZoneError{TimeZoneFault::Unreadable, "the time-zone database is missing or damaged (" + problem +
                                                         "): reinstall the tzdata package"};
}

TTimeZoneError DamagedZoneFile(const std::string& zoneName)
{
    return TTimeZoneError{TimeZoneFault::Unreadable, "the time-zone file of " + zoneName + " in " + ZoneDirectory() +
                                                         " is missing or damaged: reinstall the tzdata package"};
}

}  // namespace

std::variant<TTimeZone, TTimeZoneError> LoadTimeZone(std::string_view name)
{
    const TSource& src = Source();
    if (!src.Problem.empty()) return DamagedDatabase(src.Problem);
    const auto named = src.Names.find(Lower(name));
    if (named == src.Names.end())
        return TTimeZoneError{TimeZoneFault::Unknown, "the time zone '" + std::string(name) +
                                                          "' is not known: give an IANA zone such as Asia/Shanghai"};
    const std::string& zoneName = named->second;

    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const TTimeZone::TData>> loaded;
    const std::lock_guard lock(mutex);
    if (const auto it = loaded.find(zoneName); it != loaded.end()) return TTimeZone(it->second);

    // The compiled file is looked at before Abseil reads it: a regular file
    // of sane size whose headers' counts fit within it.
    std::string compiled;
    if (ReadDatabaseFile(ZoneDirectory() + "/" + zoneName, compiled) != FileFault::None || !ZoneFileCountsFit(compiled))
        return DamagedZoneFile(zoneName);
    auto data = std::make_shared<TTimeZone::TData>();
    data->Name = zoneName;
    if (!absl::LoadTimeZone(zoneName, &data->Zone)) return DamagedZoneFile(zoneName);
    const std::vector<TZoneLine>& lines = src.Zones.at(zoneName);
    for (const TZoneLine& line : lines) {
        const int standard = line.StdOff + line.Lowering;
        if (line.Last) {
            data->Stretches.emplace_back(Never, standard);
            break;
        }
        std::int64_t end = line.Until - Epoch;
        if (line.UntilKind == 'w') end = absl::ToUnixSeconds(data->Zone.At(line.Until).pre);
        else if (line.UntilKind == 's') end -= line.StdOff;
        if (!data->Stretches.empty() && end <= data->Stretches.back().first)
            return DamagedDatabase(src.Path + " line " + std::to_string(line.LineNumber) +
                                   " ends no later than the line before it");
        data->Stretches.emplace_back(end, standard);
    }
    if (!OffsetsAgree(*data, lines))
        return DamagedDatabase(src.Path + " and the zone file of " + zoneName + " disagree on its offsets");
    loaded.emplace(zoneName, data);
    return TTimeZone(std::move(data));
}

namespace detail {

std::string TimeZoneSourceProblem(std::string_view text) { return ParseSource(text, "tzdata.zi").Problem; }

}  // namespace detail

}  // namespace ziwei
