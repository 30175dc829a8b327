// The ziwei program as started from a shell: without a display it says so
// and points to ziwei-cli, though it answers --help and --version; with one it
// shows the main window.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class MainWindowProgramTest : public QObject {
    Q_OBJECT

private slots:
    void withoutDisplayPointsToCli();
    void answersHelpAndVersionWithoutDisplay_data();
    void answersHelpAndVersionWithoutDisplay();
    void startsAndShowsTheWindow();
    void namesCharactersNoFontHas();
};

void MainWindowProgramTest::withoutDisplayPointsToCli()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    ziwei.start(QStringLiteral(ZIWEI_GUI_PATH), {});
    QVERIFY(ziwei.waitForFinished(10000));
    QCOMPARE(ziwei.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ziwei.exitCode(), 1);
    const QString message = QString::fromUtf8(ziwei.readAllStandardError());
    QCOMPARE(message.count(u'\n'), 1);
    QVERIFY2(message.contains(QStringLiteral("display")) && message.contains(QStringLiteral("ziwei-cli")),
             qPrintable(message));
}

void MainWindowProgramTest::answersHelpAndVersionWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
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
    QCOMPARE(ziwei.readAllStandardError(), QByteArray());
    const QString out = QString::fromUtf8(ziwei.readAllStandardOutput());
    QVERIFY2(out.startsWith(expected), qPrintable(out));
    if (option.endsWith(u'h') || option.endsWith(QStringLiteral("help")))
        QVERIFY2(out.contains(QStringLiteral("--version")) && out.contains(QStringLiteral("ziwei-cli")),
                 qPrintable(out));
}

void MainWindowProgramTest::startsAndShowsTheWindow()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZIWEI_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    QElapsedTimer timer;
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
    QVERIFY2(QFile::exists(latin), "fonts-dejavu-core is needed for this test");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    QVERIFY(QFile::link(latin, dir.filePath(QStringLiteral("fonts/DejaVuSans.ttf"))));
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
            .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
            .toUtf8());
    conf.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZIWEI_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    QProcess ziwei;
    ziwei.setProcessEnvironment(env);
    ziwei.start(QStringLiteral(ZIWEI_GUI_PATH), {});
    QVERIFY(ziwei.waitForFinished(30000));
    QCOMPARE(ziwei.exitCode(), 0);
    const QString err = QString::fromUtf8(ziwei.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("ziwei: warning: no installed font has the characters U+")) &&
                 err.contains(QStringLiteral("fonts-noto-cjk")),
             qPrintable(err));
}

QTEST_GUILESS_MAIN(MainWindowProgramTest)
#include "test_mainwindow_program.moc"
