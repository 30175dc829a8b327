// Saving a computed chart through the real save dialog: the dialog's title,
// filters and suffix, the format and name rules, the Big5 bytes written,
// cancelling, overwriting and a failed write.
#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/chart_files.h"
#include "mainwindow_support.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// Binary mode keeps the line ends and Big5 bytes as they are. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const QString& name)
{
    std::ifstream in(QFile::encodeName(name).toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the file held. The unnamed stream is closed at the end of the statement, so the
// bytes are written when the function returns.
void WriteFile(const QString& name, const std::string& bytes)
{
    std::ofstream(QFile::encodeName(name).toStdString(), std::ios::binary) << bytes;
}

// A main window with a computed chart of the given type (1 natal, 3 flow year).
bool ComputedChart(TMainForm& form, int pType)
{
    if (!PrepareHeavenPlate(form, {1984, 1, false, 1, 1})) return false;
    // The group counts from 0 and the types from 1: natal 1 picks item 0, flow year 3 picks item
    // 2. For the flow year a target date is needed as well.
    Pick(form.PTypeRGroup, pType - 1);
    if (pType == PTypeYear && !EnterTarget(form, {2024, 1, false, 1, 1})) return false;
    Press(form.ComputeButton);
    return form.SavePButton->isEnabled();
}

// Answers the save dialog as a user: checks how it was opened, picks the
// filter, types the name and presses "Save".
TStep SaveDialogStep(const QString& filter, const QString& typedName)
{
    // Captures copies, because the step runs after this function has returned.
    return [=](QWidget& dialog) {
        auto* d = qobject_cast<QFileDialog*>(&dialog);
        if (d == nullptr) {
            // Fails the test and closes the unexpected window, so that it does not stay open
            // waiting for an answer.
            QTest::qFail("no save dialog", __FILE__, __LINE__);
            dialog.close();
            return;
        }
        QCOMPARE(d->windowTitle(), QStringLiteral("Save As"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d);
        QCOMPARE(a->role(), QAccessible::Dialog);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Save As"));
        QCOMPARE(d->nameFilters(), QStringList({"Html files(*.htm;*.html)", "Text files(*.txt)"}));
        QCOMPARE(d->selectedNameFilter(), QStringLiteral("Html files(*.htm;*.html)"));
        QCOMPARE(d->defaultSuffix(), QStringLiteral("htm"));
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        // The dialog's own question before overwriting must stay on; overwriteIsConfirmed depends
        // on it.
        QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
        // The file list shows the files of each pattern of the filter.
        auto* files = d->findChild<QFileSystemModel*>();
        QCOMPARE(files->nameFilters(), QStringList({"*.htm", "*.html"}));
        // Pick the filter from the list as the user does.
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const int index = types->findText(filter);
        types->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so it is emitted by hand for the dialog to follow.
        emit types->activated(index);
        QCOMPARE(d->selectedNameFilter(), filter);
        const QStringList patterns = filter.contains("txt") ? QStringList{"*.txt"} : QStringList{"*.htm", "*.html"};
        // Tries again for a while, as the file list may follow the new filter with a delay.
        QTRY_COMPARE(files->nameFilters(), patterns);
        auto* nameEdit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // As typed or pasted by the user (key events carry only ASCII here).
        nameEdit->setText(typedName);
        auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // If the name exists, a message box can open from this press; the next step of the script
        // answers it.
        Press(buttons->button(QDialogButtonBox::Save));
    };
}

TStep CancelDialogStep()
{
    // Closing a QDialog by its window rejects it, which counts as cancelling.
    return [](QWidget& dialog) { dialog.close(); };
}

// Answers a message box with `button`, after checking its text.
TStep MessageBoxStep(QMessageBox::StandardButton button, QString expectedText = {})
{
    return [=](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (box == nullptr) {
            QTest::qFail("no message box", __FILE__, __LINE__);
            dialog.close();
            return;
        }
        // Looks for a part of the text, so that the wording around it is free; without an expected
        // text the check is skipped.
        if (!expectedText.isEmpty()) QVERIFY2(box->text().contains(expectedText), qPrintable(box->text()));
        Press(box->button(button));
    };
}

// Both must equal the dialog's filters letter for letter: the step looks them up in the list of
// types, and savesThroughTheDialog compares with Text to choose the expected format.
const QString Html = QStringLiteral("Html files(*.htm;*.html)");
const QString Text = QStringLiteral("Text files(*.txt)");

}  // namespace

// Each test has its own form and temporary folder, so none depends on another. The order within a
// test is fixed: ComputedChart must succeed first, since it is what leaves the save button
// enabled, and the script is handed over together with the press that opens the dialog.
class MainWindowSaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    void savesThroughTheDialog_data();
    void savesThroughTheDialog();
    void cancelEmptiesTheLabel();
    void overwriteIsConfirmed();
    void changedNameOfExistingFileIsConfirmed();
    void failedWriteShowsTheSystemError();
};

void MainWindowSaveTest::savesThroughTheDialog_data()
{
    QTest::addColumn<int>("pType");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The typed name may differ from the written one: a missing extension is added and .html
    // becomes .htm, while .HTM is kept in its capitals.
    QTest::newRow("html, no extension") << 1 << Html << "chart"
                                        << "chart.htm";
    QTest::newRow("html, .html") << 3 << Html << "chart.html"
                                 << "chart.htm";
    QTest::newRow("html, .HTM kept") << 1 << Html << "chart.HTM"
                                     << "chart.HTM";
    QTest::newRow("text, no extension") << 1 << Text << "chart"
                                        << "chart.txt";
    QTest::newRow("text, .txt") << 3 << Text << "chart.txt"
                                << "chart.txt";
    // The dot in the folder's name must not be taken for the start of an extension: a.b/chart
    // becomes a.b/chart.txt.
    QTest::newRow("dotted folder") << 1 << Text << "a.b/chart"
                                   << "a.b/chart.txt";
    QTest::newRow("chinese name") << 1 << Html << "命盤 1984"
                                  << "命盤 1984.htm";
}

void MainWindowSaveTest::savesThroughTheDialog()
{
    QFETCH(int, pType);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Made for all rows though one uses it; the listing at the end counts files alone, so the
    // folder does not disturb the others.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.b")));
    TMainForm form;
    QVERIFY(ComputedChart(form, pType));

    QVERIFY(RunScript({SaveDialogStep(filter, dir.filePath(typed))}, [&] { Press(form.SavePButton); }));
    const QString path = dir.filePath(written);
    QCOMPARE(QString::fromStdString(form.SaveResultLabel->Caption()), QStringLiteral("成功儲存星盤: ") + path);
    const ChartFormat format = filter == Text ? ChartFormat::Text : ChartFormat::Html;
    const std::string bytes = ReadFile(path);
    // The expected bytes are made from the form's own texts and request, so the file must match
    // the chart shown, byte for byte.
    QCOMPARE(bytes, ChartFileBytes(form.Texts, form.Request, format, FileEncoding::Big5));
    QVERIFY(bytes.find("\r\n") != std::string::npos);
    // Only the one file was written.
    const QStringList files = QDir(QFileInfo(path).path()).entryList(QDir::Files);
    QCOMPARE(files, QStringList({QFileInfo(path).fileName()}));
}

void MainWindowSaveTest::cancelEmptiesTheLabel()
{
    QTemporaryDir dir;
    TMainForm form;
    QVERIFY(ComputedChart(form, PTypeNatal));
    // A successful save first fills the label, so that finding it empty later shows the effect of
    // cancelling.
    QVERIFY(RunScript({SaveDialogStep(Html, dir.filePath("chart"))}, [&] { Press(form.SavePButton); }));
    QVERIFY(!form.SaveResultLabel->Caption().empty());
    QVERIFY(RunScript({CancelDialogStep()}, [&] { Press(form.SavePButton); }));
    QCOMPARE(form.SaveResultLabel->Caption(), std::string());
}

// The dialog asks before replacing the file named in it.
void MainWindowSaveTest::overwriteIsConfirmed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.htm");
    // Short content unlike a chart, so the comparison at the end shows whether the file was
    // replaced.
    WriteFile(path, "old");
    TMainForm form;
    QVERIFY(ComputedChart(form, PTypeNatal));
    // Two steps in the order the windows appear: the save dialog, then its question about the
    // existing file.
    QVERIFY(RunScript({SaveDialogStep(Html, path), MessageBoxStep(QMessageBox::Yes, "already exists")},
                      [&] { Press(form.SavePButton); }));
    QCOMPARE(ReadFile(path), ChartFileBytes(form.Texts, form.Request, ChartFormat::Html, FileEncoding::Big5));
}

// A name whose extension the format changed may name another existing file:
// the window asks before replacing it; "No" saves nothing.
void MainWindowSaveTest::changedNameOfExistingFileIsConfirmed()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("chart.txt");
    WriteFile(existing, "old");
    TMainForm form;
    QVERIFY(ComputedChart(form, PTypeNatal));
    // A marker, to tell a label emptied by "No" from one that was empty all along.
    form.SaveResultLabel->SetCaption("earlier");
    // With the text filter the typed "chart" is to be written as chart.txt, which exists, so the
    // question must name that file and not just the typed name.
    QVERIFY(RunScript({SaveDialogStep(Text, dir.filePath("chart")), MessageBoxStep(QMessageBox::No, "chart.txt")},
                      [&] { Press(form.SavePButton); }));
    QCOMPARE(ReadFile(existing), std::string("old"));
    QCOMPARE(form.SaveResultLabel->Caption(), std::string());
    // Also shows that nothing was written under another name, such as chart.htm.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"chart.txt"}));

    // The same form is used again without computing: after "No" the chart can still be saved.
    QVERIFY(RunScript({SaveDialogStep(Text, dir.filePath("chart")), MessageBoxStep(QMessageBox::Yes)},
                      [&] { Press(form.SavePButton); }));
    QCOMPARE(ReadFile(existing), ChartFileBytes(form.Texts, form.Request, ChartFormat::Text, FileEncoding::Big5));
    QCOMPARE(QString::fromStdString(form.SaveResultLabel->Caption()), QStringLiteral("成功儲存星盤: ") + existing);
}

void MainWindowSaveTest::failedWriteShowsTheSystemError()
{
    QTemporaryDir dir;
    TMainForm form;
    QVERIFY(ComputedChart(form, PTypeNatal));
    // Set beforehand to show that a failed write leaves the label alone, unlike cancelling, which
    // empties it.
    form.SaveResultLabel->SetCaption("成功儲存星盤: earlier.htm");
    const QString missing = dir.filePath("no such folder/chart.htm");
    // Writing into a folder that does not exist fails with ENOENT. The expected text is taken from
    // strerror at run time, so it follows the system's wording and language.
    QVERIFY(RunScript(
        {SaveDialogStep(Html, missing), MessageBoxStep(QMessageBox::Ok, QString::fromLocal8Bit(std::strerror(ENOENT)))},
        [&] { Press(form.SavePButton); }));
    QCOMPARE(form.SaveResultLabel->Caption(), std::string("成功儲存星盤: earlier.htm"));
    QVERIFY(!QFileInfo::exists(missing));
    // Folders are listed too, so the test also fails if the missing folder was created on the way.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_MAIN(MainWindowSaveTest)
#include "test_mainwindow_save.moc"
