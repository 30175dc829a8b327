/*
 * Lays out a table as aligned plain text or as Markdown, appending to the caller's string. Plain
 * columns are aligned by display width, which counts an East Asian wide character as two columns,
 * not by bytes.
 */
#include "cli/text_table.h"

#include <algorithm>

namespace ziwei::cli {

namespace {

// The code point of the UTF-8 character at `p` and its length.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length)
{
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A character cut off by the end of the text yields a shorter length, so the loop below never
    // reads past it.
    length = std::min(n, s.size() - i);
    // The mask keeps the payload bits of the lead byte. For 王, bytes E7 8E 8B, n is 3 and the mask
    // 0x0F: 7, then 0x1CE, then 0x738B.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

// The wide ranges: Hangul Jamo, the CJK blocks with their punctuation and
// the full-width forms, and the CJK ideographs beyond the basic plane.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Needs a width for each cell but the last, no smaller than the cell itself, or the unsigned
// subtraction would wrap.
void AppendPlainRow(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths, std::string& out)
{
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += "  ";
        out += cells[i];
        if (i + 1 < cells.size()) out.append(widths[i] - DisplayWidth(cells[i]), ' ');
    }
    while (out.size() > start && out.back() == ' ') out.pop_back();
    out += '\n';
}

// A bar inside a cell is escaped, as it would otherwise start a new column.
void AppendMarkdownRow(const std::vector<std::string>& cells, std::string& out)
{
    out += '|';
    for (const std::string& cell : cells) {
        out += ' ';
        for (char c : cell) {
            if (c == '|') out += '\\';
            out += c;
        }
        out += " |";
    }
    out += '\n';
}

}  // namespace

std::size_t DisplayWidth(std::string_view text)
{
    std::size_t width = 0;
    // DecodeAt sets n to at least 1 before the step uses it, so the loop moves on.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) width += IsWide(DecodeAt(text, i, n)) ? 2 : 1;
    return width;
}

void AppendPlainTable(const TextTable& table, std::string& out)
{
    std::vector<std::size_t> widths(table.Header.size(), 0);
    const auto measure = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
    };
    // The header and all rows are measured before the first is written, since a late row can widen
    // a column.
    measure(table.Header);
    for (const auto& row : table.Rows) measure(row);
    AppendPlainRow(table.Header, widths, out);
    for (const auto& row : table.Rows) AppendPlainRow(row, widths, out);
}

void AppendMarkdownTable(const TextTable& table, std::string& out)
{
    AppendMarkdownRow(table.Header, out);
    out += '|';
    for (std::size_t i = 0; i < table.Header.size(); ++i) out += "---|";
    out += '\n';
    for (const auto& row : table.Rows) AppendMarkdownRow(row, out);
}

}  // namespace ziwei::cli
