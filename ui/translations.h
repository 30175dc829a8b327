// Qt's own texts (the standard buttons of message boxes and the file dialog,
// its labels and context menus) in Traditional Chinese, so that they match
// the rest of the program.
#pragma once

#include <QCoreApplication>

namespace ziwei {

// Loads Qt's Traditional Chinese translation (qtbase_zh_TW, from Qt's
// translations folder) into `app`, whatever the system language; the
// program's own words are Chinese already. Returns false, leaving Qt's English
// texts, when the translation is not installed.
bool UseQtTranslations(QCoreApplication& app);

}  // namespace ziwei
