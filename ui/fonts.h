// The program's fonts: a sans-serif face with traditional Chinese glyphs for
// the windows and a monospaced CJK face for the chart memos, each chosen from
// the families installed, best first, so that Chinese captions render as text
// on every platform the program runs on.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace ziwei {

// Pixel size of the window font, and of the hour dialog's larger item font.
inline constexpr int UiFontPixels = 14;
inline constexpr int LargeUiFontPixels = 16;
// Pixel size of the chart memos.
inline constexpr int MemoFontPixels = 12;

// The installed families among the preferred window faces, best first.
QStringList UiFontFamilies();
// The installed families among the preferred monospaced faces, best first.
QStringList MemoFontFamilies();

// The window font at `pixels` pixels.
QFont UiFont(int pixels = UiFontPixels);
// The monospaced chart font.
QFont MemoFont(int pixels = MemoFontPixels);

// Makes the window font the application's default; call once after the
// QApplication exists (the program and the tests both do).
void UseProgramFonts();

// The characters of the texts `window` and its widgets show (captions,
// labels, buttons, list items) that no installed font draws in the widget's
// font; each once.
QString UncoveredWindowCharacters(const QWidget& window);

// When the window's texts hold characters no font draws, says so once: a
// line on standard error now and a message box over `window` once the
// message loop runs, worded so that it reads without a Chinese font. Returns
// whether it warned.
bool WarnAboutMissingGlyphs(QWidget& window);

}  // namespace ziwei
