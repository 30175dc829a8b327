// `ziwei-cli chart`: the three formats, every chart type through its target
// forms, the hour and gender grammars, encodings and files, and refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "cli_process.h"
#include "core/big5.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::ReadFileBytes;
using ziwei::testing::RunCli;
using ziwei::testing::TempDir;

namespace {

using Args = std::vector<std::string>;

// A man born on 2 February 1984 (lunar 甲子 year, month 1, day 1) in the
// early 子 period: Life palace 寅, fire bureau 6, decades forward from 寅.
const Args Birth{"--birth", "1984-2-2", "--hour", "1", "--gender", "male"};

const std::string Info1 =
    "\r\n\r\n      1984年2月2日\r\n"
    "      甲子年 一月 初一日 子時\r\n"
    "      火六局      陽男\r\n"
    "      命主貪狼    身主火星\r\n"
    "      命宮在寅    身宮在寅";

Args ChartArgs(const Args& extra, const Args& birth = Birth)
{
    Args args{"chart"};
    args.insert(args.end(), birth.begin(), birth.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

json ChartJson(const Args& extra, const Args& birth = Birth)
{
    Args args = ChartArgs(extra, birth);
    args.insert(args.end(), {"--format", "json"});
    const auto r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out.back(), '\n');
    EXPECT_EQ(r.Out.find('\n'), r.Out.size() - 1) << "the document is one line";
    return json::parse(r.Out);
}

// The text file rebuilt from the texts of a JSON document.
std::string TextFileOf(const json& doc)
{
    const json& t = doc.at("texts");
    std::string s = t.at("info1").get<std::string>() + "\r\n" + t.at("info2").get<std::string>() + "\r\n";
    for (const json& p : t.at("palaces")) s += p.get<std::string>() + "\r\n";
    return s;
}

TEST(ChartCommand, TextOutputIsTheTextFile)
{
    const auto r = RunCli(ChartArgs({}));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // The summary, the empty second summary of a natal chart, then the palaces.
    ASSERT_EQ(r.Out.rfind(Info1 + "\r\n\r\n", 0), 0u) << r.Out.substr(0, 200);
    // Twelve palace headers in branch order, each opening its own line.
    const char* headers[] = {"丙子 夫妻 106-115", "丁丑 兄弟 116-125", "丙寅 本命 6-15",   "丁卯 父母 16-25",
                             "戊辰 福德 26-35",   "己巳 田宅 36-45",   "庚午 事業 46-55",  "辛未 朋友 56-65",
                             "壬申 遷移 66-75",   "癸酉 疾厄 76-85",   "甲戌 財帛 86-95",  "乙亥 子女 96-105"};
    std::size_t at = 0;
    for (const char* header : headers) {
        const std::size_t found = r.Out.find(std::string("\r\n") + header + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << header;
        at = found + 1;
    }
    // Every line ends with CR LF, the last one included, and nothing follows.
    for (std::size_t i = r.Out.find('\n'); i != std::string::npos; i = r.Out.find('\n', i + 1))
        ASSERT_EQ(r.Out[i - 1], '\r') << "bare LF at byte " << i;
    EXPECT_TRUE(r.Out.ends_with("\r\n\r\n"));
}

TEST(ChartCommand, JsonDocumentDescribesRequestChartAndPalaces)
{
    const json doc = ChartJson({});
    EXPECT_EQ(doc.at("request"),
              json::parse(R"({"birth":{"gregorian":"1984-02-02","gregorianYear":1984,
                "lunar":{"year":1984,"month":1,"leap":false,"day":1},"weekday":4,
                "yearPillar":"甲子","monthPillar":"丙寅","dayPillar":"丙寅","hour":1,"hourPillar":"戊子"},
                "gender":"male","plate":"heaven","type":"natal","pType":1,"target":null})"));
    EXPECT_EQ(doc.at("chart"), json::parse(R"({"bureau":6,"bureauElement":"火","yangYear":true,
                "lifePalace":"寅","bodyPalace":"寅","lifeLord":"貪狼","bodyLord":"火星",
                "age":null,"decadePalace":null,"minorLimitPalace":null})"));

    const json& palaces = doc.at("palaces");
    ASSERT_EQ(palaces.size(), 12u);
    const json& life = palaces.at(2);
    EXPECT_EQ(life.at("branch"), "寅");
    EXPECT_EQ(life.at("stem"), "丙");
    EXPECT_EQ(life.at("names"), json::parse(R"({"natal":"本命"})"));
    EXPECT_EQ(life.at("decadeAges"), json::parse("[6,15]"));
    EXPECT_EQ(palaces.at(3).at("decadeAges"), json::parse("[16,25]"));

    int markers = 0;
    for (const json& palace : palaces) {
        ASSERT_EQ(palace.at("lists").size(), 12u);
        for (std::size_t l = 6; l < 12; ++l) EXPECT_TRUE(palace.at("lists").at(l).empty()) << "layer list of a natal chart";
        for (const json& list : palace.at("lists"))
            for (const json& star : list) {
                const std::string name = star.at("name");
                EXPECT_EQ(star.at("mark").get<std::string>().size(), 1u);
                EXPECT_EQ(star.at("marker").get<bool>(), name.starts_with("=>")) << name;
                markers += star.at("marker").get<bool>();
            }
    }
    EXPECT_EQ(markers, 4) << "a natal chart has the four natal transformation markers";

    // The fourteen texts are those of the text format.
    EXPECT_EQ(doc.at("texts").at("info1"), Info1);
    EXPECT_EQ(doc.at("texts").at("info2"), "");
    EXPECT_EQ(TextFileOf(doc), RunCli(ChartArgs({})).Out);
}

TEST(ChartCommand, EachChartTypeTakesItsTargetForms)
{
    struct Case {
        Args extra;
        std::string target;     // the request's target, as JSON
        std::string info2Has;   // a line of the second summary
    };
    const Case cases[] = {
        // A year alone: the year dialog's main-year answer.
        {{"--type", "decade", "--target", "2013"},
         R"({"gregorian":null,"gregorianYear":2013,"lunar":{"year":2013,"month":null,"leap":false,"day":null},
             "weekday":null,"yearPillar":"癸巳","monthPillar":null,"dayPillar":null,"hour":null,"hourPillar":null})",
         "    26-35  大限在辰\r\n"},
        // A Gregorian date before the lunar new year: the lunar year before,
        // with the date's own Gregorian year.
        {{"--type", "year", "--target", "2014-01-15"},
         R"({"gregorian":null,"gregorianYear":2014,"lunar":{"year":2013,"month":null,"leap":false,"day":null},
             "weekday":null,"yearPillar":"癸巳","monthPillar":null,"dayPillar":null,"hour":null,"hourPillar":null})",
         "    流年 = 癸巳 (2013)\r\n"},
        {{"--type", "year", "--target", "2013-12-20", "--target-lunar"},
         R"({"gregorian":null,"gregorianYear":2014,"lunar":{"year":2013,"month":null,"leap":false,"day":null},
             "weekday":null,"yearPillar":"癸巳","monthPillar":null,"dayPillar":null,"hour":null,"hourPillar":null})",
         "    30歲  小限在卯\r\n"},
        {{"--type", "month", "--target", "2023-2", "--target-lunar", "--target-leap"},
         R"({"gregorian":null,"gregorianYear":2023,"lunar":{"year":2023,"month":2,"leap":true,"day":null},
             "weekday":null,"yearPillar":"癸卯","monthPillar":"乙卯","dayPillar":null,"hour":null,"hourPillar":null})",
         "    流月 = 乙卯 潤二月\r\n"},
        {{"--type", "month", "--target", "2023-03", "--target-lunar"},
         R"({"gregorian":null,"gregorianYear":2023,"lunar":{"year":2023,"month":3,"leap":false,"day":null},
             "weekday":null,"yearPillar":"癸卯","monthPillar":"丙辰","dayPillar":null,"hour":null,"hourPillar":null})",
         "    流月 = 丙辰 三月\r\n"},
        {{"--type", "day", "--target", "2023-2-1", "--target-lunar", "--target-leap"},
         R"({"gregorian":"2023-03-22","gregorianYear":2023,"lunar":{"year":2023,"month":2,"leap":true,"day":1},
             "weekday":3,"yearPillar":"癸卯","monthPillar":"乙卯","dayPillar":"己卯","hour":null,"hourPillar":null})",
         "    流日 = 己卯 初一日  ==> 22日\r\n"},
        {{"--type", "hour", "--target", "2013-05-01", "--target-hour", "11:30"},
         R"({"gregorian":"2013-05-01","gregorianYear":2013,"lunar":{"year":2013,"month":3,"leap":false,"day":22},
             "weekday":3,"yearPillar":"癸巳","monthPillar":"丙辰","dayPillar":"丁卯","hour":7,"hourPillar":"丙午"})",
         "    流時 = 丙午 時\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.extra));
        const json doc = ChartJson(c.extra);
        EXPECT_EQ(doc.at("request").at("type"), c.extra.at(1));
        EXPECT_EQ(doc.at("request").at("target"), json::parse(c.target));
        const std::string info2 = doc.at("texts").at("info2");
        EXPECT_NE(info2.find(c.info2Has), std::string::npos) << info2;
        // Layer names for every layer the chart type computes, and no others.
        const std::size_t layers = std::map<std::string, std::size_t>{
            {"decade", 2}, {"year", 4}, {"month", 5}, {"day", 6}, {"hour", 7}}.at(c.extra.at(1));
        for (const json& palace : doc.at("palaces")) EXPECT_EQ(palace.at("names").size(), layers);
    }

    // The age, decade and minor limit of the flow-year layers: 30 in 2013.
    const json hour = ChartJson(cases[6].extra);
    EXPECT_EQ(hour.at("chart").at("age"), 30);
    EXPECT_EQ(hour.at("chart").at("decadePalace"), "辰");
    EXPECT_EQ(hour.at("chart").at("minorLimitPalace"), "卯");
    EXPECT_EQ(TextFileOf(hour), RunCli(ChartArgs(cases[6].extra)).Out);
}

TEST(ChartCommand, TargetSpanAndBirthOrderLimits)
{
    // 120 years after the birth is the last target year; the birth's own month
    // and day are the first targets in the birth year.
    const Args born1900{"--birth", "1900-6-1", "--hour", "5", "--gender", "female"};
    EXPECT_EQ(ChartJson({"--type", "year", "--target", "2020"}, born1900).at("chart").at("age"), 121);
    EXPECT_TRUE(IsUsageError(RunCli(ChartArgs({"--type", "year", "--target", "2021"}, born1900)),
                             "from the birth's lunar year 1900 to 2020"));

    const Args bornInLeapMonth{"--birth", "2023-2-15", "--lunar", "--leap", "--hour", "3", "--gender", "m"};
    ChartJson({"--type", "month", "--target", "2023-2", "--target-lunar", "--target-leap"}, bornInLeapMonth);
    ChartJson({"--type", "day", "--target", "2023-2-15", "--target-lunar", "--target-leap"}, bornInLeapMonth);
    EXPECT_TRUE(IsUsageError(RunCli(ChartArgs({"--type", "month", "--target", "2023-2", "--target-lunar"},
                                              bornInLeapMonth)),
                             "before the birth month"));
    EXPECT_TRUE(IsUsageError(RunCli(ChartArgs({"--type", "hour", "--target", "2023-2-14", "--target-lunar",
                                               "--target-leap", "--target-hour", "1"},
                                              bornInLeapMonth)),
                             "before the birth date"));
}

TEST(ChartCommand, HourAndGenderGrammars)
{
    struct Case {
        std::string hour;
        int item;
        std::string pillar;   // on a 丙 day
    };
    const Case cases[] = {
        {"1", 1, "戊子"},      {"子", 1, "戊子"},     {"早子", 1, "戊子"},  {"00:00", 1, "戊子"},
        {"0:59", 1, "戊子"},   {"2", 2, "己丑"},      {"丑", 2, "己丑"},    {"01:00", 2, "己丑"},
        {"02:59", 2, "己丑"},  {"7", 7, "甲午"},      {"午", 7, "甲午"},    {"11:00", 7, "甲午"},
        {"12:59", 7, "甲午"},  {"12", 12, "己亥"},    {"亥", 12, "己亥"},   {"21:00", 12, "己亥"},
        {"22:59", 12, "己亥"}, {"13", 13, "庚子"},    {"夜子", 13, "庚子"}, {"23:00", 13, "庚子"},
        {"23:59", 13, "庚子"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        const json birth = ChartJson({}, {"--birth", "1984-2-2", "--hour", c.hour, "--gender", "m"})
                               .at("request")
                               .at("birth");
        EXPECT_EQ(birth.at("hour"), c.item);
        EXPECT_EQ(birth.at("hourPillar"), c.pillar);
    }
    for (const char* bad : {"0", "14", "24:00", "12:60", "1:5", "午時", "", "1.5", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(IsUsageError(RunCli({"chart", "--birth", "1984-2-2", "--hour", bad, "--gender", "m"}),
                                 "is not an hour"));
    }
    for (const auto& [word, gender] : std::vector<std::pair<std::string, std::string>>{
             {"m", "male"}, {"M", "male"}, {"male", "male"}, {"男", "male"},
             {"f", "female"}, {"female", "female"}, {"女", "female"}}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ChartJson({}, {"--birth", "1984-2-2", "--hour", "1", "--gender", word}).at("request").at("gender"),
                  gender);
    }
}

TEST(ChartCommand, EarthPlateHasNoLordsDecadesOrTarget)
{
    const json doc = ChartJson({"--plate", "earth"});
    EXPECT_EQ(doc.at("request").at("plate"), "earth");
    EXPECT_EQ(doc.at("request").at("type"), nullptr);
    EXPECT_EQ(doc.at("request").at("pType"), 0);
    EXPECT_EQ(doc.at("chart").at("lifeLord"), nullptr);
    EXPECT_EQ(doc.at("palaces").at(2).at("decadeAges"), nullptr);
    EXPECT_NE(doc.at("texts").at("info1").get<std::string>().find("\r\n      地盤\r\n"), std::string::npos);
}

TEST(ChartCommand, RefusesWrongRequests)
{
    struct Case {
        Args args;   // after "chart"
        std::string phrase;
    };
    const Args b = Birth;
    auto with = [&b](Args extra) {
        Args a = b;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    const Case cases[] = {
        {{"--birth", "1984-2-2", "--gender", "male"}, "missing --hour"},
        {{"--birth", "1984-2-2", "--hour", "1"}, "missing --gender"},
        {{"--hour", "1", "--gender", "male"}, "missing --birth"},
        {with({"--gender", "female"}), "--gender is given more than once"},
        {{"--birth", "1864-02-07", "--hour", "1", "--gender", "m"}, "1864-02-08 to 2103-12-31"},
        {{"--birth", "2103-12-4", "--lunar", "--hour", "1", "--gender", "m"}, "1864-1-1 to 2103-12-3"},
        {{"--birth", "1984-2-30", "--hour", "1", "--gender", "m"}, "February 1984 has 29 days"},
        {{"--birth", "1984/2/2", "--hour", "1", "--gender", "m"}, "write Y-M-D"},
        {with({"--leap"}), "--leap marks a lunar leap month and needs --lunar"},
        {{"--birth", "1984-2-2", "--hour", "1", "--gender", "x"}, "give male or female"},
        {with({"--target", "2000"}), "--target is not taken by a natal chart"},
        {with({"--type", "natal", "--target-hour", "1"}), "--target-hour is not taken by a natal chart"},
        {with({"--plate", "earth", "--target", "2000"}), "not taken by an earth-plate chart"},
        {with({"--plate", "earth", "--type", "natal"}), "--plate earth takes no --type"},
        {with({"--plate", "sky"}), "give heaven or earth"},
        {with({"--type", "weekly"}), "give natal, decade, year, month, day or hour"},
        {with({"--type", "year"}), "missing --target"},
        {with({"--type", "hour", "--target", "2013-5-1"}), "missing --target-hour"},
        {with({"--type", "day", "--target", "2013-5-1", "--target-hour", "1"}), "only for hour charts"},
        {with({"--type", "year", "--target", "1983"}), "from the birth's lunar year 1984 to 2104"},
        {with({"--type", "year", "--target", "2104"}), "lunar year 2104 is out of range"},
        {with({"--type", "year", "--target", "2013-5"}), "write Y or Y-M-D"},
        {with({"--type", "year", "--target", "2013", "--target-lunar", "--target-leap"}), "a year alone"},
        {with({"--type", "month", "--target", "2013-5"}), "with --target-lunar"},
        {with({"--type", "month", "--target", "2013-5-1", "--target-lunar"}), "write Y-M "},
        {with({"--type", "month", "--target", "2023-5", "--target-lunar", "--target-leap"}), "follows month 2"},
        {with({"--type", "month", "--target", "2023-5", "--target-leap"}), "needs --target-lunar"},
        {with({"--type", "day", "--target", "2013"}), "write Y-M-D"},
        {{"--birth", "1984-3-2", "--hour", "1", "--gender", "m", "--type", "day", "--target", "1984-2-20"},
         "before the birth date"},
        {{"--birth", "1984-6-1", "--hour", "1", "--gender", "m", "--type", "month", "--target", "1984-3",
          "--target-lunar"},
         "before the birth month"},
        {with({"--format", "json", "--encoding", "big5"}), "always UTF-8"},
        {with({"--format", "gif"}), "give text, json, html, png, svg or pdf"},
        {with({"--encoding", "latin1"}), "give utf-8 or big5"},
        {with({"--output", ""}), "--output needs a file name"},
        {with({"--colour"}), "unknown option or unexpected argument: --colour"},
        {with({"--type"}), "--type needs a value"},
        {with({"--batch", "-"}), "--batch takes no other options"},
    };
    for (const Case& c : cases) {
        Args args{"chart"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_TRUE(IsUsageError(RunCli(args), c.phrase));
    }
}

TEST(ChartCommand, OutputFilesAndEncodings)
{
    TempDir dir;
    const std::string utf8Text = RunCli(ChartArgs({})).Out;

    // With --output the text file is Big5 by default: the bytes of the GUI's file.
    const auto txt = dir / "chart.txt";
    auto r = RunCli(ChartArgs({"--output", txt.string()}));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(ReadFileBytes(txt), ziwei::ToBig5(utf8Text));

    const auto utf8File = dir / "chart-utf8.txt";
    ASSERT_EQ(RunCli(ChartArgs({"--encoding", "utf-8", "--output", utf8File.string()})).Status, 0);
    EXPECT_EQ(ReadFileBytes(utf8File), utf8Text);

    // HTML: the meta line names the encoding the page is written in.
    const std::string utf8Html = RunCli(ChartArgs({"--format", "html"})).Out;
    ASSERT_NE(utf8Html.find("charset=utf-8\""), std::string::npos);
    const auto htm = dir / "chart.htm";
    ASSERT_EQ(RunCli(ChartArgs({"--format", "html", "--output", htm.string()})).Status, 0);
    const std::string big5Html = ReadFileBytes(htm);
    ASSERT_NE(big5Html.find("charset=big5\""), std::string::npos);
    std::string expected = utf8Html;
    expected.replace(expected.find("charset=utf-8"), std::strlen("charset=utf-8"), "charset=big5");
    EXPECT_EQ(big5Html, ziwei::ToBig5(expected));
    EXPECT_EQ(RunCli(ChartArgs({"--format", "html", "--encoding", "big5"})).Out, big5Html);

    // The name is used as given, and an existing file is replaced.
    const auto plain = dir / "chart";
    ziwei::testing::WriteFileBytes(plain, "old contents");
    ASSERT_EQ(RunCli(ChartArgs({"--format", "json", "--output", plain.string()})).Status, 0);
    EXPECT_EQ(ReadFileBytes(plain), RunCli(ChartArgs({"--format", "json"})).Out);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 4u) << "no extension added, no temporary file left";
}

TEST(ChartCommand, FailedWriteExitsOneWithTheSystemMessage)
{
    TempDir dir;
    const auto target = dir / "missing" / "chart.htm";
    const auto r = RunCli(ChartArgs({"--format", "html", "--output", target.string()}));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find(std::strerror(ENOENT)), std::string::npos) << r.Err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ChartCommand, HelpAndVersion)
{
    const auto help = RunCli({"chart", "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--target-hour"), std::string::npos);
    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string(ZIWEI_VERSION) + "\n");
}

}  // namespace
