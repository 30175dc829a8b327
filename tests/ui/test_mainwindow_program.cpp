// The ziwei program as started from a shell: without a display it says so
// and points to ziwei-cli; with one it shows the main window.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class MainWindowProgramTest : public QObject {
    Q_OBJECT

private slots:
    void withoutDisplayPointsToCli();
    void startsAndShowsTheWindow();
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

QTEST_GUILESS_MAIN(MainWindowProgramTest)
#include "test_mainwindow_program.moc"
