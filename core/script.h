// The script of the chart content: Traditional characters (the chart's own)
// or Simplified. The names of stars, palaces, stages and cycles, the
// summaries and the dates are composed in Traditional; a Simplified chart is
// the same content converted with OpenCC's Traditional-to-Simplified
// configuration (t2s), after the chart's four older spellings are given their
// standard forms, and with a few terms of art set right where converting
// character by character is not enough.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/chart_texts.h"
#include "ziwei/script.h"

namespace ziwei {

// TScript, StandardSpelling and InScript are declared in ziwei/script.h.

// The words the command line and settings use for the scripts.
struct TScriptName {
    TScript Script;
    std::string_view Name;
};
inline constexpr std::array<TScriptName, 2> ScriptNames{{
    {TScript::Traditional, "traditional"},
    {TScript::Simplified, "simplified"},
}};

// The script of a word of ScriptNames (exact, lower case); nothing otherwise.
std::optional<TScript> ParseScriptName(std::string_view name);
std::string_view ScriptName(TScript script);

// Every composed text of a chart in `script` (nothing changes for
// Traditional). The line breaks and blanks are kept, so the texts may be
// converted before or after they are written out; JSON-escaped line breaks
// stay escaped.
void ConvertChartTexts(TChartTexts& texts, TScript script);

// A term of art that the Simplified texts write otherwise than OpenCC's t2s
// does: the t2s result, what the chart writes instead, and why.
struct TScriptTerm {
    std::string_view Converted;
    std::string_view Written;
    std::string_view Reason;
};
// The chart's own corrections, applied after t2s in this order.
std::span<const TScriptTerm> SimplifiedTerms();

}  // namespace ziwei
