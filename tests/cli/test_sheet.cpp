// `ziwei-cli chart --format sheet`: the reading sheet states the same facts as
// the JSON document of the same chart, follows --select and --script, and
// answers batch lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "cli_process.h"
#include "core/chart_rules.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::Lines;
using ziwei::testing::ReadFileBytes;
using ziwei::testing::RunCli;
using ziwei::testing::TempDir;

namespace {

using Args = std::vector<std::string>;

// These options leave out the subcommand, because ChartOut puts "chart" in front. Tests copy this
// list and append to the copy; a test that calls RunCli directly has to insert "chart" itself.
const Args Birth{"--birth", "1984-2-2", "--hour", "子", "--gender", "male"};
// The order carries meaning: Opposite counts six places along this list, and the palace sections
// of a full sheet are expected in the same order.
const std::vector<std::string> Branches{"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};

// The arguments are taken by value so that the subcommand can be inserted without touching the
// caller's list. A failing run is recorded as a test failure, but its output is still returned and
// the caller goes on with it.
std::string ChartOut(Args args)
{
    args.insert(args.begin(), "chart");
    const auto r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
}

// A sheet read back: its sections by heading, each a list of its facts as
// label and words, in order.
struct Section {
    std::string Heading;
    // A vector of pairs rather than a map, so that order and repeated labels survive reading.
    // SelectGivesThePalaceAndItsSanFangSiZheng compares these lists in order, and FactsOf looks
    // for repeats.
    std::vector<std::pair<std::string, std::string>> Facts;

    // Facts sharing a label are joined with newlines. A label that does not occur gives an empty
    // string, the same as a fact without words; where that difference matters, use Has.
    std::string Fact(const std::string& label) const
    {
        std::string all;
        for (const auto& [l, words] : Facts)
            if (l == label) all += (all.empty() ? "" : "\n") + words;
        return all;
    }
    bool Has(const std::string& label) const
    {
        for (const auto& fact : Facts)
            if (fact.first == label) return true;
        return false;
    }
};

// The reader is strict about the layout: a line that is neither a section heading nor a fact must
// be blank or a "# " title, otherwise the calling test fails. Stray text in a sheet therefore
// cannot go unnoticed.
std::vector<Section> ReadSheet(const std::string& sheet)
{
    std::vector<Section> sections;
    for (const std::string& line : Lines(sheet)) {
        if (line.rfind("## ", 0) == 0) {
            sections.push_back(Section{line.substr(3), {}});
        } else if (line.rfind("- ", 0) == 0) {
            // The separator is the full-width colon, three bytes in UTF-8, so the words begin
            // after its whole length and not one byte on. In "- 宮干：丙" it is found at byte 8: the
            // label is the 6 bytes from byte 2, and the words start at byte 11. Only the first
            // colon splits, so the words may contain others.
            const std::size_t colon = line.find("：");
            EXPECT_NE(colon, std::string::npos) << line;
            EXPECT_FALSE(sections.empty()) << line;
            // The expectations above do not stop the function, so this skip is what keeps back()
            // from being called on an empty list and npos out of the substr arithmetic.
            if (colon == std::string::npos || sections.empty()) continue;
            sections.back().Facts.emplace_back(line.substr(2, colon - 2),
                                               line.substr(colon + std::string("：").size()));
        } else {
            EXPECT_TRUE(line.empty() || line.rfind("# ", 0) == 0) << line;
        }
    }
    return sections;
}

// The JSON layer keys with their words and their tags on transformations.
struct Layer {
    std::string Key, Word, Tag;
};
// PalaceFacts walks this list to build the 宮名 fact, which is compared as one string, so the order
// here must be the order in which the sheet names the layers.
const std::vector<Layer> Layers{{"natal", "本命", "化"}, {"decade", "大限", "大"}, {"minorLimit", "小限", "小"},
                                {"year", "流年", "年"},  {"month", "流月", "月"},  {"day", "流日", "日"},
                                {"hour", "流時", "時"}};
// A function that returns a value cannot use ASSERT, so an unknown key is recorded as a failure
// and the first layer stands in to let the comparison finish. The reference stays valid because
// Layers lives as long as the program.
const Layer& LayerOf(const std::string& key)
{
    for (const Layer& l : Layers)
        if (l.Key == key) return l;
    ADD_FAILURE() << "no layer " << key;
    return Layers.front();
}

std::string Opposite(const std::string& branch)
{
    // The opposite branch is six places on, wrapping at twelve: 寅 at 2 gives 8, 申, and 申 gives 14
    // % 12 = 2, 寅 again.
    for (std::size_t i = 0; i < Branches.size(); ++i)
        if (Branches[i] == branch) return Branches[(i + 6) % 12];
    ADD_FAILURE() << "no branch " << branch;
    return {};
}

std::string Joined(const std::vector<std::string>& words)
{
    // An empty list is expected to be stated as 無, which keeps "nothing here" distinct from a
    // label that is not in the sheet at all.
    if (words.empty()) return "無";
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : "；") + w;
    return s;
}

// How a reader says a transformation of the stem of palace `from` landing in
// `to` (null: nowhere).
std::string Flight(const json& palaces, const std::string& from, const std::string& star, const std::string& kind,
                   const json& to)
{
    std::string s = palaces.at(from).at("stem").get<std::string>() + "干 " + star + "化" + kind;
    // Null has to be handled before the conversions below, since get<std::string>() throws on it.
    if (to.is_null()) return s + " 不在此盤";
    s += " 入" + to.get<std::string>();
    // Only 忌 also names the branch it clashes with, the one opposite its landing place: landing in
    // 寅 reads " 入寅 沖申".
    if (kind == "忌") s += " 沖" + Opposite(to.get<std::string>());
    return s;
}

// The facts of one palace as its JSON gives them, in the sheet's words.
std::map<std::string, std::string> PalaceFacts(const json& palaces, const std::string& branch)
{
    // The map built here is compared whole with FactsOf, so a label too many in the sheet fails
    // just as a missing one does. Facts that depend on an optional JSON key must therefore be
    // added only when that key is present.
    const json& p = palaces.at(branch);
    std::map<std::string, std::string> facts;
    std::vector<std::string> names;
    for (const Layer& l : Layers)
        if (p.at("names").contains(l.Key)) names.push_back(l.Word + " " + p.at("names").at(l.Key).get<std::string>());
    facts["宮名"] = Joined(names);
    facts["宮干"] = p.at("stem");
    // The JSON holds only the first age of the decade, and the sheet shows the span of ten years:
    // 2 becomes "2-11".
    if (p.contains("decadeAge"))
        facts["大限歲數"] =
            std::to_string(p.at("decadeAge").get<int>()) + "-" + std::to_string(p.at("decadeAge").get<int>() + 9);
    const std::map<std::string, std::string> groupWords{
        {"main", "主星"}, {"auxiliary", "輔星"}, {"minor", "雜曜"}, {"cycles", "十二神"}};
    // A key of `stars` is either one of the four groups above or a layer key, whose word then
    // serves as the label. A key that is neither ends in LayerOf's failure.
    for (const auto& [key, stars] : p.at("stars").items()) {
        std::vector<std::string> words;
        for (const json& star : stars) {
            // Each star is one backquoted item: name, its mark if there is one, then its
            // transformations in brackets, each as layer tag, kind and mark. A natal 祿 on 簾貞 can
            // read `簾貞*〔化祿#〕`.
            std::string w = "`" + star.at("name").get<std::string>() + star.value("mark", "");
            if (star.contains("transforms")) {
                std::string t;
                for (const json& tr : star.at("transforms"))
                    t += (t.empty() ? "" : " ") + LayerOf(tr.at("layer")).Tag + tr.at("kind").get<std::string>() +
                         tr.value("mark", "");
                w += "〔" + t + "〕";
            }
            words.push_back(w + "`");
        }
        facts[groupWords.count(key) ? groupWords.at(key) : LayerOf(key).Word] = Joined(words);
    }
    std::vector<std::string> out, in, clashes, layerClashes, self;
    for (const json& f : p.at("flying")) out.push_back(Flight(palaces, branch, f.at("star"), f.at("kind"), f.at("to")));
    // An incoming flight is worded from its source palace, whose stem causes it. The record is
    // read for source, star and kind only; the landing place is this branch, wrapped as json
    // because Flight accepts null there.
    for (const json& f : p.at("flightsIn"))
        in.push_back(f.at("from").get<std::string>() + "宮" +
                     Flight(palaces, f.at("from"), f.at("star"), f.at("kind"), json(branch)));
    // These records are read without a kind because a clash comes from 忌. `via` is the palace
    // where it lands, and Flight derives the clashed branch as the opposite of that.
    for (const json& c : p.at("clashedBy"))
        clashes.push_back(c.at("from").get<std::string>() + "宮" +
                          Flight(palaces, c.at("from"), c.at("star"), "忌", c.at("via")));
    // The default empty array lets the loop run when the key is absent. The fact itself is added
    // further down only if the key exists, so a present but empty list expects 無 and an absent one
    // expects no label.
    for (const json& c : p.value("layerClashes", json::array()))
        layerClashes.push_back(LayerOf(c.at("layer")).Word + " " + c.at("star").get<std::string>() + "化忌 入" +
                               c.at("via").get<std::string>() + " 沖" + branch);
    for (const json& t : p.at("selfTransforms")) {
        const bool outward = t.at("direction") == "outward";
        // An outward self-transformation uses this palace's own stem, the other direction the stem
        // of the palace opposite. For 寅 the second case therefore names 申宮 and takes the stem of
        // 申.
        const std::string from = outward ? branch : Opposite(branch);
        // The + operators bind tighter than ?:, so the source palace is named only in the inward
        // wording.
        self.push_back(std::string(outward ? "離心自化 " : "向心自化 " + from + "宮") +
                       palaces.at(from).at("stem").get<std::string>() + "干 " + t.at("star").get<std::string>() + "化" +
                       t.at("kind").get<std::string>());
    }
    facts["飛出"] = Joined(out);
    facts["飛入"] = Joined(in);
    facts["忌沖"] = Joined(clashes);
    if (p.contains("layerClashes")) facts["行運忌沖"] = Joined(layerClashes);
    facts["自化"] = Joined(self);
    return facts;
}

std::map<std::string, std::string> FactsOf(const Section& s)
{
    std::map<std::string, std::string> facts;
    for (const auto& [label, words] : s.Facts) {
        // Assigning into the map would silently drop the earlier of two facts with one label, so a
        // repeat is reported first.
        EXPECT_EQ(facts.count(label), 0u) << s.Heading << " " << label;
        facts[label] = words;
    }
    return facts;
}

// Pillars that the moment does not have are skipped, so one helper serves births and targets of
// different precision without leaving double spaces.
std::string Pillars(const json& moment)
{
    std::string s;
    for (const char* key : {"yearPillar", "monthPillar", "dayPillar", "hourPillar"})
        if (moment.contains(key)) s += (s.empty() ? "" : " ") + moment.at(key).get<std::string>();
    return s;
}

// Each chart is run twice with the same options, once as JSON and once as a sheet; the JSON
// supplies the expected facts. The spread covers both plates, several chart types, lunar and
// clock-time births and differing rules, so that optional keys occur both present and absent.
TEST(ChartSheet, FactsEqualTheJsonDocumentsForASpreadOfCharts)
{
    const std::vector<Args> charts{
        Birth,
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--plate", "earth"},
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--type", "decade", "--target", "2013"},
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--type", "year", "--target", "2013",
         "--transformations", "zhongzhou"},
        {"--birth", "1990-5-20", "--lunar", "--leap", "--hour", "夜子", "--gender", "女", "--type", "month", "--target",
         "2023-2", "--target-lunar", "--late-zi", "next-day"},
        {"--birth", "2001-6-15", "--hour", "辰", "--gender", "male", "--type", "day", "--target", "2030-1-1"},
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--type", "hour", "--target", "2013-05-01",
         "--target-hour", "11:30", "--transformations", "zhongzhou"},
        {"--birth", "1988-07-10", "--clock", "12:30", "--place", "北京", "--gender", "f", "--solar-time", "true",
         "--type", "year", "--target", "2026"},
    };
    for (const Args& chart : charts) {
        Args jsonArgs = chart, sheetArgs = chart;
        // Only the JSON run gets --fields, because the sheet format refuses that option.
        jsonArgs.insert(jsonArgs.end(), {"--format", "json", "--fields", "chart"});
        sheetArgs.insert(sheetArgs.end(), {"--format", "sheet"});
        const json doc = json::parse(ChartOut(jsonArgs));
        const std::string sheet = ChartOut(sheetArgs);
        const std::string which = doc.at("request").dump();
        const std::vector<Section> sections = ReadSheet(sheet);
        // Two leading sections, birth and rules, plus twelve palaces. This must be an ASSERT,
        // since the code below indexes up to sections[13].
        ASSERT_EQ(sections.size(), 14u) << which;

        // The birth as entered and derived, and the rules in force.
        const Section& birth = sections[0];
        const json& values = doc.at("chart");
        const json& request = doc.at("request");
        EXPECT_EQ(birth.Heading, "出生");
        EXPECT_NE(birth.Fact("出生").find("四柱 " + Pillars(request.at("birth"))), std::string::npos) << which;
        const std::map<int, std::string> bureaus{
            {2, "水二局"}, {3, "木三局"}, {4, "金四局"}, {5, "土五局"}, {6, "火六局"}};
        EXPECT_EQ(birth.Fact("五行局"), bureaus.at(values.at("bureau"))) << which;
        EXPECT_EQ(birth.Fact("性別"),
                  std::string(values.at("yangYear") ? "陽" : "陰") + (request.at("gender") == "female" ? "女" : "男"));
        EXPECT_EQ(birth.Fact("命宮"), values.at("lifePalace"));
        EXPECT_EQ(birth.Fact("身宮"), values.at("bodyPalace"));
        // When the JSON has no lord the expected value is empty, which is also what Fact returns
        // for a label that is not there. The 大限宮 and 小限宮 checks below rely on the same convention.
        EXPECT_EQ(birth.Fact("命主"), values.contains("lifeLord") ? values.at("lifeLord").at("name") : json(""));
        EXPECT_EQ(birth.Fact("身主"), values.contains("bodyLord") ? values.at("bodyLord").at("name") : json(""));
        EXPECT_EQ(birth.Fact("大限宮"), values.value("decadePalace", ""));
        EXPECT_EQ(birth.Fact("小限宮"), values.value("minorLimitPalace", ""));
        if (values.contains("age"))
            EXPECT_NE(birth.Fact("出生").find("虛歲 " + std::to_string(values.at("age").get<int>())),
                      std::string::npos);
        if (request.contains("target")) {
            EXPECT_NE(birth.Fact("目標").find("干支 " + Pillars(request.at("target"))), std::string::npos) << which;
        } else {
            EXPECT_FALSE(birth.Has("目標"));
        }
        const Section& rules = sections[1];
        EXPECT_EQ(rules.Heading, "流派");
        // Looping over the program's own rule table means that a rule added there is checked here
        // too. The JSON gives a rule's value by its Name while the sheet prints its Label, so the
        // name is translated first.
        for (const ziwei::TRuleInfo& rule : ziwei::ChartRuleTable) {
            const std::string name = request.at("rules").at(std::string(rule.Key));
            std::string label;
            for (std::size_t v = 0; v < rule.ValueCount; ++v)
                if (rule.Values[v].Name == name) label = rule.Values[v].Label;
            EXPECT_EQ(rules.Fact(std::string(rule.Title)), label) << which;
        }

        // Each palace, 子 to 亥.
        for (std::size_t k = 0; k < 12; ++k) {
            const Section& palace = sections[k + 2];
            EXPECT_EQ(palace.Heading, Branches[k] + "宮");
            EXPECT_EQ(FactsOf(palace), PalaceFacts(doc.at("palaces"), Branches[k])) << which << " " << Branches[k];
        }
    }
}

TEST(ChartSheet, SelectGivesThePalaceAndItsSanFangSiZheng)
{
    Args all = Birth, selected = Birth;
    all.insert(all.end(), {"--type", "year", "--target", "2013", "--format", "sheet"});
    selected = all;
    selected.insert(selected.end(), {"--select", "命宮"});
    const std::vector<Section> whole = ReadSheet(ChartOut(all));
    const std::vector<Section> part = ReadSheet(ChartOut(selected));
    // The Life palace 寅, the palace opposite 申 and the trines 午 and 戌.
    ASSERT_EQ(part.size(), 6u);
    // Each number is an index into Branches: from 寅 at 2, the opposite is 2 + 6 = 8 and the trines
    // are 2 + 4 = 6 and 2 + 8 = 10. In the whole sheet the palace is found two sections later,
    // after birth and rules.
    const std::vector<std::pair<std::string, std::size_t>> expected{
        {"寅宮 所選", 2}, {"申宮 對宮", 8}, {"午宮 三合", 6}, {"戌宮 三合", 10}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(part[i + 2].Heading, expected[i].first);
        // Only the facts are compared, because the selected sheet adds the palace's role to the
        // heading.
        EXPECT_EQ(part[i + 2].Facts, whole[expected[i].second + 2].Facts) << expected[i].first;
    }
    EXPECT_EQ(part[0].Facts, whole[0].Facts);
}

TEST(ChartSheet, ScriptFilesAndRefusals)
{
    Args sheet = Birth;
    sheet.insert(sheet.end(), {"--format", "sheet"});
    const std::string traditional = ChartOut(sheet);
    Args simplified = sheet;
    simplified.insert(simplified.end(), {"--script", "simplified"});
    const std::string converted = ChartOut(simplified);
    // Conversion may change characters but not the layout, so the line counts must agree.
    EXPECT_EQ(Lines(converted).size(), Lines(traditional).size());
    EXPECT_NE(traditional.find("`簾貞*〔化祿#〕`"), std::string::npos);
    EXPECT_NE(converted.find("`廉贞*〔化禄#〕`"), std::string::npos);
    EXPECT_NE(converted.find("- 宫干："), std::string::npos);

    // A file holds the same UTF-8 bytes; Big5 and --fields are refused.
    TempDir dir;
    Args file = sheet;
    file.insert(file.end(), {"--output", (dir / "sheet.md").string()});
    // The returned text is not needed; the call writes the file and checks that the run succeeded.
    ChartOut(file);
    EXPECT_EQ(ReadFileBytes(dir / "sheet.md"), traditional);
    Args big5 = sheet;
    big5.insert(big5.end(), {"--encoding", "big5"});
    big5.insert(big5.begin(), "chart");
    // The refusals go through RunCli because ChartOut expects status 0.
    EXPECT_TRUE(IsUsageError(RunCli(big5), "does not apply to the sheet, which is always UTF-8"));
    Args fields = sheet;
    fields.insert(fields.end(), {"--fields", "chart"});
    fields.insert(fields.begin(), "chart");
    EXPECT_TRUE(IsUsageError(RunCli(fields), "--fields chooses the parts of a JSON document"));
    // No --format is given here, so this shows that the default output refuses --select.
    Args text = Birth;
    text.insert(text.end(), {"--select", "子"});
    text.insert(text.begin(), "chart");
    EXPECT_TRUE(IsUsageError(RunCli(text), "use it with --format png, svg, pdf or sheet"));
}

TEST(ChartSheet, BatchLinesAnswerWithTheSheetAsAJsonString)
{
    const std::string input =
        "--id a --birth 1984-2-2 --hour 子 --gender male --type year --target 2013 --format sheet --select 子\n"
        "--birth 1984-2-2 --hour 子 --gender male --format sheet --script simplified\n"
        "--birth 1984-2-2 --hour 子 --gender male --format html\n";
    const auto r = RunCli({"chart", "--batch", "-"}, input);
    // The third line's unsupported format makes the whole run end with status 2, yet the two good
    // lines are still answered, one output line per input line in the same order.
    EXPECT_EQ(r.Status, 2);
    const std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 3u);
    Args first = Birth, second = Birth;
    first.insert(first.end(), {"--type", "year", "--target", "2013", "--format", "sheet", "--select", "子"});
    second.insert(second.end(), {"--format", "sheet", "--script", "simplified"});
    // Whole objects are compared, so a batch answer may hold nothing but the id, if one was given,
    // and the exact text that a single run with the same options prints.
    EXPECT_EQ(json::parse(lines[0]), (json{{"id", "a"}, {"sheet", ChartOut(first)}}));
    EXPECT_EQ(json::parse(lines[1]), (json{{"sheet", ChartOut(second)}}));
    EXPECT_NE(json::parse(lines[2]).at("error").get<std::string>().find("--format sheet"), std::string::npos);
}

}  // namespace
