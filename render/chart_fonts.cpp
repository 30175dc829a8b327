/*
 * Builds the chart's fonts from whichever preferred families are installed, and measures them.
 * ChartFont sets a font's families, size and weight, and ScriptFont may then reorder the families
 * for the Simplified script. MeasureOf and AdvanceOf remember their results in per-thread tables,
 * so threads share no measures and need no lock. Both tables use FontKey, which tells apart only
 * the properties that ChartFont varies.
 */
#include "render/chart_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "render/chart_picture.h"
#include "render/utf8_text.h"

namespace ziwei {

namespace {

// Serif faces with traditional Chinese glyphs for the chart, best first; the
// sans-serif faces serve the small print and stand in for a missing serif.
using TFamilyNames = std::array<std::string_view, 5>;
constexpr TFamilyNames PreferredSerif{"Noto Serif CJK TC", "Noto Serif CJK HK", "Source Han Serif TC", "AR PL UMing TW",
                                      "Noto Serif CJK SC"};
constexpr TFamilyNames PreferredSans{"Noto Sans CJK TC", "Noto Sans CJK HK", "Source Han Sans TC", "WenQuanYi Zen Hei",
                                     "Noto Sans CJK SC"};

// The installed families of `preferred`, then those of `standIns`, in order.
QStringList Installed(const TFamilyNames& preferred, const TFamilyNames& standIns)
{
    QStringList found;
    for (const TFamilyNames* names : {&preferred, &standIns})
        for (const std::string_view family : *names) {
            const QString name = FromUtf8(family);
            if (QFontDatabase::hasFamily(name)) found << name;
        }
    return found;
}

const QStringList& SerifFamilies()
{
    // Looked up once, at the first call, which needs a running QGuiApplication; a family installed
    // later goes unnoticed until restart.
    static const QStringList families = Installed(PreferredSerif, PreferredSans);
    return families;
}

const QStringList& SansFamilies()
{
    static const QStringList families = Installed(PreferredSans, PreferredSerif);
    return families;
}

// The key of a chart font in the tables of measures: the chart's fonts
// differ in size, weight and face alone.
quint64 FontKey(const QFont& font)
{
    // Size sits from bit 32, weight from bit 8 and style hint below, so the fields don't overlap:
    // a bold weight of 700 needs ten bits. Families are left out, so fonts that differ only in
    // their order share one entry.
    return (static_cast<quint64>(font.pixelSize()) << 32) | (static_cast<quint64>(font.weight()) << 8) |
           static_cast<quint64>(font.styleHint());
}

}  // namespace

std::vector<QFont> ChartFaces(TScript script)
{
    std::vector<QFont> faces{ChartFont(10, Face::Serif, Weight::Regular), ChartFont(10, Face::Serif, Weight::Bold),
                             ChartFont(10, Face::Sans, Weight::Regular), ChartFont(10, Face::Sans, Weight::Bold)};
    for (QFont& face : faces) face = ScriptFont(face, script);
    return faces;
}

QFont ChartFont(double points, Face face, Weight weight)
{
    QFont font;
    const QStringList& families = face == Face::Serif ? SerifFamilies() : SansFamilies();
    // With no preferred family installed, the style hint below guides Qt's choice.
    if (!families.isEmpty()) font.setFamilies(families);
    font.setStyleHint(face == Face::Serif ? QFont::Serif : QFont::SansSerif);
    // Qt rejects a pixel size of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * ChartUnitsPerPoint))));
    font.setWeight(weight == Weight::Bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QFont ScriptFont(QFont font, TScript script)
{
    if (script != TScript::Simplified) return font;
    QStringList mainland, others;
    // Each group keeps its own order: serif TC, serif SC, sans TC, sans SC becomes serif SC, sans
    // SC, serif TC, sans TC.
    for (const QString& family : font.families()) (family.endsWith(QLatin1String(" SC")) ? mainland : others) << family;
    font.setFamilies(mainland + others);
    return font;
}

TFontMeasure MeasureOf(const QFont& font)
{
    thread_local QHash<quint64, TFontMeasure> measures;
    const quint64 key = FontKey(font);
    auto it = measures.find(key);
    if (it == measures.end()) {
        const QFontMetricsF m(font);
        it = measures.insert(key, {m.ascent(), m.descent(), m.leading()});
    }
    return *it;
}

double AdvanceOf(const QFont& font, const QString& text)
{
    thread_local QHash<std::pair<quint64, QString>, double> advances;
    const auto key = std::make_pair(FontKey(font), text);
    auto it = advances.find(key);
    if (it == advances.end()) {
        // Bounds the memory that ever-new texts would take; emptying the table invalidates
        // iterators, but the insertion sets a fresh one.
        if (advances.size() > 20000) advances.clear();
        it = advances.insert(key, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *it;
}

}  // namespace ziwei
