#include "ui/widgets.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "ui/fonts.h"
#include "ui/translations.h"
#include "ui/widget_accessibility.h"

namespace ziwei {

QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string ToUtf8(const QString& text) { return text.toStdString(); }

void WarnOnStandardError(std::string_view line)
{
    std::fputs(("ziwei: warning: " + std::string(line) + "\n").c_str(), stderr);
}

namespace {

// The first of the files Qt reads the program's settings from that is not a
// regular file: ziwei/ziwei.conf, and ziwei.conf (which Qt shares among the
// programs of the organisation "ziwei"), in the user's configuration folder
// and the system's.
std::optional<QString> IrregularSettingsFile()
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const char* name : {"ziwei/ziwei.conf", "ziwei.conf"}) {
            const QFileInfo file(QDir(folder).filePath(QString::fromLatin1(name)));
            if ((file.exists() || file.isSymLink()) && !file.isFile()) return file.filePath();
        }
    return std::nullopt;
}

// Settings that last as long as the program runs, in a folder of its own.
QSettings SessionSettings()
{
    static const QTemporaryDir folder;
    return QSettings(folder.filePath(QStringLiteral("ziwei.conf")), QSettings::IniFormat);
}

}  // namespace

QSettings ProgramSettings()
{
    // Qt would open a pipe in place of a settings file and wait for a writer
    // for ever: such a file is left alone, and the window keeps its settings
    // for the session only.
    static const std::optional<QString> irregular = [] {
        auto file = IrregularSettingsFile();
        if (file)
            WarnOnStandardError("the settings file " + file->toStdString() +
                                " is not a regular file; it is ignored, the window starts with its defaults and "
                                "keeps no setting made now");
        return file;
    }();
    if (irregular) return SessionSettings();
    return QSettings(QStringLiteral("ziwei"), QStringLiteral("ziwei"));
}

void RunHandler(QWidget& source, const THandler& handler)
{
    if (!handler) return;
    try {
        handler();
    } catch (...) {
        auto* form = dynamic_cast<TForm*>(source.window());
        if (form == nullptr || !form->InModal()) throw;
        form->AbortModal(std::current_exception());
    }
}

// ---------------------------------------------------------------- TForm

TForm::TForm(QWidget* owner) : QDialog(owner, owner != nullptr ? Qt::Dialog : Qt::Window)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(false);
}

std::string TForm::Caption() const { return ToUtf8(windowTitle()); }

void TForm::SetCaption(std::string_view caption) { SetTr(*this, "windowTitle", caption); }

void TForm::SetFixedClientSize(int width, int height) { setFixedSize(width, height); }

void TForm::ShowModal()
{
    // Clears the modal flag however exec() ends.
    struct ModalScope {
        bool& flag;
        explicit ModalScope(bool& f) : flag(f) { flag = true; }
        ~ModalScope() { flag = false; }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;
    };
    failure_ = nullptr;
    {
        const ModalScope scope(modal_);
        exec();
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TForm::Show() { show(); }

void TForm::Close() { close(); }

void TForm::AbortModal(std::exception_ptr failure)
{
    if (!failure_) failure_ = std::move(failure);
    close();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape leaves a modal form as its close box does; a top-level
        // window stays open.
        if (modal_) close();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the focused push button and nothing else: no button
        // confirms a form behind the user's back.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && button->isEnabled()) button->click();
        event->accept();
        return;
    }
    default: QDialog::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------- TButton

TButton::TButton(std::string_view caption, QWidget* parent) : TControl<QPushButton>(parent)
{
    SetTr(*this, "text", caption);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { RunHandler(*this, OnClick); });
}

std::string TButton::Caption() const { return ToUtf8(text()); }

void TButton::SetCaption(std::string_view caption) { SetTr(*this, "text", caption); }

// ---------------------------------------------------------------- TRadioButton

namespace {

// The exclusive set of the radio buttons whose parent is `parent`. Qt's own
// auto-exclusion would also reach radio buttons nested deeper inside the
// parent (in a radio group or group box placed on it); an explicit set per
// parent keeps the rule to siblings, with Qt's arrow-key handling intact.
QButtonGroup& SiblingSet(QWidget& parent)
{
    const QString name = QStringLiteral("RadioSiblings");
    if (auto* set = parent.findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly)) return *set;
    auto* set = new QButtonGroup(&parent);  // owned by parent
    set->setObjectName(name);
    set->setExclusive(true);
    return *set;
}

}  // namespace

TRadioButton::TRadioButton(std::string_view caption, QWidget* parent) : TControl<QRadioButton>(parent)
{
    SetTr(*this, "text", caption);
    if (parent != nullptr) SiblingSet(*parent).addButton(this);
    // A click reaches OnClick only when it changed the selection; Qt also
    // reports clicks on the already selected button.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (std::exchange(userChanged_, false)) RunHandler(*this, OnClick);
    });
    UseWidgetAccessibility(*this);
}

std::string TRadioButton::Caption() const { return ToUtf8(text()); }

void TRadioButton::SetNameWithoutCaption(std::string_view traditional) { nameWithoutCaption_ = traditional; }

QString TRadioButton::AccessibleName() const
{
    QString name = text();
    // "&&" stands for a literal ampersand; a single "&" marks a shortcut key.
    for (qsizetype i = name.indexOf(u'&'); i >= 0 && i < name.size(); i = name.indexOf(u'&', i + 1)) name.remove(i, 1);
    if (name.isEmpty() && !nameWithoutCaption_.empty()) return InWindowScript(Tr(nameWithoutCaption_));
    return name;
}

void TRadioButton::SetCaption(std::string_view caption) { SetTr(*this, "text", caption); }

void TRadioButton::SetChecked(bool checked)
{
    if (checked || !isChecked()) {
        setChecked(checked);
        return;
    }
    // Qt refuses to deselect the selected button of an exclusive set.
    QButtonGroup* set = group();
    if (set == nullptr) {
        setChecked(false);
        return;
    }
    set->setExclusive(false);
    setChecked(false);
    set->setExclusive(true);
}

void TRadioButton::nextCheckState()
{
    // Qt calls this for a user's click, also through click() on the selected
    // button of an exclusive set, which keeps its selection: only a change of
    // state is a pick.
    const bool wasChecked = isChecked();
    QRadioButton::nextCheckState();
    userChanged_ = isChecked() != wasChecked;
}

// ---------------------------------------------------------------- TRadioGroup

namespace {
// Room between two columns and around the items, in pixels.
constexpr int ItemIndent = 6;

// A box is named by its own caption, or while that is empty by the name its
// window gave it. Qt would otherwise name a box inside another box after the
// outer one's caption.
void NameBox(QGroupBox& box) { NameBoxByCaption(box); }
}  // namespace

TRadioGroup::TRadioGroup(std::string_view caption, int columns, QWidget* parent)
    : TControl<QGroupBox>(parent), columns_(std::max(columns, 1))
{
    SetTr(*this, "title", caption);
    NameBox(*this);
}

std::string TRadioGroup::Caption() const { return ToUtf8(title()); }

void TRadioGroup::SetCaption(std::string_view caption)
{
    SetTr(*this, "title", caption);
    NameBox(*this);
    Arrange();
}

void TRadioGroup::SetAccessibleName(std::string_view name) { SetBoxNameWithoutCaption(*this, name); }

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(columns, 1);
    updateGeometry();
    Arrange();
}

std::string TRadioGroup::ItemCaption(int index) const { return Item(index) ? Item(index)->Caption() : std::string(); }

void TRadioGroup::AddItem(std::string_view caption)
{
    auto* item = MakeChild<TRadioButton>(*this, "", caption);
    // The item runs its own handler only for a user change of selection;
    // the group's handler runs in its place.
    item->OnClick = [this] {
        if (OnClick) OnClick();
    };
    items_.push_back(item);
    item->show();
    updateGeometry();
    Arrange();
}

void TRadioGroup::DeleteItem(int index)
{
    if (index < 0 || index >= Count()) return;
    TRadioButton* gone = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    gone->SetChecked(false);
    if (QButtonGroup* set = gone->group()) set->removeButton(gone);
    gone->hide();
    // Deferred, because the item may be the very control whose event is
    // being handled; until then it is hidden and outside the exclusive set.
    gone->deleteLater();
    updateGeometry();
    Arrange();
}

int TRadioGroup::ItemIndex() const
{
    const auto it = std::find_if(items_.begin(), items_.end(), [](const TRadioButton* b) { return b->isChecked(); });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        items_[static_cast<std::size_t>(index)]->SetChecked(true);
        return;
    }
    for (TRadioButton* item : items_) item->SetChecked(false);
}

TRadioButton* TRadioGroup::Item(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

int TRadioGroup::RowsPerColumn() const { return (Count() + columns_ - 1) / columns_; }

QSize TRadioGroup::sizeHint() const
{
    QSize item(0, 0);
    for (const TRadioButton* b : items_) item = item.expandedTo(b->sizeHint());
    const QMargins m = contentsMargins();
    const QSize items(columns_ * (item.width() + ItemIndent) + ItemIndent + m.left() + m.right(),
                      RowsPerColumn() * item.height() + m.top() + m.bottom());
    return items.expandedTo(QGroupBox::minimumSizeHint());
}

QSize TRadioGroup::minimumSizeHint() const { return sizeHint(); }

bool TRadioGroup::event(QEvent* event)
{
    const bool handled = QGroupBox::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ContentsRectChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish: Arrange(); break;
    default: break;
    }
    return handled;
}

void TRadioGroup::Arrange()
{
    const int rows = RowsPerColumn();
    if (rows == 0) return;
    const QRect area = contentsRect();
    const int columnWidth = std::max((area.width() - ItemIndent) / columns_, 1);
    const int rowHeight = std::max(area.height() / rows, 1);
    for (int i = 0; i < Count(); ++i) {
        TRadioButton* item = items_[static_cast<std::size_t>(i)];
        const QSize hint = item->sizeHint();
        const int width = std::min(hint.width(), columnWidth - ItemIndent / 2);
        const int height = std::min(hint.height(), rowHeight);
        const int left = area.left() + ItemIndent + (i / rows) * columnWidth;
        const int top = area.top() + (i % rows) * rowHeight + (rowHeight - height) / 2;
        item->setGeometry(left, top, width, height);
    }
}

// ---------------------------------------------------------------- TLabel, TGroupBox

TLabel::TLabel(std::string_view caption, QWidget* parent) : TControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    SetTr(*this, "text", caption);
}

std::string TLabel::Caption() const { return ToUtf8(text()); }

void TLabel::SetCaption(std::string_view caption) { SetTr(*this, "text", caption); }

TGroupBox::TGroupBox(std::string_view caption, QWidget* parent) : TControl<QGroupBox>(parent)
{
    SetTr(*this, "title", caption);
    NameBox(*this);
}

std::string TGroupBox::Caption() const { return ToUtf8(title()); }

void TGroupBox::SetCaption(std::string_view caption)
{
    SetTr(*this, "title", caption);
    NameBox(*this);
}

void TGroupBox::SetAccessibleName(std::string_view name) { SetBoxNameWithoutCaption(*this, name); }

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(QWidget* parent) : TControl<QComboBox>(parent)
{
    setEditable(true);
    // Typed text is neither completed nor added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, [this](int) { RunHandler(*this, OnChange); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { RunHandler(*this, OnChange); });
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ListSelectionChanged(); });
    UseWidgetAccessibility(*lineEdit());
}

void TComboBox::ListSelectionChanged()
{
    // While the list is shown, the mouse and the keyboard move its selection
    // and a pick ends it (activated). While it is closed, the box keeps the
    // selection on its current item, and only assistive technology (a
    // screen reader selecting an item, or an item's Toggle action) moves it
    // elsewhere: that is a pick from the list.
    if (view()->isVisible()) return;
    const QModelIndexList selected = view()->selectionModel()->selectedIndexes();
    if (selected.size() != 1) return;
    const int row = selected.constFirst().row();
    if (row == currentIndex()) return;
    setCurrentIndex(row);
    RunHandler(*this, OnChange);
}

void TComboBox::AddItem(std::string_view caption) { addItem(Tr(caption)); }

int TComboBox::ItemIndex() const { return findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive); }

void TComboBox::SetItemIndex(int index) { setCurrentIndex(index); }

std::string TComboBox::Text() const { return ToUtf8(currentText()); }

void TComboBox::SetText(std::string_view text)
{
    // With the current item matching the text, the box has nothing to
    // reconcile when the focus leaves it, and so reports no change then.
    const QString q = ToQString(text);
    const int index = findText(q, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) setCurrentIndex(index);
    setEditText(q);
}

void TComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: RunHandler(*this, OnEnter); break;
    default:
        // The focus coming back from the item list or from another window,
        // or set by the program, is no entering.
        break;
    }
}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(QWidget* parent) : TControl<QPlainTextEdit>(parent)
{
    setReadOnly(true);
    setFont(MemoFont());
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::string TMemo::Text() const { return ToUtf8(toPlainText()); }

void TMemo::SetText(std::string_view text)
{
    QString plain = ToQString(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QChar(u'\r'), QChar(u'\n'));
    setPlainText(plain);
}

QLineEdit* MakeLineEdit(QWidget& parent, std::string_view name, std::string_view accessible, std::string_view hint)
{
    auto* edit = MakeChild<QLineEdit>(parent, name);
    SetTr(*edit, "accessibleName", accessible);
    SetTr(*edit, "placeholderText", hint);
    return edit;
}

TLabel* MakeBuddyLabel(QWidget& parent, std::string_view name, std::string_view caption, QWidget* buddy)
{
    auto* label = MakeChild<TLabel>(parent, name, caption);
    label->setBuddy(buddy);
    return label;
}

}  // namespace ziwei
