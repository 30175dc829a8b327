// The script of a chart's texts: Traditional characters (the chart's own) or
// Simplified, converted with OpenCC's Traditional-to-Simplified configuration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ziwei {

enum class TScript : std::uint8_t { Traditional, Simplified };

// `text` with the chart's older spellings in their standard Traditional form
// (簾貞 廉貞, 紅鑾 紅鸞, 冠戴 冠帶, 潤 閏); the drawn chart shows these in both
// scripts. Returns `text` unchanged when it holds none of them.
std::string StandardSpelling(std::string_view text);

// One UTF-8 text of the chart in `script`. Traditional returns `text` as it
// stands (the chart's own spellings included); Simplified returns the
// standard spellings converted to Simplified, so 簾貞 becomes 廉贞 and 潤 闰.
// `text` must be UTF-8; characters that are not Chinese pass unchanged.
// OpenCC's configuration is loaded once per program on the first Simplified
// text, and the call may be made from several threads at once. Throws Error
// when OpenCC's data files cannot be read or `text` is not UTF-8.
std::string InScript(std::string_view text, TScript script);

}  // namespace ziwei
