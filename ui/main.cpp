// The ziwei program: the main window and its message loop.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/standard_streams.h"
#include "core/version.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"
#include "ui/translations.h"

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A window needs a display server, unless a Qt platform is named (such as
// offscreen); without one Qt would abort with a message about plugins.
bool DisplayAvailable()
{
#if defined(__unix__) && !defined(__APPLE__)
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// The help text, in two parts around the calendar's years.
constexpr std::string_view HelpBeforeYears =
    "Usage: ziwei [OPTION]...\n"
    "Zi Wei Dou Shu (紫微斗數) chart calculator: enter a birth moment in the lunar or\n"
    "Gregorian calendar, a gender, the plate and a chart type; ziwei places the stars\n"
    "in the twelve palaces, shows the square chart and saves it as a Big5 HTML page\n"
    "or text file. Its calendar covers the lunar years ";
constexpr std::string_view HelpAfterYears =
    ".\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    print the program's and the chart rules' versions and exit\n"
    "\n"
    "The window speaks Traditional Chinese, Simplified Chinese or English, as the\n"
    "locale asks (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: zh_CN and zh_SG for Simplified,\n"
    "zh_TW, zh_HK, C or none for Traditional, other languages for English); its\n"
    "語言 / Language button chooses another and remembers it.\n"
    "\n"
    "Qt's standard options, such as -platform NAME, are accepted too. The window needs\n"
    "a display (DISPLAY or WAYLAND_DISPLAY); ziwei-cli computes the same charts without\n"
    "one.\n";

// --help and --version are answered before any window or display is needed,
// so that they work on a console and for tools that read them.
bool AnswerHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            const std::string help = std::string(HelpBeforeYears) + std::to_string(ziwei::FirstLCYr) + " to " +
                                     std::to_string(ziwei::LastLCYr) + std::string(HelpAfterYears);
            std::fputs(help.c_str(), stdout);
            return true;
        }
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            std::puts(ziwei::VersionText("ziwei").c_str());
            return true;
        }
    }
    return false;
}

// For start-up timing: ends the program once the window has been painted.
class TQuitWhenPainted : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    ziwei::HoldClosedStandardDescriptors();
    if (AnswerHelpOrVersion(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    if (!DisplayAvailable()) {
        std::fputs(
            "ziwei: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
            "ziwei-cli computes the same charts without one: ziwei-cli chart --help\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Lets the desktop match the window to its entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ziwei"));
    ziwei::UseProgramFonts();
    ziwei::UseLanguage(app, ziwei::StartingLanguage());
    ziwei::TMainForm form;
    TQuitWhenPainted quitWhenPainted;
    if (IsSet("ZIWEI_EXIT_WHEN_SHOWN")) form.installEventFilter(&quitWhenPainted);
    form.Show();
    ziwei::WarnAboutMissingGlyphs(form);
    return app.exec();
}
