#include "ui/translations.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ziwei {

bool UseQtTranslations(QCoreApplication& app)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application owns it, so it lives as long as the texts it translates.
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

}  // namespace ziwei
