// Birth time from a clock time and place. The expected values were worked out
// by hand from the zone rules of the tz database (the rule lines named in each
// case, as installed by Debian's tzdata), the longitudes of the system
// gazetteer (libgeonames 0.3.0) and the equation-of-time series (Spencer 1971
// as NOAA publishes it), evaluated separately.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/birth_time.h"
#include "core/places.h"

namespace ziwei {
namespace {

constexpr int H = 3600;
constexpr int M = 60;

struct DerivationCase {
    const char* Source;  // where the expected values come from
    TGCDate Date;
    TClockTime Clock;
    const char* Place;
    const char* Zone;
    std::optional<double> Longitude;
    SolarTime Solar;
    DstChoice Dst;
    // Expected:
    int OffsetSeconds;
    bool DstInForce;
    int DstSeconds;
    TLocalTime Standard;
    TLocalTime Solar_;  // equals Standard without solar time
    int Item;
    double EotMinutes;  // true solar time only
    int NearItem;       // 0: no boundary within 5 minutes
};

// clang-format off
const DerivationCase Cases[] = {
    // China, Rule PRC 1986 only May 4 2:00 (summer time begins: 02:00 -> 03:00).
    {"PRC 1986 May 4: before the start", {1986, 5, 4}, {1, 30}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset,
     8 * H, false, 0, {{1986, 5, 4}, 1 * H + 30 * M}, {{1986, 5, 4}, 1 * H + 30 * M}, 2, 0, 0},
    {"PRC 1986 May 4: after the start", {1986, 5, 4}, {3, 30}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset,
     9 * H, true, H, {{1986, 5, 4}, 2 * H + 30 * M}, {{1986, 5, 4}, 2 * H + 30 * M}, 2, 0, 0},
    // Rule PRC 1986 1991 Sep Sun>=11 2:00 (summer time ends: 02:00 -> 01:00; 01:00-01:59 twice).
    {"PRC 1986 Sep 14: repeated hour read as summer time", {1986, 9, 14}, {1, 30}, "北京", "", {}, SolarTime::None,
     DstChoice::On, 9 * H, true, H, {{1986, 9, 14}, 30 * M}, {{1986, 9, 14}, 30 * M}, 1, 0, 0},
    {"PRC 1986 Sep 14: repeated hour read as standard time", {1986, 9, 14}, {1, 30}, "北京", "", {}, SolarTime::None,
     DstChoice::Off, 8 * H, false, 0, {{1986, 9, 14}, 1 * H + 30 * M}, {{1986, 9, 14}, 1 * H + 30 * M}, 2, 0, 0},
    {"PRC 1986 Sep 14: after the end", {1986, 9, 14}, {2, 30}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset,
     8 * H, false, 0, {{1986, 9, 14}, 2 * H + 30 * M}, {{1986, 9, 14}, 2 * H + 30 * M}, 2, 0, 0},
    // Rule PRC 1987 1991 Apr Sun>=11 2:00: summer 1988 ran from Apr 17 to Sep 11.
    {"PRC 1988: 12:30 on 10 July is 11:30 standard time", {1988, 7, 10}, {12, 30}, "Beijing", "", {},
     SolarTime::None, DstChoice::Unset, 9 * H, true, H, {{1988, 7, 10}, 11 * H + 30 * M},
     {{1988, 7, 10}, 11 * H + 30 * M}, 7, 0, 0},
    {"PRC 1988: 11:30 summer time falls in 巳", {1988, 7, 10}, {11, 30}, "Shanghai", "", {}, SolarTime::None,
     DstChoice::Unset, 9 * H, true, H, {{1988, 7, 10}, 10 * H + 30 * M}, {{1988, 7, 10}, 10 * H + 30 * M}, 6, 0, 0},
    {"PRC 1988 Apr 17: the day before the start", {1988, 4, 16}, {11, 30}, "Shanghai", "", {}, SolarTime::None,
     DstChoice::Unset, 8 * H, false, 0, {{1988, 4, 16}, 11 * H + 30 * M}, {{1988, 4, 16}, 11 * H + 30 * M}, 7, 0, 0},
    // 1991's summer ended on Sep 15 (Sep Sun>=11): 00:30 summer time is 23:30 of the day before.
    {"PRC 1991 Sep 15: summer time moves the date back", {1991, 9, 15}, {0, 30}, "Beijing", "", {}, SolarTime::None,
     DstChoice::Unset, 9 * H, true, H, {{1991, 9, 14}, 23 * H + 30 * M}, {{1991, 9, 14}, 23 * H + 30 * M}, 13, 0,
     0},
    {"PRC: no summer time after 1991", {1992, 7, 10}, {12, 30}, "Beijing", "", {}, SolarTime::None,
     DstChoice::Unset, 8 * H, false, 0, {{1992, 7, 10}, 12 * H + 30 * M}, {{1992, 7, 10}, 12 * H + 30 * M}, 7, 0, 0},
    // Taiwan, Rule Taiwan 1974 1975 Apr 1 0:00 1:00 / Oct 1 0:00 0 (Sep 30 23:00-23:59 twice).
    {"Taiwan 1975 summer time", {1975, 6, 15}, {10, 30}, "Taipei", "", {}, SolarTime::None, DstChoice::Unset, 9 * H,
     true, H, {{1975, 6, 15}, 9 * H + 30 * M}, {{1975, 6, 15}, 9 * H + 30 * M}, 6, 0, 0},
    {"Taiwan 1974 Sep 30 repeated 23:30 as summer time", {1974, 9, 30}, {23, 30}, "台北", "", {}, SolarTime::None,
     DstChoice::On, 9 * H, true, H, {{1974, 9, 30}, 22 * H + 30 * M}, {{1974, 9, 30}, 22 * H + 30 * M}, 12, 0, 0},
    {"Taiwan 1974 Sep 30 repeated 23:30 as standard time", {1974, 9, 30}, {23, 30}, "臺北", "", {}, SolarTime::None,
     DstChoice::Off, 8 * H, false, 0, {{1974, 9, 30}, 23 * H + 30 * M}, {{1974, 9, 30}, 23 * H + 30 * M}, 13, 0, 0},
    {"Taiwan 1975 after the end", {1975, 10, 1}, {0, 30}, "Taipei", "", {}, SolarTime::None, DstChoice::Unset, 8 * H,
     false, 0, {{1975, 10, 1}, 30 * M}, {{1975, 10, 1}, 30 * M}, 1, 0, 0},
    // Hong Kong, Rule HK 1965 1976 Apr Sun>=16 3:30 1:00 / Oct Sun>=16 3:30 0: 1975 ran Apr 20 - Oct 19.
    {"HK 1975 summer time", {1975, 7, 1}, {9, 30}, "Hong Kong", "", {}, SolarTime::None, DstChoice::Unset, 9 * H,
     true, H, {{1975, 7, 1}, 8 * H + 30 * M}, {{1975, 7, 1}, 8 * H + 30 * M}, 5, 0, 0},
    {"HK 1975 winter", {1975, 12, 1}, {9, 30}, "香港", "", {}, SolarTime::None, DstChoice::Unset, 8 * H, false, 0,
     {{1975, 12, 1}, 9 * H + 30 * M}, {{1975, 12, 1}, 9 * H + 30 * M}, 6, 0, 0},
    // Rule HK 1973 only Dec 30 3:30 1:00: summer time through the winter of 1973/74.
    {"HK 1974 January in summer time", {1974, 1, 15}, {9, 30}, "Hong Kong", "", {}, SolarTime::None,
     DstChoice::Unset, 9 * H, true, H, {{1974, 1, 15}, 8 * H + 30 * M}, {{1974, 1, 15}, 8 * H + 30 * M}, 5, 0, 0},
    // Solar time. Zone Asia/Urumqi is +06 since 1980; Beijing time is Asia/Shanghai.
    {"Urumqi on Beijing time, mean solar: back to the day before", {2000, 1, 15}, {0, 20}, "Urumqi",
     "Asia/Shanghai", {}, SolarTime::Mean, DstChoice::Unset, 8 * H, false, 0, {{2000, 1, 15}, 20 * M},
     {{2000, 1, 14}, 22 * H + 10 * M + 24}, 12, 0, 0},
    {"Urumqi on Beijing time, true solar", {2000, 1, 15}, {0, 20}, "烏魯木齊", "Asia/Shanghai", {}, SolarTime::True,
     DstChoice::Unset, 8 * H, false, 0, {{2000, 1, 15}, 20 * M}, {{2000, 1, 14}, 22 * H + 2 * M + 5}, 12, -8.3207,
     0},
    {"Urumqi on Xinjiang time, true solar: 2 minutes past midnight", {2000, 1, 15}, {0, 20}, "Ürümqi", "", {},
     SolarTime::True, DstChoice::Unset, 6 * H, false, 0, {{2000, 1, 15}, 20 * M}, {{2000, 1, 15}, 2 * M + 3}, 1,
     -8.3509, 13},
    {"Kashgar on Beijing time, true solar", {1995, 11, 3}, {1, 10}, "Kashgar", "Asia/Shanghai", {},
     SolarTime::True, DstChoice::Unset, 8 * H, false, 0, {{1995, 11, 3}, 1 * H + 10 * M},
     {{1995, 11, 2}, 22 * H + 30 * M + 20}, 12, 16.3772, 0},
    {"Kashgar on Xinjiang time, mean solar: 4 minutes into 巳", {2000, 6, 20}, {10, 0}, "喀什", "", {},
     SolarTime::Mean, DstChoice::Unset, 6 * H, false, 0, {{2000, 6, 20}, 10 * H}, {{2000, 6, 20}, 9 * H + 3 * M + 57},
     6, 0, 5},
    {"Taipei, true solar: forward past midnight", {1990, 11, 3}, {23, 45}, "Taipei", "", {}, SolarTime::True,
     DstChoice::Unset, 8 * H, false, 0, {{1990, 11, 3}, 23 * H + 45 * M}, {{1990, 11, 4}, 7 * M + 29}, 1, 16.3619,
     0},
    {"Taipei, mean solar", {1990, 11, 3}, {23, 45}, "Taipei", "", {}, SolarTime::Mean, DstChoice::Unset, 8 * H,
     false, 0, {{1990, 11, 3}, 23 * H + 45 * M}, {{1990, 11, 3}, 23 * H + 51 * M + 8}, 13, 0, 0},
    {"Taipei, true solar: 3 minutes before 巳", {1990, 2, 11}, {9, 5}, "Taipei", "", {}, SolarTime::True,
     DstChoice::Unset, 8 * H, false, 0, {{1990, 2, 11}, 9 * H + 5 * M}, {{1990, 2, 11}, 8 * H + 56 * M + 57}, 5,
     -14.1810, 6},
    {"Zone and longitude alone, far east (134.3 E), mean solar: forward", {2001, 3, 1}, {23, 30}, "",
     "Asia/Shanghai", 134.3, SolarTime::Mean, DstChoice::Unset, 8 * H, false, 0, {{2001, 3, 1}, 23 * H + 30 * M},
     {{2001, 3, 2}, 27 * M + 12}, 1, 0, 0},
    {"PRC 1988 summer time with true solar time at Beijing", {1988, 7, 10}, {12, 30}, "Beijing", "", {},
     SolarTime::True, DstChoice::Unset, 9 * H, true, H, {{1988, 7, 10}, 11 * H + 30 * M},
     {{1988, 7, 10}, 11 * H + 10 * M + 29}, 7, -5.1093, 0},
    // A clock time within 5 minutes of a period boundary, no solar time.
    {"boundary: 06:57 is 3 minutes before 辰", {1995, 3, 1}, {6, 57}, "Beijing", "", {}, SolarTime::None,
     DstChoice::Unset, 8 * H, false, 0, {{1995, 3, 1}, 6 * H + 57 * M}, {{1995, 3, 1}, 6 * H + 57 * M}, 4, 0, 5},
    {"boundary: 23:02 is 2 minutes into late 子", {1995, 3, 1}, {23, 2}, "Beijing", "", {}, SolarTime::None,
     DstChoice::Unset, 8 * H, false, 0, {{1995, 3, 1}, 23 * H + 2 * M}, {{1995, 3, 1}, 23 * H + 2 * M}, 13, 0, 12},
    // Europe/London 1941-1945, 1947: double summer time, two hours ahead of GMT.
    {"British double summer time counts two hours", {1944, 6, 6}, {6, 30}, "", "Europe/London", -0.1257,
     SolarTime::None, DstChoice::Unset, 2 * H, true, 2 * H, {{1944, 6, 6}, 4 * H + 30 * M},
     {{1944, 6, 6}, 4 * H + 30 * M}, 3, 0, 0},
};
// clang-format on

class Derivation : public ::testing::TestWithParam<DerivationCase> {};

TEST_P(Derivation, MatchesTheWorkedValues)
{
    const DerivationCase& c = GetParam();
    TClockEntry e;
    e.Date = c.Date;
    e.Clock = c.Clock;
    e.Place = c.Place;
    e.Zone = c.Zone;
    e.Longitude = c.Longitude;
    e.Solar = c.Solar;
    e.Dst = c.Dst;
    const auto result = DeriveBirthTime(e);
    ASSERT_TRUE(std::holds_alternative<TBirthTime>(result)) << std::get<TBirthTimeError>(result).Message;
    const TBirthTime& r = std::get<TBirthTime>(result);
    EXPECT_EQ(r.UtcOffsetSeconds, c.OffsetSeconds);
    EXPECT_EQ(r.DstInForce, c.DstInForce);
    EXPECT_EQ(r.DstSeconds, c.DstSeconds);
    EXPECT_EQ(r.Standard, c.Standard);
    EXPECT_EQ(r.Solar, c.Solar_) << "solar seconds " << r.Solar.Seconds;
    EXPECT_EQ(r.Date, c.Solar_.Date);
    EXPECT_EQ(r.Item, c.Item);
    EXPECT_NEAR(r.EquationOfTimeMinutes, c.EotMinutes, 5e-4);
    EXPECT_EQ(r.NearItem, c.NearItem);
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, Derivation, ::testing::ValuesIn(Cases));

TEST(BirthTime, TheTownTakenAndItsLongitudeAreRecorded)
{
    TClockEntry e{{2000, 1, 15}, {0, 20}, "urumqi", "Asia/Shanghai", {}, SolarTime::Mean, DstChoice::Unset};
    const auto r = std::get<TBirthTime>(DeriveBirthTime(e));
    EXPECT_EQ(r.PlaceLabel, "Ürümqi, Xinjiang Uyghur Autonomous Region, China");
    EXPECT_EQ(r.Zone, "Asia/Shanghai");
    EXPECT_NEAR(r.Longitude, 87.6005, 1e-4);

    // A zone name in any letter case is the zone itself.
    e.Zone = "asia/SHANGHAI";
    EXPECT_EQ(std::get<TBirthTime>(DeriveBirthTime(e)).Zone, "Asia/Shanghai");

    // A longitude given overrides the place's; the zone stays the place's.
    e.Zone.clear();
    e.Longitude = 90.0;
    const auto r2 = std::get<TBirthTime>(DeriveBirthTime(e));
    EXPECT_EQ(r2.Zone, "Asia/Urumqi");
    EXPECT_EQ(r2.Longitude, 90.0);
    // 00:20 +06 is 18:20 UTC; 90 degrees east add 6 hours: 00:20 again.
    EXPECT_EQ(r2.Solar, (TLocalTime{{2000, 1, 15}, 20 * M}));
}

TEST(BirthTime, RefusesWhatCannotGiveAPeriod)
{
    struct Bad {
        TClockEntry Entry;
        BirthTimeFault Fault;
        const char* MessagePart;
    };
    // clang-format off
    const Bad bad[] = {
        {{{1986, 5, 4}, {2, 30}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset}, BirthTimeFault::SkippedTime,
         "went forward from 02:00 to 03:00"},
        {{{1974, 4, 1}, {0, 30}, "Taipei", "", {}, SolarTime::None, DstChoice::Unset}, BirthTimeFault::SkippedTime,
         "from 00:00 to 01:00"},
        {{{1986, 9, 14}, {1, 30}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::RepeatedTime, "first in summer time (UTC+09:00), then in standard time (UTC+08:00)"},
        {{{1986, 9, 14}, {24, 0}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset}, BirthTimeFault::BadClock,
         "00:00 to 23:59"},
        {{{1986, 2, 30}, {1, 0}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset}, BirthTimeFault::BadDate,
         "1864-02-08"},
        {{{1990, 1, 1}, {1, 0}, "Nowhereville", "", {}, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::PlaceNotFound, "no town matches 'Nowhereville'"},
        {{{1990, 1, 1}, {1, 0}, "zhou", "", {}, SolarTime::None, DstChoice::Unset}, BirthTimeFault::PlaceAmbiguous,
         "did you mean Guangzhou, Guangdong, China; "},
        {{{1990, 1, 1}, {1, 0}, "", "Asia/Atlantis", 100.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::UnknownZone, "'Asia/Atlantis' is not known"},
        {{{1990, 1, 1}, {1, 0}, "", "Asia/Shanghai", 181.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::BadLongitude, "-180 (west) to 180 (east)"},
        {{{1990, 1, 1}, {1, 0}, "", "Asia/Shanghai", {}, SolarTime::None, DstChoice::Unset}, BirthTimeFault::NoPlace,
         "both the time zone and the longitude"},
        {{{1864, 2, 8}, {0, 10}, "", "Asia/Shanghai", 90.0, SolarTime::Mean, DstChoice::Unset},
         BirthTimeFault::DateOutOfRange, "falls on 1864-02-07"},
    };
    // clang-format on
    for (const Bad& b : bad) {
        const auto r = DeriveBirthTime(b.Entry);
        ASSERT_TRUE(std::holds_alternative<TBirthTimeError>(r)) << b.MessagePart;
        const auto& err = std::get<TBirthTimeError>(r);
        EXPECT_EQ(err.Fault, b.Fault) << err.Message;
        EXPECT_NE(err.Message.find(b.MessagePart), std::string::npos) << err.Message;
        EXPECT_EQ(err.Message.find('\n'), std::string::npos);
    }
}

TEST(BirthTime, ClockTimeGrammar)
{
    EXPECT_EQ(ParseClockTime("00:00"), (TClockTime{0, 0}));
    EXPECT_EQ(ParseClockTime("7:05"), (TClockTime{7, 5}));
    EXPECT_EQ(ParseClockTime("23:59"), (TClockTime{23, 59}));
    for (const char* bad :
         {"24:00", "12:60", "12:5", "123:00", ":30", "12:", "12-30", "1 2:30", "+1:30", "12:30 ", "", "１２:３０"})
        EXPECT_FALSE(ParseClockTime(bad)) << bad;
    EXPECT_EQ(ClockTimeText({7, 5}), "07:05");
}

TEST(BirthTime, HourItemsFollowTheHourDialog)
{
    const std::pair<int, int> cases[] = {{0, 1},      {3599, 1},    {3600, 2},        {3 * H - 1, 2}, {3 * H, 3},
                                         {11 * H, 7}, {21 * H, 12}, {23 * H - 1, 12}, {23 * H, 13},   {24 * H - 1, 13}};
    for (const auto& [secs, item] : cases) EXPECT_EQ(HourItemOfSeconds(secs), item) << secs;
}

TEST(Places, ExactNamesTakeTheMostPopulousTown)
{
    const auto& g = Gazetteer();
    auto first = [&](const char* q) {
        const TPlaceSearch s = FindPlaces(q, g);
        EXPECT_TRUE(s.Exact) << q;
        return s.Matches.empty() ? std::string() : PlaceLabel(g[s.Matches.front()]);
    };
    EXPECT_EQ(first("fuzhou"), "Fuzhou, Fujian, China");
    EXPECT_EQ(first("Haikou"), "Haikou, Hainan Province, China");
    EXPECT_EQ(first("Fuzhou, Jiangxi, China"), "Fuzhou, Jiangxi, China");  // a label finds its own town
    EXPECT_EQ(first("廈門"), "Amoy, Fujian, China");
    EXPECT_EQ(first("厦门"), "Amoy, Fujian, China");
    EXPECT_EQ(first("Xiamen"), "Amoy, Fujian, China");
    EXPECT_EQ(first("xi an"), "Xi'an, Shaanxi, China");
    EXPECT_EQ(first("KUALA LUMPUR"), "Kuala Lumpur, Malaysia");
    EXPECT_EQ(first("新加坡"), "Singapore");
    EXPECT_EQ(first("台北"), "Taipei, Taiwan");  // region and country alike: named once
    EXPECT_EQ(first("澳門"), "Macau, Macao S.A.R.");
}

TEST(Places, EveryChineseNameReachesATownOfThatCountry)
{
    // The Chinese names are attached to the system gazetteer's towns by their
    // Latin name: a renamed or missing town would silently lose its Chinese name.
    const char* names[] = {"北京", "上海",   "天津", "重慶", "哈爾濱", "長春", "瀋陽", "呼和浩特", "石家莊",
                           "太原", "濟南",   "鄭州", "西安", "蘭州",   "西寧", "銀川", "烏魯木齊", "拉薩",
                           "成都", "昆明",   "貴陽", "南寧", "廣州",   "海口", "長沙", "武漢",     "南昌",
                           "福州", "杭州",   "南京", "合肥", "喀什",   "香港", "臺北", "高雄",     "臺中",
                           "臺南", "吉隆坡", "檳城", "古晉", "新加坡", "澳門", "嘉義", "臺東"};
    const auto& g = Gazetteer();
    for (const char* n : names) {
        const TPlaceSearch s = FindPlaces(n, g);
        ASSERT_EQ(s.Matches.size(), 1u) << n;
        EXPECT_TRUE(s.Exact) << n;
        EXPECT_FALSE(g[s.Matches[0]].Zone.empty()) << n;
    }
}

TEST(Places, PartialNamesListEveryTownThatFits)
{
    const auto& g = Gazetteer();
    const TPlaceSearch s = FindPlaces("lumpu", g);
    EXPECT_FALSE(s.Exact);
    ASSERT_FALSE(s.Matches.empty());
    EXPECT_EQ(g[s.Matches[0]].Name, "Kuala Lumpur");  // then the towns of the Kuala Lumpur territory
    for (std::size_t i : s.Matches) EXPECT_NE(PlaceLabel(g[i]).find("Lumpur"), std::string::npos);

    const TPlaceSearch t = FindPlaces("台", g);  // 台北, 台南, 台中, 台东
    EXPECT_FALSE(t.Exact);
    EXPECT_GE(t.Matches.size(), 4u);
    for (std::size_t i = 1; i < t.Matches.size(); ++i)
        EXPECT_GE(g[t.Matches[i - 1]].Population, g[t.Matches[i]].Population);

    EXPECT_TRUE(FindPlaces("  ", g).Matches.empty());
    EXPECT_TRUE(FindPlaces("", g).Matches.empty());
    EXPECT_TRUE(FindPlaces(std::string("\xC3\x00\xFF", 3), g).Matches.empty());
}

// Without the system gazetteer a Chinese capital is "not found": the message
// must name the missing library rather than blame the name.
TEST(Places, NoMatchNamesAMissingGazetteerAsTheCause)
{
    ASSERT_TRUE(SystemGazetteerOpened());  // the build machine has libgeonames0
    EXPECT_EQ(NoTownMatches("Nowhereville"), "no town matches 'Nowhereville'");
    const std::string missing = NoTownMatches("北京", false);
    EXPECT_EQ(missing.rfind("no town matches '北京' because ", 0), 0u) << missing;
    EXPECT_NE(missing.find("libgeonames0"), std::string::npos) << missing;
}

}  // namespace
}  // namespace ziwei
