// Birth time from a clock time and place. The expected values were worked out
// by hand from the zone rules of the tz database (the rule lines named in each
// case, as installed by Debian's tzdata, and checked against zdump), the longitudes of the system
// gazetteer (libgeonames 0.3.0) and the equation of time from an ephemeris
// (PyEphem 4.1.4: Greenwich apparent sidereal time less the Sun's apparent
// geocentric right ascension, plus 12 hours, less universal time), evaluated
// separately; the solar times are the whole seconds begun.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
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
     DstChoice::Unset, 8 * H, false, 0, {{2000, 1, 15}, 20 * M}, {{2000, 1, 14}, 22 * H + 1 * M + 28}, 12, -8.9241,
     0},
    {"Urumqi on Xinjiang time, true solar: 2 minutes past midnight", {2000, 1, 15}, {0, 20}, "Ürümqi", "", {},
     SolarTime::True, DstChoice::Unset, 6 * H, false, 0, {{2000, 1, 15}, 20 * M}, {{2000, 1, 15}, 1 * M + 26}, 1,
     -8.9546, 13},
    {"Kashgar on Beijing time, true solar", {1995, 11, 3}, {1, 10}, "Kashgar", "Asia/Shanghai", {},
     SolarTime::True, DstChoice::Unset, 8 * H, false, 0, {{1995, 11, 3}, 1 * H + 10 * M},
     {{1995, 11, 2}, 22 * H + 30 * M + 22}, 12, 16.4183, 0},
    {"Kashgar on Xinjiang time, mean solar: 4 minutes into 巳", {2000, 6, 20}, {10, 0}, "喀什", "", {},
     SolarTime::Mean, DstChoice::Unset, 6 * H, false, 0, {{2000, 6, 20}, 10 * H}, {{2000, 6, 20}, 9 * H + 3 * M + 57},
     6, 0, 5},
    {"Taipei, true solar: forward past midnight", {1990, 11, 3}, {23, 45}, "Taipei", "", {}, SolarTime::True,
     DstChoice::Unset, 8 * H, false, 0, {{1990, 11, 3}, 23 * H + 45 * M}, {{1990, 11, 4}, 7 * M + 32}, 1, 16.4141,
     0},
    {"Taipei, mean solar", {1990, 11, 3}, {23, 45}, "Taipei", "", {}, SolarTime::Mean, DstChoice::Unset, 8 * H,
     false, 0, {{1990, 11, 3}, 23 * H + 45 * M}, {{1990, 11, 3}, 23 * H + 51 * M + 7}, 13, 0, 0},
    {"Taipei, true solar: 3 minutes before 巳", {1990, 2, 11}, {9, 5}, "Taipei", "", {}, SolarTime::True,
     DstChoice::Unset, 8 * H, false, 0, {{1990, 2, 11}, 9 * H + 5 * M}, {{1990, 2, 11}, 8 * H + 56 * M + 52}, 5,
     -14.2530, 6},
    {"Zone and longitude alone, far east (134.3 E), mean solar: forward", {2001, 3, 1}, {23, 30}, "",
     "Asia/Shanghai", 134.3, SolarTime::Mean, DstChoice::Unset, 8 * H, false, 0, {{2001, 3, 1}, 23 * H + 30 * M},
     {{2001, 3, 2}, 27 * M + 12}, 1, 0, 0},
    {"PRC 1988 summer time with true solar time at Beijing", {1988, 7, 10}, {12, 30}, "Beijing", "", {},
     SolarTime::True, DstChoice::Unset, 9 * H, true, H, {{1988, 7, 10}, 11 * H + 30 * M},
     {{1988, 7, 10}, 11 * H + 10 * M + 16}, 7, -5.3074, 0},
    // A clock time within 5 minutes of a period boundary, no solar time.
    {"boundary: 06:57 is 3 minutes before 辰", {1995, 3, 1}, {6, 57}, "Beijing", "", {}, SolarTime::None,
     DstChoice::Unset, 8 * H, false, 0, {{1995, 3, 1}, 6 * H + 57 * M}, {{1995, 3, 1}, 6 * H + 57 * M}, 4, 0, 5},
    {"boundary: 23:02 is 2 minutes into late 子", {1995, 3, 1}, {23, 2}, "Beijing", "", {}, SolarTime::None,
     DstChoice::Unset, 8 * H, false, 0, {{1995, 3, 1}, 23 * H + 2 * M}, {{1995, 3, 1}, 23 * H + 2 * M}, 13, 0, 12},
    // The period is chosen on the exact time: 08:26 at UTC-03:00 is 11:26 UTC;
    // 126.5016 degrees west take 8:26:00.384 off: 02:59:59.616, still 丑.
    {"Sao Paulo, mean solar: 0.4 s before 寅", {1991, 7, 15}, {8, 26}, "", "America/Sao_Paulo", -126.5016,
     SolarTime::Mean, DstChoice::Off, -3 * H, false, 0, {{1991, 7, 15}, 8 * H + 26 * M},
     {{1991, 7, 15}, 2 * H + 59 * M + 59}, 2, 0, 3},
    // Europe/London 1941-1945, 1947: double summer time, two hours ahead of GMT.
    {"British double summer time counts two hours", {1944, 6, 6}, {6, 30}, "", "Europe/London", -0.1257,
     SolarTime::None, DstChoice::Unset, 2 * H, true, 2 * H, {{1944, 6, 6}, 4 * H + 30 * M},
     {{1944, 6, 6}, 4 * H + 30 * M}, 3, 0, 0},
    // After 2037 the zone files' closing rule carries on the last rule lines:
    // Rule EU 1981 max Mar lastSun 1:00u 1:00 S (British Summer Time).
    {"London 2050: summer time from the zone file's closing rule", {2050, 7, 1}, {0, 30}, "", "Europe/London",
     -0.13, SolarTime::None, DstChoice::Unset, 1 * H, true, H, {{2050, 6, 30}, 23 * H + 30 * M},
     {{2050, 6, 30}, 23 * H + 30 * M}, 13, 0, 0},
    // The amount of summer time is the rule line's SAVE, whatever the standard
    // offset did meanwhile. Zone Pacific/Apia -11 WS %z 2011 Dec 29 24:00, then
    // 13 WS %z; Rule WS 2011 only Sep lastSat 3:00 1:00 (in force to 2012 Apr 1).
    {"Apia 2012: across the date line with one hour of summer time", {2012, 1, 15}, {12, 0}, "", "Pacific/Apia",
     -171.76, SolarTime::None, DstChoice::Unset, 14 * H, true, H, {{2012, 1, 15}, 11 * H},
     {{2012, 1, 15}, 11 * H}, 7, 0, 6},
    // Zone America/Iqaluit 0 - -00 1942 Aug, then -5 NT_YK E%sT; Rule NT_YK
    // 1942 only Feb 9 2:00 1:00 W (war time).
    {"Iqaluit 1943: war time is one hour", {1943, 7, 1}, {12, 0}, "", "America/Iqaluit", -68.5, SolarTime::None,
     DstChoice::Unset, -4 * H, true, H, {{1943, 7, 1}, 11 * H}, {{1943, 7, 1}, 11 * H}, 7, 0, 6},
    // Zone Europe/Moscow 2:31:19 Russia %s 1919 Jul 1 0:00u, then 3:00 Russia;
    // Rule Russia 1919 May 31 23:00 2:00 MDST, Jul 1 0:00u 1:00 MSD, Aug 16 0:00 0 MSK.
    {"Moscow June 1919: two hours of summer time", {1919, 6, 15}, {12, 0}, "", "Europe/Moscow", 37.62,
     SolarTime::None, DstChoice::Unset, 4 * H + 31 * M + 19, true, 2 * H, {{1919, 6, 15}, 10 * H},
     {{1919, 6, 15}, 10 * H}, 6, 0, 0},
    {"Moscow July 1919: one hour on the new standard offset", {1919, 7, 15}, {12, 0}, "", "Europe/Moscow", 37.62,
     SolarTime::None, DstChoice::Unset, 4 * H, true, H, {{1919, 7, 15}, 11 * H}, {{1919, 7, 15}, 11 * H}, 7, 0, 6},
    // Zone Europe/Lisbon 1:00 EU CE%sT 1996 Mar 31 1:00u, then 0:00 EU WE%sT.
    {"Lisbon summer 1996: one hour over the new standard time", {1996, 7, 1}, {13, 30}, "", "Europe/Lisbon",
     -9.14, SolarTime::None, DstChoice::Unset, 1 * H, true, H, {{1996, 7, 1}, 12 * H + 30 * M},
     {{1996, 7, 1}, 12 * H + 30 * M}, 7, 0, 0},
    // Zone Europe/Dublin 1:00 Eire IST/GMT: the source counts the winter as -1:00
    // of summer time (Rule Eire 1996 max Oct lastSun 1:00u -1:00); standard
    // time is the lower offset, GMT, and the summer clock is one hour ahead of it.
    {"Dublin July: Irish summer time is one hour", {2000, 7, 1}, {0, 30}, "", "Europe/Dublin", -6.26,
     SolarTime::None, DstChoice::Unset, 1 * H, true, H, {{2000, 6, 30}, 23 * H + 30 * M},
     {{2000, 6, 30}, 23 * H + 30 * M}, 13, 0, 0},
    {"Dublin January: GMT is standard time", {2000, 1, 15}, {0, 30}, "", "Europe/Dublin", -6.26, SolarTime::None,
     DstChoice::Unset, 0, false, 0, {{2000, 1, 15}, 30 * M}, {{2000, 1, 15}, 30 * M}, 1, 0, 0},
    // Zone Africa/Casablanca 1:00 Morocco %z: Ramadan is -1:00 (Rule Morocco 2023
    // only Mar 19 3:00 -1:00, Apr 23 2:00 0).
    {"Casablanca outside Ramadan: one hour of summer time", {2023, 7, 1}, {0, 30}, "", "Africa/Casablanca", -7.62,
     SolarTime::None, DstChoice::Unset, 1 * H, true, H, {{2023, 6, 30}, 23 * H + 30 * M},
     {{2023, 6, 30}, 23 * H + 30 * M}, 13, 0, 0},
    {"Casablanca in Ramadan 2023: standard time", {2023, 4, 1}, {12, 30}, "", "Africa/Casablanca", -7.62,
     SolarTime::None, DstChoice::Unset, 0, false, 0, {{2023, 4, 1}, 12 * H + 30 * M},
     {{2023, 4, 1}, 12 * H + 30 * M}, 7, 0, 0},
};
// clang-format on

void PrintTo(const DerivationCase& c, std::ostream* os) { *os << c.Source; }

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
    EXPECT_NEAR(r.EquationOfTimeMinutes, c.EotMinutes, 0.2 / 60);  // within 0.2 s of the ephemeris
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
        // Rule US 2007 max Mar Sun>=8 2:00 1:00 D and Nov Sun>=1 2:00 0 S, after 2037
        // from the zone file's closing rule.
        {{{2038, 3, 14}, {2, 30}, "", "America/New_York", -74.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::SkippedTime, "went forward from 02:00 to 03:00"},
        {{{2099, 11, 1}, {1, 30}, "", "America/New_York", -74.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::RepeatedTime, "first in summer time (UTC-04:00), then in standard time (UTC-05:00)"},
        // Only the database's own names: not the host's setting, not its file copies.
        {{{1990, 1, 1}, {1, 0}, "", "localtime", 100.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::UnknownZone, "'localtime' is not known"},
        {{{1990, 1, 1}, {1, 0}, "", "posix/Asia/Shanghai", 100.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::UnknownZone, "is not known"},
        {{{1990, 1, 1}, {1, 0}, "", "../zoneinfo/Asia/Shanghai", 100.0, SolarTime::None, DstChoice::Unset},
         BirthTimeFault::UnknownZone, "is not known"},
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

TEST(BirthTime, LongitudesAreDecimalDegreesOnly)
{
    EXPECT_EQ(ParseDecimalDegrees("116.4"), 116.4);
    EXPECT_EQ(ParseDecimalDegrees("-0.13"), -0.13);
    EXPECT_EQ(ParseDecimalDegrees("+87"), 87.0);
    EXPECT_EQ(ParseDecimalDegrees("200"), 200.0);  // the range is the caller's to check
    for (const char* bad :
         {"0x10", " 16", "16 ", "1e-400", "1e2", "inf", "nan", "", "-", "+-1", "1.", ".5", "1,5", "１６"})
        EXPECT_FALSE(ParseDecimalDegrees(bad)) << bad;
}

TEST(BirthTime, EquationOfTimeFollowsTheEphemeris)
{
    // PyEphem 4.1.4 at these UTC moments: apparent sidereal time at Greenwich
    // less the Sun's apparent geocentric right ascension, plus 12 hours, less
    // universal time, in seconds.
    const std::pair<double, double> moments[] = {
        {-3309854400.0, -871.286},  // 1865-02-11 12:00
        {-3286958400.0, 978.240},   // 1865-11-03 12:00
        {-2191190400.0, -376.939},  // 1900-07-26 00:00
        {947866800.0, -535.445},    // 2000-01-14 16:20
        {2536120800.0, 217.874},    // 2050-05-14 06:00
        {4228545600.0, -148.854},   // 2103-12-31 12:00
    };
    for (const auto& [utc, seconds] : moments) EXPECT_NEAR(EquationOfTimeSeconds(utc), seconds, 0.2) << utc;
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
