// End to end in a browser: a Big5 HTML chart written by ziwei-cli, opened by
// headless Chromium, must render its table with readable Chinese text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"

using ziwei::testing::RunCli;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;

namespace {

const std::string Chromium = "/usr/bin/chromium";

// The cells of the first table in a dumped DOM, each from its "<td" to its
// "</td>".
std::vector<std::string> TableCells(const std::string& dom)
{
    std::vector<std::string> cells;
    for (std::size_t at = dom.find("<td"); at != std::string::npos; at = dom.find("<td", at + 1)) {
        const std::size_t end = dom.find("</td>", at);
        if (end == std::string::npos) break;
        cells.push_back(dom.substr(at, end - at));
    }
    return cells;
}

TEST(ChromiumEndToEnd, Big5ChartRendersReadableChinese)
{
    TempDir dir;
    const auto page = dir / "f.htm";
    const auto written = RunCli({"chart", "--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--format", "html",
                                 "--output", page.string()});
    ASSERT_EQ(written.Status, 0) << written.Err;

    // The browser is part of the test set-up; without it the test cannot say
    // anything about the page.
    ASSERT_TRUE(std::filesystem::exists(Chromium))
        << Chromium << " is missing: this test needs the Debian package chromium, which scripts/setup.sh installs "
        << "(run: bash scripts/setup.sh)";

    TempDir profile;
    const auto browser =
        RunProcess(Chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync",
                              "--user-data-dir=" + profile.path().string(), "--dump-dom", "file://" + page.string()});
    ASSERT_EQ(browser.Status, 0) << "chromium failed: " << browser.Err;
    const std::string& dom = browser.Out;

    EXPECT_NE(dom.find("<title>紫微斗數(ver.2002.0002) 命盤</title>"), std::string::npos) << dom.substr(0, 300);
    EXPECT_EQ(dom.find("\xEF\xBF\xBD"), std::string::npos) << "undecodable bytes in the page";

    // Four rows of four cells: 巳 午 未 申 / 辰 summary summary 酉 /
    // 卯 empty empty 戌 / 寅 丑 子 亥.
    const auto cells = TableCells(dom);
    ASSERT_EQ(cells.size(), 16u) << dom;
    const auto text = [&cells](std::size_t i) { return cells.at(i).substr(cells.at(i).find('>') + 1); };
    EXPECT_NE(text(0).find("己巳&nbsp;&nbsp;田宅&nbsp;&nbsp;36-45"), std::string::npos) << text(0);
    EXPECT_NE(text(12).find("丙寅&nbsp;&nbsp;本命&nbsp;&nbsp;6-15"), std::string::npos) << text(12);
    EXPECT_NE(text(14).find("丙子&nbsp;&nbsp;夫妻"), std::string::npos) << text(14);
    EXPECT_NE(text(5).find("命主貪狼"), std::string::npos) << text(5);
    EXPECT_NE(text(5).find("火六局"), std::string::npos) << text(5);
    // Transformation markers keep their arrow, escaped by the browser.
    EXPECT_NE(text(0).find("=&gt;(化)科"), std::string::npos) << text(0);
}

}  // namespace
