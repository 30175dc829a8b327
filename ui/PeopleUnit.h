// The people window ("命例"): the persons of the people book in a list with
// a name search, sorted by name or by the latest change. "開啟" hands the
// chosen person to the main window, "儲存目前" stores the main window's
// current birth entry under a name, and the name and notes of a person can be
// changed and the person deleted.
#pragma once

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/people_book.h"
#include "ui/widgets.h"

namespace ziwei {

// Asks the user for a line of text (a name) or several lines (notes), with
// the given title and prompt, starting from `initial`; nothing when the user
// cancelled.
using TAskText = std::function<std::optional<std::string>(QWidget& owner, std::string_view title,
                                                          std::string_view prompt, std::string_view initial)>;
// Asks the user to confirm `question`; true for yes.
using TConfirm = std::function<bool(QWidget& owner, std::string_view title, std::string_view question)>;

// The real dialogs: a line input, a multi-line input, a yes/no question
// (no is the default).
std::optional<std::string> AskLineWithDialog(QWidget& owner, std::string_view title, std::string_view prompt,
                                             std::string_view initial);
std::optional<std::string> AskLinesWithDialog(QWidget& owner, std::string_view title, std::string_view prompt,
                                              std::string_view initial);
bool ConfirmWithDialog(QWidget& owner, std::string_view title, std::string_view question);

// How the people window asks; the real dialogs unless replaced (tests).
struct TPeopleDialogs {
    TAskText AskName = AskLineWithDialog;
    TAskText AskNotes = AskLinesWithDialog;
    TConfirm Confirm = ConfirmWithDialog;
};

// The main window's birth entry and gender that "儲存目前" stores.
struct TCurrentEntry {
    store::TBirthEntry Birth;
    bool IsFemale = false;
};

// "陽曆 1984-02-02 早子", "陰曆 2023-02-01 潤月 夜子", "陽曆 1988-07-10 12:30
// 台北": a birth as entered, for the list.
std::string BirthSummary(const store::TBirthEntry& birth);

// The rows of the list: the ids of the persons listed, each person read from
// the book and formatted only when its row is on screen, so that a book of a
// hundred thousand persons opens at once.
class TPersonTableModel : public QAbstractTableModel {
public:
    enum Column { IdColumn, NameColumn, GenderColumn, BirthColumn, ChangedColumn, ColumnCount };

    TPersonTableModel(store::PeopleBook& book, QObject* parent) : QAbstractTableModel(parent), book_(book) {}
    void SetIds(std::vector<std::int64_t> ids);
    const std::vector<std::int64_t>& Ids() const { return ids_; }
    // The person of a row, read once and kept while the list stands.
    const store::TPerson& PersonAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    store::PeopleBook& book_;
    std::vector<std::int64_t> ids_;
    mutable std::unordered_map<std::int64_t, store::TPerson> read_;
    mutable std::unordered_map<std::int64_t, QString> birthTexts_;
};

class TPeopleForm : public TForm {
public:
    // `book` must outlive the form; `current` is what "儲存目前" stores
    // (nothing disables it).
    TPeopleForm(QWidget* owner, store::PeopleBook& book, std::optional<TCurrentEntry> current,
                TPeopleDialogs dialogs = {});

    QLineEdit* SearchEdit{};
    TRadioGroup* SortRGroup{};  // 0 by name, 1 latest change first
    QTableView* PersonList{};
    TLabel* CountLabel{};
    TMemo* NotesMemo{};
    TButton* OpenButton{};
    TButton* SaveCurrentButton{};
    TButton* RenameButton{};
    TButton* NotesButton{};
    TButton* RemoveButton{};
    TButton* CloseButton{};

    // The person "開啟" chose (the window has closed then).
    std::optional<store::TPerson> Chosen;
    // The person "儲存目前" stored last, if any.
    std::optional<store::TPerson> LastSaved;

    // How many persons are listed, and the person of a row.
    int ListedCount() const { return static_cast<int>(model_.Ids().size()); }
    const store::TPerson& ListedAt(int row) const { return model_.PersonAt(row); }
    // Selects the listed person with this id; false when not listed.
    bool SelectId(std::int64_t id);
    // The person selected, if any.
    std::optional<store::TPerson> Selected() const;

private:
    void Reload(std::optional<std::int64_t> keep = std::nullopt);
    void SelectionChanged();
    void OpenButtonClick();
    void SaveCurrentButtonClick();
    void RenameButtonClick();
    void NotesButtonClick();
    void RemoveButtonClick();
    // Runs a change of the book; a failure is shown and the list reloaded.
    void Change(const std::function<void()>& change);

    store::PeopleBook& book_;
    std::optional<TCurrentEntry> current_;
    TPeopleDialogs dialogs_;
    TPersonTableModel model_;
};

}  // namespace ziwei
