// `ziwei-cli chart --script`: the Simplified chart is OpenCC's t2s of the
// Traditional one after the four older spellings take their standard forms,
// apart from the program's own terms; Traditional is the default, byte for
// byte; Big5 is refused for Simplified; JSON keeps the Traditional name
// programs join on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>

#include "cli_process.h"
#include "core/script.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::ReadFileBytes;
using ziwei::testing::RunCli;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;

namespace {

using Args = std::vector<std::string>;

const Args Birth{"--birth", "1984-2-2", "--hour", "子", "--gender", "male"};

// A chart of every type: the earth plate, natal, each projected type (a
// target in a leap month among them), a leap-month birth and a chart by the
// 中州 table, so that every name and summary line occurs.
const std::vector<Args> Samples{
    {"--plate", "earth"},
    {},
    {"--type", "decade", "--target", "2024"},
    {"--type", "year", "--target", "2024", "--transformations", "zhongzhou"},
    {"--type", "month", "--target", "2020-4", "--target-lunar", "--target-leap"},
    {"--type", "day", "--target", "2023-6-20"},
    {"--type", "hour", "--target", "2013-5-1", "--target-hour", "午"},
};
const Args LeapBirth{"--birth", "2020-4-8", "--lunar", "--leap", "--hour", "酉", "--gender", "female"};

// The chart's four older spellings and their standard forms.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Spellings{{
    {"簾貞", "廉貞"},
    {"紅鑾", "紅鸞"},
    {"冠戴", "冠帶"},
    {"潤", "閏"},
}};

// The terms the Simplified chart writes otherwise than t2s, each with its
// reason. t2s was checked on every name, summary and date of every chart
// type and writes them all as practitioners do (天机, 禄存, 太阴, 天钺, 吊客,
// 台辅, 闰四月 and so on); the spellings above are the only terms that
// characters alone do not convert (簾貞 would become 帘贞, 紅鑾 红銮, 潤 润),
// so the list is empty.
struct TTerm {
    std::string_view Converted, Written, Reason;
};
const std::vector<TTerm> OwnTerms{};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Standard(std::string text)
{
    for (const auto& [old, standard] : Spellings) ReplaceAll(text, old, standard);
    return text;
}

// `text` through the opencc program with the t2s configuration.
std::string OpenccT2s(const std::string& text)
{
    TempDir dir;
    std::ofstream(dir / "in.txt", std::ios::binary) << text;
    const auto r =
        RunProcess("/usr/bin/opencc", {"-c", "t2s", "-i", (dir / "in.txt").string(), "-o", (dir / "out.txt").string()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    return ReadFileBytes(dir / "out.txt");
}

// What the Simplified chart must hold for a Traditional text.
std::string ExpectedSimplified(const std::string& traditional)
{
    std::string s = OpenccT2s(Standard(traditional));
    for (const TTerm& term : OwnTerms) ReplaceAll(s, term.Converted, term.Written);
    return s;
}

Args Chart(const Args& birth, const Args& sample, const Args& extra)
{
    Args args{"chart"};
    args.insert(args.end(), birth.begin(), birth.end());
    args.insert(args.end(), sample.begin(), sample.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

std::string Output(const Args& args)
{
    const auto r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
}

// The program's own table is the one listed here, reason by reason.
TEST(ChartScript, OwnTermsAreTheListedOnes)
{
    const auto terms = ziwei::SimplifiedTerms();
    ASSERT_EQ(terms.size(), OwnTerms.size());
    for (std::size_t k = 0; k < terms.size(); ++k) {
        EXPECT_EQ(terms[k].Converted, OwnTerms[k].Converted);
        EXPECT_EQ(terms[k].Written, OwnTerms[k].Written);
        EXPECT_FALSE(OwnTerms[k].Reason.empty());
    }
}

// The text and HTML files of every chart type in Simplified are t2s of the
// Traditional files with the standard spellings, and every composed text of
// the JSON document likewise.
TEST(ChartScript, SimplifiedIsT2sOfTheStandardSpellings)
{
    std::vector<std::pair<Args, Args>> charts;
    for (const Args& sample : Samples) charts.emplace_back(Birth, sample);
    charts.emplace_back(LeapBirth, Args{});
    charts.emplace_back(LeapBirth, Args{"--type", "hour", "--target", "2020-6-1", "--target-hour", "子"});
    for (const auto& [birth, sample] : charts) {
        for (const Args& format : {Args{"--format", "text"}, Args{"--format", "html"}}) {
            const Args args = Chart(birth, sample, format);
            SCOPED_TRACE(::testing::PrintToString(args));
            const std::string traditional = Output(args);
            Args simplified = args;
            simplified.insert(simplified.end(), {"--script", "simplified"});
            const std::string converted = Output(simplified);
            EXPECT_NE(converted, traditional);
            EXPECT_EQ(converted, ExpectedSimplified(traditional));
        }
        const json traditional = json::parse(Output(Chart(birth, sample, {"--format", "json"})));
        const json simplified =
            json::parse(Output(Chart(birth, sample, {"--format", "json", "--script", "simplified"})));
        std::string texts, expected;
        for (const json* doc : {&traditional, &simplified}) {
            std::string& out = doc == &traditional ? expected : texts;
            for (const auto& [key, value] : doc->at("texts").items())
                out += value.is_array() ? value.dump() : value.get<std::string>() + "\n";
        }
        EXPECT_EQ(texts, ExpectedSimplified(expected));
    }
}

// Without --script or with --script traditional the files are the same bytes,
// Big5 files included.
TEST(ChartScript, TraditionalIsTheDefault)
{
    TempDir dir;
    for (const Args& format : {Args{"--format", "text"}, Args{"--format", "html"}, Args{"--format", "json"}}) {
        const Args args = Chart(Birth, Samples.back(), format);
        Args traditional = args;
        traditional.insert(traditional.end(), {"--script", "traditional"});
        EXPECT_EQ(Output(traditional), Output(args)) << format[1];
    }
    const auto file = (dir / "chart.htm").string(), kept = (dir / "kept.htm").string();
    ASSERT_EQ(RunCli(Chart(Birth, {}, {"--format", "html", "--output", file, "--script", "traditional"})).Status, 0);
    ASSERT_EQ(RunCli(Chart(Birth, {}, {"--format", "html", "--output", kept})).Status, 0);
    const std::string big5 = ReadFileBytes(file);
    EXPECT_NE(big5.find("charset=big5"), std::string::npos);
    EXPECT_EQ(big5, ReadFileBytes(kept));
}

// Big5 has no Simplified characters: a Simplified text or HTML file is UTF-8,
// whether Big5 is asked for or is the default of --output.
TEST(ChartScript, SimplifiedIsRefusedInBig5)
{
    TempDir dir;
    const std::string file = (dir / "chart").string();
    struct TCase {
        Args Extra;
        std::string_view Phrase;  // empty: accepted
    };
    const std::vector<TCase> cases{
        {{"--encoding", "big5"}, "--script simplified cannot be written in Big5"},
        {{"--output", file}, "a file from --output is Big5 unless told otherwise: give --encoding utf-8"},
        {{"--format", "html", "--output", file}, "give --encoding utf-8"},
        {{"--format", "html", "--encoding", "big5", "--output", file},
         "has no Simplified characters: give --encoding utf-8"},
        {{"--output", file, "--encoding", "utf-8"}, ""},
        {{"--format", "html", "--output", file, "--encoding", "utf-8"}, ""},
        {{"--format", "json", "--output", file}, ""},
        {{"--format", "svg", "--output", file}, ""},
    };
    for (const TCase& c : cases) {
        Args args = Chart(Birth, {}, c.Extra);
        args.insert(args.end(), {"--script", "simplified"});
        SCOPED_TRACE(::testing::PrintToString(args));
        std::filesystem::remove(file);
        const auto r = RunCli(args);
        if (!c.Phrase.empty()) {
            EXPECT_TRUE(IsUsageError(r, c.Phrase));
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        EXPECT_EQ(r.Status, 0) << r.Err;
        const std::string bytes = ReadFileBytes(file);
        EXPECT_NE(bytes.find("廉贞"), std::string::npos);
        EXPECT_TRUE(c.Extra[1] != "html" || bytes.find("charset=utf-8") != std::string::npos);
    }
    EXPECT_TRUE(IsUsageError(RunCli(Chart(Birth, {}, {"--script", "simple"})),
                             "--script 'simple' is not valid: give traditional or simplified"));
}

// Every star of the Simplified document is the Traditional document's star
// with its name converted, and keeps the Traditional standard name that
// programs join on; the palace names and flights are converted too, and the
// request names the script. A batch line takes --script alike.
TEST(ChartScript, JsonKeepsTheTraditionalStandardName)
{
    const Args args = Chart(Birth, Samples.back(), {"--format", "json"});
    Args simplifiedArgs = args;
    simplifiedArgs.insert(simplifiedArgs.end(), {"--script", "simplified"});
    const std::string simplifiedLine = Output(simplifiedArgs);
    const json t = json::parse(Output(args));
    const json s = json::parse(simplifiedLine);
    EXPECT_FALSE(t.at("request").contains("script"));
    EXPECT_EQ(s.at("request").at("script"), "simplified");

    // Every name of both documents, one per line, for one pass of opencc.
    std::vector<std::pair<std::string, std::string>> names;  // Traditional, Simplified
    std::size_t stars = 0;
    for (const auto& [branch, tp] : t.at("palaces").items()) {
        const json& sp = s.at("palaces").at(branch);
        for (const auto& [layer, name] : tp.at("names").items()) names.emplace_back(name, sp.at("names").at(layer));
        for (std::size_t k = 0; k < tp.at("flying").size(); ++k) {
            names.emplace_back(tp.at("flying")[k].at("star"), sp.at("flying")[k].at("star"));
            names.emplace_back(tp.at("flying")[k].at("kind"), sp.at("flying")[k].at("kind"));
        }
        for (const auto& [list, tStars] : tp.at("stars").items()) {
            const json& sStars = sp.at("stars").at(list);
            ASSERT_EQ(sStars.size(), tStars.size());
            for (std::size_t k = 0; k < tStars.size(); ++k) {
                const json& ts = tStars[k];
                const json& ss = sStars[k];
                const std::string standard = ts.value("standardName", ts.at("name").get<std::string>());
                EXPECT_EQ(ss.value("standardName", ss.at("name").get<std::string>()), standard) << ts.dump();
                EXPECT_EQ(ss.contains("standardName"), ss.at("name") != standard) << ss.dump();
                EXPECT_EQ(ss.value("mark", ""), ts.value("mark", ""));
                for (std::size_t m = 0; m < ts.value("transforms", json::array()).size(); ++m)
                    names.emplace_back(ts.at("transforms")[m].at("kind"), ss.at("transforms")[m].at("kind"));
                names.emplace_back(ts.at("name"), ss.at("name"));
                ++stars;
            }
        }
    }
    ASSERT_GT(stars, 100u);
    std::string traditional, simplified;
    for (const auto& [tName, sName] : names) {
        traditional += tName + "\n";
        simplified += sName + "\n";
    }
    EXPECT_EQ(simplified, ExpectedSimplified(traditional));
    EXPECT_NE(simplifiedLine.find(R"({"name":"廉贞","standardName":"廉貞","mark":"*")"), std::string::npos);
    EXPECT_NE(simplifiedLine.find(R"({"name":"天梁","mark":"#")"), std::string::npos);

    std::string line = "--id one";
    for (std::size_t k = 1; k < simplifiedArgs.size(); ++k) line += " '" + simplifiedArgs[k] + "'";
    const auto batch = RunCli({"chart", "--batch", "-"}, line + "\n");
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    json fromBatch = json::parse(batch.Out);
    fromBatch.erase("id");
    EXPECT_EQ(fromBatch, s);
}

}  // namespace
