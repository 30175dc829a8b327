// The ziwei program as started from a shell: without a display it says so
// and points to ziwei-cli, though it answers --help and --version; with one it
// shows the main window, also when a translation installed beside it is
// damaged or its settings file is not a file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "translation_damage.h"

using namespace ziwei::testing;

// Each test runs the program as a child process and judges it from outside, by its exit code and
// mostly by what it prints. The environment is built per test and handed to the child, so the
// test's own environment stays as it was.
class MainWindowProgramTest : public QObject {
    Q_OBJECT

private slots:
    void withoutDisplayPointsToCli();
    void answersHelpAndVersionWithoutDisplay_data();
    void answersHelpAndVersionWithoutDisplay();
    void startsAndShowsTheWindow();
    void namesCharactersNoFontHas();
    void startsPastDamagedFiles_data();
    void startsPastDamagedFiles();
};

void MainWindowProgramTest::withoutDisplayPointsToCli()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value inherited from the test run, such as offscreen, would let
    // Qt start without a display and the message would not appear.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    ziwei.start(QStringLiteral(ZIWEI_GUI_PATH), {});
    // False after 10 seconds, or when the program could not be started, so a program that hangs
    // without a display fails here.
    QVERIFY(ziwei.waitForFinished(10000));
    QCOMPARE(ziwei.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ziwei.exitCode(), 1);
    const QString message = QString::fromUtf8(ziwei.readAllStandardError());
    // One newline means a one-line message; further lines on standard error would fail the test.
    QCOMPARE(message.count(u'\n'), 1);
    QVERIFY2(message.contains(QStringLiteral("display")) && message.contains(QStringLiteral("ziwei-cli")),
             qPrintable(message));
}

void MainWindowProgramTest::answersHelpAndVersionWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    // The project version is joined in by the preprocessor, so the macro must be a string literal.
    // The expected text is matched against the start of the output, and more may follow it.
    const QString version = QStringLiteral("ziwei " ZIWEI_PROJECT_VERSION "\nchart rules ver.2002.0002\n");
    QTest::newRow("--version") << QStringLiteral("--version") << version;
    QTest::newRow("-v") << QStringLiteral("-v") << version;
    QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("Usage: ziwei [OPTION]...\n");
    QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("Usage: ziwei [OPTION]...\n");
}

void MainWindowProgramTest::answersHelpAndVersionWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    ziwei.start(QStringLiteral(ZIWEI_GUI_PATH), {option});
    QVERIFY(ziwei.waitForFinished(10000));
    QCOMPARE(ziwei.exitCode(), 0);
    // Asked-for output belongs on standard output; even a warning on standard error fails the row.
    QCOMPARE(ziwei.readAllStandardError(), QByteArray());
    const QString out = QString::fromUtf8(ziwei.readAllStandardOutput());
    QVERIFY2(out.startsWith(expected), qPrintable(out));
    // True for -h and --help; -v and --version end in other letters and skip the check.
    if (option.endsWith(u'h') || option.endsWith(QStringLiteral("help")))
        QVERIFY2(out.contains(QStringLiteral("--version")) && out.contains(QStringLiteral("ziwei-cli")),
                 qPrintable(out));
}

void MainWindowProgramTest::startsAndShowsTheWindow()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform draws into memory, so the window can be shown on a machine without a
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The test never closes the window itself, so it relies on the program ending on its own with
    // this set; otherwise the wait below runs out after 30 seconds.
    env.insert(QStringLiteral("ZIWEI_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    QElapsedTimer timer;
    // Started before the process and read after it has ended, so the figure includes launching and
    // exit.
    timer.start();
    ziwei.start(QStringLiteral(ZIWEI_GUI_PATH), {});
    QVERIFY(ziwei.waitForFinished(30000));
    QCOMPARE(ziwei.exitCode(), 0);
    qInfo("start to main window painted: %lld ms", static_cast<long long>(timer.elapsed()));
}

// With a Latin font alone the window still opens, and standard error says
// which characters show as boxes and what to install.
void MainWindowProgramTest::namesCharactersNoFontHas()
{
    const QString latin = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A missing font fails the test instead of skipping it, as nothing could be shown without it.
    QVERIFY2(QFile::exists(latin), "fonts-dejavu-core is needed for this test");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    QVERIFY(QFile::link(latin, dir.filePath(QStringLiteral("fonts/DejaVuSans.ttf"))));
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The configuration lists one folder, holding the Latin font, so fontconfig finds none of the
    // system's fonts. The cache also lies in the temporary folder, apart from the user's.
    conf.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
            .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
            .toUtf8());
    // Closing writes out the buffered text before the child reads it.
    conf.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZIWEI_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    // Makes fontconfig in the child read this file in place of the system's configuration.
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    ziwei.start(QStringLiteral(ZIWEI_GUI_PATH), {});
    QVERIFY(ziwei.waitForFinished(30000));
    QCOMPARE(ziwei.exitCode(), 0);
    const QString err = QString::fromUtf8(ziwei.readAllStandardError());
    // The exit code above is still 0: missing characters bring a warning and do not stop the
    // program.
    QVERIFY2(err.contains(QStringLiteral("ziwei: warning: no installed font has the characters U+")) &&
                 err.contains(QStringLiteral("fonts-noto-cjk")),
             qPrintable(err));
}

// What stands in place of a file the window reads at start.
enum class Stand { Bytes, Folder, Pipe };
// Lets a Stand be kept in a QVariant, which the test table needs for its column and QFETCH.
Q_DECLARE_METATYPE(Stand)

void MainWindowProgramTest::startsPastDamagedFiles_data()
{
    QTest::addColumn<bool>("translation");  // else the settings file
    QTest::addColumn<Stand>("stand");
    // Used with Stand::Bytes alone; the folder and pipe rows leave it empty.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("warning");
    // Ends at the opening bracket, so the reason that follows may differ between rows. Both texts
    // hold just the end of the path, because the folder before it gets a random name.
    const QString notUsed = QStringLiteral("/share/ziwei/translations/ziwei_en.qm is not used (");
    const QString ignored = QStringLiteral("/config/ziwei/ziwei.conf is not a regular file; it is ignored");
    QTest::newRow("translation: a length byte changed")
        << true << Stand::Bytes << EnglishChangedAt(ShownTranslationLength(), 0x80) << notUsed;
    QTest::newRow("translation: cut short") << true << Stand::Bytes << BuiltInEnglish().left(1000) << notUsed;
    QTest::newRow("translation: empty") << true << Stand::Bytes << QByteArray() << notUsed;
    QTest::newRow("translation: a folder") << true << Stand::Folder << QByteArray() << notUsed;
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. A
    // program that opened it that way would hang and run into the time limit.
    QTest::newRow("settings: a pipe") << false << Stand::Pipe << QByteArray() << ignored;
    QTest::newRow("settings: a folder") << false << Stand::Folder << QByteArray() << ignored;
}

// The program started from a folder of its own (a link to the built one in
// bin/, the translations in share/ziwei/translations), in English, with
// either its English translation or its settings file damaged: the window
// shows, in bounded time, and standard error says what was passed over.
void MainWindowProgramTest::startsPastDamagedFiles()
{
    QFETCH(bool, translation);
    QFETCH(Stand, stand);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, warning);
    // With no built-in English, the row cut to 1000 bytes would be the same as the empty one.
    QVERIFY(!BuiltInEnglish().isEmpty());
    // Beside the built program, so that a hard link reaches it.
    QTemporaryDir root(QFileInfo(QStringLiteral(ZIWEI_GUI_PATH)).absolutePath() + QStringLiteral("/start-XXXXXX"));
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    for (const char* folder : {"prefix/bin", "prefix/share/ziwei/translations", "config/ziwei", "data"})
        QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    const QString program = dir.filePath(QStringLiteral("prefix/bin/ziwei"));
    // A hard link cannot cross file systems, hence the copy as second choice. Either gives the
    // program a path of its own under prefix/bin, while a symbolic link would resolve back to the
    // built file.
    QVERIFY(::link(ZIWEI_GUI_PATH, QFile::encodeName(program).constData()) == 0 ||
            QFile::copy(QStringLiteral(ZIWEI_GUI_PATH), program));
    const QString damaged = dir.filePath(translation ? QStringLiteral("prefix/share/ziwei/translations/ziwei_en.qm")
                                                     : QStringLiteral("config/ziwei/ziwei.conf"));
    switch (stand) {
    case Stand::Bytes: {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // For the empty row this compares 0 with 0 and leaves a file of no bytes. The file is
        // closed at the end of this block, before the program runs.
        QCOMPARE(file.write(bytes), bytes.size());
        break;
    }
    // Makes a folder that bears the file's name.
    case Stand::Folder: QVERIFY(dir.mkpath(damaged)); break;
    case Stand::Pipe: QCOMPARE(::mkfifo(QFile::encodeName(damaged).constData(), 0600), 0); break;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZIWEI_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    // Asks for English, so that the English translation is the one looked for. The two XDG folders
    // lead to the test's own settings and data and keep the user's out of the result.
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    ziwei.start(program, {});
    const bool finished = ziwei.waitForFinished(30000);
    // A failing QVERIFY2 returns from the function at once, so a program still running is stopped
    // first.
    if (!finished) ziwei.kill();
    QVERIFY2(finished, "the window did not show within 30 s");
    QCOMPARE(ziwei.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ziwei.exitCode(), 0);
    const QString err = QString::fromUtf8(ziwei.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("ziwei: warning: the ")) && err.contains(warning), qPrintable(err));
}

// Sets up a QCoreApplication without a window system, so the test itself runs where there is no
// display.
QTEST_GUILESS_MAIN(MainWindowProgramTest)
#include "test_mainwindow_program.moc"
