#include "ui/fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <array>
#include <string_view>

namespace ziwei {

namespace {

// Sans-serif faces with traditional Chinese glyphs, best first.
constexpr std::array<std::string_view, 7> PreferredUiFamilies{
    "Noto Sans CJK TC", "Noto Sans CJK HK",  "Source Han Sans TC", "Microsoft JhengHei",
    "PingFang TC",      "WenQuanYi Zen Hei", "Noto Sans CJK SC"};
// Monospaced faces with CJK glyphs for the chart texts, best first.
constexpr std::array<std::string_view, 5> PreferredMemoFamilies{"Noto Sans Mono CJK TC", "Noto Sans Mono CJK HK",
                                                                "Sarasa Mono TC", "WenQuanYi Zen Hei Mono",
                                                                "Noto Sans Mono CJK SC"};

// The preferred families found in one list of the installed ones. Asking
// for each family by name would also look it up as an alias through
// fontconfig, which costs more than drawing the whole main window.
template <std::size_t N>
QStringList InstalledAmong(const std::array<std::string_view, N>& preferred)
{
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const std::string_view family : preferred) {
        const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
        if (installed.contains(name)) found << name;
    }
    return found;
}

}  // namespace

// Looked up once for the program's run: the installed fonts do not change
// under a running window.
QStringList UiFontFamilies()
{
    static const QStringList families = InstalledAmong(PreferredUiFamilies);
    return families;
}

QStringList MemoFontFamilies()
{
    static const QStringList families = InstalledAmong(PreferredMemoFamilies);
    return families;
}

QFont UiFont(int pixels)
{
    QFont font;
    const QStringList families = UiFontFamilies();
    // Without any preferred face the platform's font matching picks a sans
    // serif that covers the glyphs.
    if (!families.isEmpty()) font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QFont MemoFont(int pixels)
{
    QFont font;
    QStringList families = MemoFontFamilies();
    // Without a monospaced CJK face, fall back to the window faces for the
    // Chinese glyphs and to the platform's monospaced face for the rest.
    if (families.isEmpty()) families = UiFontFamilies();
    if (!families.isEmpty()) font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    return font;
}

void UseProgramFonts() { QApplication::setFont(UiFont()); }

}  // namespace ziwei
