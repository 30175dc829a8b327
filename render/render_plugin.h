// The drawing entry point that ziwei-cli loads on demand from the render
// plugin, so that the command line starts without Qt and loads it only to
// draw a chart. Both sides are built from the same sources; the entry's name
// carries the version of this call.
#pragma once

#include <string>
#include <vector>

#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei {

// The picture formats, numbered for the call.
enum : int { RenderPng = 0, RenderSvg = 1, RenderPdf = 2 };

struct TRenderCall {
    const TChart* Chart;
    const TChartRequest* Req;
    const TChartTexts* Texts;
    const std::vector<std::string>* CentreLines;  // the birth's lines for the chart's centre
    int Format;                                   // RenderPng, RenderSvg or RenderPdf
    int Dpi;                                      // resolution of a PNG picture
    int Selected;        // branch 1..12 of the palace drawn selected with its flights; 0 for none
    TScript Script;      // the script of the chart's texts (the centre lines come in it already)
    std::string* Bytes;  // receives the file's bytes
    std::string* Error;  // receives the reason when the call fails
    // receives a note when the fonts lack characters of the chart (the
    // picture is made all the same), else stays empty
    std::string* Warning;
};

// The resolution of a PNG picture unless one is asked for, and the range
// accepted (an A4 page at 600 dpi is 4961 x 7016 pixels).
inline constexpr int PictureDefaultDpi = 150;
inline constexpr int PictureMinDpi = 50;
inline constexpr int PictureMaxDpi = 600;

// Returns 0 and fills *Bytes, or returns non-zero with the reason in *Error.
using TRenderEntry = int (*)(const TRenderCall* call);
inline constexpr const char* RenderEntryName = "ziwei_render_chart_v5";

// The plugin's file name, found beside ziwei-cli in the build tree and in
// the program's library folder once installed.
inline constexpr const char* RenderPluginFile = "ziwei-render.so";

}  // namespace ziwei
