// The drawn chart's fonts: the installed faces it prefers (serif for the
// chart's names, sans serif for its small print), sized in whole chart units,
// and their measures, kept per thread since a layout measures the same few
// fonts over and over.
#pragma once

#include <QFont>
#include <QString>

#include <vector>

#include "core/script.h"

namespace ziwei {

// The faces the drawn chart uses (serif and sans serif, regular and bold) in
// a script: the Simplified chart prefers faces with the mainland glyph forms.
std::vector<QFont> ChartFaces(TScript script = TScript::Traditional);

enum class Face { Serif, Sans };
enum class Weight { Regular, Bold };

// A chart font of `points` points, sized in whole chart units so that layout
// and drawing agree on every surface.
QFont ChartFont(double points, Face face, Weight weight);

// A chart font for `script`: a Simplified chart takes the mainland (SC)
// faces first, the same faces' other forms after them.
QFont ScriptFont(QFont font, TScript script);

struct TFontMeasure {
    double Ascent, Descent, Leading;
};

// A font's ascent, descent and leading; by value, since a later look-up may
// grow the table and move what it holds.
TFontMeasure MeasureOf(const QFont& font);

// The advance of `text` in `font`.
double AdvanceOf(const QFont& font, const QString& text);

}  // namespace ziwei
