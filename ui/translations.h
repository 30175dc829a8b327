// The window's language. The program's own texts are Traditional Chinese and
// are written so in the code; Tr gives a text in the window's language from
// the Qt Linguist translations built into the program (ui/translations/*.ts).
// Qt's own texts (the standard buttons of message boxes, the file dialog)
// follow the same language through Qt's translations.
#pragma once

#include <QCoreApplication>
#include <QGroupBox>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/languages.h"
#include "core/script.h"

namespace ziwei {

// `traditional` in the window's language; the text itself when the window
// speaks Traditional Chinese or the translation lacks it.
QString Tr(std::string_view traditional);

// `traditional` with its placeholders %1, %2, ... replaced by `args` in
// order, in the window's language: the translation of the whole pattern, so
// that each language can put the parts where its grammar wants them. The
// arguments are put in as they are (translate them first where they are
// words of the window).
std::string Phrase(std::string_view traditional, std::initializer_list<std::string_view> args);
QString TrPhrase(std::string_view traditional, std::initializer_list<std::string_view> args);
// The same for arguments shown as the user typed them (a person's name), which
// a Simplified Chinese window does not convert.
std::string PhraseAsTyped(std::string_view traditional, std::initializer_list<std::string_view> args);

// The script of the chart content in the window: Simplified in a Simplified
// Chinese window, Traditional (the chart's own) in the others.
TScript WindowScript();
// `text` in the window's script: in a Simplified Chinese window the chart
// content a text quotes (dates, stems, palace names) is converted too.
QString InWindowScript(const QString& text);

// Sets the Qt property `property` of `widget` (such as "text", "title",
// "windowTitle", "toolTip", "accessibleName", "accessibleDescription" or
// "placeholderText") to Tr(`traditional`), and remembers the program's own
// text so that RetranslateWindow can set it again in another language.
void SetTr(QWidget& widget, const char* property, std::string_view traditional);

// A box is named by its own caption, or while that is empty by the name its
// window gave it (SetBoxNameWithoutCaption), in the window's language. Qt
// would otherwise name a box inside another box after the outer one's caption.
void NameBoxByCaption(QGroupBox& box);
void SetBoxNameWithoutCaption(QGroupBox& box, std::string_view traditional);

// Sets again, in the window's language, every property that SetTr set on
// `window` and the widgets inside it.
void RetranslateWindow(QWidget& window);

// The window's language now.
TLanguage WindowLanguage();

// Makes `language` the window's language: loads its translation and Qt's own,
// and sends every widget a LanguageChange event, on which windows set their
// texts again. Returns false when a translation could not be loaded (the
// texts then stay Traditional Chinese, Qt's English).
bool UseLanguage(QCoreApplication& app, TLanguage language);

// The window's translation `catalogue` (such as "ziwei_en"), loaded but not
// installed. It is read from `installedFolder` (where the program's package
// installs the translations, so that one can be brought up to date without
// building the program again) when a sound compiled translation is there;
// else, with a warning on standard error when a file there is not one, from
// the copy built into the program. Nothing when neither loads.
std::unique_ptr<QTranslator> LoadWindowTranslation(const QString& catalogue, const QString& installedFolder);

// The language the user chose in the Language menu, or none when the window
// follows the system's locale. Kept in the program's settings.
std::optional<TLanguage> ChosenLanguage();
void RememberChosenLanguage(std::optional<TLanguage> language);

// The language to start in: the one chosen, else the one the environment's
// locale asks for.
TLanguage StartingLanguage();

// Loads Qt's Traditional Chinese translation (qtbase_zh_TW, from Qt's
// translations folder) into `app`. Returns false, leaving Qt's English texts,
// when the translation is not installed.
bool UseQtTranslations(QCoreApplication& app);

}  // namespace ziwei
