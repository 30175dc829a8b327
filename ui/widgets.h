// The program's small widget layer on Qt 6 Widgets: forms, buttons, radio
// buttons, radio groups, labels, group boxes, an editable combo box and
// read-only memos, each with a caption (or text), an enabled flag and
// std::function handlers named OnClick, OnChange and OnEnter.
//
// Rules every control keeps:
// - A handler runs only for what the user does (mouse or keyboard). Changing a
//   control from the program (caption, enabled flag, selection, text) never
//   runs one.
// - Controls are created with MakeChild and owned by their parent widget (Qt
//   parent ownership); forms are created with MakeForm and owned by the
//   returned std::unique_ptr, which must not outlive the form's owner.
// - Assistive technology sees every control's role and its caption (a label's
//   text; a memo's text as its value), kept current whenever it changes. A
//   group is named by its own caption, never by the group around it. What
//   assistive technology does for the user (toggling or pressing a radio
//   button, editing a combo box's text, selecting in its list) is a user
//   action and runs the same handler as the mouse or keyboard would.
// - Texts cross the layer as UTF-8.
#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ziwei {

QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

// The settings of the program: the user's configuration folder, ziwei/ziwei.conf.
// While a settings file is not a regular file (a pipe, a folder), with a
// warning, settings kept for the session alone, starting from the defaults.
QSettings ProgramSettings();

// Writes "ziwei: warning: `line`" to standard error.
void WarnOnStandardError(std::string_view line);

using THandler = std::function<void()>;

// Creates a control as a child of `parent`, which owns it and destroys it with
// itself; `name` becomes the control's object name. The pointer returned is
// valid as long as the parent lives.
template <class T, class... Args>
T* MakeChild(QWidget& parent, std::string_view name, Args&&... args)
{
    T* child = new T(std::forward<Args>(args)..., &parent);  // owned by parent
    child->setObjectName(ToQString(name));
    return child;
}

// Creates a form with `owner` as its owner window (nullptr for a top-level
// window). The form is destroyed when the returned pointer goes, which must
// happen before the owner is destroyed.
template <class T, class... Args>
std::unique_ptr<T> MakeForm(QWidget* owner, Args&&... args)
{
    return std::make_unique<T>(owner, std::forward<Args>(args)...);
}

// Creates a layout that arranges the children of `widget` and is owned by it.
template <class T>
T* MakeLayout(QWidget& widget)
{
    return new T(&widget);  // owned by widget
}

// Adds a nested layout to `outer`, which owns it.
template <class T>
T* AddLayout(QBoxLayout& outer)
{
    auto inner = std::make_unique<T>();
    T* result = inner.get();
    outer.addLayout(inner.release());  // owned by outer from here on
    return result;
}

// Runs the handler of a control for a user action. An exception thrown by the
// handler closes the modal form that holds the control and is rethrown by its
// ShowModal, so it never travels through Qt's event loop; outside a modal form
// it propagates as it is.
void RunHandler(QWidget& source, const THandler& handler);

// The enabled flag and the bounds, common to every control.
template <class QtBase>
class TControl : public QtBase {
public:
    using QtBase::QtBase;
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
};

// A window. With an owner it is a dialog over that window; without one it is a
// top-level window. The title bar's close box (and Escape while shown modally)
// closes it without running any handler. Enter presses the focused push
// button only; no button is a default button.
class TForm : public QDialog {
public:
    explicit TForm(QWidget* owner);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // Fixes the size of the window's client area.
    void SetFixedClientSize(int width, int height);

    // Shows the form modally and returns when it has closed. An exception
    // thrown by a handler of one of its controls meanwhile closes the form and
    // is rethrown here.
    virtual void ShowModal();
    // Shows the form without blocking (a top-level window).
    void Show();
    // Closes the form; ShowModal then returns.
    void Close();
    // True while ShowModal runs.
    bool InModal() const { return modal_; }

    // Closes the modal form and makes ShowModal rethrow `failure`.
    void AbortModal(std::exception_ptr failure);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool modal_ = false;
    std::exception_ptr failure_;
};

// A push button; OnClick runs when the user presses it.
class TButton : public TControl<QPushButton> {
public:
    TButton(std::string_view caption, QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    THandler OnClick;
};

// A radio button. Radio buttons with the same parent exclude one another.
// OnClick runs when the user (mouse, keyboard or assistive technology) selects
// the button while it was not selected; selecting the selected button again
// runs nothing.
class TRadioButton : public TControl<QRadioButton> {
public:
    TRadioButton(std::string_view caption, QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    bool Checked() const { return isChecked(); }
    // Selects or deselects the button (deselecting works also for the selected
    // button of an exclusive set); runs no handler.
    void SetChecked(bool checked);
    // The name assistive technology gives the button while its caption is
    // empty (a choice whose words are not known yet), in the program's own
    // words; the window's language is used when it is read.
    void SetNameWithoutCaption(std::string_view traditional);
    // The button's name for assistive technology: its caption without the
    // shortcut mark, or the name above while the caption is empty.
    QString AccessibleName() const;

    THandler OnClick;

protected:
    void nextCheckState() override;

private:
    bool userChanged_ = false;
    std::string nameWithoutCaption_;
};

// A captioned box of radio items laid out in a fixed number of columns, filled
// column by column as many rows deep as the item count needs; every column
// has the same width. OnClick runs when the user (mouse, keyboard or
// assistive technology) picks an item that was not selected.
class TRadioGroup : public TControl<QGroupBox> {
public:
    TRadioGroup(std::string_view caption, int columns, QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // The name assistive technology reads while the caption is empty.
    void SetAccessibleName(std::string_view name);
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    int Count() const { return static_cast<int>(items_.size()); }
    std::string ItemCaption(int index) const;
    void AddItem(std::string_view caption);
    // Removes an item; the items after it move up. A selected item takes the
    // selection with it.
    void DeleteItem(int index);
    // The selected item, -1 for none.
    int ItemIndex() const;
    // Selects an item, or none with -1; runs no handler.
    void SetItemIndex(int index);
    // The button of one item (for focus, keyboard and assistive technology).
    TRadioButton* Item(int index) const;

    THandler OnClick;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void Arrange();
    int RowsPerColumn() const;

    int columns_;
    std::vector<TRadioButton*> items_;  // owned by this group (Qt parent)
};

// A label showing plain text.
class TLabel : public TControl<QLabel> {
public:
    TLabel(std::string_view caption, QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
};

// A framed box with a caption, holding other controls.
class TGroupBox : public TControl<QGroupBox> {
public:
    TGroupBox(std::string_view caption, QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // The name assistive technology reads while the caption is empty.
    void SetAccessibleName(std::string_view name);
};

// An editable combo box. OnChange runs when the user picks an item from the
// list (also the current one again) or edits the text, by mouse, keyboard or
// assistive technology; OnEnter runs when the user moves the focus into the
// box (mouse, Tab or a shortcut).
class TComboBox : public TControl<QComboBox> {
public:
    explicit TComboBox(QWidget* parent);

    void AddItem(std::string_view caption);
    int Count() const { return count(); }
    // The item whose text is the box's current text, -1 when the text names
    // no item.
    int ItemIndex() const;
    // Selects an item (its text becomes the box's text); runs no handler.
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(std::string_view text);

    THandler OnChange;
    THandler OnEnter;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void ListSelectionChanged();
};

// A read-only multi-line text in the monospaced chart font. Long lines wrap at
// the memo's width; there are no scroll bars. Assistive technology reads the
// text as the memo's value.
class TMemo : public TControl<QPlainTextEdit> {
public:
    explicit TMemo(QWidget* parent);

    std::string Text() const;
    // Accepts CR LF, CR or LF line breaks.
    void SetText(std::string_view text);
};

// A one-line text field named `accessible` for assistive technology, with
// `hint` shown while it is empty.
QLineEdit* MakeLineEdit(QWidget& parent, std::string_view name, std::string_view accessible, std::string_view hint);
// A label that names `buddy`: its underlined letter with Alt moves the
// keyboard to the buddy.
TLabel* MakeBuddyLabel(QWidget& parent, std::string_view name, std::string_view caption, QWidget* buddy);

}  // namespace ziwei
