#include "ui/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "render/font_coverage.h"
#include "ui/translations.h"
#include "ui/widgets.h"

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

namespace {

// The texts a widget shows by itself.
QString ShownText(const QWidget& w)
{
    QString text = w.windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) text += label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) text += button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&w)) text += group->title();
    if (const auto* combo = qobject_cast<const QComboBox*>(&w))
        for (int i = 0; i < combo->count(); ++i) text += combo->itemText(i);
    if (const auto* list = qobject_cast<const QListWidget*>(&w))
        for (int i = 0; i < list->count(); ++i) text += list->item(i)->text();
    return text;
}

}  // namespace

QString UncoveredWindowCharacters(const QWidget& window)
{
    // The texts gathered by font (family list), since that alone decides
    // which glyphs are found.
    std::vector<std::pair<QFont, QString>> byFont;
    auto add = [&](const QWidget& w) {
        const QString text = ShownText(w);
        if (text.isEmpty()) return;
        for (auto& [font, texts] : byFont)
            if (font.families() == w.font().families() && font.family() == w.font().family()) {
                texts += text;
                return;
            }
        byFont.emplace_back(w.font(), text);
    };
    add(window);
    for (const QWidget* child : window.findChildren<QWidget*>()) add(*child);
    QString uncovered;
    for (const auto& [font, texts] : byFont)
        for (const QChar c : UncoveredCharacters(font, texts))
            if (!uncovered.contains(c)) uncovered += c;
    return uncovered;
}

bool WarnAboutMissingGlyphs(QWidget& window)
{
    const QString uncovered = UncoveredWindowCharacters(window);
    if (uncovered.isEmpty()) return false;
    const std::string line = MissingGlyphsWarning(uncovered, "the window");
    WarnOnStandardError(line);
    // Once the message loop runs, so that the box stands over the window. The
    // Chinese sentence may itself show as boxes; the English one below it
    // names the remedy in characters every font has.
    const QString text = Tr("缺少中文字型，文字無法顯示。\n\n") + QString::fromStdString(line) + '.';
    QTimer::singleShot(0, &window, [&window, text] { QMessageBox::warning(&window, QStringLiteral("ziwei"), text); });
    return true;
}

}  // namespace ziwei
