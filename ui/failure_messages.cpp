/*
 * Turns the faults reported by the people book and the file writer into sentences for the user.
 * Each function picks a sentence by the error's problem code and fills in the file and the detail
 * the error carries. File names are first wrapped in 「」 by one shared helper, so the sentences
 * themselves hold no quotation marks around %1. Codes without a sentence of their own leave the
 * switch and reach a general one.
 */
#include "ui/failure_messages.h"

#include <QFileDialog>

#include <cstring>
#include <string_view>

#include "ui/translations.h"

namespace ziwei {

namespace {

// A file as the system names it, never converted to another script.
std::string FileWords(const std::filesystem::path& file) { return PhraseAsTyped("「%1」", {file.string()}); }

}  // namespace

// The meaning of the detail depends on the problem: a reason when a folder or file cannot be
// created, the book's version number for Newer and WriteProtectedOld, a number of seconds for
// Locked. A changed sentence must keep its %2 fitting that meaning.
std::string BookProblemText(const store::StoreError& e)
{
    using store::TBookProblem;
    const std::string file = FileWords(e.File());
    const std::string_view detail = e.Detail();
    switch (e.Problem()) {
    case TBookProblem::NoFileName: return Tr("命例簿的檔名是空的").toStdString();
    case TBookProblem::NoHomeFolder:
        return Tr("找不到命例簿：環境變數 XDG_DATA_HOME 與 HOME 都未設定（可用 ZIWEI_DB 指定命例簿的檔案）")
            .toStdString();
    case TBookProblem::CannotCreateFolder: return PhraseAsTyped("無法建立命例簿的資料夾%1：%2", {file, detail});
    case TBookProblem::CannotCreateFile: return PhraseAsTyped("無法建立命例簿%1：%2", {file, detail});
    case TBookProblem::Missing: return PhraseAsTyped("找不到命例簿%1", {file});
    case TBookProblem::NotABook: return PhraseAsTyped("%1不是 ziwei 的命例簿；檔案未作任何更動", {file});
    case TBookProblem::Newer:
        return PhraseAsTyped("命例簿%1由較新版本的 ziwei 寫成（命例簿版本 %2），本程式無法使用；檔案未作任何更動",
                             {file, detail});
    case TBookProblem::WriteProtectedOld:
        return PhraseAsTyped("命例簿%1是唯讀的，而本程式須先將它更新（命例簿版本 %2）；請讓檔案可以寫入後再試",
                             {file, detail});
    case TBookProblem::Damaged: return PhraseAsTyped("命例簿%1已損壞（%2）；檔案未作任何更動", {file, detail});
    case TBookProblem::Locked: return PhraseAsTyped("命例簿%1被其他程式鎖住超過 %2 秒，請稍後再試", {file, detail});
    case TBookProblem::Failed: break;
    }
    // Reached by Failed, which breaks out of the switch on purpose.
    return PhraseAsTyped("無法使用命例簿%1：%2", {file, detail});
}

std::string PersonRefusalText(const store::PersonRefused& e)
{
    // Only the blank name has a sentence of its own; for other refusals the exception's own text
    // is placed after a general opening.
    if (e.BlankName()) return Tr("姓名不可空白：每位命例都須有姓名").toStdString();
    return PhraseAsTyped("此命例無法儲存：%1", {e.what()});
}

std::string WriteFailureText(const WriteError& e)
{
    const std::string file = FileWords(e.Target());
    switch (e.Problem()) {
    case TWriteProblem::DanglingLink: return PhraseAsTyped("無法寫入%1：它是符號連結，連到的檔案不存在", {file});
    case TWriteProblem::LinkLoop: return PhraseAsTyped("無法寫入%1：它是繞成迴圈的符號連結", {file});
    case TWriteProblem::System: break;
    }
    // Zero means that no system call left a reason. strerror(0) would then report success inside a
    // failure message, so the exception's own text stands alone.
    if (e.SystemError() == 0) return e.what();
    // The system's reason, in the words of the system's own locale.
    return PhraseAsTyped("無法寫入%1：%2", {file, std::strerror(e.SystemError())});
}

std::string ReplaceQuestion(const std::string& fileName)
{
    // Qt finds a translation by its context and exact source text. Altering even the line break
    // here would lose the match with the dialog's own entry and leave the question in English.
    return QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
        .arg(QString::fromStdString(fileName))
        .toStdString();
}

}  // namespace ziwei
