// A table of words written for a reader: as plain text with its columns lined
// up (a CJK character takes two columns of a terminal), or as a Markdown
// table for the sheet format.
#pragma once

#include <string>
#include <string_view>

#include "core/life_tables.h"

namespace ziwei::cli {

using TextTable = TWordTable;

// The columns a terminal gives `text`: two for each wide (East Asian)
// character, one for every other.
std::size_t DisplayWidth(std::string_view text);

// Each row on a line, its cells padded to their column's width and parted by
// two spaces; the header first. Lines end in a line feed; trailing blanks are
// left out.
void AppendPlainTable(const TextTable& table, std::string& out);

// | a | b | with a |---|---| line under the header; a | in a cell is escaped.
void AppendMarkdownTable(const TextTable& table, std::string& out);

}  // namespace ziwei::cli
