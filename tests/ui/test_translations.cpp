// Qt's own texts in the program's dialogs read in Traditional Chinese once the
// program has loaded Qt's translation, while the titles and filters the
// program sets itself stay exactly as they are. A compiled translation is
// checked whole before Qt reads it: an installed one that is damaged is
// passed over for the copy built into the program.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include "translation_damage.h"
#include "ui/MainUnit.h"
#include "ui/compiled_translation.h"
#include "ui/translations.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// Opening for writing truncates, so a second call on the same path replaces the earlier bytes
// whole. The file closes when the function returns, before a loader opens it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Asks the given translator directly, not the application, so translators installed there can't
// supply the answer. Without a translator the result is a null string, which fails the comparison
// with the expected text.
QString Translated(const QTranslator* translator, const char* source)
{
    return translator != nullptr ? translator->translate("ziwei", source) : QString();
}

// The search goes through children at every depth, because a file dialog holds its button box
// inside its own layout.
QStringList ButtonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons()) texts << button->text();
    return texts;
}

}  // namespace

// Qt Test runs the private slots as tests. The slot ending in _data fills the table for the test
// of the same name, which then runs once per row.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests; if it fails, Qt Test skips them.
    void initTestCase() { QVERIFY(UseQtTranslations(*qApp)); }
    void standardButtonsReadInChinese();
    void saveDialogButtonsTranslatedTitleAndFiltersKept();
    void damagedCompiledTranslationsAreRefused_data();
    void damagedCompiledTranslationsAreRefused();
    void installedTranslationUsedOnlyWhenSound();
};

void TranslationsTest::standardButtonsReadInChinese()
{
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                         QDialogButtonBox::Ok);
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text(), QStringLiteral("否(&N)"));
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("確定"));
}

void TranslationsTest::saveDialogButtonsTranslatedTitleAndFiltersKept()
{
    QWidget owner;
    QString title;
    QStringList filters, buttons;
    // The save dialog blocks its caller, so this zero timer is set beforehand and fires inside the
    // dialog's own event loop. The texts are copied out for checking after the dialog has gone.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        buttons = ButtonTexts(*dialog);
        // Ends the modal loop; a rejected dialog must give no file, which the next check confirms.
        dialog->reject();
    });
    QVERIFY(!AskSaveFileWithDialog(owner).has_value());
    QCOMPARE(title, QString::fromUtf8(SaveDialogTitle.data(), SaveDialogTitle.size()));
    QCOMPARE(filters, (QStringList{QString::fromUtf8(HtmlFilter.data(), HtmlFilter.size()),
                                   QString::fromUtf8(TextFilter.data(), TextFilter.size())}));
    QCOMPARE(buttons, (QStringList{QStringLiteral("儲存(&S)"), QStringLiteral("取消")}));
}

void TranslationsTest::damagedCompiledTranslationsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray sound = BuiltInEnglish();
    QVERIFY(!sound.isEmpty());
    // Offset of the four-byte length that stands before the translated text.
    const qsizetype length = TranslationLengthOf(sound, ShownSource);
    QVERIFY(length > 0);
    const qsizetype hashes = BlockAt(sound, 0x42);
    QVERIFY(hashes > 0);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a translation") << QByteArray("[ziwei]\nlanguage=en\n");
    QTest::newRow("cut in half") << sound.left(sound.size() / 2);
    QTest::newRow("last byte cut") << sound.chopped(1);
    QTest::newRow("file mark changed") << EnglishChangedAt(3, 0x01);
    // A block starts with one byte for its kind and four for its length, high byte first, so +1
    // raises the length's top byte.
    QTest::newRow("block length past the end") << EnglishChangedAt(hashes + 1, 0x40);
    QTest::newRow("translation length made huge") << EnglishChangedAt(length, 0x80);
    // "Show chart" takes 20 bytes in UTF-16; changing the lowest bit gives 21, which can't be
    // whole characters.
    QTest::newRow("translation length made odd") << EnglishChangedAt(length + 3, 0x01);
    // +5 skips the block's kind and length. An entry is a four-byte hash and a four-byte offset,
    // so +7 is the offset's lowest byte.
    QTest::newRow("hash table into the middle of a message") << EnglishChangedAt(hashes + 5 + 7, 0x01);
    // The file mark fills bytes 0 to 15, so byte 16 is the first block's kind.
    QTest::newRow("block of unknown kind") << EnglishChangedAt(16, 0x01);
}

void TranslationsTest::damagedCompiledTranslationsAreRefused()
{
    QFETCH(QByteArray, bytes);
    const auto fault = CompiledTranslationFault(bytes);
    QVERIFY(fault.has_value());
    QVERIFY(!fault->Reason.empty());
}

// The translation installed beside the program is used while it is sound,
// even with a text changed (as when it is brought up to date); damaged, a
// folder or a pipe, it is passed over for the copy built into the program,
// at once.
void TranslationsTest::installedTranslationUsedOnlyWhenSound()
{
    const QByteArray sound = BuiltInEnglish();
    // The unchanged bytes must pass, or the refusals of altered ones would prove nothing.
    QVERIFY(!CompiledTranslationFault(sound).has_value());
    const char* source = ShownSource;
    const qsizetype length = TranslationLengthOf(sound, source);
    QVERIFY(length > 0);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString installed = folder.filePath(QStringLiteral("ziwei_en.qm"));

    // The folder is still empty here, so the text must come from the built-in copy.
    const auto builtIn = LoadWindowTranslation(QStringLiteral("ziwei_en"), folder.path());
    QCOMPARE(Translated(builtIn.get(), source), QStringLiteral("Show chart"));

    // A letter of the text changed: "Show" becomes "Rhow".
    WriteFile(installed, EnglishChangedAt(length + 5, 0x01));
    // The temporary translator lives until the whole comparison ends, so its pointer stays valid
    // during the lookup.
    QCOMPARE(Translated(LoadWindowTranslation(QStringLiteral("ziwei_en"), folder.path()).get(), source),
             QStringLiteral("Rhow chart"));

    // Expects the built-in text, "Show chart", whatever lies at the installed path; `what` names
    // the case in a failure message.
    const auto passedOver = [&](const char* what) {
        QElapsedTimer timer;
        timer.start();
        const auto translator = LoadWindowTranslation(QStringLiteral("ziwei_en"), folder.path());
        QVERIFY2(timer.elapsed() < 5000, what);
        QVERIFY2(Translated(translator.get(), source) == QStringLiteral("Show chart"), what);
    };
    WriteFile(installed, EnglishChangedAt(length, 0x80));
    passedOver("a translation's length made huge");
    WriteFile(installed, sound.left(100));
    passedOver("cut short");
    // The file must go before a folder can take its name; likewise the folder before the pipe.
    QVERIFY(QFile::remove(installed));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ziwei_en.qm")));
    passedOver("a folder");
    QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("ziwei_en.qm")));
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait
    // forever; hence the time limit above.
    QCOMPARE(::mkfifo(QFile::encodeName(installed).constData(), 0600), 0);
    passedOver("a pipe");
}

QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"
