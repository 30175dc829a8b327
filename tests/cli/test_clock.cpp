// `ziwei-cli` with clock times: --clock and --target-clock with a place or a
// zone and longitude give the same chart as the period and date they derive,
// the birthTime record, the place command, and the refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "cli_process.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::Lines;
using ziwei::testing::RunCli;

namespace {

using Args = std::vector<std::string>;

json Chart(Args args)
{
    args.insert(args.begin(), "chart");
    args.insert(args.end(), {"--gender", "female", "--format", "json"});
    const auto r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Status == 0 ? json::parse(r.Out) : json();
}

// The chart itself: everything but the clock-time records.
json ChartPart(json doc)
{
    doc.erase("birthTime");
    doc.erase("targetTime");
    return doc;
}

TEST(CliClock, ClockTimeGivesTheChartOfTheDerivedDateAndPeriod)
{
    // Urumqi on Beijing time, 00:20 on 15 January 2000, mean solar time:
    // 22:10:24 of the 14th, the 亥 period (worked out in the core's table).
    const json clock = Chart({"--birth", "2000-1-15", "--clock", "00:20", "--place", "烏魯木齊", "--tz",
                              "Asia/Shanghai", "--solar-time", "mean"});
    const json hour = Chart({"--birth", "2000-1-14", "--hour-item", "12"});
    EXPECT_EQ(ChartPart(clock), ChartPart(hour));
    EXPECT_FALSE(hour.contains("birthTime"));
    EXPECT_FALSE(hour.contains("targetTime"));

    const json& t = clock.at("birthTime");
    EXPECT_EQ(t.at("clockDate"), "2000-01-15");
    EXPECT_EQ(t.at("clock"), "00:20");
    EXPECT_EQ(t.at("place"), "Ürümqi, Xinjiang Uyghur Autonomous Region, China");
    EXPECT_EQ(t.at("zone"), "Asia/Shanghai");
    EXPECT_EQ(t.at("utcOffsetSeconds"), 8 * 3600);
    EXPECT_EQ(t.at("dstInForce"), false);
    EXPECT_EQ(t.at("standardTime"), "00:20:00");
    EXPECT_EQ(t.at("solarTime"), "mean");
    EXPECT_FALSE(t.contains("equationOfTimeMinutes"));
    EXPECT_EQ(t.at("localDate"), "2000-01-14");
    EXPECT_EQ(t.at("localTime"), "22:10:24");
    EXPECT_EQ(t.at("hour"), 12);
    EXPECT_FALSE(t.contains("nearBoundary"));
}

TEST(CliClock, SummerTimeTrueSolarTimeAndLunarDates)
{
    // 12:30 on 10 July 1988 in Beijing is 11:30 standard time (China's summer
    // time); the same day written as lunar 1988-5-27 gives the same chart.
    const json greg = Chart({"--birth", "1988-7-10", "--clock", "12:30", "--place", "Beijing"});
    const json lunar = Chart({"--birth", "1988-5-27", "--lunar", "--clock", "12:30", "--place", "Beijing"});
    EXPECT_EQ(greg, lunar);
    const json& t = greg.at("birthTime");
    EXPECT_EQ(t.at("dstInForce"), true);
    EXPECT_EQ(t.at("dstSeconds"), 3600);
    EXPECT_EQ(t.at("standardTime"), "11:30:00");
    EXPECT_EQ(greg.at("request").at("birth").at("hour"), 7);

    // Taipei, true solar time, 23:45 on 3 November 1990: 00:07:32 of the 4th.
    const json taipei =
        Chart({"--birth", "1990-11-3", "--clock", "23:45", "--place", "Taipei", "--solar-time", "true"});
    EXPECT_EQ(ChartPart(taipei), ChartPart(Chart({"--birth", "1990-11-4", "--hour-item", "1"})));
    EXPECT_EQ(taipei.at("birthTime").at("localTime"), "00:07:32");
    EXPECT_NEAR(taipei.at("birthTime").at("equationOfTimeMinutes").get<double>(), 16.414, 0.004);
}

TEST(CliClock, RepeatedHourNeedsAChoiceAndEachChoiceCounts)
{
    const Args base{"chart", "--birth", "1986-9-14", "--clock", "01:30", "--place", "Beijing", "--gender", "m"};
    const auto refused = RunCli(base);
    EXPECT_TRUE(IsUsageError(refused,
                             "occurred twice, first in summer time (UTC+09:00), then in standard time "
                             "(UTC+08:00)"));
    EXPECT_TRUE(IsUsageError(refused, "--dst on or --dst off"));

    const json on = Chart({"--birth", "1986-9-14", "--clock", "01:30", "--place", "Beijing", "--dst", "on"});
    const json off = Chart({"--birth", "1986-9-14", "--clock", "01:30", "--place", "Beijing", "--dst", "off"});
    EXPECT_EQ(on.at("request").at("birth").at("hour"), 1);
    EXPECT_EQ(off.at("request").at("birth").at("hour"), 2);
}

TEST(CliClock, HourChartTargetByClock)
{
    // The target 00:30 on 15 September 1991 in Beijing was still summer time:
    // 23:30 of the 14th, late 子.
    const json clock = Chart({"--birth", "1984-2-2", "--hour-item", "1", "--type", "hour", "--target", "1991-9-15",
                              "--target-clock", "00:30", "--target-place", "Beijing"});
    const json hour = Chart({"--birth", "1984-2-2", "--hour-item", "1", "--type", "hour", "--target", "1991-9-14",
                             "--target-hour-item", "13"});
    EXPECT_EQ(ChartPart(clock), ChartPart(hour));
    EXPECT_FALSE(clock.contains("birthTime"));
    EXPECT_EQ(clock.at("targetTime").at("standardDate"), "1991-09-14");
}

TEST(CliClock, BatchLinesTakeClockTimes)
{
    const auto r = RunCli({"chart", "--batch", "-"},
                          "--birth 1975-7-1 --clock 09:30 --place 'Hong Kong' --gender m\n"
                          "--birth 1975-7-1 --clock 09:30 --place Nowhereville --gender m\n");
    EXPECT_EQ(r.Status, 2);
    const auto lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0]).at("birthTime").at("hour"), 5);  // 08:30 standard time: 辰
    EXPECT_NE(json::parse(lines[1]).at("error").get<std::string>().find("no town matches"), std::string::npos);
}

TEST(CliClock, BadClockInputIsOneLineAndStatus2)
{
    // clang-format off
    const std::pair<Args, std::string> cases[] = {
        {{"--clock", "12:30", "--tz", "Asia/Atlantis", "--longitude", "100"}, "--tz: the time zone 'Asia/Atlantis'"},
        {{"--clock", "12:30", "--tz", "Asia/Shanghai", "--longitude", "-180.5"}, "--longitude '-180.5' is out of range"},
        {{"--clock", "12:30", "--tz", "Asia/Shanghai", "--longitude", "east"}, "--longitude 'east' is not a longitude"},
        {{"--clock", "12:30", "--tz", "Asia/Shanghai", "--longitude", "0x10"}, "--longitude '0x10' is not a longitude"},
        {{"--clock", "12:30", "--tz", "Asia/Shanghai", "--longitude", " 16"}, "--longitude ' 16' is not a longitude"},
        {{"--clock", "12:30", "--tz", "Asia/Shanghai", "--longitude", "1e-400"}, "--longitude '1e-400' is not a longitude"},
        {{"--clock", "12:30", "--tz", "localtime", "--longitude", "100"}, "--tz: the time zone 'localtime' is not known"},
        {{"--clock", "12:30", "--tz", "posix/Asia/Shanghai", "--longitude", "100"}, "--tz: the time zone 'posix/Asia/Shanghai' is not known"},
        {{"--clock", "12:30", "--place", "Nowhereville"}, "--place: no town matches 'Nowhereville'"},
        {{"--clock", "12:30", "--place", "zhou"}, "--place: no town is named 'zhou'; did you mean Guangzhou, Guangdong, China;"},
        // A part of a name is refused even where it fits a single town, here one in Tanzania.
        {{"--clock", "12:30", "--place", "Nanganga, Mt"}, "did you mean Nanganga, Mtwara, Tanzania? Give the town's full name"},
        {{"--clock", "24:00", "--place", "Beijing"}, "--clock '24:00' is not a clock time"},
        {{"--clock", "12:30", "--tz", "Asia/Shanghai"}, "--clock needs --place, or both --tz and --longitude"},
        {{"--clock", "12:30", "--place", "Beijing", "--solar-time", "apparent"}, "--solar-time 'apparent'"},
        {{"--clock", "12:30", "--place", "Beijing", "--dst", "maybe"}, "--dst 'maybe' is not valid"},
        {{"--hour-item", "3", "--place", "Beijing"}, "--place goes with --clock"},
        {{"--hour", "寅", "--clock", "12:30", "--place", "Beijing"}, "--hour and --clock both give the birth hour"},
        {{"--hour-item", "3", "--clock", "12:30", "--place", "Beijing"}, "--hour-item and --clock both give the birth hour"},
        {{"--hour-item", "3", "--target-clock", "12:30"}, "--target-clock is only for hour charts, not for a natal chart"},
    };
    // clang-format on
    for (const auto& [extra, phrase] : cases) {
        Args args{"chart", "--birth", "1986-5-4", "--gender", "m"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(IsUsageError(RunCli(args), phrase)) << phrase;
    }
    EXPECT_TRUE(IsUsageError(
        RunCli({"chart", "--birth", "1986-5-4", "--gender", "m", "--clock", "02:30", "--place", "Beijing"}),
        "did not exist: the clocks went forward from 02:00 to 03:00"));
}

TEST(CliClock, SummerTimeAfter2037FollowsTheZoneFilesClosingRule)
{
    // Rule EU 1981 max Mar lastSun 1:00u 1:00 S: 00:30 BST on 1 July 2050 is
    // 23:30 GMT on 30 June, the late 子 period of that day.
    const json london =
        Chart({"--birth", "2050-07-01", "--clock", "00:30", "--tz", "Europe/London", "--longitude", "-0.13"});
    EXPECT_EQ(ChartPart(london), ChartPart(Chart({"--birth", "2050-06-30", "--hour-item", "13"})));
    EXPECT_EQ(london.at("birthTime").at("dstSeconds"), 3600);
    // Rule US 2007 max Mar Sun>=8 2:00 1:00 D, Nov Sun>=1 2:00 0 S.
    EXPECT_TRUE(IsUsageError(RunCli({"chart", "--birth", "2038-03-14", "--clock", "02:30", "--tz", "America/New_York",
                                     "--longitude", "-74", "--gender", "m"}),
                             "did not exist: the clocks went forward from 02:00 to 03:00"));
    EXPECT_TRUE(IsUsageError(RunCli({"chart", "--birth", "2099-11-01", "--clock", "01:30", "--tz", "America/New_York",
                                     "--longitude", "-74", "--gender", "m"}),
                             "occurred twice"));
}

// A compiled zone file (TZif version 2) for a zone on UTC+08:00 with one
// change of offset in 1980, with one fault made in it where asked.
struct ZoneFileFaults {
    std::string Magic = "TZif";
    std::optional<std::uint32_t> TypeCount;  // counts in the headers; the types written stay one
    std::uint8_t TransitionType = 0;         // index of the type the transition leads to
    std::string Footer = "CST-8";
    std::size_t KeepBytes = std::string::npos;
};

std::string ZoneFile(const ZoneFileFaults& f)
{
    auto be = [](std::uint64_t v, int bytes) {
        std::string s;
        for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    auto block = [&](int timeBytes) {
        std::string s = f.Magic + "2" + std::string(15, '\0');
        for (std::uint32_t count : {0u, 0u, 0u, 1u, f.TypeCount.value_or(1u), 4u}) s += be(count, 4);
        s += be(315532800, timeBytes);                                       // 1980-01-01
        s += static_cast<char>(f.TransitionType);                            // the transition's type
        s += be(8 * 3600, 4) + std::string(1, '\0') + std::string(1, '\0');  // +08:00, standard, "CST"
        return s + std::string("CST", 4);
    };
    std::string file = block(4) + block(8) + "\n" + f.Footer + "\n";
    return file.substr(0, f.KeepBytes);
}

// A zone directory for TZDIR: a crafted Asia/Shanghai beside a source text
// that agrees with it (UTC+08:00 throughout), or without the source when
// `withSource` is false.
class CraftedZones {
public:
    CraftedZones(const std::string& shanghai, bool withSource = true)
    {
        std::filesystem::create_directories(dir_ / "Asia");
        ziwei::testing::WriteFileBytes(dir_ / "Asia" / "Shanghai", shanghai);
        if (withSource) ziwei::testing::WriteFileBytes(dir_ / "tzdata.zi", "Z Asia/Shanghai 8 - CST\n");
        ::setenv("TZDIR", dir_.c_str(), 1);
    }
    ~CraftedZones() { ::unsetenv("TZDIR"); }
    CraftedZones(const CraftedZones&) = delete;
    CraftedZones& operator=(const CraftedZones&) = delete;

private:
    ziwei::testing::TempDir tmp_;
    std::filesystem::path dir_ = tmp_ / "zoneinfo";
};

ziwei::testing::ProcessResult ShanghaiChart()
{
    return RunCli({"chart", "--birth", "1990-1-1", "--clock", "12:00", "--tz", "Asia/Shanghai", "--longitude", "121",
                   "--gender", "m", "--format", "json"});
}

TEST(CliClock, DamagedZoneFilesAreRefusedWithStatus1)
{
    {
        const CraftedZones zones(ZoneFile({}));  // the sound file: the faults below are what is refused
        const auto r = ShanghaiChart();
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(json::parse(r.Out).at("birthTime").at("utcOffsetSeconds"), 8 * 3600);
    }
    const std::pair<const char*, ZoneFileFaults> damaged[] = {
        {"no local time types", {.TypeCount = 0}},
        {"a bad header", {.Magic = "TZjf"}},
        {"a transition to a type that does not exist", {.TransitionType = 7}},
        {"a closing rule that does not parse", {.Footer = "CST-8,M99"}},
        {"cut short", {.KeepBytes = 50}},
    };
    for (const auto& [what, faults] : damaged) {
        const CraftedZones zones(ZoneFile(faults));
        const auto r = ShanghaiChart();
        EXPECT_EQ(r.Status, 1) << what << ": " << r.Err;
        EXPECT_TRUE(r.Out.empty()) << what;
        EXPECT_EQ(Lines(r.Err).size(), 1u) << what << ": " << r.Err;
        EXPECT_NE(r.Err.find("Asia/Shanghai"), std::string::npos) << what << ": " << r.Err;
        EXPECT_NE(r.Err.find("damaged"), std::string::npos) << what << ": " << r.Err;
    }
    const CraftedZones noSource(ZoneFile({}), false);
    const auto r = ShanghaiChart();
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_EQ(Lines(r.Err).size(), 1u) << r.Err;
    EXPECT_NE(r.Err.find("time-zone database is missing or damaged"), std::string::npos) << r.Err;
}

TEST(CliClock, PlaceCommandListsTheTownsANameFinds)
{
    const auto exact = RunCli({"place", "fuzhou"});
    ASSERT_EQ(exact.Status, 0) << exact.Err;
    const auto lines = Lines(exact.Out);
    ASSERT_GE(lines.size(), 2u);
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first.at("label"), "Fuzhou, Fujian, China");
    EXPECT_EQ(first.at("chinese"), "福州");
    EXPECT_EQ(first.at("zone"), "Asia/Shanghai");
    EXPECT_EQ(first.at("exact"), true);
    EXPECT_EQ(json::parse(lines[1]).at("label"), "Fuzhou, Jiangxi, China");

    const auto partial = RunCli({"place", "Kashga"});
    ASSERT_EQ(partial.Status, 0) << partial.Err;
    EXPECT_EQ(json::parse(Lines(partial.Out).at(0)).at("exact"), false);

    EXPECT_TRUE(IsUsageError(RunCli({"place", "Nowhereville"}), "no town matches 'Nowhereville'"));
}

}  // namespace

TEST(CliClock, TextChartsNoteAClockTimeNearAPeriodEdge)
{
    const Args near = {"chart", "--birth", "1995-3-1", "--clock", "06:57", "--place", "Beijing", "--gender", "male"};
    const auto text = RunCli(near);
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_EQ(text.Err,
              "ziwei-cli: note: the birth time 06:57:00 (standard time) lies 3 min from the 辰 period; the "
              "chart uses 卯\n");
    // The same chart as by its period, note aside.
    EXPECT_EQ(text.Out, RunCli({"chart", "--birth", "1995-3-1", "--hour", "卯", "--gender", "male"}).Out);

    // JSON carries the note as nearBoundary instead; a time well inside its
    // period gets no note.
    Args json = near;
    json.insert(json.end(), {"--format", "json"});
    EXPECT_EQ(RunCli(json).Err, "");
    EXPECT_EQ(
        RunCli({"chart", "--birth", "1995-3-1", "--clock", "06:30", "--place", "Beijing", "--gender", "male"}).Err, "");

    // A chart the engine refuses once the time is read notes the time before
    // the reason: late 子 on the calendar's last day, charted as the next day.
    const auto refused = RunCli({"chart", "--birth", "2103-12-31", "--clock", "23:01", "--tz", "Asia/Shanghai",
                                 "--longitude", "120", "--gender", "m", "--late-zi", "next-day"});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err,
              "ziwei-cli: note: the birth time 23:01:00 (standard time) lies 1 min from the 亥 period; the chart uses "
              "夜子\nziwei-cli: A late-子 birth charted as the next day's early 子 falls on 2104-01-01, out of range: "
              "Gregorian dates run from 1864-02-08 to 2103-12-31.\n");
}
