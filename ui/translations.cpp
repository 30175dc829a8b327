/*
 * Holds the language of the windows and turns the program's Traditional Chinese texts into it.
 * UseLanguage swaps the installed translators and sets currentLanguage; Tr then looks texts up
 * through the translators, while WindowScript and InWindowScript go by currentLanguage. SetTr
 * records the source text on the widget beside the translated one, which lets RetranslateWindow
 * set the texts of existing widgets afresh after a change of language. The language chosen by the
 * user is kept in the settings, and StartingLanguage puts it before the environment.
 */
#include "ui/translations.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <QVariant>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "ui/compiled_translation.h"
#include "ui/widgets.h"

namespace ziwei {

namespace {

// The context every program text is translated in.
constexpr const char* TextContext = "ziwei";
// The dynamic property prefix under which SetTr keeps a widget's own texts.
constexpr const char* SourcePrefix = "ziweiTr_";
constexpr const char* LanguageKey = "language";

// Starts as the language the source texts are written in, so texts read correctly even before
// UseLanguage is first called.
TLanguage currentLanguage = TLanguage::Traditional;

// The translators in force, the program's and Qt's own. The application owns
// them, so that they live as long as the texts they translate.
std::array<QPointer<QTranslator>, 2>& Installed()
{
    // Slot 0 is the program's translator and slot 1 Qt's. A QPointer turns null when its object is
    // deleted, so no slot is left pointing at a translator the application has destroyed.
    static std::array<QPointer<QTranslator>, 2> translators;
    return translators;
}

// Qt's translation for a language: none for English, Qt's own language.
const char* QtCatalogue(TLanguage language)
{
    switch (language) {
    case TLanguage::Traditional: return "qtbase_zh_TW";
    case TLanguage::Simplified: return "qtbase_zh_CN";
    case TLanguage::English: return nullptr;
    }
    // Reached only by a value outside the enumerators. Having no default case lets a compiler warn
    // when a new language is not handled above.
    return nullptr;
}

// Installs `translator` into `app`, which owns it from then on; nothing when
// it cannot be installed.
QTranslator* Install(QCoreApplication& app, std::unique_ptr<QTranslator> translator)
{
    // On failure the unique_ptr still owns the translator and deletes it on return; ownership
    // passes to the application only after the installation has succeeded.
    if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
    translator->setParent(&app);
    return translator.release();  // owned by the application
}

// Loads and installs one of Qt's own translations into `app`; false in `ok`
// when it cannot be loaded.
QTranslator* LoadQtTranslation(QCoreApplication& app, const QString& file, const QString& folder, bool& ok)
{
    auto translator = std::make_unique<QTranslator>();
    QTranslator* installed = translator->load(file, folder) ? Install(app, std::move(translator)) : nullptr;
    // Only ever lowers `ok`, so a failure the caller noted earlier is not lost.
    if (installed == nullptr) ok = false;
    return installed;
}

// A translator that keeps the checked bytes it translates from.
class TCheckedTranslator : public QTranslator {
public:
    explicit TCheckedTranslator(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // QTranslator does not copy data loaded from memory, so bytes_ must stay unchanged for as long
    // as the translator is in use.
    bool Load() { return load(reinterpret_cast<const uchar*>(bytes_.constData()), static_cast<int>(bytes_.size())); }

private:
    QByteArray bytes_;
};

// The compiled translation at `path`, checked and loaded; or why it cannot be
// used.
std::variant<std::unique_ptr<QTranslator>, TTranslationFault> LoadCheckedTranslation(const QString& path)
{
    auto bytes = ReadCompiledTranslation(path);
    if (auto* fault = std::get_if<TTranslationFault>(&bytes)) return std::move(*fault);
    auto translator = std::make_unique<TCheckedTranslator>(std::move(std::get<QByteArray>(bytes)));
    if (!translator->Load()) return TTranslationFault{"Qt cannot load it"};
    return std::unique_ptr<QTranslator>(std::move(translator));
}

// The folder the program's package installs the window's translations in:
// share/ziwei/translations beside the program's bin folder.
QString InstalledTranslationsFolder()
{
    // For a program in /opt/x/bin this gives /opt/x/share/ziwei/translations, the ".." being
    // resolved by cleanPath.
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/ziwei/translations")));
}

}  // namespace

// Tries the installed file first and then the copy built into the program; null when neither can
// be used.
std::unique_ptr<QTranslator> LoadWindowTranslation(const QString& catalogue, const QString& installedFolder)
{
    const QString file = catalogue + QStringLiteral(".qm");
    const QString installed = QDir(installedFolder).filePath(file);
    // exists() follows links and is false for a link whose target is gone. Asking isSymLink() as
    // well brings such a link to the warning below, while a file that is simply absent is passed
    // over in silence.
    if (const QFileInfo info(installed); info.exists() || info.isSymLink()) {
        auto loaded = LoadCheckedTranslation(installed);
        if (auto* translator = std::get_if<std::unique_ptr<QTranslator>>(&loaded)) return std::move(*translator);
        WarnOnStandardError("the translation " + installed.toStdString() + " is not used (" +
                            std::get<TTranslationFault>(loaded).Reason +
                            "); the copy built into the program is used instead");
    }
    // A fault here is not reported; the null result makes UseLanguage return false.
    auto builtIn = LoadCheckedTranslation(QStringLiteral(":/i18n/") + file);
    if (auto* translator = std::get_if<std::unique_ptr<QTranslator>>(&builtIn)) return std::move(*translator);
    return nullptr;
}

QString Tr(std::string_view traditional)
{
    // A string_view need not end in a null character, which translate() requires, hence the copy.
    // A text without a translation comes back as it was given, so Traditional needs no translator
    // of the program's own.
    const std::string key(traditional);
    return QCoreApplication::translate(TextContext, key.c_str());
}

// English counts as Traditional, so Chinese text shown in an English window is left unconverted.
TScript WindowScript() { return currentLanguage == TLanguage::Simplified ? TScript::Simplified : TScript::Traditional; }

QString InWindowScript(const QString& text)
{
    if (WindowScript() == TScript::Traditional) return text;
    return QString::fromStdString(InScript(text.toStdString(), TScript::Simplified));
}

namespace {
QString WithArguments(QString text, std::initializer_list<std::string_view> args)
{
    // Each step fills the lowest numbered marker left: "%1年%2月" with "3" and "12" becomes "3年%2月"
    // and then "3年12月".
    for (const std::string_view arg : args)
        text = text.arg(QString::fromUtf8(arg.data(), static_cast<qsizetype>(arg.size())));
    return text;
}
}  // namespace

// The script conversion comes last, so the arguments are converted along with the phrase.
QString TrPhrase(std::string_view traditional, std::initializer_list<std::string_view> args)
{
    return InWindowScript(WithArguments(Tr(traditional), args));
}

// Unlike TrPhrase, converts the phrase before the arguments go in, so that they keep the
// characters they were given in, as a typed name should.
std::string PhraseAsTyped(std::string_view traditional, std::initializer_list<std::string_view> args)
{
    return WithArguments(InWindowScript(Tr(traditional)), args).toStdString();
}

std::string Phrase(std::string_view traditional, std::initializer_list<std::string_view> args)
{
    return TrPhrase(traditional, args).toStdString();
}

// The dynamic property that keeps the program's own text of `property`.
std::string SourceProperty(const char* property) { return std::string(SourcePrefix) + property; }

// The source of "accessibleName", for instance, is kept under "ziweiTr_accessibleName" as a copy
// of its bytes. Calling this again for the same property replaces the source, and
// RetranslateWindow then works from the new one.
void SetTr(QWidget& widget, const char* property, std::string_view traditional)
{
    widget.setProperty(SourceProperty(property).c_str(),
                       QByteArray(traditional.data(), static_cast<qsizetype>(traditional.size())));
    widget.setProperty(property, InWindowScript(Tr(traditional)));
}

namespace {
constexpr const char* BoxNameProperty = "ziweiBoxName";
}

// A caption wins over the name kept by SetBoxNameWithoutCaption. The name is not bound to the
// title, so this must run again whenever the title changes.
void NameBoxByCaption(QGroupBox& box)
{
    const QByteArray name = box.property(BoxNameProperty).toByteArray();
    box.setAccessibleName(box.title().isEmpty() ? Tr(std::string_view(name.constData(), name.size())) : box.title());
}

void SetBoxNameWithoutCaption(QGroupBox& box, std::string_view traditional)
{
    box.setProperty(BoxNameProperty, QByteArray(traditional.data(), static_cast<qsizetype>(traditional.size())));
    NameBoxByCaption(box);
}

void RetranslateWindow(QWidget& window)
{
    // findChildren goes through all levels below the window but leaves out the window itself,
    // which is added here so that its own texts are translated too.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets)
        for (const QByteArray& name : widget->dynamicPropertyNames()) {
            if (!name.startsWith(SourcePrefix)) continue;
            const QByteArray source = widget->property(name.constData()).toByteArray();
            // Cutting the prefix gives back the real property: "ziweiTr_title" becomes "title".
            const QByteArray property = name.mid(static_cast<qsizetype>(std::string_view(SourcePrefix).size()));
            widget->setProperty(property.constData(),
                                InWindowScript(Tr(std::string_view(source.constData(), source.size()))));
        }
    // A second pass, because a box's name may come from its title, which the first pass has just
    // translated. Boxes with neither a kept name nor a title set through SetTr are left alone.
    for (QWidget* widget : widgets)
        if (auto* box = qobject_cast<QGroupBox*>(widget);
            box != nullptr &&
            (box->property(BoxNameProperty).isValid() || box->property(SourceProperty("title").c_str()).isValid()))
            NameBoxByCaption(*box);
}

TLanguage WindowLanguage() { return currentLanguage; }

bool UseLanguage(QCoreApplication& app, TLanguage language)
{
    auto& [program, qt] = Installed();
    // The old translators go first; otherwise texts missing from the new language could still be
    // found in the old one. Deleting one also empties its slot.
    for (QPointer<QTranslator>* t : {&program, &qt}) {
        if (t->isNull()) continue;
        QCoreApplication::removeTranslator(*t);
        delete t->data();  // leaves the application, which owned it
    }
    bool ok = true;
    const std::string_view code = LanguageCode(language);
    const QString catalogue =
        QStringLiteral("ziwei_") + QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    program = nullptr;
    if (language != TLanguage::Traditional) {
        auto translator = LoadWindowTranslation(catalogue, InstalledTranslationsFolder());
        program = translator ? Install(app, std::move(translator)) : nullptr;
        if (program == nullptr) ok = false;
    }
    const char* qtCatalogue = QtCatalogue(language);
    // English needs no translation from Qt, so its null here does not count as a failure.
    qt = qtCatalogue == nullptr ? nullptr
                                : LoadQtTranslation(app, QString::fromLatin1(qtCatalogue),
                                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath), ok);
    // Set even when a translation could not be loaded: for Simplified, the texts then stay
    // untranslated but InWindowScript still converts their characters. False therefore means a
    // partly translated window, not an unchanged language.
    currentLanguage = language;
    return ok;
}

std::optional<TLanguage> ChosenLanguage()
{
    const std::string code = ProgramSettings().value(LanguageKey).toString().toStdString();
    TLanguage language = TLanguage::Traditional;
    // A stored code that LanguageOfCode does not accept counts as no choice, which leaves
    // StartingLanguage to ask the environment.
    if (!LanguageOfCode(code, language)) return std::nullopt;
    return language;
}

// Without a language the key is removed, so the next start follows the environment again.
void RememberChosenLanguage(std::optional<TLanguage> language)
{
    QSettings settings = ProgramSettings();
    if (language) settings.setValue(LanguageKey, QString::fromUtf8(LanguageCode(*language).data()));
    else settings.remove(LanguageKey);
    settings.sync();
}

TLanguage StartingLanguage()
{
    if (const auto chosen = ChosenLanguage()) return *chosen;
    return LanguageFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

// Traditional needs only Qt's own translation, so false here means that this one could not be
// loaded or installed.
bool UseQtTranslations(QCoreApplication& app) { return UseLanguage(app, TLanguage::Traditional); }

}  // namespace ziwei
