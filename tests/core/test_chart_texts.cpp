#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/chart_texts.h"
#include "core/date_entry.h"
#include "core/engine.h"

using namespace ziwei;

namespace {

// A hand-built chart: every palace has its branch, a stem, natal and layer
// names and a decade; stars are put into lists by name and mark.
class ChartFixture {
public:
    ChartFixture()
    {
        for (int k = 1; k <= 12; ++k) {
            TPalace& p = chart.Palaces[k];
            p.Ji = static_cast<std::uint8_t>(k);
            p.Gon = Wrap10(static_cast<std::uint8_t>(k));
            p.DecAge = static_cast<std::uint8_t>(6 + 10 * ((k + 11) % 12));
            for (int layer = 1; layer <= LayerCount; ++layer)
                p.PIdx[layer] = Wrap12(static_cast<std::uint8_t>(k + layer - 1));
        }
    }

    // Puts a new star (or marker, when the name begins with "=>") at the end
    // of list `list` of palace `branch`; returns its slot.
    std::uint8_t Add(int branch, int list, const std::string& name, char bright)
    {
        const std::uint8_t slot = nextSlot_++;
        chart.Stars[slot] = TStar{name, static_cast<std::uint8_t>(branch), bright};
        chart.Palaces[branch].Lists[list].push_back(slot);
        return slot;
    }

    // A star that is in no list (a lord star).
    std::uint8_t Named(const std::string& name, char bright)
    {
        const std::uint8_t slot = nextSlot_++;
        chart.Stars[slot] = TStar{name, 1, bright};
        return slot;
    }

    void SetPalace(int branch, int gon, int decAge, std::array<int, 8> pidx)
    {
        TPalace& p = chart.Palaces[branch];
        p.Gon = static_cast<std::uint8_t>(gon);
        p.DecAge = static_cast<std::uint8_t>(decAge);
        for (int layer = 1; layer <= LayerCount; ++layer) p.PIdx[layer] = static_cast<std::uint8_t>(pidx[layer]);
    }

    TChart chart;

private:
    std::uint8_t nextSlot_ = 1;
};

TChartRequest Request(int ptype, bool diPan = false)
{
    TChartRequest req;
    req.PType = ptype;
    req.IsDiPan = diPan;
    return req;
}

TChartTexts Compose(const TChart& chart, const TChartRequest& req)
{
    TChartTexts texts;
    ComposeChartTexts(chart, req, texts);
    return texts;
}

// The natal palace of the worked example: 甲子 本命, decade 6, 紫微 with its
// 化權 marker, 左輔, 天刑 and 天姚, and four cycle stars.
void AddWorkedExample(ChartFixture& f)
{
    f.SetPalace(1, 1, 6, {0, 1, 2, 3, 4, 5, 6, 7});
    f.Add(1, 1, "紫微", '+');
    f.Add(1, 1, "=>(化)權", '#');
    f.Add(1, 2, "左輔", ' ');
    f.Add(1, 4, "天刑", '-');
    f.Add(1, 4, "天姚", ' ');
    f.Add(1, 6, "長生  ", ' ');
    f.Add(1, 6, "博士", ' ');
    f.Add(1, 6, "將星", ' ');
    f.Add(1, 6, "歲建", ' ');
}

std::size_t CountLines(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2)) ++n;
    return n;
}

}  // namespace

TEST(PalaceText, WorkedNatalExampleByteForByte)
{
    ChartFixture f;
    AddWorkedExample(f);
    const TChartTexts texts = Compose(f.chart, Request(PTypeNatal));
    EXPECT_EQ(texts.PalaceText[1],
              "甲子 本命 6-15\r\n"
              "\r\n"
              "紫微+ =>(化)權#\r\n"
              "\r\n"
              "  左輔 \r\n"
              "\r\n"
              "天刑- 天姚 \r\n"
              "\r\n"
              "長生    博士  將星  歲建 \r\n");
}

TEST(PalaceText, MainStarListLines)
{
    // List 1 takes one line per main star, markers stay behind their star, and
    // a palace with fewer than two main-star lines gets an extra empty line.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, char>> items;
        std::string lines;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", {}, "\r\n\r\n"},
        {"one star", {{"天機", '-'}}, "天機-\r\n\r\n"},
        {"blank mark kept", {{"太陰", ' '}}, "太陰 \r\n\r\n"},
        {"two stars", {{"紫微", '+'}, {"天府", '#'}}, "紫微+\r\n天府#\r\n"},
        {"markers on both lines",
         {{"紫微", '+'}, {"=>(化)祿", '+'}, {"=>(大)忌", '*'}, {"天府", '#'}, {"=>(年)科", '#'}},
         "紫微+ =>(化)祿+ =>(大)忌*\r\n天府# =>(年)科#\r\n"},
        {"marker after second star only",
         {{"武曲", '*'}, {"七殺", '*'}, {"=>(化)權", ' '}},
         "武曲*\r\n七殺* =>(化)權 \r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartFixture f;
        f.SetPalace(3, 3, 26, {0, 11, 0, 0, 0, 0, 0, 0});
        for (const auto& [name, mark] : c.items) f.Add(3, 1, name, mark);
        const TChartTexts texts = Compose(f.chart, Request(PTypeNatal));
        EXPECT_EQ(texts.PalaceText[3], "丙寅 福德 26-35\r\n\r\n" + c.lines + "\r\n\r\n\r\n\r\n\r\n");
    }
}

TEST(PalaceText, AuxiliaryListsIndentAndJoin)
{
    ChartFixture f;
    f.SetPalace(9, 9, 76, {0, 5, 0, 0, 0, 0, 0, 0});
    f.Add(9, 2, "文昌", '*');
    f.Add(9, 2, "=>(化)科", '#');
    f.Add(9, 2, "文曲", '+');
    f.Add(9, 2, "天馬", ' ');
    f.Add(9, 3, "擎羊", '-');
    f.Add(9, 3, "陀羅", '#');
    f.Add(9, 4, "天傷", '+');
    f.Add(9, 5, "天廚", ' ');
    f.Add(9, 5, "劫煞", '+');
    const TChartTexts texts = Compose(f.chart, Request(PTypeNatal));
    EXPECT_EQ(texts.PalaceText[9],
              "壬申 財帛 76-85\r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "  文昌* =>(化)科#    文曲+    天馬 \r\n"
              "  擎羊-    陀羅#\r\n"
              "天傷+\r\n"
              "天廚  劫煞+\r\n"
              "\r\n");
}

TEST(PalaceText, ShownListsAndLayerHeadingsByChartType)
{
    // Every list of the palace holds one star named after its number, so the
    // text shows exactly which lists a chart type prints.
    ChartFixture f;
    f.SetPalace(7, 7, 66, {0, 1, 2, 3, 4, 5, 6, 7});
    for (int n = 1; n <= ListCount; ++n) f.Add(7, n, "L" + std::to_string(n), ' ');

    const auto lists = [](int shown) {
        std::string s = "L1 \r\n\r\n";  // one main star: extra empty line
        for (int n = 2; n <= shown; ++n) {
            const std::string indent = (n == 2 || n == 3) ? "  " : "";
            s += indent + "L" + std::to_string(n) + " \r\n";
        }
        return s;
    };
    struct Case {
        int ptype;
        int shown;
        std::string layers;
    };
    // clang-format off
    const Case cases[] = {
        {PTypeNatal, 6, ""},
        {PTypeDecade, 7, "(大)兄弟"},
        {PTypeYear, 9, "(大)兄弟 (小)夫妻 (年)子女"},
        {PTypeMonth, 10, "(大)兄弟 (小)夫妻 (年)子女 (月)財帛"},
        {PTypeDay, 11, "(大)兄弟 (小)夫妻 (年)子女 (月)財帛 (日)疾厄"},
        {PTypeHour, 12, "(大)兄弟 (小)夫妻 (年)子女 (月)財帛 (日)疾厄 (時)遷移"},
        {7, 6, ""},    // unknown chart types count as natal
        {-1, 6, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ptype);
        const TChartTexts texts = Compose(f.chart, Request(c.ptype));
        EXPECT_EQ(texts.PalaceText[7], "庚午 本命 66-75\r\n" + c.layers + "\r\n" + lists(c.shown));
    }
}

TEST(PalaceText, EarthPlateHasNoAgeRangeNorLayerLine)
{
    ChartFixture f;
    f.SetPalace(6, 2, 0, {0, 12, 0, 0, 0, 0, 0, 0});
    f.Add(6, 1, "天同", '#');
    f.Add(6, 1, "天梁", '-');
    f.SetPalace(2, 2, 0, {0, 8, 0, 0, 0, 0, 0, 0});
    const TChartTexts texts = Compose(f.chart, Request(PTypeEarth, true));
    EXPECT_EQ(texts.PalaceText[6], "乙巳 父母\r\n天同#\r\n天梁-\r\n\r\n\r\n\r\n\r\n\r\n");
    // An empty palace: header, list 1 as two empty lines, five empty lists.
    EXPECT_EQ(texts.PalaceText[2], "乙丑 朋友\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(texts.Info2Text.empty());
}

namespace {

// The birth data of the summary tests: 1984-03-05, 甲子 year, second month,
// third day, 寅 hour; 金四局, Life palace 寅, Body palace 午.
struct SummaryFixture : ChartFixture {
    SummaryFixture()
    {
        req.B_GC = {1984, 3, 5};
        req.B_Yr = {1, 1, 1984};
        req.B_Mth = MonthPillar(1, 2);
        req.B_Day = {5, 3, 3};
        req.B_Hr = {3, 3, 3};
        chart.Bureau = 4;
        chart.YangYear = true;
        chart.LifeLord = Named("貪狼", '#');
        chart.BodyLord = Named("火星", '+');
        chart.PalacePos[1][1] = 3;
        chart.BodyPos = 7;

        // The projected layers: decade palace 辰 (ages 34-43), minor limit 申.
        chart.PalacePos[2][1] = 5;
        chart.Palaces[5].DecAge = 34;
        chart.PalacePos[3][1] = 9;
        chart.Age = 38;
        req.C_Yr = {8, 2, 2021};
        req.C_Mth = MonthPillar(8, 1);
        req.C_Day = {1, 1, 15};
        req.C_Hr = {3, 3, 3};
        req.C_GC = {2021, 2, 26};
    }
    TChartRequest req;
};

}  // namespace

TEST(SummaryText, Info1ForHeavenAndEarthPlates)
{
    SummaryFixture f;
    f.req.PType = PTypeNatal;
    EXPECT_EQ(Compose(f.chart, f.req).Info1Text,
              "\r\n\r\n      1984年3月5日\r\n"
              "      甲子年 二月 初三日 寅時\r\n"
              "      金四局      陽男\r\n"
              "      命主貪狼    身主火星\r\n"
              "      命宮在寅    身宮在午");

    f.req.PType = PTypeEarth;
    f.req.IsDiPan = true;
    f.req.IsFemale = true;
    f.req.B_Leap = true;
    f.chart.YangYear = false;
    f.chart.Bureau = 6;
    EXPECT_EQ(Compose(f.chart, f.req).Info1Text,
              "\r\n\r\n      1984年3月5日\r\n"
              "      甲子年 潤二月 初三日 寅時\r\n"
              "      火六局      陰女\r\n"
              "      地盤\r\n"
              "      命宮在寅    身宮在午");
}

TEST(SummaryText, BureauElements)
{
    const char* const expected[] = {"水二局", "木三局", "金四局", "土五局", "火六局"};
    SummaryFixture f;
    for (int bureau = 2; bureau <= 6; ++bureau) {
        f.chart.Bureau = static_cast<std::uint8_t>(bureau);
        const std::string info1 = Compose(f.chart, f.req).Info1Text;
        EXPECT_NE(info1.find(std::string("\r\n      ") + expected[bureau - 2] + "      陽男\r\n"), std::string::npos)
            << info1;
    }
}

TEST(SummaryText, Info2LinesByChartType)
{
    const std::string decade = "\r\n\r\n\r\n    34-43  大限在辰\r\n";
    const std::string minor = "    38歲  小限在申\r\n";
    struct Case {
        int ptype;
        bool targetLeap;
        std::string info2;
    };
    // clang-format off
    const Case cases[] = {
        {PTypeEarth, false, ""},
        {PTypeNatal, false, ""},
        {PTypeDecade, false, decade},
        {PTypeYear, false, decade + minor + "    流年 = 辛丑 (2021)\r\n"},
        {PTypeMonth, false, decade + minor + "    流年 = 辛丑 (2021)\r\n    流月 = 庚寅 一月\r\n"},
        {PTypeMonth, true, decade + minor + "    流年 = 辛丑 (2021)\r\n    流月 = 庚寅 潤一月\r\n"},
        {PTypeDay, false,
         decade + minor +
             "    流年 = 辛丑 (2021)  ==> 2021年\r\n"
             "    流月 = 庚寅 一月  ==> 2月\r\n"
             "    流日 = 甲子 十五日  ==> 26日\r\n"},
        {PTypeHour, true,
         decade + minor +
             "    流年 = 辛丑 (2021)  ==> 2021年\r\n"
             "    流月 = 庚寅 潤一月  ==> 2月\r\n"
             "    流日 = 甲子 十五日  ==> 26日\r\n"
             "    流時 = 丙寅 時\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ptype);
        SummaryFixture f;
        f.req.PType = c.ptype;
        f.req.C_Leap = c.targetLeap;
        EXPECT_EQ(Compose(f.chart, f.req).Info2Text, c.info2);
    }
}

TEST(ChartTexts, RecomposingReplacesEveryText)
{
    // A flow-hour chart followed by a natal chart in the same texts: nothing of
    // the longer texts survives.
    SummaryFixture f;
    AddWorkedExample(f);
    for (int n = 7; n <= ListCount; ++n) f.Add(1, n, "(時)天魁", '*');
    TChartTexts texts;
    f.req.PType = PTypeHour;
    ComposeChartTexts(f.chart, f.req, texts);
    ASSERT_FALSE(texts.Info2Text.empty());
    ASSERT_NE(texts.PalaceText[1].find("(時)天魁"), std::string::npos);

    f.req.PType = PTypeNatal;
    ComposeChartTexts(f.chart, f.req, texts);
    EXPECT_EQ(texts.Info2Text, "");
    EXPECT_EQ(texts.PalaceText[1], Compose(f.chart, f.req).PalaceText[1]);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        // Header, empty layer line, and lists 1..6 with list 1 taking two lines.
        EXPECT_EQ(CountLines(texts.PalaceText[k]), 2u + 2u + 5u);
    }
}

namespace {

// A real request: born 1984-03-05 in the 寅 hour, target 2021-02-26 in the
// 巳 hour.
TChartRequest ComputedRequest(int ptype)
{
    TChartRequest r;
    const auto birth = CompleteGregorianDate({1984, 3, 5});
    const auto target = CompleteGregorianDate({2021, 2, 26});
    EXPECT_TRUE(birth && target);
    if (!birth || !target) return r;
    StoreDate(*birth, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    StoreHour(r.B_Day.Gon, 3, r.B_Hr);
    StoreDate(*target, r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
    StoreHour(r.C_Day.Gon, 6, r.C_Hr);
    r.PType = ptype;
    r.IsDiPan = ptype == PTypeEarth;
    return r;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, pos - start));
        start = pos + 2;
    }
    lines.push_back(text.substr(start));  // after the last break: empty for a text ending in CR LF
    return lines;
}

std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

}  // namespace

TEST(ComputedChartTexts, StructureByChartType)
{
    struct Case {
        int ptype;
        std::size_t shownLists;
        std::string layerTags;           // the tags of the second line, in order
        std::size_t markerLayers;        // transformation layers whose markers are shown
        std::vector<std::string> info2;  // the Info2Text lines after the three empty lines
    };
    // clang-format off
    const std::vector<Case> cases{
        {PTypeEarth, 6, "", 0, {}},
        {PTypeNatal, 6, "", 1, {}},
        {PTypeDecade, 7, "(大)", 2, {"大限在"}},
        {PTypeYear, 9, "(大) (小) (年)", 4, {"大限在", "小限在", "流年 = 辛丑 (2021)"}},
        {PTypeMonth, 10, "(大) (小) (年) (月)", 5, {"大限在", "小限在", "流年 = ", "流月 = "}},
        {PTypeDay, 11, "(大) (小) (年) (月) (日)", 6,
         {"大限在", "小限在", "流年 = ", "流月 = ", "流日 = "}},
        {PTypeHour, 12, "(大) (小) (年) (月) (日) (時)", 7,
         {"大限在", "小限在", "流年 = ", "流月 = ", "流日 = ", "流時 = "}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ptype);
        const TChartRequest req = ComputedRequest(c.ptype);
        ASSERT_EQ(RequestProblem(req), "");
        TChart chart;
        ComputeChart(req, chart);
        TChartTexts texts;
        ComposeChartTexts(chart, req, texts);

        // Composed for JSON, each text is the plain one with every CR LF
        // written as the escape \r\n, and the plain one holds no other
        // character JSON escapes.
        TChartTexts forJson;
        ComposeChartTexts(chart, req, forJson, TextLineBreak::JsonEscapedCrLf);
        const auto escapedBreaks = [](const std::string& plain) {
            std::string out;
            for (std::size_t i = 0; i < plain.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(plain[i]);
                if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') {
                    out += "\\r\\n";
                    ++i;
                    continue;
                }
                EXPECT_FALSE(c < 0x20 || c == '"' || c == '\\') << "a character JSON escapes: " << int{c};
                out += plain[i];
            }
            return out;
        };
        EXPECT_EQ(forJson.LineBreak, TextLineBreak::JsonEscapedCrLf);
        EXPECT_EQ(forJson.Info1Text, escapedBreaks(texts.Info1Text));
        EXPECT_EQ(forJson.Info2Text, escapedBreaks(texts.Info2Text));
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(forJson.PalaceText[k], escapedBreaks(texts.PalaceText[k])) << k;

        std::string allPalaces;
        for (int k = 1; k <= 12; ++k) {
            SCOPED_TRACE(k);
            const std::string& text = texts.PalaceText[k];
            allPalaces += text;
            const std::vector<std::string> lines = Lines(text);
            const TPalace& p = chart.Palaces[k];
            const std::string head =
                std::string(GonName[p.Gon]) + std::string(JiName[k]) + " " + std::string(PalaceName[p.PIdx[1]]);
            // Header, layer line (heaven plate), two lines of main stars, then
            // one line per further list, and the empty rest after the last break.
            const std::size_t headerLines = req.IsDiPan ? 1 : 2;
            ASSERT_EQ(lines.size(), headerLines + 2 + (c.shownLists - 1) + 1);
            EXPECT_EQ(lines.back(), "");
            if (req.IsDiPan) {
                EXPECT_EQ(lines[0], head);
            } else {
                EXPECT_EQ(lines[0], head + " " + std::to_string(p.DecAge) + "-" + std::to_string(p.DecAge + 9));
                std::string tags;
                for (std::size_t pos = lines[1].find('('); pos != std::string::npos; pos = lines[1].find('(', pos + 1))
                    tags += (tags.empty() ? "" : " ") + lines[1].substr(pos, lines[1].find(')', pos) - pos + 1);
                EXPECT_EQ(tags, c.layerTags);
            }
            // Markers never start a line.
            for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("=>")) << line;
        }
        // Each transformation layer marks four stars, all of them in lists 1 or 2.
        EXPECT_EQ(Occurrences(allPalaces, "=>"), 4 * c.markerLayers);

        if (req.IsDiPan) EXPECT_NE(texts.Info1Text.find("\r\n      地盤\r\n"), std::string::npos);
        else EXPECT_NE(texts.Info1Text.find("\r\n      命主"), std::string::npos);
        EXPECT_TRUE(texts.Info1Text.starts_with("\r\n\r\n      1984年3月5日\r\n      甲子年 二月 初三日 寅時\r\n"))
            << texts.Info1Text;

        if (c.info2.empty()) {
            EXPECT_EQ(texts.Info2Text, "");
            continue;
        }
        const std::vector<std::string> info2 = Lines(texts.Info2Text);
        ASSERT_EQ(info2.size(), 3 + c.info2.size() + 1);
        for (std::size_t i = 0; i < c.info2.size(); ++i) {
            EXPECT_NE(info2[3 + i].find(c.info2[i]), std::string::npos) << info2[3 + i];
            EXPECT_EQ(info2[3 + i].find("==>") != std::string::npos, c.shownLists >= 11 && i >= 2 && i <= 4)
                << info2[3 + i];
        }
    }
}

TEST(ComputedChartTexts, FlowHourCompositionTime)
{
    const TChartRequest req = ComputedRequest(PTypeHour);
    TChart chart;
    ComputeChart(req, chart);
    TChartTexts texts;
    ComposeChartTexts(chart, req, texts);
    constexpr int Rounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Rounds; ++i) ComposeChartTexts(chart, req, texts);
    const long long perChartNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() / Rounds;
    RecordProperty("compose_ns", static_cast<int>(perChartNs));
    std::printf("flow-hour composition: %lld ns per chart\n", perChartNs);
    EXPECT_LT(perChartNs, 200'000);
}
