// The ziwei program: the main window and its message loop.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "ui/MainUnit.h"
#include "ui/fonts.h"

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
    if (!DisplayAvailable()) {
        std::fputs("ziwei: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                   "ziwei-cli computes the same charts without one: ziwei-cli chart --help\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    ziwei::UseProgramFonts();
    ziwei::TMainForm form;
    TQuitWhenPainted quitWhenPainted;
    if (IsSet("ZIWEI_EXIT_WHEN_SHOWN")) form.installEventFilter(&quitWhenPainted);
    form.Show();
    return app.exec();
}
