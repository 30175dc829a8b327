// Qt's own texts in the program's dialogs read in Traditional Chinese once the
// program has loaded Qt's translation, while the titles and filters the
// program sets itself stay exactly as they are.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/MainUnit.h"
#include "ui/translations.h"

using namespace ziwei;

namespace {

QStringList ButtonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons()) texts << button->text();
    return texts;
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UseQtTranslations(*qApp)); }
    void standardButtonsReadInChinese();
    void saveDialogButtonsTranslatedTitleAndFiltersKept();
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
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        buttons = ButtonTexts(*dialog);
        dialog->reject();
    });
    QVERIFY(!AskSaveFileWithDialog(owner).has_value());
    QCOMPARE(title, QString::fromUtf8(SaveDialogTitle.data(), SaveDialogTitle.size()));
    QCOMPARE(filters, (QStringList{QString::fromUtf8(HtmlFilter.data(), HtmlFilter.size()),
                                   QString::fromUtf8(TextFilter.data(), TextFilter.size())}));
    QCOMPARE(buttons, (QStringList{QStringLiteral("儲存(&S)"), QStringLiteral("取消")}));
}

QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"
