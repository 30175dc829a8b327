/*
 * Checks the chart export path: markup conversion, page layout, plain-text layout, encoding to
 * bytes and the naming of saved files. Fixtures fill a set of chart texts and a request; the page
 * tests split the resulting document into lines and compare them with expected lines, first a
 * whole page and then the parts that vary by chart type. Page and text builders are compared as
 * UTF-8 strings, and the byte tests then check that encoding is a separate last step. The name
 * tests need no chart texts, only a path or a request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/big5.h"
#include "core/chart_files.h"
#include "core/date_entry.h"

using namespace ziwei;

namespace {

// Texts whose content shows where each one lands: palace k is "子宮 k" plus a
// second line, so the HTML shows the "  <br>" continuation.
TChartTexts SampleTexts(std::string info2)
{
    // Palaces are indexed from 1 to 12, so slot 0 is left alone. Palace 1 becomes "子宮 1", a break,
    // "=>" and a final break; that final break must show up as an empty "  <br>" line in the page.
    TChartTexts texts;
    for (int k = 1; k <= 12; ++k)
        texts.PalaceText[k] = std::string(JiName[k]) + "宮 " + std::to_string(k) + "\r\n=>\r\n";
    // The leading break leaves the first line of this cell with nothing but its indent, and the
    // six blanks after it exercise the doubling of blanks.
    texts.Info1Text = "\r\n      命宮在寅";
    texts.Info2Text = std::move(info2);
    return texts;
}

TChartRequest Request(int ptype, bool diPan = false)
{
    TChartRequest req;
    req.PType = ptype;
    req.IsDiPan = diPan;
    return req;
}

// Cuts at each CR LF and drops the separators. Whatever follows the last CR LF would be lost, so
// the check at the end requires that nothing does. That check does not abort: the lines found so
// far are still returned for comparison.
std::vector<std::string> SplitCrLf(const std::string& doc)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos = doc.find("\r\n"); pos != std::string::npos; pos = doc.find("\r\n", start)) {
        lines.push_back(doc.substr(start, pos - start));
        start = pos + 2;
    }
    EXPECT_EQ(start, doc.size()) << "document does not end with CR LF";
    return lines;
}

// The cell styles as the page writes them, assembled piece by piece.
const std::string StyleA =
    "style='border-left: 1.5pt solid windowtext; "
    "border-right: 1.5pt solid windowtext; "
    "border-top: 1.5pt solid windowtext; "
    "border-bottom-style: none; "
    "border-bottom-width: medium'>";
// The styles share edges so that no line is drawn by two cells. A leaves its bottom to the cell
// below, which draws its own top; B leaves its left to the neighbour's right edge; C leaves its
// top to the cell above but keeps its left, because the centre cells beside it have no borders; E
// drops both left and top.
const std::string StyleB =
    "style='border-left-style: none; "
    "border-left-width: medium; "
    "border-right: 1.5pt solid windowtext; "
    "border-top: 1.5pt solid windowtext; "
    "border-bottom: 1.5pt solid windowtext'>";
const std::string StyleC =
    "style='border-left: 1.5pt solid windowtext; "
    "border-right: 1.5pt solid windowtext; "
    "border-top-style: none; border-top-width: medium; "
    "border-bottom: 1.5pt solid windowtext'>";
const std::string StyleD = "style='border: 1.5pt solid windowtext'>";
const std::string StyleE =
    "style='border-left-style: none; "
    "border-left-width: medium; "
    "border-right: 1.5pt solid windowtext; "
    "border-top-style: none; border-top-width: medium; "
    "border-bottom: 1.5pt solid windowtext'>";

}  // namespace

// Each single blank becomes two non-breaking spaces, so two blanks give four. A break keeps its CR
// LF and adds an indented <br> on the new line, which is why text ending in a break ends in an
// empty <br>.
TEST(TextToHtml, ByteRules)
{
    struct Case {
        std::string text, html;
    };
    // clang-format off
    const Case cases[] = {
        {"", ""},
        {"a b", "a&nbsp;&nbsp;b"},
        {"天廚  劫煞+", "天廚&nbsp;&nbsp;&nbsp;&nbsp;劫煞+"},
        {"甲子\r\n紫微+", "甲子\r\n  <br>紫微+"},
        {"x\r\n", "x\r\n  <br>"},
        {"\r\n\r\n", "\r\n  <br>\r\n  <br>"},
        // Nothing but blanks and line breaks is rewritten.
        {"=>(化)權#<&>\t", "=>(化)權#<&>\t"},
        // A lone CR is a break too, and the character after it is kept whole.
        {"a\r紫", "a\r\n  <br>紫"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToHtml(c.text), c.html);
    }
}

TEST(ChartHtml, NatalPageLineByLine)
{
    const TChartTexts texts = SampleTexts("");
    const std::string cell = "  <td width=275 valign=top";
    // Builds the expected first line of a palace: the cell's two-space indent, then the sample
    // text with its one blank already doubled.
    const auto palace = [](int k) { return "  " + std::string(JiName[k]) + "宮&nbsp;&nbsp;" + std::to_string(k); };
    std::vector<std::string> expected{
        "<HTML><HEAD><TITLE>紫微斗數(ver.2002.0002) 命盤</TITLE>",
        "<META http-equiv=Content-Type content=\"text/html; charset=big5\"></HEAD>",
        "<BODY>",
        "<TABLE border=0 cellspacing=0 cellpadding=0 style='border-collapse: collapse' width=\"1100\">",
    };
    // One palace cell is five lines: the opening tag, the name line, the "=>" line, the empty line
    // left by the text's final break, and the closing tag.
    const auto add = [&](const std::string& opening, int k) {
        expected.push_back(opening);
        expected.push_back(palace(k));
        expected.push_back("  <br>=>");
        expected.push_back("  <br>");
        expected.push_back("  </td>");
    };
    // The twelve palaces run clockwise around a four by four grid, starting from palace 1 in the
    // bottom row: 2 and 3 to its left, 4 to 6 up the left side, 7 to 9 along the top, 10 to 12
    // down the right. The rows below therefore read 6 7 8 9, then 5 and 10, 4 and 11, and 3 2 1
    // 12.
    expected.push_back(" <tr>");
    add(cell + " " + StyleA, 6);
    add(cell + " " + StyleB, 7);
    add(cell + " " + StyleB, 8);
    add(cell + " " + StyleB, 9);
    expected.push_back(" </tr>");
    expected.push_back(" <tr>");
    add(cell + " " + StyleA, 5);
    expected.insert(expected.end(), {cell + ">", "  ",
                                     "  <br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                                     "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;命宮在寅",
                                     "  </td>"});
    expected.insert(expected.end(), {cell + ">", "  ", "  </td>"});  // empty Info2Text: the line "  " only
    add(cell + " " + StyleC, 10);
    expected.push_back(" </tr>");
    expected.push_back(" <tr>");
    add(cell + " " + StyleA, 4);
    // The lower two centre cells hold no text at all, so unlike the empty summary cell above they
    // have no indent line.
    expected.insert(expected.end(), {cell + ">", "  </td>", cell + ">", "  </td>"});
    add(cell + " " + StyleC, 11);
    expected.push_back(" </tr>");
    expected.push_back(" <tr>");
    add(cell + " " + StyleD, 3);
    add(cell + " " + StyleB, 2);
    add(cell + " " + StyleB, 1);
    add(cell + " " + StyleE, 12);
    expected.push_back(" </tr>");
    expected.insert(expected.end(), {"</TABLE>", "</BODY>", "</HTML>"});

    EXPECT_EQ(SplitCrLf(ChartHtml(texts, Request(PTypeNatal), FileEncoding::Big5)), expected);
}

// The quarter width is an integer division: 1350 gives 337, 1650 gives 412 and 1950 gives 487. The
// type 9 row pins the fallback for an unknown type, 900 wide with no title word, and the earth
// type without its flag also gets no word.
TEST(ChartHtml, WidthsTitleAndCellsByChartType)
{
    struct Case {
        int ptype;
        bool diPan;
        std::string word;
        int tableWidth;
    };
    // clang-format off
    const Case cases[] = {
        {PTypeEarth, true, "地盤", 900},  {PTypeEarth, false, "", 900},  {PTypeNatal, false, "命盤", 1100},
        {PTypeDecade, false, "運盤", 1100}, {PTypeYear, false, "年盤", 1350}, {PTypeMonth, false, "月盤", 1650},
        {PTypeDay, false, "日盤", 1650},   {PTypeHour, false, "時盤", 1950}, {9, false, "", 900},
    };
    // clang-format on
    const std::string styles[16] = {StyleA, StyleB, StyleB, StyleB, StyleA, "",     "",     StyleC,
                                    StyleA, "",     "",     StyleC, StyleD, StyleB, StyleB, StyleE};
    const TChartTexts texts = SampleTexts("\r\n\r\n\r\n    34-43  大限在辰\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ptype);
        const std::vector<std::string> lines =
            SplitCrLf(ChartHtml(texts, Request(c.ptype, c.diPan), FileEncoding::Big5));
        // Fatal on purpose, since the lines after it index into the vector; the count of openings
        // further down is fatal for the same reason.
        ASSERT_GT(lines.size(), 4u);
        EXPECT_EQ(lines[0], "<HTML><HEAD><TITLE>紫微斗數(ver.2002.0002) " + c.word + "</TITLE>");
        EXPECT_EQ(lines[3], "<TABLE border=0 cellspacing=0 cellpadding=0 style='border-collapse: collapse' width=\"" +
                                std::to_string(c.tableWidth) + "\">");

        // The sixteen cell openings in order, each with the quarter width.
        const std::string cell = "  <td width=" + std::to_string(c.tableWidth / 4) + " valign=top";
        std::vector<std::size_t> openings;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with("  <td")) openings.push_back(i);
        ASSERT_EQ(openings.size(), 16u);
        for (std::size_t n = 0; n < 16; ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_EQ(lines[openings[n]], styles[n].empty() ? cell + ">" : cell + " " + styles[n]);
        }
        // The lower centre cells close right after opening; the Info2 cell has content.
        EXPECT_EQ(lines[openings[9] + 1], "  </td>");
        EXPECT_EQ(lines[openings[10] + 1], "  </td>");
        EXPECT_EQ(lines[openings[6] + 1], "  ");
        EXPECT_EQ(lines[openings[6] + 2], "  <br>");
        EXPECT_EQ(lines[openings[6] + 3], "  <br>");
        // The three leading breaks of the summary push its text to the fourth line of the cell.
        // Its four leading blanks become eight non-breaking spaces, and the two in the middle
        // become four.
        EXPECT_EQ(lines[openings[6] + 4],
                  "  <br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;34-43&nbsp;&nbsp;"
                  "&nbsp;&nbsp;大限在辰");
    }
}

// The encoding argument changes only the declared charset here; the string returned is UTF-8
// either way, and conversion happens in ChartFileBytes.
TEST(ChartHtml, Utf8PageNamesItsCharset)
{
    const std::vector<std::string> lines =
        SplitCrLf(ChartHtml(SampleTexts(""), Request(PTypeHour), FileEncoding::Utf8));
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[1], "<META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD>");
}

// Every block is followed by one extra CR LF. The first summary has no final break, so it merely
// ends its line, while the second summary and the palaces already end in one and so gain a blank
// line.
TEST(ChartTextFile, SummariesThenPalacesInBranchOrder)
{
    TChartTexts texts;
    texts.Info1Text = "\r\n      命宮在寅";
    texts.Info2Text = "\r\n    34-43  大限在辰\r\n";
    std::string palaces;
    for (int k = 1; k <= 12; ++k) {
        texts.PalaceText[k] = std::string(JiName[k]) + "\r\n";
        palaces += std::string(JiName[k]) + "\r\n\r\n";
    }
    EXPECT_EQ(ChartTextFile(texts),
              "\r\n      命宮在寅\r\n"
              "\r\n    34-43  大限在辰\r\n\r\n" +
                  palaces);
}

TEST(ChartFileBytes, EncodesTheDocument)
{
    const TChartTexts texts = SampleTexts("\r\n    流年 = 辛丑 (2021)\r\n");
    const TChartRequest req = Request(PTypeYear);

    const std::string big5Html = ChartFileBytes(texts, req, ChartFormat::Html, FileEncoding::Big5);
    EXPECT_EQ(big5Html, ToBig5(ChartHtml(texts, req, FileEncoding::Big5)));
    // Guards against the comparison above passing because the conversion left the text unchanged.
    EXPECT_NE(big5Html, ChartHtml(texts, req, FileEncoding::Big5));
    EXPECT_NE(big5Html.find("charset=big5"), std::string::npos);
    // 流年 in Big5.
    EXPECT_NE(big5Html.find("\xAC\x79\xA6\x7E"), std::string::npos);

    EXPECT_EQ(ChartFileBytes(texts, req, ChartFormat::Text, FileEncoding::Big5), ToBig5(ChartTextFile(texts)));
    EXPECT_EQ(ChartFileBytes(texts, req, ChartFormat::Html, FileEncoding::Utf8),
              ChartHtml(texts, req, FileEncoding::Utf8));
    EXPECT_EQ(ChartFileBytes(texts, req, ChartFormat::Text, FileEncoding::Utf8), ChartTextFile(texts));
}

// A character outside Big5 must raise an error rather than be dropped or replaced; the same text
// goes through as UTF-8.
TEST(ChartFileBytes, RefusesTextThatBig5CannotHold)
{
    TChartTexts texts = SampleTexts("");
    texts.PalaceText[4] = "\xF0\x9F\x98\x80\r\n";  // an emoji
    EXPECT_THROW(ChartFileBytes(texts, Request(PTypeNatal), ChartFormat::Text, FileEncoding::Big5), Big5Error);
    EXPECT_NO_THROW(ChartFileBytes(texts, Request(PTypeNatal), ChartFormat::Text, FileEncoding::Utf8));
}

// Only the part after the last dot of the last path component counts as an extension, so
// "dir.v2/chart" has none. An extension that already matches the format, in any letter case, is
// kept as typed; "html" does not match "htm" and is replaced.
TEST(ChartFileName, ExtensionByFormat)
{
    struct Case {
        const char* chosen;
        ChartFormat format;
        const char* saved;
    };
    // clang-format off
    const Case cases[] = {
        {"chart", ChartFormat::Html, "chart.htm"},
        {"chart", ChartFormat::Text, "chart.txt"},
        {"chart.htm", ChartFormat::Text, "chart.txt"},   // the dialog's default extension replaced
        {"chart.html", ChartFormat::Html, "chart.htm"},
        {"chart.HTML", ChartFormat::Html, "chart.htm"},
        {"chart.HTM", ChartFormat::Html, "chart.HTM"},
        {"chart.Htm", ChartFormat::Html, "chart.Htm"},
        {"chart.TXT", ChartFormat::Text, "chart.TXT"},
        {"chart.TXT", ChartFormat::Html, "chart.htm"},
        {"chart.", ChartFormat::Html, "chart.htm"},
        {"my.chart.txt", ChartFormat::Html, "my.chart.htm"},
        {"/home/u/命盤.doc", ChartFormat::Text, "/home/u/命盤.txt"},
        {"dir.v2/chart", ChartFormat::Html, "dir.v2/chart.htm"},
        {"dir.v2/chart", ChartFormat::Text, "dir.v2/chart.txt"},
        {"/a.b/c.d/chart.txt", ChartFormat::Html, "/a.b/c.d/chart.htm"},
        // A leading dot names a hidden file, not an extension: the name is kept.
        {".htm", ChartFormat::Html, ".htm.htm"},
        {"dir/.notes", ChartFormat::Text, "dir/.notes.txt"},
        {"dir/.notes.txt", ChartFormat::Text, "dir/.notes.txt"},
        {"dir/.notes.htm", ChartFormat::Text, "dir/.notes.txt"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(ChartFileName(c.chosen, c.format), c.saved);
    }
}

// The offered name tells whose chart, its type and its lunar target as far
// as the type takes it; characters no file name may hold become "_".
TEST(SuggestedChartName, PersonTypeAndTarget)
{
    TChartRequest r;
    const auto target = CompleteLunarDate(TLCDate{2023, 2, true, 5});
    ASSERT_TRUE(target);
    StoreDate(*target, r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
    // Must follow StoreDate, because the hour's stem is worked out from the day stem stored there.
    // Item 13 is the late 子 hour, which the name shows simply as 子時.
    StoreHour(r.C_Day.Gon, 13, r.C_Hr);
    struct Case {
        int PType;
        bool Earth;
        std::string Person;
        std::string Name;
    };
    const Case cases[] = {
        {PTypeNatal, false, "王小明", "王小明-命盤"},
        {PTypeNatal, true, "", "地盤"},
        {PTypeDecade, false, "", "運盤-2023癸卯年"},
        {PTypeYear, false, "a/b:c", "a_b_c-年盤-2023癸卯年"},
        {PTypeMonth, false, "", "月盤-2023癸卯年閏二月"},
        {PTypeDay, false, "", "日盤-2023癸卯年閏二月初五"},
        {PTypeHour, false, "Li\tMei", "Li_Mei-時盤-2023癸卯年閏二月初五子時"},
    };
    for (const Case& c : cases) {
        // The full target stays in the request for every case, so the shorter names show that each
        // type leaves out the parts it does not use. An empty person also drops the dash that
        // would follow it.
        r.PType = c.PType;
        r.IsDiPan = c.Earth;
        EXPECT_EQ(SuggestedChartName(r, c.Person), c.Name);
    }
}
