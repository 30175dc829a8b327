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
const Args Birth{"--birth", "1984-2-2", "--hour", "子", "--gender", "male"};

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

// The standard output of a successful chart call.
std::string ChartOutput(const Args& extra, const Args& birth = Birth)
{
    const auto r = RunCli(ChartArgs(extra, birth));
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
}

const char* const Branches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};

// The text file rebuilt from the texts of a JSON document (an absent second
// summary is empty).
std::string TextFileOf(const json& doc)
{
    const json& t = doc.at("texts");
    std::string s = t.at("info1").get<std::string>() + "\r\n" + t.value("info2", std::string()) + "\r\n";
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
    const char* headers[] = {"丙子 夫妻 106-115", "丁丑 兄弟 116-125", "丙寅 本命 6-15",  "丁卯 父母 16-25",
                             "戊辰 福德 26-35",   "己巳 田宅 36-45",   "庚午 事業 46-55", "辛未 朋友 56-65",
                             "壬申 遷移 66-75",   "癸酉 疾厄 76-85",   "甲戌 財帛 86-95", "乙亥 子女 96-105"};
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

// The transformation tag of a layer in the chart texts.
const std::map<std::string, std::string> LayerTag{{"natal", "(化)"}, {"decade", "(大)"}, {"minorLimit", "(小)"},
                                                  {"year", "(年)"},  {"month", "(月)"},  {"day", "(日)"},
                                                  {"hour", "(時)"}};

// The structure of every palace agrees with its text: each star of a list
// stands in the text as its name and mark, directly followed by its
// transformations as the text writes them, and the text has no other marker.
void ExpectStarsMatchTexts(const json& doc)
{
    const json& palaces = doc.at("palaces");
    for (std::size_t k = 0; k < 12; ++k) {
        const std::string branch = Branches[k];
        SCOPED_TRACE(branch);
        const std::string text = doc.at("texts").at("palaces").at(k);
        std::size_t transforms = 0;
        for (const auto& [list, stars] : palaces.at(branch).at("stars").items()) {
            ASSERT_FALSE(stars.empty()) << list << ": an empty list is left out";
            for (const json& star : stars) {
                std::string item = star.at("name").get<std::string>() + star.value("mark", " ");
                for (const json& t : star.value("transforms", json::array())) {
                    item += " =>" + LayerTag.at(t.at("layer")) + t.at("kind").get<std::string>() + t.value("mark", " ");
                    ++transforms;
                }
                // The 長生 stages (no mark, no transformation) are padded with
                // blanks in the text: their name alone is looked for.
                if (!star.contains("mark") && !star.contains("transforms")) item = star.at("name");
                EXPECT_NE(text.find(item), std::string::npos) << item << " in " << text;
            }
        }
        std::size_t arrows = 0;
        for (std::size_t at = text.find("=>"); at != std::string::npos; at = text.find("=>", at + 1)) ++arrows;
        EXPECT_EQ(transforms, arrows) << text;
    }
}

TEST(ChartCommand, JsonDocumentDescribesRequestChartAndPalaces)
{
    const json doc = ChartJson({});
    EXPECT_EQ(doc.at("schemaVersion"), 4);
    EXPECT_EQ(doc.at("request"),
              json::parse(R"({"birth":{"gregorian":"1984-02-02","lunar":{"year":1984,"month":1,"day":1},
                "yearPillar":"甲子","monthPillar":"丙寅","dayPillar":"丙寅","hour":1,"hourPillar":"戊子"},
                "gender":"male","plate":"heaven","type":"natal",
                "rules":{"transformations":"default","leapMonth":"split","lateZi":"same-day"}})"));
    EXPECT_EQ(doc.at("chart"), json::parse(R"({"bureau":6,"yangYear":true,"lifePalace":"寅","bodyPalace":"寅",
                "lifeLord":{"name":"貪狼"},"bodyLord":{"name":"火星"}})"));

    // Palaces keyed by branch, in branch order.
    const auto ordered = nlohmann::ordered_json::parse(ChartOutput({"--format", "json"}));
    std::vector<std::string> keys;
    for (const auto& [key, palace] : ordered.at("palaces").items()) keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(Branches), std::end(Branches)));

    // 簾貞 keeps the chart's spelling, gives the common one, and carries the
    // natal 化祿 that follows it in the text as "簾貞* =>(化)祿#".
    EXPECT_EQ(doc.at("palaces").at("丑"), json::parse(R"({"stem":"丁","names":{"natal":"兄弟"},"decadeAge":116,
                "stars":{"main":[{"name":"簾貞","standardName":"廉貞","mark":"*",
                                  "transforms":[{"layer":"natal","kind":"祿","mark":"#"}]},
                                 {"name":"七殺","mark":"#"}],
                         "auxiliary":[{"name":"天魁","mark":"*"},{"name":"陀羅","mark":"#"}],
                         "minor":[{"name":"天姚","mark":"+"},{"name":"天空","mark":"+"}],
                         "cycles":[{"name":"養"},{"name":"官符"},{"name":"攀鞍"},{"name":"晦氣"}]},
                "flying":[{"kind":"祿","star":"太陰","to":"申"},{"kind":"權","star":"天同","to":"辰"},
                          {"kind":"科","star":"天機","to":"申"},{"kind":"忌","star":"巨門","to":"戌"}],
                "flightsIn":[{"from":"子","kind":"忌","star":"簾貞"},{"from":"寅","kind":"忌","star":"簾貞"},
                             {"from":"戌","kind":"祿","star":"簾貞"}],
                "clashedBy":[],"selfTransforms":[]})"));
    // The 長生 stages lose their padding; 冠戴 is given as 冠帶 as well.
    std::size_t guanDai = 0;
    for (const auto& [branch, palace] : doc.at("palaces").items())
        for (const json& star : palace.at("stars").at("cycles")) {
            const std::string name = star.at("name");
            EXPECT_EQ(name.find(' '), std::string::npos) << name;
            if (name == "冠戴") {
                EXPECT_EQ(star.at("standardName"), "冠帶");
                ++guanDai;
            } else {
                EXPECT_FALSE(star.contains("standardName")) << name;
            }
        }
    EXPECT_EQ(guanDai, 1u);
    ExpectStarsMatchTexts(doc);

    // The fourteen texts are those of the text format; the empty second
    // summary of a natal chart is left out.
    EXPECT_EQ(doc.at("texts").at("info1"), Info1);
    EXPECT_FALSE(doc.at("texts").contains("info2"));
    EXPECT_EQ(TextFileOf(doc), RunCli(ChartArgs({})).Out);
}

// Palace stem flights worked by hand: the palace stems follow from the year
// stem (甲 and 己 years start 寅 at 丙, 丙 and 辛 years at 庚), the stars from
// the chart's main-star placement and the hour's 文昌 and 文曲, and each stem
// transforms its four stars by the year table. A row is the palace's stem,
// then each of 祿 權 科 忌 as the star and the branch it stands in ("-" when
// the chart does not place it), then the kinds that land in the palace itself
// (自化), those of the palace opposite marked 向.
TEST(ChartCommand, JsonPalaceFlightsMatchWorkedCharts)
{
    struct Worked {
        Args Request;
        std::map<std::string, std::string> Palaces;
    };
    const std::vector<Worked> charts{
        // 紫微 酉, 天府 未; 文昌 戌, 文曲 辰.
        {{"--birth", "1984-2-2", "--hour", "子", "--gender", "male"},
         {{"子", "丙 天同辰 天機申 文昌戌 簾貞丑 |"},
          {"丑", "丁 太陰申 天同辰 天機申 巨門戌 |"},
          {"寅", "丙 天同辰 天機申 文昌戌 簾貞丑 |"},
          {"卯", "丁 太陰申 天同辰 天機申 巨門戌 |"},
          {"辰", "戊 貪狼酉 太陰申 太陽午 天機申 |"},
          {"巳", "己 武曲巳 貪狼酉 天梁子 文曲辰 | 祿"},
          {"午", "庚 太陽午 武曲巳 天府未 天同辰 | 祿"},
          {"未", "辛 巨門戌 太陽午 文曲辰 文昌戌 |"},
          {"申", "壬 天梁子 紫微酉 天府未 武曲巳 | 向權"},
          {"酉", "癸 破軍巳 巨門戌 太陰申 貪狼酉 | 忌"},
          {"戌", "甲 簾貞丑 破軍巳 武曲巳 太陽午 |"},
          {"亥", "乙 天機申 天梁子 紫微酉 太陰申 |"}}},
        // The earth plate of the same birth places the main stars only.
        {{"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--plate", "earth"},
         {{"寅", "丙 天同辰 天機申 文昌- 簾貞丑 |"},
          {"巳", "己 武曲巳 貪狼酉 天梁子 文曲- | 祿"},
          {"未", "辛 巨門戌 太陽午 文曲- 文昌- |"},
          {"酉", "癸 破軍巳 巨門戌 太陰申 貪狼酉 | 忌"}}},
        // A 辛巳 year: 紫微 酉 again, 文昌 午, 文曲 申.
        {{"--birth", "2001-6-15", "--hour", "辰", "--gender", "male", "--type", "day", "--target", "2030-1-1"},
         {{"子", "庚 太陽午 武曲巳 天府未 天同辰 |"},
          {"丑", "辛 巨門戌 太陽午 文曲申 文昌午 |"},
          {"辰", "壬 天梁子 紫微酉 天府未 武曲巳 |"},
          {"巳", "癸 破軍巳 巨門戌 太陰申 貪狼酉 | 祿 向祿"},
          {"午", "甲 簾貞丑 破軍巳 武曲巳 太陽午 | 忌 向祿"},
          {"未", "乙 天機申 天梁子 紫微酉 太陰申 |"},
          {"申", "丙 天同辰 天機申 文昌午 簾貞丑 | 權"},
          {"酉", "丁 太陰申 天同辰 天機申 巨門戌 |"},
          {"戌", "戊 貪狼酉 太陰申 太陽午 天機申 |"},
          {"亥", "己 武曲巳 貪狼酉 天梁子 文曲申 |"}}},
    };
    const std::vector<std::string> kinds{"祿", "權", "科", "忌"};
    for (const Worked& chart : charts) {
        Args args{"chart"};
        args.insert(args.end(), chart.Request.begin(), chart.Request.end());
        args.insert(args.end(), {"--format", "json", "--fields", "chart"});
        const auto r = RunCli(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        const json palaces = json::parse(r.Out).at("palaces");
        for (const auto& [branch, expected] : chart.Palaces) {
            const json& p = palaces.at(branch);
            std::string row = p.at("stem").get<std::string>();
            for (std::size_t k = 0; k < 4; ++k) {
                const json& f = p.at("flying").at(k);
                EXPECT_EQ(f.at("kind"), kinds[k]);
                row += " " + f.at("star").get<std::string>() +
                       (f.at("to").is_null() ? std::string("-") : f.at("to").get<std::string>());
            }
            row += " |";
            for (const json& self : p.at("selfTransforms"))
                row += std::string(self.at("direction") == "inward" ? " 向" : " ") + self.at("kind").get<std::string>();
            EXPECT_EQ(row, expected) << chart.Request[1] << " " << branch;
        }
    }
}

TEST(ChartCommand, FieldsChooseTextsOrStructure)
{
    const Args hour{"--type", "hour", "--target", "2013-05-01", "--target-hour", "11:30", "--format", "json"};
    Args withFields = hour;
    withFields.insert(withFields.end(), {"--fields", "all"});
    const json all = json::parse(ChartOutput(hour));
    EXPECT_EQ(json::parse(ChartOutput(withFields)), all);

    withFields.back() = "texts";
    json expected = all;
    expected.erase("chart");
    expected.erase("palaces");
    EXPECT_EQ(json::parse(ChartOutput(withFields)), expected);

    withFields.back() = "chart";
    expected = all;
    expected.erase("texts");
    EXPECT_EQ(json::parse(ChartOutput(withFields)), expected);
}

TEST(ChartCommand, EachChartTypeTakesItsTargetForms)
{
    struct Case {
        Args extra;
        std::string target;    // the request's target, as JSON
        std::string info2Has;  // a line of the second summary
    };
    // clang-format off
    const Case cases[] = {
        // A year alone: the year dialog's main-year answer.
        {{"--type", "decade", "--target", "2013"},
         R"({"gregorianYear":2013,"lunar":{"year":2013},"yearPillar":"癸巳"})", "    26-35  大限在辰\r\n"},
        // A Gregorian date before the lunar new year: the lunar year before,
        // with the date's own Gregorian year.
        {{"--type", "year", "--target", "2014-01-15"},
         R"({"gregorianYear":2014,"lunar":{"year":2013},"yearPillar":"癸巳"})", "    流年 = 癸巳 (2013)\r\n"},
        {{"--type", "year", "--target", "2013-12-20", "--target-lunar"},
         R"({"gregorianYear":2014,"lunar":{"year":2013},"yearPillar":"癸巳"})", "    30歲  小限在卯\r\n"},
        {{"--type", "month", "--target", "2023-2", "--target-lunar", "--target-leap"},
         R"({"gregorianYear":2023,"lunar":{"year":2023,"month":2,"leap":true},"yearPillar":"癸卯",
             "monthPillar":"乙卯"})",
         "    流月 = 乙卯 潤二月\r\n"},
        {{"--type", "month", "--target", "2023-03", "--target-lunar"},
         R"({"gregorianYear":2023,"lunar":{"year":2023,"month":3},"yearPillar":"癸卯","monthPillar":"丙辰"})",
         "    流月 = 丙辰 三月\r\n"},
        // A Gregorian date: the lunar month it falls in, a leap month included
        // (2023-03-22 is the first day of the leap second month), and across
        // the lunar new year (2024-02-09 is the last day of lunar 2023).
        {{"--type", "month", "--target", "2023-03-22"},
         R"({"gregorianYear":2023,"lunar":{"year":2023,"month":2,"leap":true},"yearPillar":"癸卯",
             "monthPillar":"乙卯"})",
         "    流月 = 乙卯 潤二月\r\n"},
        {{"--type", "month", "--target", "2024-02-09"},
         R"({"gregorianYear":2024,"lunar":{"year":2023,"month":12},"yearPillar":"癸卯","monthPillar":"乙丑"})",
         "    流年 = 癸卯 (2023)\r\n    流月 = 乙丑 十二月\r\n"},
        {{"--type", "day", "--target", "2023-2-1", "--target-lunar", "--target-leap"},
         R"({"gregorian":"2023-03-22","lunar":{"year":2023,"month":2,"leap":true,"day":1},
             "yearPillar":"癸卯","monthPillar":"乙卯","dayPillar":"己卯"})",
         "    流日 = 己卯 初一日  ==> 22日\r\n"},
        {{"--type", "hour", "--target", "2013-05-01", "--target-hour", "11:30"},
         R"({"gregorian":"2013-05-01","lunar":{"year":2013,"month":3,"day":22},
             "yearPillar":"癸巳","monthPillar":"丙辰","dayPillar":"丁卯","hour":7,"hourPillar":"丙午"})",
         "    流時 = 丙午 時\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.extra));
        const json doc = ChartJson(c.extra);
        EXPECT_EQ(doc.at("request").at("type"), c.extra.at(1));
        EXPECT_EQ(doc.at("request").at("target"), json::parse(c.target));
        const std::string info2 = doc.at("texts").at("info2");
        EXPECT_NE(info2.find(c.info2Has), std::string::npos) << info2;
        // Layer names for every layer the chart type computes, and no others;
        // star lists of uncomputed layers do not appear.
        const std::size_t layers =
            std::map<std::string, std::size_t>{{"decade", 2}, {"year", 4}, {"month", 5}, {"day", 6}, {"hour", 7}}.at(
                c.extra.at(1));
        for (const json& palace : doc.at("palaces")) {
            EXPECT_EQ(palace.at("names").size(), layers);
            for (const auto& [list, stars] : palace.at("stars").items()) {
                if (LayerTag.contains(list)) {
                    EXPECT_TRUE(palace.at("names").contains(list)) << list;
                }
            }
        }
        ExpectStarsMatchTexts(doc);
    }

    // The age, decade and minor limit of the flow-year layers: 30 in 2013.
    const json hour = ChartJson(cases[8].extra);
    EXPECT_EQ(hour.at("chart").at("age"), 30);
    EXPECT_EQ(hour.at("chart").at("decadePalace"), "辰");
    EXPECT_EQ(hour.at("chart").at("minorLimitPalace"), "卯");
    EXPECT_EQ(TextFileOf(hour), RunCli(ChartArgs(cases[8].extra)).Out);
}

TEST(ChartCommand, TargetSpanAndBirthOrderLimits)
{
    // 120 years after the birth is the last target year; the birth's own month
    // and day are the first targets in the birth year.
    const Args born1900{"--birth", "1900-6-1", "--hour", "辰", "--gender", "female"};
    EXPECT_EQ(ChartJson({"--type", "year", "--target", "2020"}, born1900).at("chart").at("age"), 121);
    EXPECT_TRUE(IsUsageError(RunCli(ChartArgs({"--type", "year", "--target", "2021"}, born1900)),
                             "from the birth's lunar year 1900 to 2020"));

    const Args bornInLeapMonth{"--birth", "2023-2-15", "--lunar", "--leap", "--hour", "寅", "--gender", "m"};
    ChartJson({"--type", "month", "--target", "2023-2", "--target-lunar", "--target-leap"}, bornInLeapMonth);
    ChartJson({"--type", "day", "--target", "2023-2-15", "--target-lunar", "--target-leap"}, bornInLeapMonth);
    EXPECT_TRUE(
        IsUsageError(RunCli(ChartArgs({"--type", "month", "--target", "2023-2", "--target-lunar"}, bornInLeapMonth)),
                     "before the birth month"));
    EXPECT_TRUE(IsUsageError(RunCli(ChartArgs({"--type", "hour", "--target", "2023-2-14", "--target-lunar",
                                               "--target-leap", "--target-hour", "子"},
                                              bornInLeapMonth)),
                             "before the birth date"));
}

TEST(ChartCommand, HourAndGenderGrammars)
{
    struct Case {
        Args hour;  // the hour options
        int item;
        std::string pillar;  // on a 丙 day
    };
    // clang-format off
    const Case cases[] = {
        {{"--hour", "子"}, 1, "戊子"},      {{"--hour", "早子"}, 1, "戊子"},   {{"--hour", "子時"}, 1, "戊子"},
        {{"--hour", "早子時"}, 1, "戊子"},  {{"--hour", "00:00"}, 1, "戊子"},  {{"--hour", "0:59"}, 1, "戊子"},
        {{"--hour-item", "1"}, 1, "戊子"},  {{"--hour", "丑"}, 2, "己丑"},     {{"--hour", "01:00"}, 2, "己丑"},
        {{"--hour", "02:59"}, 2, "己丑"},   {{"--hour-item", "2"}, 2, "己丑"}, {{"--hour", "辰"}, 5, "壬辰"},
        {{"--hour", "辰時"}, 5, "壬辰"},    {{"--hour", "08:00"}, 5, "壬辰"},  {{"--hour-item", "8"}, 8, "乙未"},
        {{"--hour", "午時"}, 7, "甲午"},    {{"--hour", "11:00"}, 7, "甲午"},  {{"--hour", "12:59"}, 7, "甲午"},
        {{"--hour", "亥"}, 12, "己亥"},     {{"--hour", "21:00"}, 12, "己亥"}, {{"--hour", "22:59"}, 12, "己亥"},
        {{"--hour-item", "12"}, 12, "己亥"}, {{"--hour", "夜子"}, 13, "庚子"}, {{"--hour", "夜子時"}, 13, "庚子"},
        {{"--hour", "23:00"}, 13, "庚子"},  {{"--hour", "23:59"}, 13, "庚子"}, {{"--hour-item", "13"}, 13, "庚子"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.hour));
        Args birth{"--birth", "1984-2-2", "--gender", "m"};
        birth.insert(birth.end(), c.hour.begin(), c.hour.end());
        const json b = ChartJson({}, birth).at("request").at("birth");
        EXPECT_EQ(b.at("hour"), c.item);
        EXPECT_EQ(b.at("hourPillar"), c.pillar);
    }
    // The target hour of an hour chart takes the same forms.
    for (const Args& target : {Args{"--target-hour", "午時"}, Args{"--target-hour-item", "7"}}) {
        Args extra{"--type", "hour", "--target", "2013-05-01"};
        extra.insert(extra.end(), target.begin(), target.end());
        EXPECT_EQ(ChartJson(extra).at("request").at("target").at("hourPillar"), "丙午");
    }

    // A bare number reads as a clock hour as readily as a period number: it is
    // refused, with both readings offered where both exist.
    struct Refusal {
        Args hour;
        std::string phrase;
    };
    // clang-format off
    const Refusal refusals[] = {
        {{"--hour", "8"},
         "--hour '8' is ambiguous: for the clock time write 08:00 (the 辰 period); for the 8th period write 未 or "
         "--hour-item 8"},
        {{"--hour", "1"}, "write 01:00 (the 丑 period); for the 1st period write 早子 or --hour-item 1"},
        {{"--hour", "13"}, "write 13:00 (the 未 period); for the 13th period write 夜子 or --hour-item 13"},
        {{"--hour", "0"}, "--hour '0' is not an hour: for the clock time write 00:00 (the 早子 period)"},
        {{"--hour", "23"}, "for the clock time write 23:00 (the 夜子 period)"},
        {{"--hour", "24:00"}, "is not an hour"},
        {{"--hour", "12:60"}, "is not an hour"},
        {{"--hour", "1:5"}, "is not an hour"},
        {{"--hour", "時"}, "is not an hour"},
        {{"--hour", "辰時時"}, "is not an hour"},
        {{"--hour", ""}, "is not an hour"},
        {{"--hour", "1.5"}, "is not an hour"},
        {{"--hour-item", "0"}, "--hour-item '0' is not a period number: give 1-13"},
        {{"--hour-item", "14"}, "is not a period number"},
        {{"--hour-item", "辰"}, "is not a period number"},
        {{"--hour", "辰", "--hour-item", "5"}, "give --hour or --hour-item, not both"},
    };
    // clang-format on
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(::testing::PrintToString(r.hour));
        Args args{"chart", "--birth", "1984-2-2", "--gender", "m"};
        args.insert(args.end(), r.hour.begin(), r.hour.end());
        EXPECT_TRUE(IsUsageError(RunCli(args), r.phrase));
    }
    EXPECT_TRUE(IsUsageError(RunCli(ChartArgs({"--type", "hour", "--target", "2013-5-1", "--target-hour", "7"})),
                             "--target-hour '7' is ambiguous: for the clock time write 07:00 (the 辰 period); for "
                             "the 7th period write 午 or --target-hour-item 7"));

    for (const auto& [word, gender] : std::vector<std::pair<std::string, std::string>>{{"m", "male"},
                                                                                       {"M", "male"},
                                                                                       {"male", "male"},
                                                                                       {"男", "male"},
                                                                                       {"f", "female"},
                                                                                       {"female", "female"},
                                                                                       {"女", "female"}}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ChartJson({}, {"--birth", "1984-2-2", "--hour", "子", "--gender", word}).at("request").at("gender"),
                  gender);
    }
}

TEST(ChartCommand, EarthPlateHasNoLordsDecadesOrTarget)
{
    const std::string earth = ChartOutput({"--plate", "earth", "--format", "json"});
    // The earth plate is a natal chart, so --type natal may be said as well.
    EXPECT_EQ(ChartOutput({"--plate", "earth", "--type", "natal", "--format", "json"}), earth);
    EXPECT_EQ(ChartOutput({"--type", "natal", "--plate", "earth"}), ChartOutput({"--plate", "earth"}));

    const json doc = json::parse(earth);
    EXPECT_EQ(doc.at("request").at("plate"), "earth");
    EXPECT_EQ(doc.at("request").at("type"), "natal");
    EXPECT_FALSE(doc.at("request").contains("target"));
    EXPECT_FALSE(doc.at("chart").contains("lifeLord"));
    for (const auto& [branch, palace] : doc.at("palaces").items()) {
        EXPECT_FALSE(palace.contains("decadeAge")) << branch;
        for (const auto& [list, stars] : palace.at("stars").items()) EXPECT_EQ(list, "main") << branch;
    }
    EXPECT_TRUE(doc.at("palaces").at("寅").at("stars").empty()) << "寅 holds no main star in this chart";
    EXPECT_NE(doc.at("texts").at("info1").get<std::string>().find("\r\n      地盤\r\n"), std::string::npos);
}

TEST(ChartCommand, RefusesWrongRequests)
{
    struct Case {
        Args args;  // after "chart"
        std::string phrase;
    };
    const Args b = Birth;
    auto with = [&b](Args extra) {
        Args a = b;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // clang-format off
    const Case cases[] = {
        {{"--birth", "1984-2-2", "--gender", "male"}, "missing --hour"},
        {{"--birth", "1984-2-2", "--hour", "子"}, "missing --gender"},
        {{"--hour", "子", "--gender", "male"}, "missing --birth"},
        {with({"--gender", "female"}), "--gender is given more than once"},
        {{"--birth", "1864-02-07", "--hour", "子", "--gender", "m"}, "1864-02-08 to 2103-12-31"},
        {{"--birth", "2103-12-4", "--lunar", "--hour", "子", "--gender", "m"}, "1864-1-1 to 2103-12-3"},
        {{"--birth", "1984-2-30", "--hour", "子", "--gender", "m"}, "February 1984 has 29 days"},
        {{"--birth", "1984/2/2", "--hour", "子", "--gender", "m"}, "write Y-M-D"},
        {with({"--leap"}), "--leap marks a lunar leap month and needs --lunar"},
        {{"--birth", "1984-2-2", "--hour", "子", "--gender", "x"}, "give male or female"},
        {with({"--target", "2000"}), "--target is not taken by a natal chart"},
        {with({"--type", "natal", "--target-hour", "子"}), "--target-hour is not taken by a natal chart"},
        {with({"--plate", "earth", "--target", "2000"}), "not taken by an earth-plate chart"},
        {with({"--plate", "earth", "--type", "year", "--target", "2000"}), "--plate earth takes no --type year"},
        {with({"--plate", "sky"}), "give heaven or earth"},
        {with({"--type", "weekly"}), "give natal, decade, year, month, day or hour"},
        {with({"--type", "year"}), "missing --target"},
        {with({"--type", "hour", "--target", "2013-5-1"}), "missing --target-hour"},
        {with({"--type", "day", "--target", "2013-5-1", "--target-hour", "子"}), "only for hour charts"},
        {with({"--type", "day", "--target", "2013-5-1", "--target-hour-item", "1"}),
         "--target-hour-item is only for hour charts"},
        {with({"--target-hour-item", "1"}), "--target-hour-item is not taken by a natal chart"},
        {with({"--type", "year", "--target", "1983"}), "from the birth's lunar year 1984 to 2104"},
        {with({"--type", "year", "--target", "2104"}), "lunar year 2104 is out of range"},
        {with({"--type", "year", "--target", "2013-5"}), "write Y or Y-M-D"},
        {with({"--type", "year", "--target", "2013", "--target-lunar", "--target-leap"}), "a year alone"},
        {with({"--type", "month", "--target", "2013-5"}), "is a month: a month chart takes a Gregorian date Y-M-D "
                                                          "(its lunar month is used) or a lunar month Y-M with "
                                                          "--target-lunar"},
        {with({"--type", "month", "--target", "2013"}), "write Y-M or Y-M-D"},
        {{"--birth", "1984-6-1", "--hour", "子", "--gender", "m", "--type", "month", "--target", "1984-03-15"},
         "before the birth month"},
        {with({"--type", "month", "--target", "2013-5-1", "--target-lunar"}), "write Y-M "},
        {with({"--type", "month", "--target", "2023-5", "--target-lunar", "--target-leap"}), "follows month 2"},
        {with({"--type", "month", "--target", "2023-5", "--target-leap"}), "needs --target-lunar"},
        {with({"--type", "day", "--target", "2013"}), "write Y-M-D"},
        {{"--birth", "1984-3-2", "--hour", "子", "--gender", "m", "--type", "day", "--target", "1984-2-20"},
         "before the birth date"},
        {{"--birth", "1984-6-1", "--hour", "子", "--gender", "m", "--type", "month", "--target", "1984-3",
          "--target-lunar"},
         "before the birth month"},
        // The birth is checked first, then the rules, then the target.
        {{"--birth", "1984-2-30", "--hour", "子", "--gender", "m", "--late-zi", "soon"}, "February 1984 has 29 days"},
        {{"--birth", "1984-2-30", "--hour", "子", "--gender", "m", "--type", "year", "--target", "2013-5"},
         "February 1984 has 29 days"},
        {with({"--late-zi", "soon", "--type", "year", "--target", "1983"}), "--late-zi \"soon\" is not valid"},
        {with({"--format", "json", "--encoding", "big5"}), "always UTF-8"},
        {with({"--format", "gif"}), "give text, json, html, sheet, png, svg or pdf"},
        {with({"--fields", "texts"}), "use it with --format json"},
        {with({"--format", "json", "--fields", "some"}), "give texts, chart or all"},
        {with({"--encoding", "latin1"}), "give utf-8 or big5"},
        {with({"--output", ""}), "--output needs a file name"},
        {with({"--colour"}), "unknown option or unexpected argument: --colour"},
        {with({"--type"}), "--type needs a value"},
        {with({"--batch", "-"}), "--batch takes no other options"},
    };
    // clang-format on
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
    EXPECT_EQ(version.Out, "ziwei-cli " ZIWEI_PROJECT_VERSION "\nchart rules ver.2002.0002\n");
}

}  // namespace
