// The drawn chart as a file: a PNG image, an SVG drawing or a PDF document of
// one portrait page with the chart centred on it, and the same page on a
// printer.
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QPagedPaintDevice>

#include <optional>
#include <string_view>

#include "render/chart_picture.h"
#include "render/render_plugin.h"

namespace ziwei {

enum class TImageFormat { Png, Svg, Pdf };

// The format of a file by its extension (".png", ".svg", ".pdf", letter case
// ignored); nothing for any other name.
std::optional<TImageFormat> ImageFormatOfFile(std::string_view fileName);

// The page every picture is drawn on: A4 portrait. The chart also fits a US
// Letter page, which printing uses when the printer has it.
QPageSize ChartPageSize();

// The title written into SVG and PDF files, such as "紫微斗數 命盤" (in
// Simplified "紫微斗数 命盘").
QString ChartTitle(const TChartRequest& req, TScript script = TScript::Traditional);

// The file's bytes: PNG at `dpi` dots per inch; SVG and PDF as vectors with
// their text kept as text (the PDF embeds the fonts it uses).
QByteArray ChartImageBytes(const TChartPicture& picture, const TChartRequest& req, TImageFormat format,
                           int dpi = PictureDefaultDpi);

// Draws the chart on the current page of a printer or another paged device,
// fitted into the page's printable area.
void PaintChartOnPage(QPagedPaintDevice& device, const TChartPicture& picture);

}  // namespace ziwei
