/*
 * Turns composed chart texts into the bytes of a file and works out names for it. ChartFileBytes
 * is the entry for content: it has ChartHtml or ChartTextFile build a UTF-8 document, then changes
 * the script, then the encoding. ChartHtml walks GridStyles and GridContents in step, one for the
 * borders and one for what each cell shows. Naming is separate: SuggestedChartName gives a name
 * without extension, and ChartFileName settles the extension.
 */
#include "core/chart_files.h"

#include <array>
#include <cstddef>

#include "core/ascii.h"
#include "core/big5.h"
#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/error.h"
#include "core/version.h"

namespace ziwei {

namespace {

constexpr std::string_view CRLF = "\r\n";

// Border styles of the grid cells: the ring of palaces is drawn as one frame.
enum class CellStyle { A, B, C, D, E, Plain };

// Style attribute text by border style A..E.
constexpr std::array<std::string_view, 5> StyleText{
    "style='border-left: 1.5pt solid windowtext; border-right: 1.5pt solid windowtext; "
    "border-top: 1.5pt solid windowtext; border-bottom-style: none; border-bottom-width: medium'>",
    "style='border-left-style: none; border-left-width: medium; border-right: 1.5pt solid windowtext; "
    "border-top: 1.5pt solid windowtext; border-bottom: 1.5pt solid windowtext'>",
    "style='border-left: 1.5pt solid windowtext; border-right: 1.5pt solid windowtext; "
    "border-top-style: none; border-top-width: medium; border-bottom: 1.5pt solid windowtext'>",
    "style='border: 1.5pt solid windowtext'>",
    "style='border-left-style: none; border-left-width: medium; border-right: 1.5pt solid windowtext; "
    "border-top-style: none; border-top-width: medium; border-bottom: 1.5pt solid windowtext'>",
};

// Border style of each grid cell, row by row: the ring of palaces is drawn as
// one frame, the centre cells have none.
constexpr std::array<std::array<CellStyle, GridSize>, GridSize> GridStyles{{
    {CellStyle::A, CellStyle::B, CellStyle::B, CellStyle::B},
    {CellStyle::A, CellStyle::Plain, CellStyle::Plain, CellStyle::C},
    {CellStyle::A, CellStyle::Plain, CellStyle::Plain, CellStyle::C},
    {CellStyle::D, CellStyle::B, CellStyle::B, CellStyle::E},
}};

std::string_view ChartWord(const TChartRequest& req)
{
    // IsDiPan overrides the title word of the chart type.
    if (req.IsDiPan) return "地盤";
    return ChartTypeOf(req.PType).TitleWord;
}

const std::string& CellText(const TChartTexts& texts, int content)
{
    // The summaries have negative content numbers and must be handled before the array access.
    // GridEmpty is not handled here; ChartHtml skips such cells.
    if (content == GridInfo1) return texts.Info1Text;
    if (content == GridInfo2) return texts.Info2Text;
    return texts.PalaceText[content];
}

// Working byte by byte is sound for UTF-8, because every byte of a multi-byte character is 0x80 or
// above and cannot equal a carriage return or a blank.
void AppendTextAsHtml(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n  <br>";
            // Swallows the line feed of a CR LF pair; a lone carriage return makes a break as
            // well, while a lone line feed is copied.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == ' ') {
            out += "&nbsp;&nbsp;";
        } else {
            out += c;
        }
    }
}

// Position of the extension's dot within `name`, or npos. Only the file-name
// part counts, and a leading dot marks a hidden file, not an extension.
std::size_t ExtensionStart(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    // In "dir.v2/chart" the dot at 3 lies before the base at 7, and in "out/.chart" dot and base
    // are both 4; neither name has an extension.
    if (dot == std::string_view::npos || dot <= base) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string TextToHtml(std::string_view text)
{
    std::string out;
    // Only a starting size for the markup to grow into; the string still expands when a text needs
    // more.
    out.reserve(text.size() * 2);
    AppendTextAsHtml(out, text);
    return out;
}

// The result is UTF-8 whichever encoding is given, since that only selects the charset named in
// the page. A caller asking for Big5 has to convert the page afterwards, as ChartFileBytes does.
std::string ChartHtml(const TChartTexts& texts, const TChartRequest& req, FileEncoding encoding)
{
    const int tableWidth = ChartTypeOf(req.PType).HtmlTableWidth;
    // The tag is left open here. The style text supplies its closing bracket, and a plain cell
    // adds its own below.
    const std::string cellOpen = "  <td width=" + std::to_string(tableWidth / 4) + " valign=top";

    std::string out;
    out.reserve(16384);
    out += "<HTML><HEAD><TITLE>紫微斗數(";
    out += ChartRulesVersion;
    out += ") ";
    out += ChartWord(req);
    out += "</TITLE>\r\n";
    out += "<META http-equiv=Content-Type content=\"text/html; charset=";
    out += encoding == FileEncoding::Utf8 ? "utf-8" : "big5";
    out += "\"></HEAD>\r\n";
    out += "<BODY>\r\n";
    out += "<TABLE border=0 cellspacing=0 cellpadding=0 style='border-collapse: collapse' width=\"";
    out += std::to_string(tableWidth);
    out += "\">\r\n";

    for (std::size_t r = 0; r < GridSize; ++r) {
        out += " <tr>\r\n";
        for (std::size_t c = 0; c < GridSize; ++c) {
            const CellStyle style = GridStyles[r][c];
            const int content = GridContents[r][c];
            out += cellOpen;
            // Plain has no entry in StyleText and its value 5 would lie past the end, so it is
            // branched off before the lookup. The order of A to E in the enum must match the
            // array.
            if (style == CellStyle::Plain) {
                out += '>';
            } else {
                out += ' ';
                out += StyleText[static_cast<std::size_t>(style)];
            }
            out += CRLF;
            // Without this test an empty cell, whose content is 0, would print PalaceText[0].
            if (content != GridEmpty) {
                out += "  ";
                AppendTextAsHtml(out, CellText(texts, content));
                out += CRLF;
            }
            out += "  </td>\r\n";
        }
        out += " </tr>\r\n";
    }

    out += "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    return out;
}

std::string ChartTextFile(const TChartTexts& texts)
{
    std::string out;
    out.reserve(8192);
    out += texts.Info1Text;
    out += CRLF;
    out += texts.Info2Text;
    out += CRLF;
    // Palaces follow in branch order 1 to 12, not in the order of the grid.
    for (int k = 1; k <= 12; ++k) {
        out += texts.PalaceText[k];
        out += CRLF;
    }
    return out;
}

std::string ChartFileBytes(const TChartTexts& texts, const TChartRequest& req, ChartFormat format,
                           FileEncoding encoding, TScript script)
{
    // Refused before any text is built, so no partial result arises.
    if (script == TScript::Simplified && encoding == FileEncoding::Big5)
        throw Error("Big5 cannot hold Simplified characters: write a Simplified chart in UTF-8");
    // The same encoding goes to the page and to the conversion below, which keeps the charset in
    // the page in line with the bytes.
    std::string doc = format == ChartFormat::Html ? ChartHtml(texts, req, encoding) : ChartTextFile(texts);
    // The script change works on the UTF-8 text and so must come before the conversion to Big5.
    if (script != TScript::Traditional) doc = InScript(doc, script);
    return encoding == FileEncoding::Big5 ? ToBig5(doc) : doc;
}

std::string ChartFileName(std::string_view chosen, ChartFormat format)
{
    const std::string_view wanted = format == ChartFormat::Text ? ".txt" : ".htm";
    const std::size_t dot = ExtensionStart(chosen);
    // Only the last extension is dropped: for HTML "chart.txt" and "chart.html" both become
    // "chart.htm", while "chart.HTM" is returned unchanged.
    const std::string_view stem = dot == std::string_view::npos ? chosen : chosen.substr(0, dot);
    // The npos test must come first, as substr throws for a position past the end.
    if (dot != std::string_view::npos && EqualsIgnoringCase(chosen.substr(dot), wanted)) return std::string(chosen);
    std::string name(stem);
    name += wanted;
    return name;
}

std::string SuggestedChartName(const TChartRequest& req, std::string_view person)
{
    std::string name;
    for (const char c : person) {
        // Where char is signed, the bytes of a UTF-8 character would be negative and count as
        // below 0x20; unsigned, they pass through and names in Chinese survive.
        const auto u = static_cast<unsigned char>(c);
        const bool forbidden =
            u < 0x20 || u == 0x7f || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += forbidden ? '_' : c;
    }
    if (!name.empty()) name += '-';
    const TChartType& type = ChartTypeOf(req);
    name += type.Caption;
    // A type without target pillars, or a request without a target year, ends with the caption.
    if (type.TargetPillars == 0 || req.C_Yr.Num == 0) return name;
    name += '-' + std::to_string(req.C_Yr.Num) + PillarName(req.C_Yr) + "年";
    // Each further pillar needs both a type that reaches it and a number within its name table. A
    // number out of range only leaves out its own part, and later pillars are still tried.
    if (type.TargetPillars >= 2 && req.C_Mth.Num >= 1 && req.C_Mth.Num <= 12)
        name += std::string(req.C_Leap ? "閏" : "") + std::string(MthName[req.C_Mth.Num]) + "月";
    if (type.TargetPillars >= 3 && req.C_Day.Num >= 1 && req.C_Day.Num <= 30) name += DayName[req.C_Day.Num];
    if (type.TargetPillars >= 4 && req.C_Hr.Ji >= 1 && req.C_Hr.Ji <= 12)
        name += std::string(JiName[req.C_Hr.Ji]) + "時";
    return name;
}

}  // namespace ziwei
