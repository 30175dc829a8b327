/*
 * Shows the people book as a searchable, sortable table in which a person can be opened, added,
 * renamed, annotated or removed. Reload is the hub: it asks the book for the matching ids, hands
 * them to the table model and restores a selection, while the model reads a person only when a row
 * is first needed and keeps the record until the next SetIds. The button handlers ask through the
 * dialog functions passed in, run their book access inside Change, which turns book errors into
 * messages, and reload the list after an edit. Chosen and LastSaved hold the window's results.
 */
#include "ui/PeopleUnit.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/entry_words.h"
#include "core/moment.h"
#include "core/places.h"
#include "ui/failure_messages.h"
#include "ui/translations.h"

namespace ziwei {

using store::TPerson;

namespace {

constexpr std::string_view FormCaption = "命例";
constexpr int FormWidth = 780;
constexpr int FormHeight = 480;

// A stored UTC time as local time, "2024-03-01 16:15".
QString LocalTime(const std::string& utc)
{
    const QDateTime t = QDateTime::fromString(ToQString(utc), Qt::ISODate);
    // Text that does not parse as an ISO date is shown as it is stored, so the column never goes
    // blank over it.
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : ToQString(utc);
}

// Names a person in the notes and delete prompts. The number is included so that the prompt points
// to one record: a person 王小明 with Id 7 gives "王小明（編號 7）" in the untranslated wording.
std::string PersonWords(const TPerson& p) { return PhraseAsTyped("%1（編號 %2）", {p.Name, std::to_string(p.Id)}); }

}  // namespace

// ---------------------------------------------------------------- dialogs

std::optional<std::string> AskLineWithDialog(QWidget& owner, std::string_view title, std::string_view prompt,
                                             std::string_view initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(&owner, Tr(title), Tr(prompt), QLineEdit::Normal, ToQString(initial), &ok);
    // Cancelling gives nullopt, while confirming an empty line gives an empty string; callers rely
    // on the difference to tell "leave it" from "make it empty".
    if (!ok) return std::nullopt;
    return ToUtf8(text);
}

std::optional<std::string> AskLinesWithDialog(QWidget& owner, std::string_view title, std::string_view prompt,
                                              std::string_view initial)
{
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(&owner, Tr(title), Tr(prompt), ToQString(initial), &ok);
    if (!ok) return std::nullopt;
    return ToUtf8(text);
}

// No is the default button, so pressing Enter at once declines, and any answer other than Yes
// counts as a refusal.
bool ConfirmWithDialog(QWidget& owner, std::string_view title, std::string_view question)
{
    return QMessageBox::question(&owner, Tr(title), Tr(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// Composes the one-line birth text of the table from translated words. The two lambdas supply the
// parts that depend on the entry: the name of a picked period, and the place of a clock time,
// which starts with a space to set it off from the time before it.
std::string BirthSummary(const store::TBirthEntry& b)
{
    const std::string lunar = Tr("陰曆 ").toStdString();
    const std::string gregorian = Tr("陽曆 ").toStdString();
    const std::string leap = Tr(" 潤月").toStdString();
    const auto period = [](int item) { return Tr(PeriodName(item)).toStdString(); };
    // A town by its Chinese name where it has one; a clock given by its zone
    // and longitude alone by those.
    const auto clockPlace = [](const TClockEntry& c) {
        if (!c.Place.empty()) return " " + TownNameInScript(StoredTownName(c.Place), WindowScript());
        return " " + c.Zone + " " + LongitudeText(c.Longitude.value_or(0));
    };
    return MomentSummary(store::MomentOf(b), TMomentSummaryWords{lunar, gregorian, leap, period, clockPlace});
}

// ---------------------------------------------------------------- model

void TPersonTableModel::SetIds(std::vector<std::int64_t> ids)
{
    // Both caches are emptied along with the ids, so an edited person is read afresh even when the
    // id stays in the list. The reset pair tells the view to drop its old indexes; changes to ids_
    // outside it would leave the view with rows that no longer exist.
    beginResetModel();
    ids_ = std::move(ids);
    read_.clear();
    birthTexts_.clear();
    endResetModel();
}

// Reads the row's person from the book on first use and from read_ afterwards, so a large book
// costs only the rows that are looked at. A person who is gone or unreadable is cached too, as a
// record with nothing but its Id, which avoids asking the book again at every repaint. The
// reference points into the cache and must not be kept across SetIds.
const TPerson& TPersonTableModel::PersonAt(int row) const
{
    const std::int64_t id = ids_.at(static_cast<std::size_t>(row));
    auto it = read_.find(id);
    if (it == read_.end()) {
        TPerson p;
        p.Id = id;
        try {
            if (std::optional<TPerson> found = book_.Find(id)) p = std::move(*found);
        } catch (const store::StoreError&) {
            // Shown as an empty row; the list is read again on the next change.
        }
        it = read_.emplace(id, std::move(p)).first;
    }
    return it->second;
}

int TPersonTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent, meaning a cell, gets 0; columnCount follows
    // the same rule.
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int TPersonTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TPersonTableModel::data(const QModelIndex& index, int role) const
{
    // Screen readers get the same text as the display; other roles are left to the view's
    // defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    const TPerson& p = PersonAt(index.row());
    switch (index.column()) {
    case IdColumn: return QVariant::fromValue(static_cast<qlonglong>(p.Id));
    case NameColumn: return ToQString(p.Name);
    case GenderColumn: return Tr(p.IsFemale ? "女" : "男");
    case BirthColumn: {
        // Finding a town's name searches the gazetteer: once per person listed.
        auto text = birthTexts_.find(p.Id);
        if (text == birthTexts_.end())
            text = birthTexts_.emplace(p.Id, InWindowScript(ToQString(BirthSummary(p.Birth)))).first;
        return text->second;
    }
    case ChangedColumn: return LocalTime(p.Changed);
    default: return {};
    }
}

QVariant TPersonTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Looked up by section number, so the titles must stay in the order of the model's column
    // constants.
    static constexpr std::array<std::string_view, ColumnCount> Titles{"編號", "姓名", "性別", "出生", "最後修改"};
    return section >= 0 && section < ColumnCount ? InWindowScript(Tr(Titles[static_cast<std::size_t>(section)]))
                                                 : QVariant();
}

// ---------------------------------------------------------------- TPeopleForm

TPeopleForm::TPeopleForm(QWidget* owner, store::PeopleBook& book, std::optional<TCurrentEntry> current,
                         TPeopleDialogs dialogs)
    : TForm(owner), book_(book), current_(std::move(current)), dialogs_(std::move(dialogs)), model_(book, this)
{
    SetCaption(FormCaption);
    resize(FormWidth, FormHeight);

    auto* layout = MakeLayout<QVBoxLayout>(*this);
    auto* top = AddLayout<QHBoxLayout>(*layout);
    auto* searchLabel = MakeChild<TLabel>(*this, "SearchLabel", "搜尋姓名：");
    SearchEdit = MakeChild<QLineEdit>(*this, "SearchEdit");
    SearchEdit->setAccessibleName(Tr("搜尋姓名"));
    SearchEdit->setClearButtonEnabled(true);
    searchLabel->setBuddy(SearchEdit);
    SortRGroup = MakeChild<TRadioGroup>(*this, "SortRGroup", "排序", 2);
    SortRGroup->AddItem("姓名");
    SortRGroup->AddItem("最後修改");
    SortRGroup->SetItemIndex(0);
    SortRGroup->setAccessibleName(Tr("排序"));
    top->addWidget(searchLabel);
    top->addWidget(SearchEdit, 1);
    top->addWidget(SortRGroup);

    PersonList = MakeChild<QTableView>(*this, "PersonList");
    PersonList->setAccessibleName(Tr("命例清單"));
    PersonList->setModel(&model_);
    PersonList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PersonList->setSelectionMode(QAbstractItemView::SingleSelection);
    PersonList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next control instead of walking through the cells, which
    // the tab order set below depends on.
    PersonList->setTabKeyNavigation(false);
    PersonList->setWordWrap(false);
    PersonList->verticalHeader()->hide();
    // Fixed sizes: measuring every row of a large book would take seconds.
    PersonList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PersonList->verticalHeader()->setDefaultSectionSize(PersonList->fontMetrics().height() + 6);
    QHeaderView* columns = PersonList->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    for (const auto& [column, width] : {std::pair{TPersonTableModel::IdColumn, 56},
                                        {TPersonTableModel::NameColumn, 140},
                                        {TPersonTableModel::GenderColumn, 44},
                                        {TPersonTableModel::BirthColumn, 340}})
        columns->resizeSection(column, width);
    // The four widths above add up to 580 of the window's 780 pixels; the last column, the time of
    // change, takes what is left and grows with the window.
    columns->setStretchLastSection(true);
    layout->addWidget(PersonList, 1);

    CountLabel = MakeChild<TLabel>(*this, "CountLabel", "");
    layout->addWidget(CountLabel);
    NotesMemo = MakeChild<TMemo>(*this, "NotesMemo");
    NotesMemo->setAccessibleName(Tr("備註"));
    NotesMemo->setFixedHeight(72);
    layout->addWidget(NotesMemo);

    auto* buttons = AddLayout<QHBoxLayout>(*layout);
    OpenButton = MakeChild<TButton>(*this, "OpenButton", "開啟");
    SaveCurrentButton = MakeChild<TButton>(*this, "SaveCurrentButton", "儲存目前");
    RenameButton = MakeChild<TButton>(*this, "RenameButton", "更改姓名");
    NotesButton = MakeChild<TButton>(*this, "NotesButton", "編輯備註");
    RemoveButton = MakeChild<TButton>(*this, "RemoveButton", "刪除");
    CloseButton = MakeChild<TButton>(*this, "CloseButton", "關閉");
    for (TButton* b : {OpenButton, SaveCurrentButton, RenameButton, NotesButton, RemoveButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    // Without a complete entry from the main window there is nothing to save, and the description
    // gives that reason to assistive technology.
    SaveCurrentButton->SetEnabled(current_.has_value());
    if (!current_) SaveCurrentButton->setAccessibleDescription(Tr("主視窗尚未輸入完整的出生日期與性別"));

    QWidget::setTabOrder(SearchEdit, SortRGroup->Item(0));
    QWidget::setTabOrder(SortRGroup->Item(1), PersonList);
    QWidget* previous = PersonList;
    for (TButton* b : {OpenButton, SaveCurrentButton, RenameButton, NotesButton, RemoveButton, CloseButton}) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }

    // Typing passes no id to keep, so the first match becomes the selected person.
    QObject::connect(SearchEdit, &QLineEdit::textEdited, this, [this] { Reload(); });
    // The selected id is taken before Reload resets the model, so the same person stays selected
    // in the new order.
    SortRGroup->OnClick = [this] { Reload(Selected() ? std::optional(Selected()->Id) : std::nullopt); };
    // setModel gives the view its selection model, so this connection has to come after it.
    QObject::connect(PersonList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] { SelectionChanged(); });
    // Enter or a double click on a person opens it.
    QObject::connect(PersonList, &QAbstractItemView::activated, this,
                     [this] { RunHandler(*OpenButton, [this] { OpenButtonClick(); }); });
    OpenButton->OnClick = [this] { OpenButtonClick(); };
    SaveCurrentButton->OnClick = [this] { SaveCurrentButtonClick(); };
    RenameButton->OnClick = [this] { RenameButtonClick(); };
    NotesButton->OnClick = [this] { NotesButtonClick(); };
    RemoveButton->OnClick = [this] { RemoveButtonClick(); };
    CloseButton->OnClick = [this] { Close(); };

    // Comes last because Reload writes to the count label, the notes and the buttons, which must
    // all exist by then.
    Reload();
    SearchEdit->setFocus();
}

// Fills the list for the current search text and order, then selects `keep` if it is still listed,
// otherwise the first row. With `keep` 7 and ids 3, 5, 9, SelectId(7) fails and 3 is selected.
// When the book cannot be read, `ids` stays empty, so the window shows 0 people after the message.
void TPeopleForm::Reload(std::optional<std::int64_t> keep)
{
    const store::PersonOrder order =
        SortRGroup->ItemIndex() == 1 ? store::PersonOrder::ByChange : store::PersonOrder::ByName;
    std::vector<std::int64_t> ids;
    try {
        ids = book_.Ids(ToUtf8(SearchEdit->text()), order);
    } catch (const store::StoreError& e) {
        QMessageBox::critical(this, Tr(FormCaption), ToQString(BookProblemText(e)));
    }
    model_.SetIds(std::move(ids));
    CountLabel->SetCaption(Phrase("共 %1 人", {std::to_string(model_.Ids().size())}));
    if (!(keep && SelectId(*keep)) && !model_.Ids().empty()) SelectId(model_.Ids().front());
    // A model reset clears the selection without a signal, and an empty list selects nothing, so
    // the buttons and notes are refreshed explicitly here.
    SelectionChanged();
}

bool TPeopleForm::SelectId(std::int64_t id)
{
    const std::vector<std::int64_t>& ids = model_.Ids();
    for (std::size_t row = 0; row < ids.size(); ++row) {
        if (ids[row] != id) continue;
        const QModelIndex index = model_.index(static_cast<int>(row), TPersonTableModel::NameColumn);
        // Sets the current row and selects it whole in one step, since Selected asks for both.
        PersonList->selectionModel()->setCurrentIndex(index,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        PersonList->scrollTo(index);
        return true;
    }
    return false;
}

// Gives a copy of the person, which stays usable after a reload empties the model's cache. A row
// that is current but not selected counts as no selection.
std::optional<TPerson> TPeopleForm::Selected() const
{
    const QModelIndex current = PersonList->selectionModel()->currentIndex();
    if (!current.isValid() || !PersonList->selectionModel()->isRowSelected(current.row(), {})) return std::nullopt;
    return model_.PersonAt(current.row());
}

void TPeopleForm::SelectionChanged()
{
    const std::optional<TPerson> p = Selected();
    // Saving the current entry and closing need no selected person, so their buttons are left out.
    for (TButton* b : {OpenButton, RenameButton, NotesButton, RemoveButton}) b->SetEnabled(p.has_value());
    NotesMemo->SetText(p ? p->Notes : std::string());
}

// Runs one piece of book work and reports its failure in a message box. An exception skips the
// rest of `change`, including a Reload at its end, so the list and selection then stay as they
// were. Other exception types pass through to the caller.
void TPeopleForm::Change(const std::function<void()>& change)
{
    try {
        change();
    } catch (const store::StoreError& e) {
        QMessageBox::critical(this, Tr(FormCaption), ToQString(BookProblemText(e)));
    } catch (const store::PersonRefused& e) {
        // A name the book does not take (empty); the book is unchanged.
        QMessageBox::warning(this, Tr(FormCaption), ToQString(PersonRefusalText(e)));
    }
}

void TPeopleForm::OpenButtonClick()
{
    const std::optional<TPerson> p = Selected();
    if (!p) return;
    Change([&] {
        Chosen = book_.Find(p->Id);
        if (Chosen) Close();
        else Reload();
    });
}

void TPeopleForm::SaveCurrentButtonClick()
{
    if (!current_ || !dialogs_.AskName) return;
    const std::optional<std::string> name = dialogs_.AskName(*this, "儲存目前", "命例姓名：", "");
    if (!name) return;
    Change([&] {
        store::TPersonEntry entry;
        entry.Name = *name;
        entry.IsFemale = current_->IsFemale;
        entry.Birth = current_->Birth;
        const std::int64_t id = book_.Add(entry);
        // Read back so that LastSaved is the record as the book holds it, with its new Id.
        LastSaved = book_.Find(id);
        // The search is emptied before the reload; otherwise a new name that does not match it
        // would be missing from the list and could not be selected.
        SearchEdit->clear();
        Reload(id);
    });
}

void TPeopleForm::RenameButtonClick()
{
    const std::optional<TPerson> p = Selected();
    if (!p || !dialogs_.AskName) return;
    const std::optional<std::string> name = dialogs_.AskName(*this, "更改姓名", "命例姓名：", p->Name);
    if (!name) return;
    Change([&] {
        // Update receives a whole record, so it is fetched after the dialog and only the name is
        // replaced; the notes and birth go back as the book has them now. If the person has
        // vanished, nothing is written and the reload drops the row.
        std::optional<TPerson> full = book_.Find(p->Id);
        if (full) {
            full->Name = *name;
            book_.Update(full->Id, *full);
        }
        Reload(p->Id);
    });
}

void TPeopleForm::NotesButtonClick()
{
    const std::optional<TPerson> p = Selected();
    if (!p || !dialogs_.AskNotes) return;
    std::optional<TPerson> full;
    // Fetched before asking, so that the editor starts from the stored notes and not from the
    // cached row. An empty `full` afterwards means that the person is gone or that Change has
    // already reported an error.
    Change([&] { full = book_.Find(p->Id); });
    if (!full) return;
    const std::optional<std::string> notes =
        dialogs_.AskNotes(*this, "編輯備註", PhraseAsTyped("%1 的備註：", {PersonWords(*full)}), full->Notes);
    if (!notes) return;
    Change([&] {
        full->Notes = *notes;
        book_.Update(full->Id, *full);
        Reload(full->Id);
    });
}

void TPeopleForm::RemoveButtonClick()
{
    const std::optional<TPerson> p = Selected();
    // With no Confirm function set the handler does nothing, so a person is not removed unasked.
    if (!p || !dialogs_.Confirm) return;
    if (!dialogs_.Confirm(*this, "刪除命例", PhraseAsTyped("確定要刪除 %1 嗎？", {PersonWords(*p)}))) return;
    Change([&] {
        book_.Remove(p->Id);
        // The removed id cannot be kept, so the selection moves to the first person left.
        Reload();
    });
}

}  // namespace ziwei
