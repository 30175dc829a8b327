// The fourteen chart texts: one per palace and two summaries, UTF-8 with CR LF
// line breaks. The chart window shows them and the chart files hold them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/chart_model.h"
#include "core/request.h"

namespace ziwei {

// How the lines of the texts are broken: by CR LF, or by the four characters
// \r\n that stand for CR LF inside a JSON string. The texts are made of the
// program's own names, digits, blanks and punctuation, none of which JSON
// escapes, so texts composed with the second are JSON string content as
// they stand and need no scan for characters to escape.
enum class TextLineBreak : std::uint8_t { CrLf, JsonEscapedCrLf };

struct TChartTexts {
    std::array<std::string, 13> PalaceText;  // [1..12] by branch
    std::string Info1Text;                   // birth data, bureau, lords, Life and Body palaces
    std::string Info2Text;                   // decade, minor limit and flow layers; empty for natal charts
    TextLineBreak LineBreak = TextLineBreak::CrLf;
};

// Composes every text from a computed chart and the request it was computed for.
void ComposeChartTexts(const TChart& chart, const TChartRequest& req, TChartTexts& texts,
                       TextLineBreak lineBreak = TextLineBreak::CrLf);

}  // namespace ziwei
