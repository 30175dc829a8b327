// `ziwei-cli chart --format png|svg|pdf`: the drawn chart written to a file
// without a display, the options that go with it and the ones refused, and a
// command line that loads Qt only to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_process.h"

using ziwei::testing::IsUsageError;
using ziwei::testing::ReadFileBytes;
using ziwei::testing::RunCli;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;

namespace {

using Args = std::vector<std::string>;

Args HourChart(const Args& extra)
{
    Args args{"chart", "--birth",  "1984-2-2",  "--hour-item",        "1", "--gender", "male", "--type",
              "hour",  "--target", "2024-5-12", "--target-hour-item", "9"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Width and height from a PNG file's header.
std::pair<unsigned, unsigned> PngSize(const std::string& png)
{
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST(ChartPicture, WritesEachFormatToItsFile)
{
    TempDir dir;
    struct Case {
        std::string format, file, magic;
    };
    for (const Case& c : {Case{"png", "chart.png", "\x89PNG\r\n"}, Case{"svg", "chart.svg", "<?xml"},
                          Case{"PDF", "chart.pdf", "%PDF-"}}) {
        const auto path = dir / c.file;
        const auto r = RunCli(HourChart({"--format", c.format, "--output", path.string()}));
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "") << "nothing of Qt's own on standard error";
        const std::string bytes = ReadFileBytes(path);
        EXPECT_EQ(bytes.rfind(c.magic, 0), 0u) << c.format;
        if (c.format == "png") {
            EXPECT_EQ(PngSize(bytes), (std::pair<unsigned, unsigned>{1240, 1754}));
        }
        if (c.format == "svg") {
            EXPECT_NE(bytes.find("紫微斗數 時盤"), std::string::npos);
        }
    }
    const auto fine = dir / "fine.png";
    const auto r = RunCli(HourChart({"--format", "png", "--dpi", "300", "--output", fine.string()}));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(PngSize(ReadFileBytes(fine)), (std::pair<unsigned, unsigned>{2480, 3508}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

TEST(ChartPicture, RefusesWhatDoesNotGoWithAPicture)
{
    TempDir dir;
    const std::string out = (dir / "chart.png").string();
    struct Case {
        Args args;
        std::string phrase;
    };
    // clang-format off
    const Case cases[] = {
        {HourChart({"--format", "png"}), "writes binary data: give the file to write with --output FILE"},
        {HourChart({"--format", "pdf", "--dpi", "300", "--output", out}), "--dpi sets the resolution of --format png only"},
        {HourChart({"--dpi", "300"}), "--format png only"},
        {HourChart({"--format", "png", "--dpi", "20", "--output", out}), "from 50 to 600"},
        {HourChart({"--format", "png", "--dpi", "15O", "--output", out}), "is not valid"},
        {HourChart({"--format", "svg", "--encoding", "big5", "--output", out}), "--encoding applies to text and html"},
        {{"chart", "--batch", "-", "--format", "png"}, "--batch takes no other options"},
        {HourChart({"--format", "svg", "--select", "命", "--output", out}),
         "--select \"命\" is not a palace: give a branch 子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥, or a natal palace: 命宮 (本命) 兄弟"},
        {HourChart({"--select", "寅"}), "--select draws a palace selected into a picture"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_TRUE(IsUsageError(RunCli(c.args), c.phrase));
    }
    EXPECT_FALSE(std::filesystem::exists(out));

    // A batch line asking for a picture fails on its own, as a JSON error line.
    const auto r =
        RunCli({"chart", "--batch", "-"},
               "--birth 1984-2-2 --hour-item 1 --gender m --format png\n--birth 1984-2-2 --hour-item 1 --gender m\n");
    EXPECT_EQ(r.Status, 2);
    const auto lines = ziwei::testing::Lines(r.Out);
    ASSERT_EQ(lines.size(), 2u) << r.Out;
    EXPECT_NE(lines[0].find("--format png is not available in a batch line"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("{\"schemaVersion\"", 0), 0u) << "the next line is computed as usual";
}

// A selected palace is drawn whether named by branch or by natal palace name;
// a transformed star the chart does not place is named in a note instead of
// getting an arrow.
TEST(ChartPicture, SelectDrawsThePalaceAndItsFlights)
{
    TempDir dir;
    const auto svg = [&](const Args& args) {
        const auto path = dir / "chart.svg";
        const auto r = RunCli(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        return ReadFileBytes(path);
    };
    const std::string out = (dir / "chart.svg").string();
    const std::string plain = svg(HourChart({"--format", "svg", "--output", out}));
    const std::string byName = svg(HourChart({"--format", "svg", "--select", "命宮", "--output", out}));
    EXPECT_EQ(svg(HourChart({"--format", "svg", "--select", "寅", "--output", out})), byName);
    EXPECT_NE(byName, plain);
    EXPECT_EQ(byName.find("不在此盤"), std::string::npos);

    const std::string earth = svg({"chart", "--birth", "1984-2-2", "--hour-item", "1", "--gender", "male", "--plate",
                                   "earth", "--format", "svg", "--select", "寅", "--output", out});
    EXPECT_NE(earth.find("文昌 不在此盤"), std::string::npos);
}

// The program itself does not link Qt: without the plugin beside it, text
// charts still work and a picture fails with a clear reason.
TEST(ChartPicture, QtIsLoadedOnlyToDraw)
{
    const auto elf = RunProcess("/usr/bin/readelf", {"-d", ZIWEI_CLI_PATH});
    ASSERT_EQ(elf.Status, 0) << elf.Err;
    EXPECT_NE(elf.Out.find("NEEDED"), std::string::npos);
    EXPECT_EQ(elf.Out.find("Qt"), std::string::npos) << elf.Out;

    TempDir dir;
    const auto alone = dir / "ziwei-cli";
    std::filesystem::copy_file(ZIWEI_CLI_PATH, alone);
    const auto text = RunProcess(alone.string(), HourChart({}));
    EXPECT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find("流時"), std::string::npos);
    const auto picture =
        RunProcess(alone.string(), HourChart({"--format", "svg", "--output", (dir / "c.svg").string()}));
    EXPECT_EQ(picture.Status, 1);
    EXPECT_NE(picture.Err.find("render plugin ziwei-render.so is not installed"), std::string::npos) << picture.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "c.svg"));
}

// A Simplified picture: the usual fonts draw every character (no warning of
// empty boxes), and the PDF's text is Simplified with the standard names; a
// Traditional one shows the standard Traditional names.
TEST(ChartPicture, SimplifiedAndStandardNames)
{
    TempDir dir;
    for (const std::string script : {"simplified", "traditional"})
        for (const std::string format : {"png", "pdf"}) {
            const std::string file = (dir / (script + "." + format)).string();
            const auto r = RunCli(HourChart({"--format", format, "--output", file, "--script", script}));
            EXPECT_EQ(r.Status, 0) << r.Err;
            EXPECT_EQ(r.Err, "") << script << " " << format;
            EXPECT_FALSE(ReadFileBytes(file).empty());
        }
    for (const std::string script : {"simplified", "traditional"}) {
        const auto text = RunProcess("/usr/bin/pdftotext", {(dir / (script + ".pdf")).string(), "-"});
        ASSERT_EQ(text.Status, 0) << text.Err;
        const bool simplified = script == "simplified";
        for (const char* name : {"簾貞", "紅鑾", "冠戴"}) EXPECT_EQ(text.Out.find(name), std::string::npos) << name;
        for (const char* name : {"廉貞", "紅鸞", "冠帶", "紫微斗數"})
            EXPECT_EQ(text.Out.find(name) != std::string::npos, !simplified) << script << " " << name;
        for (const char* name : {"廉贞", "红鸾", "冠带", "紫微斗数"})
            EXPECT_EQ(text.Out.find(name) != std::string::npos, simplified) << script << " " << name;
    }
}

// With a Latin font alone, the picture is still written, and standard error
// names the characters that show as boxes and what to install; with the
// usual fonts nothing is said.
TEST(ChartPicture, MissingChineseFontsAreNamed)
{
    const std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(latin)) << "fonts-dejavu-core is needed for this test";
    TempDir dir;
    std::filesystem::create_directory(dir / "fonts");
    std::filesystem::create_symlink(latin, dir / "fonts" / latin.filename());
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
                                      << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";

    Args latinOnly{"FONTCONFIG_FILE=" + (dir / "fonts.conf").string(), ZIWEI_CLI_PATH};
    for (const std::string& a : HourChart({"--format", "png", "--output", (dir / "boxes.png").string()}))
        latinOnly.push_back(a);
    const auto boxes = RunProcess("/usr/bin/env", latinOnly);
    EXPECT_EQ(boxes.Status, 0) << boxes.Err;
    EXPECT_TRUE(std::filesystem::exists(dir / "boxes.png"));
    EXPECT_EQ(boxes.Err.rfind("ziwei-cli: warning: no installed font has the characters U+", 0), 0u) << boxes.Err;
    EXPECT_NE(boxes.Err.find("install a font with Chinese characters, such as fonts-noto-cjk\n"), std::string::npos)
        << boxes.Err;

    const auto usual = RunCli(HourChart({"--format", "png", "--output", (dir / "chart.png").string()}));
    EXPECT_EQ(usual.Status, 0) << usual.Err;
    EXPECT_EQ(usual.Err, "");
}

}  // namespace
