#include "core/time_zones.h"

#include <absl/time/civil_time.h>
#include <absl/time/time.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace ziwei {

namespace {

constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

std::string ZoneDirectory()
{
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

std::string Lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// A signed duration of the source text: "2", "-1", "0:30", "-0:25:21", "-" (none).
std::optional<int> DurationSeconds(std::string_view s)
{
    if (s == "-") return 0;
    int sign = 1;
    if (!s.empty() && s.front() == '-') {
        sign = -1;
        s.remove_prefix(1);
    }
    int total = 0, scale = 3600;
    while (true) {
        int part = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), part);
        if (ec != std::errc{} || end == s.data() || scale == 0) return std::nullopt;
        total += part * scale;
        s.remove_prefix(static_cast<std::size_t>(end - s.data()));
        if (s.empty()) return sign * total;
        if (s.front() != ':') return std::nullopt;
        s.remove_prefix(1);
        scale /= 60;
    }
}

// The index of `word` among `names` as an abbreviation of one of them ("Ja",
// "Au", "lastSu" without "last"), or nothing.
template <std::size_t N>
std::optional<int> NameIndex(std::string_view word, const std::array<std::string_view, N>& names)
{
    if (word.empty()) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (names[i].size() >= word.size() && Lower(names[i].substr(0, word.size())) == Lower(word))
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

// The day of a day field in a month: "5", "lastSun", "Sun>=8", "Sat<=24".
std::optional<absl::CivilDay> DayOfField(std::string_view field, std::int64_t year, int month)
{
    const absl::CivilDay first(year, month, 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), n);
    if (ec == std::errc{} && end == field.data() + field.size()) return first + (n - 1);
    if (field.substr(0, 4) == "last") {
        const auto wd = NameIndex(field.substr(4), WeekdayNames);
        if (!wd) return std::nullopt;
        return absl::PrevWeekday(absl::CivilDay(absl::CivilMonth(first) + 1), Weekdays[static_cast<std::size_t>(*wd)]);
    }
    const std::size_t op = field.find_first_of("<>");
    if (op == std::string_view::npos || op + 2 >= field.size() || field[op + 1] != '=') return std::nullopt;
    const auto wd = NameIndex(field.substr(0, op), WeekdayNames);
    const std::string_view num = field.substr(op + 2);
    const auto [e2, ec2] = std::from_chars(num.data(), num.data() + num.size(), n);
    if (!wd || ec2 != std::errc{} || e2 != num.data() + num.size()) return std::nullopt;
    const absl::Weekday w = Weekdays[static_cast<std::size_t>(*wd)];
    const absl::CivilDay d = first + (n - 1);
    return field[op] == '>' ? absl::NextWeekday(d - 1, w) : absl::PrevWeekday(d + 1, w);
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
};

struct TRuleSave {
    std::int64_t From = 0, To = 0;
    int Save = 0;
};

struct TSource {
    std::string Problem;                                 // why the source could not be read; empty when it was
    std::unordered_map<std::string, std::string> Names;  // lower-case zone or link name -> zone name
    std::unordered_map<std::string, std::vector<TZoneLine>> Zones;
};

std::optional<std::int64_t> YearField(std::string_view s, std::int64_t only)
{
    if (s.starts_with("mi")) return std::numeric_limits<int>::min();
    if (s.starts_with("ma")) return std::numeric_limits<int>::max();
    if (s.starts_with("o")) return only;
    std::int64_t y = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), y);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return y;
}

// The fields of a zone line from its standard offset on; false when they do not parse.
bool ReadZoneLine(const std::vector<std::string_view>& f, std::size_t at, TZoneLine& line)
{
    if (f.size() < at + 3) return false;
    const auto off = DurationSeconds(f[at]);
    if (!off) return false;
    line.StdOff = *off;
    line.Rules = std::string(f[at + 1]);
    if (f.size() == at + 3) return true;
    line.Last = false;
    const auto year = YearField(f[at + 3], 0);
    if (!year || f.size() > at + 7) return false;
    int month = 1;
    if (f.size() > at + 4) {
        const auto m = NameIndex(f[at + 4], MonthNames);
        if (!m) return false;
        month = *m + 1;
    }
    absl::CivilDay day(*year, month, 1);
    if (f.size() > at + 5) {
        const auto d = DayOfField(f[at + 5], *year, month);
        if (!d) return false;
        day = *d;
    }
    int secs = 0;
    if (f.size() > at + 6) {
        std::string_view t = f[at + 6];
        if (!t.empty() && std::string_view("wsugz").find(t.back()) != std::string_view::npos) {
            line.UntilKind = t.back() == 'w' ? 'w' : t.back() == 's' ? 's' : 'u';
            t.remove_suffix(1);
        }
        const auto s = DurationSeconds(t);
        if (!s) return false;
        secs = *s;
    }
    line.Until = absl::CivilSecond(day) + secs;
    return true;
}

TSource ReadSource()
{
    TSource src;
    const std::string path = ZoneDirectory() + "/tzdata.zi";
    std::ifstream in(path);
    if (!in) {
        src.Problem = "cannot read " + path;
        return src;
    }
    std::unordered_map<std::string, std::vector<TRuleSave>> rules;
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    std::vector<TZoneLine>* zone = nullptr;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::vector<std::string_view> f;
        std::istringstream words(text);
        std::vector<std::string> owned;
        for (std::string w; words >> w;) owned.push_back(w);
        for (const std::string& w : owned) f.emplace_back(w);
        if (f.empty() || f[0].starts_with("#")) continue;
        bool ok = true;
        if (f[0] == "R") {
            const auto from = f.size() == 10 ? YearField(f[2], 0) : std::nullopt;
            const auto to = from ? YearField(f[3], *from) : std::nullopt;
            std::string_view save = f.size() == 10 ? f[8] : "";
            if (!save.empty() && (save.back() == 's' || save.back() == 'd')) save.remove_suffix(1);
            const auto amount = DurationSeconds(save);
            ok = from && to && amount;
            if (ok) rules[std::string(f[1])].push_back({*from, *to, *amount});
            zone = nullptr;
        } else if (f[0] == "L") {
            ok = f.size() == 3;
            if (ok) links.emplace_back(std::string(f[2]), std::string(f[1]));
            zone = nullptr;
        } else if (f[0] == "Z") {
            ok = f.size() >= 2;
            if (ok) {
                zone = &src.Zones[std::string(f[1])];
                src.Names[Lower(f[1])] = std::string(f[1]);
                TZoneLine line;
                ok = ReadZoneLine(f, 2, line);
                zone->push_back(line);
            }
        } else {
            TZoneLine line;
            ok = zone && !zone->back().Last && ReadZoneLine(f, 0, line);
            if (ok) zone->push_back(line);
        }
        if (!ok) {
            src.Problem = path + " line " + std::to_string(number) + " does not parse";
            src.Names.clear();
            src.Zones.clear();
            return src;
        }
    }
    for (const auto& [link, target] : links)
        if (src.Zones.count(target)) src.Names.emplace(Lower(link), target);
    // The summer time a line's rules count below zero in the years the line
    // was in force.
    for (auto& [name, lines] : src.Zones) {
        std::int64_t startYear = std::numeric_limits<int>::min();
        for (TZoneLine& line : lines) {
            const std::int64_t endYear = line.Last ? std::numeric_limits<int>::max() : line.Until.year();
            if (const auto fixed = DurationSeconds(line.Rules)) {
                line.Lowering = std::min(0, *fixed);
            } else if (const auto it = rules.find(line.Rules); it != rules.end()) {
                for (const TRuleSave& r : it->second)
                    if (r.From <= endYear && r.To >= startYear) line.Lowering = std::min(line.Lowering, r.Save);
            }
            startYear = endYear;
        }
    }
    return src;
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

    int DstAt(std::int64_t utc, int offset) const
    {
        const auto it = std::upper_bound(Stretches.begin(), Stretches.end(), utc,
                                         [](std::int64_t t, const auto& s) { return t < s.first; });
        const int standard = it == Stretches.end() ? Stretches.back().second : it->second;
        return std::max(0, offset - standard);
    }
};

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
    const absl::Time t = absl::FromUnixSeconds(utcSeconds);
    const int offset = static_cast<int>(Data->Zone.At(t).offset);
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

std::variant<TTimeZone, TTimeZoneError> LoadTimeZone(std::string_view name)
{
    const TSource& src = Source();
    if (!src.Problem.empty())
        return TTimeZoneError{TimeZoneFault::Unreadable, "the time-zone database is missing or damaged (" +
                                                             src.Problem + "): reinstall the tzdata package"};
    const auto named = src.Names.find(Lower(name));
    if (named == src.Names.end())
        return TTimeZoneError{TimeZoneFault::Unknown, "the time zone '" + std::string(name) +
                                                          "' is not known: give an IANA zone such as Asia/Shanghai"};
    const std::string& zoneName = named->second;

    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const TTimeZone::TData>> loaded;
    const std::lock_guard lock(mutex);
    if (const auto it = loaded.find(zoneName); it != loaded.end()) return TTimeZone(it->second);

    auto data = std::make_shared<TTimeZone::TData>();
    data->Name = zoneName;
    if (!absl::LoadTimeZone(zoneName, &data->Zone))
        return TTimeZoneError{TimeZoneFault::Unreadable, "the time-zone file of " + zoneName + " in " +
                                                             ZoneDirectory() +
                                                             " is missing or damaged: reinstall the tzdata package"};
    for (const TZoneLine& line : src.Zones.at(zoneName)) {
        const int standard = line.StdOff + line.Lowering;
        if (line.Last) {
            data->Stretches.emplace_back(Never, standard);
            break;
        }
        std::int64_t end = line.Until - Epoch;
        if (line.UntilKind == 'w') end = absl::ToUnixSeconds(data->Zone.At(line.Until).pre);
        else if (line.UntilKind == 's') end -= line.StdOff;
        data->Stretches.emplace_back(end, standard);
    }
    loaded.emplace(zoneName, data);
    return TTimeZone(std::move(data));
}

}  // namespace ziwei
