#include "core/places.h"

#include <dlfcn.h>
#include <locale.h>
#include <algorithm>
#include <array>
#include <clocale>
#include <optional>
#include <type_traits>

#include <geonames.h>

#include "core/ascii.h"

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

// Chinese names of towns the system gazetteer has under a Latin name: country,
// the gazetteer's name and region, another Latin name, traditional and the
// other common form.
struct TChineseName {
    std::string_view CountryCode, Name, Region, AltName, Chinese, ChineseAlt;
};

constexpr std::array<TChineseName, 80> ChineseNames{{
    // The capitals of China's provinces, regions and municipalities.
    {"CN", "Beijing", "", "Peking", "北京", ""},
    {"CN", "Shanghai", "", "", "上海", ""},
    {"CN", "Tianjin", "", "", "天津", ""},
    {"CN", "Chongqing", "", "", "重慶", "重庆"},
    {"CN", "Harbin", "", "", "哈爾濱", "哈尔滨"},
    {"CN", "Changchun", "", "", "長春", "长春"},
    {"CN", "Shenyang", "", "", "瀋陽", "沈阳"},
    {"CN", "Hohhot", "", "", "呼和浩特", ""},
    {"CN", "Shijiazhuang", "", "", "石家莊", "石家庄"},
    {"CN", "Taiyuan", "", "", "太原", ""},
    {"CN", "Jinan", "Shandong", "", "濟南", "济南"},
    {"CN", "Zhengzhou", "", "", "鄭州", "郑州"},
    {"CN", "Xi'an", "Shaanxi", "", "西安", ""},
    {"CN", "Lanzhou", "", "", "蘭州", "兰州"},
    {"CN", "Xining", "", "", "西寧", "西宁"},
    {"CN", "Yinchuan", "", "", "銀川", "银川"},
    {"CN", "Ürümqi", "", "Urumchi", "烏魯木齊", "乌鲁木齐"},
    {"CN", "Lhasa", "", "", "拉薩", "拉萨"},
    {"CN", "Chengdu", "", "", "成都", ""},
    {"CN", "Kunming", "", "", "昆明", ""},
    {"CN", "Guiyang", "Guizhou", "", "貴陽", "贵阳"},
    {"CN", "Nanning", "", "", "南寧", "南宁"},
    {"CN", "Guangzhou", "", "Canton", "廣州", "广州"},
    {"CN", "Haikou", "Hainan Province", "", "海口", ""},
    {"CN", "Changsha", "Hunan Province", "", "長沙", "长沙"},
    {"CN", "Wuhan", "", "", "武漢", "武汉"},
    {"CN", "Nanchang", "", "", "南昌", ""},
    {"CN", "Fuzhou", "Fujian", "", "福州", ""},
    {"CN", "Hangzhou", "", "", "杭州", ""},
    {"CN", "Nanjing", "", "Nanking", "南京", ""},
    {"CN", "Hefei", "", "", "合肥", ""},
    // Other large towns, and those of Xinjiang and Tibet far from the zone's meridian.
    {"CN", "Shenzhen", "", "", "深圳", ""},
    {"CN", "Amoy", "", "Xiamen", "廈門", "厦门"},
    {"CN", "Qingdao", "", "", "青島", "青岛"},
    {"CN", "Dalian", "", "", "大連", "大连"},
    {"CN", "Suzhou", "Jiangsu", "", "蘇州", "苏州"},
    {"CN", "Wuxi", "Jiangsu", "", "無錫", "无锡"},
    {"CN", "Ningbo", "", "", "寧波", "宁波"},
    {"CN", "Wenzhou", "", "", "溫州", "温州"},
    {"CN", "Quanzhou", "Fujian", "", "泉州", ""},
    {"CN", "Zhangzhou", "Fujian", "", "漳州", ""},
    {"CN", "Shantou", "", "", "汕頭", "汕头"},
    {"CN", "Dongguan", "", "", "東莞", "东莞"},
    {"CN", "Foshan", "", "", "佛山", ""},
    {"CN", "Zhuhai", "", "", "珠海", ""},
    {"CN", "Guilin", "", "", "桂林", ""},
    {"CN", "Sanya", "", "", "三亞", "三亚"},
    {"CN", "Kashgar", "", "Kashi", "喀什", ""},
    {"CN", "Turpan", "", "", "吐魯番", "吐鲁番"},
    {"CN", "Kumul", "", "Hami", "哈密", ""},
    {"CN", "Korla", "", "", "庫爾勒", "库尔勒"},
    {"CN", "Aksu", "Xinjiang Uyghur Autonomous Region", "", "阿克蘇", "阿克苏"},
    {"CN", "Hotan", "", "", "和田", ""},
    {"CN", "Yining", "Xinjiang Uyghur Autonomous Region", "", "伊寧", "伊宁"},
    {"CN", "Karamay", "", "", "克拉瑪依", "克拉玛依"},
    {"CN", "Shihezi", "", "", "石河子", ""},
    {"CN", "Xigazê", "", "Shigatse", "日喀則", "日喀则"},
    // Hong Kong.
    {"HK", "Hong Kong", "", "", "香港", ""},
    {"HK", "Kowloon", "", "", "九龍", "九龙"},
    {"HK", "Tsuen Wan", "", "", "荃灣", "荃湾"},
    {"HK", "Shatin", "", "Sha Tin", "沙田", ""},
    // Taiwan.
    {"TW", "Taipei", "", "", "臺北", "台北"},
    {"TW", "Kaohsiung City", "", "Kaohsiung", "高雄", ""},
    {"TW", "Taichung", "", "", "臺中", "台中"},
    {"TW", "Tainan City", "", "Tainan", "臺南", "台南"},
    {"TW", "Hsinchu", "", "", "新竹", ""},
    {"TW", "Keelung", "", "", "基隆", ""},
    {"TW", "Taoyuan City", "", "Taoyuan", "桃園", "桃园"},
    {"TW", "Hualien City", "", "Hualien", "花蓮", "花莲"},
    {"TW", "Yilan", "", "", "宜蘭", "宜兰"},
    {"TW", "Banqiao District", "", "Banqiao", "板橋", "板桥"},
    {"TW", "Magong", "", "", "馬公", "马公"},
    {"TW", "Jincheng", "", "Kinmen", "金門", "金门"},
    // Malaysia.
    {"MY", "Kuala Lumpur", "", "", "吉隆坡", ""},
    {"MY", "George Town", "", "Penang", "檳城", "槟城"},
    {"MY", "Ipoh", "", "", "怡保", ""},
    {"MY", "Johor Bahru", "", "", "新山", ""},
    {"MY", "Malacca", "", "Melaka", "馬六甲", "马六甲"},
    {"MY", "Kuching", "", "", "古晉", "古晋"},
    {"MY", "Kota Kinabalu", "", "", "亞庇", "亚庇"},
}};

// Towns the system gazetteer lacks.
const std::array<TPlace, 7> ExtraTowns{{
    {"Singapore", "", "新加坡", "", "Singapore", "Singapore", "SG", "Asia/Singapore", 1.2897, 103.8501, 5638700},
    {"Macau", "Macao", "澳門", "澳门", "Macau", "Macao S.A.R.", "MO", "Asia/Macau", 22.2006, 113.5461, 650000},
    {"Chiayi", "", "嘉義", "嘉义", "Taiwan", "Taiwan", "TW", "Asia/Taipei", 23.4800, 120.4491, 266000},
    {"Changhua", "", "彰化", "", "Taiwan", "Taiwan", "TW", "Asia/Taipei", 24.0734, 120.5134, 233000},
    {"Pingtung", "", "屏東", "屏东", "Taiwan", "Taiwan", "TW", "Asia/Taipei", 22.6761, 120.4942, 197000},
    {"Taitung", "", "臺東", "台东", "Taiwan", "Taiwan", "TW", "Asia/Taipei", 22.7583, 121.1444, 106000},
    {"Miaoli", "", "苗栗", "", "Taiwan", "Taiwan", "TW", "Asia/Taipei", 24.5602, 120.8214, 90000},
}};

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
    void* lib = ::dlopen("libgeonames.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return std::nullopt;
    GeonamesCalls g;
    bool complete = true;
    const auto bind = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(lib, name));
        complete = complete && call != nullptr;
    };
    bind(g.GetNCities, "geonames_get_n_cities");
    bind(g.GetCity, "geonames_get_city");
    bind(g.CityFree, "geonames_city_free");
    bind(g.CityName, "geonames_city_get_name");
    bind(g.CityState, "geonames_city_get_state");
    bind(g.CityCountry, "geonames_city_get_country");
    bind(g.CityCountryCode, "geonames_city_get_country_code");
    bind(g.CityTimezone, "geonames_city_get_timezone");
    bind(g.CityLatitude, "geonames_city_get_latitude");
    bind(g.CityLongitude, "geonames_city_get_longitude");
    bind(g.CityPopulation, "geonames_city_get_population");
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
    towns.reserve(static_cast<std::size_t>(std::max(n, 0)) + ExtraTowns.size());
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

}  // namespace

std::string PlaceLabel(const TPlace& p)
{
    std::string s = p.Name;
    if (!p.Region.empty() && p.Region != p.Name) s += ", " + p.Region;
    if (!p.Country.empty() && p.Country != p.Name && p.Country != p.Region) s += ", " + p.Country;
    return s;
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
        for (const TChineseName& n : ChineseNames) {
            // The most populous town of that name (and region, where given) takes the names.
            TPlace* best = nullptr;
            for (TPlace& p : all)
                if (p.CountryCode == n.CountryCode && p.Name == n.Name && (n.Region.empty() || p.Region == n.Region) &&
                    (!best || p.Population > best->Population))
                    best = &p;
            if (!best) continue;
            best->AltName = n.AltName;
            best->Chinese = n.Chinese;
            best->ChineseAlt = n.ChineseAlt;
        }
        all.insert(all.end(), ExtraTowns.begin(), ExtraTowns.end());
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
                std::to_string(ExtraTowns.size()) + " towns are known";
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
        const bool chinese = !p.Chinese.empty() && query == p.Chinese;
        const bool chineseAlt = !p.ChineseAlt.empty() && query == p.ChineseAlt;
        if (key == name || (!alt.empty() && key == alt) || chinese || chineseAlt || key == label)
            result.Matches.push_back(i);
        else if (result.Matches.empty() && (Contains(name, key) || Contains(alt, key) || Contains(p.Chinese, query) ||
                                            Contains(p.ChineseAlt, query) || Contains(label, key)))
            partial.push_back(i);
    }
    result.Exact = !result.Matches.empty();
    if (!result.Exact) result.Matches = std::move(partial);
    std::stable_sort(result.Matches.begin(), result.Matches.end(),
                     [&](std::size_t a, std::size_t b) { return places[a].Population > places[b].Population; });
    return result;
}

}  // namespace ziwei
