// Chart files: the HTML page and the text file of a composed chart, the
// file-name rule of the save dialog, and the encodings they are written in.
#pragma once

#include <string>
#include <string_view>

#include "core/chart_texts.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei {

enum class ChartFormat { Html, Text };
enum class FileEncoding { Big5, Utf8 };

// One composed text as HTML content: CR LF becomes CR LF + "  <br>", every
// blank becomes two non-breaking spaces, every other byte is copied.
std::string TextToHtml(std::string_view text);

// The HTML page of a chart, as UTF-8 text whose meta line names `encoding`'s
// charset ("big5" or "utf-8").
std::string ChartHtml(const TChartTexts& texts, const TChartRequest& req, FileEncoding encoding);
// The text file of a chart, as UTF-8 text.
std::string ChartTextFile(const TChartTexts& texts);
// The bytes of a chart file in the given format, encoding and script (Big5
// through ToBig5, which raises Big5Error rather than lose a character). The
// texts are composed as ComposeChartTexts gives them; in Simplified the whole
// file is converted, the HTML page's title included. Big5 holds no
// Simplified characters: Simplified with Big5 throws Error.
std::string ChartFileBytes(const TChartTexts& texts, const TChartRequest& req, ChartFormat format,
                           FileEncoding encoding, TScript script = TScript::Traditional);

// The name a chart is saved under: the extension of the file-name part is
// replaced by (or, when there is none, extended with) ".htm" or ".txt",
// unless it already is that extension in any letter case.
std::string ChartFileName(std::string_view chosen, ChartFormat format);

// The name a chart's file is offered under, without an extension: whose
// chart it is (when named), the chart type and, for a projected chart, its
// lunar target as far as the type takes it, such as
// "王小明-年盤-2025乙巳年" or "時盤-2025乙巳年四月初五申時". Characters that
// no file name may hold, and control characters, become "_".
std::string SuggestedChartName(const TChartRequest& req, std::string_view person);

}  // namespace ziwei
