#include "render/font_coverage.h"

#include <QGlyphRun>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ziwei {

namespace {

// Whether the font with its fallbacks has a glyph for every character of
// `text`: Qt shapes a character that no face has as glyph 0.
bool Drawable(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return false;
    return true;
}

}  // namespace

QString UncoveredCharacters(const QFont& font, const QString& text)
{
    QString uncovered;
    QSet<uint> seen;
    for (const uint code : text.toUcs4()) {
        if (code <= 0x20 || (code >= 0x7f && code <= 0xa0) || code == 0x3000 || seen.contains(code)) continue;
        seen.insert(code);
        const char32_t c = code;
        const QString one = QString::fromUcs4(&c, 1);
        if (!Drawable(font, one)) uncovered += one;
    }
    return uncovered;
}

QString UncoveredCharacters(const TChartPicture& picture)
{
    // The chart uses a few font family lists at many sizes; which glyphs a
    // face has does not depend on its size.
    QString text;
    std::vector<QFont> faces;
    for (const TPictureItem& item : picture.Items) {
        text += item.Text;
        const bool known = std::any_of(faces.begin(), faces.end(),
                                       [&](const QFont& f) { return f.families() == item.Font.families(); });
        if (!known) faces.push_back(item.Font);
    }
    QString uncovered;
    for (const QFont& face : faces)
        for (const QChar c : UncoveredCharacters(face, text))
            if (!uncovered.contains(c)) uncovered += c;
    return uncovered;
}

std::string MissingGlyphsWarning(const QString& uncovered, std::string_view where)
{
    constexpr int Shown = 5;
    std::string codes;
    const QList<uint> points = uncovered.toUcs4();
    for (qsizetype i = 0; i < points.size() && i < Shown; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%sU+%04X", i ? ", " : "", points[i]);
        codes += code;
    }
    if (points.size() > Shown) codes += " and " + std::to_string(points.size() - Shown) + " more";
    return "no installed font has the characters " + codes + ", so " + std::string(where) +
           " shows empty boxes in their place: install a font with Chinese characters, such as fonts-noto-cjk";
}

}  // namespace ziwei
