// The script of the chart content: Traditional as the chart composes it,
// Simplified with the standard spellings, and the files and captions that
// take a script.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/birth_caption.h"
#include "core/chart_files.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/error.h"
#include "core/script.h"

using namespace ziwei;

namespace {

// The chart's older spellings stay in Traditional, where the drawn chart
// alone takes the standard forms; Simplified uses the standard forms.
TEST(Script, ConvertsWithTheStandardSpellings)
{
    const std::string chart = "簾貞* =>(化)祿# 紅鑾# 冠戴 庚子年 潤四月 天機 太陰 天鉞 弔客";
    EXPECT_EQ(InScript(chart, TScript::Traditional), chart);
    EXPECT_EQ(StandardSpelling(chart), "廉貞* =>(化)祿# 紅鸞# 冠帶 庚子年 閏四月 天機 太陰 天鉞 弔客");
    EXPECT_EQ(InScript(chart, TScript::Simplified), "廉贞* =>(化)禄# 红鸾# 冠带 庚子年 闰四月 天机 太阴 天钺 吊客");
    EXPECT_EQ(InScript("ASCII only: 12-21 +#*-!", TScript::Simplified), "ASCII only: 12-21 +#*-!");
    EXPECT_EQ(ParseScriptName("simplified"), TScript::Simplified);
    EXPECT_EQ(ScriptName(TScript::Traditional), "traditional");
}

// A chart's texts converted on several threads at once, the converter's
// first load among them, equal the texts converted on one.
TEST(Script, ConvertsOnSeveralThreadsAlike)
{
    TChartRequest req;
    StoreDate(*CompleteGregorianDate({1984, 2, 2}), req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap, req.B_GC, req.B_WkDay);
    StoreHour(req.B_Day.Gon, 1, req.B_Hr);
    req.PType = PTypeNatal;
    const auto chart = std::make_unique<TChart>();
    ComputeChart(req, *chart);
    TChartTexts texts;
    ComposeChartTexts(*chart, req, texts);

    std::vector<TChartTexts> converted(6, texts);
    std::vector<std::thread> threads;
    for (TChartTexts& t : converted) threads.emplace_back([&t] { ConvertChartTexts(t, TScript::Simplified); });
    for (std::thread& t : threads) t.join();
    TChartTexts once = texts;
    ConvertChartTexts(once, TScript::Simplified);
    EXPECT_NE(once.PalaceText, texts.PalaceText);
    for (const TChartTexts& t : converted) {
        EXPECT_EQ(t.PalaceText, once.PalaceText);
        EXPECT_EQ(t.Info1Text, once.Info1Text);
    }
}

// A Simplified file is UTF-8 only, its HTML title converted with its texts;
// the caption converts every line but the person's name.
TEST(Script, FilesAndCaptionInSimplified)
{
    TChartTexts texts;
    for (int k = 1; k <= 12; ++k) texts.PalaceText[static_cast<std::size_t>(k)] = "簾貞\r\n";
    texts.Info1Text = "命宮在寅";
    TChartRequest req;
    req.PType = PTypeNatal;
    EXPECT_THROW(ChartFileBytes(texts, req, ChartFormat::Text, FileEncoding::Big5, TScript::Simplified), Error);
    const std::string html = ChartFileBytes(texts, req, ChartFormat::Html, FileEncoding::Utf8, TScript::Simplified);
    EXPECT_NE(html.find("<TITLE>紫微斗数("), std::string::npos);
    EXPECT_NE(html.find("命宫在寅"), std::string::npos);
    EXPECT_NE(html.find("廉贞"), std::string::npos);
    EXPECT_EQ(ChartFileBytes(texts, req, ChartFormat::Text, FileEncoding::Utf8, TScript::Simplified),
              InScript(ChartFileBytes(texts, req, ChartFormat::Text, FileEncoding::Utf8), TScript::Simplified));

    StoreDate(*CompleteGregorianDate({1984, 2, 2}), req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap, req.B_GC, req.B_WkDay);
    StoreHour(req.B_Day.Gon, 5, req.B_Hr);
    TBirthCaption caption{"陳乾後", false, {}, TScript::Simplified};
    const std::vector<std::string> lines = BirthCaptionLines(req, caption);
    caption.Script = TScript::Traditional;
    const std::vector<std::string> traditional = BirthCaptionLines(req, caption);
    ASSERT_EQ(lines.size(), traditional.size());
    EXPECT_EQ(lines[0], "陳乾後");
    EXPECT_EQ(lines[1], "阳历 1984年2月2日 辰时");
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k], InScript(traditional[k], TScript::Simplified));
}

}  // namespace
