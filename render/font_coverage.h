// Whether the installed fonts can draw a text: without a face that has the
// Chinese glyphs, every caption and chart would show empty boxes, so the
// programs check what they draw and say what is missing.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "render/chart_picture.h"

namespace ziwei {

// The characters of `text` that no installed font draws in `font`, with Qt's
// fallback to other faces taken into account; each once, in order of first
// appearance. Blanks and control characters are never counted.
QString UncoveredCharacters(const QFont& font, const QString& text);

// The characters of the drawn chart's texts that its fonts cannot draw.
QString UncoveredCharacters(const TChartPicture& picture);

// One line (without the program's name or a line break) naming the first few
// `uncovered` characters and the remedy, in words readable without any CJK
// font; `where` is what shows the boxes, such as "the picture".
std::string MissingGlyphsWarning(const QString& uncovered, std::string_view where);

}  // namespace ziwei
