/*
 * Takes a chart from the question where to save it to the written file. SaveChartFile calls the
 * asking function it is given, corrects the name's extension, asks again if that leads to another
 * existing file, then encodes and writes. The two dialog functions can serve as that asking
 * function and differ only in the format they start with. Failures to encode or write end in a
 * message box and a Failed result, not in an exception.
 */
#include "ui/chart_save.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

#include <exception>
#include <filesystem>

#include "core/safe_write.h"
#include "ui/failure_messages.h"
#include "ui/translations.h"
#include "ui/widgets.h"

namespace ziwei {

namespace {

// Going through char8_t makes the path read the bytes as UTF-8 on every platform; a plain char
// string would be read in the system's narrow encoding, which on Windows is often a code page.
std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The patterns of a filter such as "Html files(*.htm;*.html)".
QStringList FilterPatterns(const QString& filter)
{
    // The last pair of parentheses is used, so earlier ones in a description do no harm. The
    // example gives "*.htm" and "*.html"; a filter without parentheses gives an empty list.
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open) return {};
    static const QRegularExpression separators(QStringLiteral("[; ]"));
    return filter.mid(open + 1, close - open - 1).split(separators, Qt::SkipEmptyParts);
}

// No is the default button, so pressing Enter at once keeps the existing file.
bool AskReplace(QWidget& owner, const QString& fileName)
{
    const QString text = ToQString(ReplaceQuestion(ToUtf8(QFileInfo(fileName).fileName())));
    return QMessageBox::warning(&owner, Tr(SaveDialogTitle), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

std::optional<TSaveChoice> AskChartFile(QWidget& owner, ChartFormat first)
{
    QFileDialog dialog(&owner, Tr(SaveDialogTitle));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    // The search for child widgets below relies on Qt's own dialog, since a native one does not
    // show them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(first == ChartFormat::Text ? QStringLiteral("txt") : QStringLiteral("htm"));
    // The translated filters are kept because the chosen format is found by comparing the selected
    // filter with these same strings.
    const QString html = Tr(HtmlFilter);
    const QString text = Tr(TextFilter);
    dialog.setNameFilters({html, text});
    dialog.selectNameFilter(first == ChartFormat::Text ? text : html);
    // The filters list their patterns separated by ";", which the dialog
    // takes as one pattern matching no file: whenever a filter is picked,
    // give the file list the patterns one by one, after the dialog has set
    // its own.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        const auto usePatterns = [&dialog, model] {
            model->setNameFilters(FilterPatterns(dialog.selectedNameFilter()));
        };
        usePatterns();
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            QObject::connect(types, &QComboBox::currentIndexChanged, model, usePatterns, Qt::QueuedConnection);
            // The activated signal also comes when the current entry is picked again, which leaves
            // the index unchanged.
            QObject::connect(types, &QComboBox::activated, model, usePatterns, Qt::QueuedConnection);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return TSaveChoice{dialog.selectedFiles().constFirst(),
                       dialog.selectedNameFilter() == text ? ChartFormat::Text : ChartFormat::Html};
}

}  // namespace

std::optional<TSaveChoice> AskSaveFileWithDialog(QWidget& owner) { return AskChartFile(owner, ChartFormat::Html); }

std::optional<TSaveChoice> AskTextFileWithDialog(QWidget& owner) { return AskChartFile(owner, ChartFormat::Text); }

TSaveResult SaveChartFile(QWidget& owner, const TAskSaveFile& ask, const TChartTexts& texts, const TChartRequest& req)
{
    // An empty asking function counts as a cancelled dialog, as does a default-made result.
    const std::optional<TSaveChoice> choice = ask ? ask(owner) : std::nullopt;
    if (!choice) return {};
    const std::string chosen = ToUtf8(choice->FileName);
    std::string name = ChartFileName(chosen, choice->Format);
    // The dialog confirmed overwriting the name as chosen; a name whose
    // extension was changed may hit another existing file.
    if (name != chosen && std::filesystem::exists(PathFromUtf8(name)) && !AskReplace(owner, ToQString(name))) return {};
    try {
        // The bytes are complete before writing starts, so a character that Big5 cannot hold ends
        // the save before any file is touched.
        WriteFileSafely(PathFromUtf8(name), ChartFileBytes(texts, req, choice->Format, FileEncoding::Big5));
    } catch (const WriteError& failure) {
        QMessageBox::critical(&owner, Tr(SaveDialogTitle), ToQString(WriteFailureText(failure)));
        return {TSaveResult::Failed, {}};
    } catch (const std::exception& failure) {
        // Big5Error names the character Big5 cannot hold.
        QMessageBox::critical(&owner, Tr(SaveDialogTitle), ToQString(failure.what()));
        return {TSaveResult::Failed, {}};
    }
    return {TSaveResult::Saved, std::move(name)};
}

}  // namespace ziwei
