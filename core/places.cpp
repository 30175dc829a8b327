#include "core/places.h"

#include <locale.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <optional>
#include <unordered_map>

#include <geonames.h>

#include "core/ascii.h"
#include "core/run_time_library.h"

namespace ziwei {

namespace {

// Base letters of the Latin letters U+00C0 .. U+017F, so that "Urumqi" finds
// "Ürümqi"; '*' marks signs that are not letters (× and ÷).
constexpr std::string_view Latin1Base = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo*ouuuuyty";
constexpr std::string_view LatinExtABase =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
static_assert(Latin1Base.size() == 64);
static_assert(LatinExtABase.size() == 128);

// The key a Latin name is compared by: lower case, accents taken off, and
// spaces, hyphens, apostrophes and dots left out ("Xi'an" = "xian",
// "Kuala Lumpur" = "kualalumpur"). A comma, which parts a label into town,
// region and country, becomes '|', so that a part of a name never matches
// across two parts of a label. Other characters stay as they are.
void FoldAppend(std::string& out, std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '-' || c == '\'' || c == '.' || c == '`') continue;
        if (c == ',') {
            out += '|';
            continue;
        }
        if ((c == 0xC3 || c == 0xC4 || c == 0xC5) && i + 1 < s.size()) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0x80 && d <= 0xBF) {
                const unsigned cp = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
                const char base = cp < 0x100 ? Latin1Base[cp - 0xC0] : LatinExtABase[cp - 0x100];
                if (base != '*') {
                    out += AsciiLower(base);
                    ++i;
                    continue;
                }
            }
        }
        out += AsciiLower(static_cast<char>(c));
    }
}

void FoldInto(std::string& out, std::string_view s)
{
    out.clear();
    FoldAppend(out, s);
}

// The folded key of PlaceLabel(p), made without building the label.
void FoldLabelInto(std::string& out, const TPlace& p)
{
    FoldInto(out, p.Name);
    if (!p.Region.empty() && p.Region != p.Name) {
        out += '|';
        FoldAppend(out, p.Region);
    }
    if (!p.Country.empty() && p.Country != p.Name && p.Country != p.Region) {
        out += '|';
        FoldAppend(out, p.Country);
    }
}

std::string FoldName(std::string_view s)
{
    std::string out;
    FoldInto(out, s);
    return out;
}

// The table of Chinese town names, as its file reads (see data/town_names.tsv).
constexpr std::string_view TownNamesText =
#include "town_names.inc"
    ;

// The fields of one tab-separated line.
std::vector<std::string_view> SplitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

double NumberField(std::string_view s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The rows of the table; a line that is a comment, empty or short of fields
// is not a row.
std::vector<TTownNames> ParseTownNames(std::string_view text)
{
    std::vector<TTownNames> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> f = SplitFields(line, '\t');
        if (f.size() < 12) continue;
        TTownNames r{f[0], f[1], f[2], f[3], f[4], f[5], {}, f[7], 0, 0, 0, f[11]};
        if (!f[6].empty()) r.Variants = SplitFields(f[6], ',');
        r.Latitude = NumberField(f[8]);
        r.Longitude = NumberField(f[9]);
        r.Population = static_cast<unsigned>(NumberField(f[10]));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Gives `p` the names of a row: the traditional name, unless it has one
// already, and every other form it lacks.
void AddNames(TPlace& p, const TTownNames& row)
{
    const auto add = [&p](std::string_view name) {
        if (name.empty() || p.Chinese == name ||
            std::find(p.ChineseVariants.begin(), p.ChineseVariants.end(), name) != p.ChineseVariants.end())
            return;
        if (p.Chinese.empty()) p.Chinese = name;
        else p.ChineseVariants.emplace_back(name);
    };
    add(row.Traditional);
    add(row.Simplified);
    for (const std::string_view v : row.Variants) add(v);
    if (p.AltName.empty()) p.AltName = row.AltName;
}

// The system gazetteer's calls. The library is opened the first time a place
// is looked up, not linked: it brings in GLib and GIO, whose loading and
// start-up would otherwise be paid by every run of every program of ours,
// most of which never look up a place.
struct GeonamesCalls {
    decltype(&geonames_get_n_cities) GetNCities = nullptr;
    decltype(&geonames_get_city) GetCity = nullptr;
    decltype(&geonames_city_free) CityFree = nullptr;
    decltype(&geonames_city_get_name) CityName = nullptr;
    decltype(&geonames_city_get_state) CityState = nullptr;
    decltype(&geonames_city_get_country) CityCountry = nullptr;
    decltype(&geonames_city_get_country_code) CityCountryCode = nullptr;
    decltype(&geonames_city_get_timezone) CityTimezone = nullptr;
    decltype(&geonames_city_get_latitude) CityLatitude = nullptr;
    decltype(&geonames_city_get_longitude) CityLongitude = nullptr;
    decltype(&geonames_city_get_population) CityPopulation = nullptr;
};

// The calls of the installed libgeonames, or nothing when it cannot be
// opened. The library stays open for the life of the process.
std::optional<GeonamesCalls> OpenGeonames()
{
    TRunTimeLibrary lib("libgeonames.so.0");
    GeonamesCalls g;
    const bool complete =
        lib.Bind(g.GetNCities, "geonames_get_n_cities") && lib.Bind(g.GetCity, "geonames_get_city") &&
        lib.Bind(g.CityFree, "geonames_city_free") && lib.Bind(g.CityName, "geonames_city_get_name") &&
        lib.Bind(g.CityState, "geonames_city_get_state") && lib.Bind(g.CityCountry, "geonames_city_get_country") &&
        lib.Bind(g.CityCountryCode, "geonames_city_get_country_code") &&
        lib.Bind(g.CityTimezone, "geonames_city_get_timezone") &&
        lib.Bind(g.CityLatitude, "geonames_city_get_latitude") &&
        lib.Bind(g.CityLongitude, "geonames_city_get_longitude") &&
        lib.Bind(g.CityPopulation, "geonames_city_get_population");
    if (!complete) return std::nullopt;
    return g;
}

// Reads every town of the system gazetteer (none when it is not installed).
// Its names are read with the C locale in force on this thread, so that they
// come out in their Latin form whatever language the user's session speaks.
std::vector<TPlace> LoadSystemTowns(const std::optional<GeonamesCalls>& g)
{
    std::vector<TPlace> towns;
    if (!g) return towns;
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = c ? uselocale(c) : locale_t{};
    const int n = g->GetNCities();
    towns.reserve(static_cast<std::size_t>(std::max(n, 0)));
    auto text = [](const gchar* s) { return std::string(s ? s : ""); };
    for (int i = 0; i < n; ++i) {
        GeonamesCity* city = g->GetCity(i);
        if (!city) continue;
        TPlace p;
        p.Name = text(g->CityName(city));
        p.Region = text(g->CityState(city));
        p.Country = text(g->CityCountry(city));
        p.CountryCode = text(g->CityCountryCode(city));
        p.Zone = text(g->CityTimezone(city));
        p.Latitude = g->CityLatitude(city);
        p.Longitude = g->CityLongitude(city);
        p.Population = g->CityPopulation(city);
        g->CityFree(city);
        towns.push_back(std::move(p));
    }
    if (c) {
        uselocale(previous);
        freelocale(c);
    }
    return towns;
}

bool Contains(std::string_view hay, std::string_view needle)
{
    return !needle.empty() && hay.find(needle) != std::string_view::npos;
}

// True when `test` holds for one of the town's Chinese names.
template <class Test>
bool AnyChineseName(const TPlace& p, const Test& test)
{
    if (p.Chinese.empty()) return false;
    if (test(p.Chinese)) return true;
    return std::any_of(p.ChineseVariants.begin(), p.ChineseVariants.end(), test);
}

// The country's name as the gazetteer writes it, for a town added by the
// table: taken from the gazetteer's towns of that country, and for the two
// countries the gazetteer has no town of, from here.
std::string CountryName(std::string_view code, std::span<const TPlace> towns)
{
    for (const TPlace& p : towns)
        if (p.CountryCode == code) return p.Country;
    if (code == "MO") return "Macao S.A.R.";
    if (code == "SG") return "Singapore";
    return std::string(code);
}

}  // namespace

std::string PlaceLabel(const TPlace& p)
{
    std::string s = p.Name;
    if (!p.Region.empty() && p.Region != p.Name) s += ", " + p.Region;
    if (!p.Country.empty() && p.Country != p.Name && p.Country != p.Region) s += ", " + p.Country;
    return s;
}

const std::vector<TTownNames>& TownNameTable()
{
    static const std::vector<TTownNames> rows = ParseTownNames(TownNamesText);
    return rows;
}

namespace {

struct TGazetteer {
    std::vector<TPlace> Places;
    bool SystemOpened = false;
};

const TGazetteer& LoadedGazetteer()
{
    static const TGazetteer gazetteer = [] {
        const std::optional<GeonamesCalls> g = OpenGeonames();
        std::vector<TPlace> all = LoadSystemTowns(g);
        const std::size_t systemTowns = all.size();
        for (const TTownNames& row : TownNameTable()) {
            if (!row.Zone.empty()) {
                TPlace p;
                p.Name = row.Name;
                p.Region = row.Region;
                p.CountryCode = row.CountryCode;
                p.Country = CountryName(row.CountryCode, std::span(all.data(), systemTowns));
                p.Zone = row.Zone;
                p.Latitude = row.Latitude;
                p.Longitude = row.Longitude;
                p.Population = row.Population;
                AddNames(p, row);
                all.push_back(std::move(p));
                continue;
            }
            // The most populous town of that name (and region, where given) takes the names.
            TPlace* best = nullptr;
            for (std::size_t i = 0; i < systemTowns; ++i) {
                TPlace& p = all[i];
                if (p.CountryCode == row.CountryCode && p.Name == row.Name &&
                    (row.Region.empty() || p.Region == row.Region) && (!best || p.Population > best->Population))
                    best = &p;
            }
            if (best) AddNames(*best, row);
        }
        return TGazetteer{std::move(all), g.has_value()};
    }();
    return gazetteer;
}

}  // namespace

const std::vector<TPlace>& Gazetteer() { return LoadedGazetteer().Places; }

bool SystemGazetteerOpened() { return LoadedGazetteer().SystemOpened; }

std::string NoTownMatches(std::string_view query, bool systemOpened)
{
    std::string text = "no town matches '" + std::string(query) + "'";
    if (!systemOpened)
        text += " because the gazetteer library libgeonames.so.0 (package libgeonames0) is missing, so only " +
                std::to_string(std::count_if(TownNameTable().begin(), TownNameTable().end(),
                                             [](const TTownNames& row) { return !row.Zone.empty(); })) +
                " towns are known";
    return text;
}

TPlaceSearch FindPlaces(std::string_view query, std::span<const TPlace> places)
{
    TPlaceSearch result;
    const std::string key = FoldName(query);
    if (key.empty()) return result;
    // One pass over the towns with the folded names kept in buffers reused
    // from town to town: a search runs on every key the user types.
    std::string name, alt, label;
    std::vector<std::size_t> partial;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TPlace& p = places[i];
        FoldInto(name, p.Name);
        FoldInto(alt, p.AltName);
        FoldLabelInto(label, p);
        const auto chineseIs = [&](std::string_view n) { return n == query; };
        const auto chineseHas = [&](std::string_view n) { return Contains(n, query); };
        if (key == name || (!alt.empty() && key == alt) || key == label || AnyChineseName(p, chineseIs))
            result.Matches.push_back(i);
        else if (result.Matches.empty() &&
                 (Contains(name, key) || Contains(alt, key) || Contains(label, key) || AnyChineseName(p, chineseHas)))
            partial.push_back(i);
    }
    result.Exact = !result.Matches.empty();
    if (!result.Exact) result.Matches = std::move(partial);
    std::stable_sort(result.Matches.begin(), result.Matches.end(),
                     [&](std::size_t a, std::size_t b) { return places[a].Population > places[b].Population; });
    return result;
}

TPlaceChoice ChoosePlace(std::string_view query, std::span<const TPlace> places)
{
    TPlaceSearch found = FindPlaces(query, places);
    TPlaceChoice choice;
    if (found.Exact) choice.Place = &places[found.Matches.front()];
    else choice.Candidates = std::move(found.Matches);
    return choice;
}

std::string ChineseOrLatinName(const TPlace& p) { return p.Chinese.empty() ? p.Name : p.Chinese; }

std::string TownNameInScript(std::string_view traditional, TScript script)
{
    if (script == TScript::Traditional) return std::string(traditional);
    static const std::unordered_map<std::string_view, std::string_view> simplified = [] {
        std::unordered_map<std::string_view, std::string_view> names;
        for (const TTownNames& row : TownNameTable())
            if (!row.Simplified.empty()) names.emplace(row.Traditional, row.Simplified);
        return names;
    }();
    if (const auto it = simplified.find(traditional); it != simplified.end()) return std::string(it->second);
    return InScript(traditional, script);
}

std::string StoredTownName(std::string_view stored)
{
    const TPlaceChoice chosen = ChoosePlace(stored, Gazetteer());
    if (chosen.Place == nullptr || chosen.Place->Chinese.empty()) return std::string(stored);
    return chosen.Place->Chinese;
}

}  // namespace ziwei
