/*
 * Gives Qt the accessible interfaces through which assistive technology reads and works the
 * layer's radio buttons and the edit fields of its combo boxes. A control passes itself to
 * UseWidgetAccessibility, which installs LayerInterface as a factory on the first call and drops
 * an interface that Qt made too early. From then on Qt asks the factory, which picks one of the
 * two classes by the object's real type. Both classes keep no state of their own: they read the
 * widget on each call and act through click(), insert() and del(), so that the widget's signals
 * run the program's handlers.
 */
#include "ui/widget_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>
#include <utility>

#include "ui/widgets.h"

namespace ziwei {

namespace {

// A radio button of the layer: named by its caption, checkable, and selected by
// Toggle or Press as by a click.
class TRadioButtonAccessible : public QAccessibleWidget {
public:
    explicit TRadioButtonAccessible(TRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

    // A name set on the widget itself wins, then the button's own AccessibleName(), which drops
    // shortcut ampersands and can stand in for an empty caption; Qt's answer comes last.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty()) name = Button()->AccessibleName();
            if (!name.isEmpty()) return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) names << toggleAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Both names end in click(), which passes through TRadioButton::nextCheckState; that notes
        // whether the selection changed, and OnClick runs only if it did. A disabled button also
        // returns here, so the base class never sees these two actions.
        if (action == toggleAction() || action == pressAction()) {
            // A disabled button takes no pick; a selected one stays selected,
            // as a radio button does under the mouse.
            if (widget()->isEnabled()) Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because LayerInterface makes this class only for an object that passed a
    // dynamic_cast to TRadioButton.
    TRadioButton* Button() const { return static_cast<TRadioButton*>(widget()); }
};

// The edit field of a layer combo box. Its text can be read, selected and
// edited; an edit is made as typing makes it (through the field's own
// insertion, which reports the change as the user's), so the box runs its
// change handler.
class TComboEditAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit TComboEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // The result travels as a void pointer, and each base lies at its own address within the
    // object, so the cast to the exact interface must come before the conversion.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Value: return Edit()->text();
        case QAccessible::Name: {
            // The field is named by the label of its box.
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            // The label is a relation of the combo box, not of the field inside it, so the
            // question goes to the parent's interface. MakeBuddyLabel sets up such a label.
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(widget()->parentWidget());
            if (box == nullptr) return {};
            for (const auto& [label, relation] : box->relations(QAccessible::Label))
                if (label != nullptr) return label->text(QAccessible::Name);
            return {};
        }
        default: return QAccessibleWidget::text(t);
        }
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        // Setting the value replaces the whole text by way of replaceText, so it counts as typing
        // and is refused on a disabled or read-only field.
        if (t == QAccessible::Value) replaceText(0, characterCount(), text);
        else QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Edit()->isReadOnly();
        s.readOnly = Edit()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // ---- text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The field has at most one selection, numbered 0; for any other the offsets stay 0 and 0.
        // The end is exclusive: three characters selected from 2 give 2 and 5.
        if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Edit()->selectedText().size());
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    // With room for one selection only, adding one replaces the present one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0) return;
        // In a text of 5 characters, 2 and -1 become 2 and 5, which selects 3 characters.
        const auto [from, to] = Range(startOffset, endOffset);
        Edit()->setSelection(from, to - from);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const auto [from, to] = Range(startOffset, endOffset);
        return Edit()->text().mid(from, to - from);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString shown = Edit()->displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        // Measured from the cursor, whose place the field reports.
        const QRect cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics = Edit()->fontMetrics();
        // With the cursor at x = 50 after three characters of 8 pixels, offset 1 lies at 50 + 8 -
        // 24 = 34. Starting from the cursor takes in any sideways scrolling of the field.
        const int left = cursor.left() + metrics.horizontalAdvance(shown.left(offset)) -
                         metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
        return {Edit()->mapToGlobal(QPoint(left, cursor.top())),
                QSize(metrics.horizontalAdvance(shown.at(offset)), cursor.height())};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Each move scrolls the field to the cursor. The start comes last so that it is in view
        // even when the substring is wider than the field.
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // The field has one look throughout.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // ---- editable text
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        QLineEdit* edit = Edit();
        // insert() and del() also change a read-only field when called from code, so the refusal
        // has to be made here.
        if (!edit->isEnabled() || edit->isReadOnly()) return;
        const auto [from, to] = Range(startOffset, endOffset);
        // Without this return an empty edit would reach del(), which with nothing selected deletes
        // the character after the cursor.
        if (from == to && text.isEmpty()) return;
        // Moving the cursor also clears a selection the user had, which insert() would otherwise
        // overwrite.
        if (from == to) edit->setCursorPosition(from);
        else edit->setSelection(from, to - from);
        // insert() replaces the selection and reports the edit as typing does.
        if (text.isEmpty()) edit->del();
        else edit->insert(text);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // Offsets into the text, clamped to it and in order; -1 as the end means
    // the end of the text.
    std::pair<int, int> Range(int startOffset, int endOffset) const
    {
        const int count = characterCount();
        if (endOffset < 0) endOffset = count;
        const int from = std::clamp(startOffset, 0, count);
        // The lower bound is `from`, so reversed offsets give an empty range and are not swapped:
        // with 5 characters, 4 and 2 become 4 and 4, while -3 and 9 become 0 and 5.
        const int to = std::clamp(endOffset, from, count);
        return {from, to};
    }
};

// Qt calls this with the object's class name and then those of its base classes, hence the tests
// for Qt's names. A null result leaves the object to Qt's other factories. While only the Qt part
// of a control is constructed the dynamic_cast fails, so Qt's own interface is made then.
QAccessibleInterface* LayerInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("QRadioButton")) {
        if (auto* button = dynamic_cast<TRadioButton*>(object)) return new TRadioButtonAccessible(button);
    } else if (className == QLatin1String("QLineEdit")) {
        auto* edit = static_cast<QLineEdit*>(object);
        // Only the box's own edit field qualifies; other line edits keep Qt's interface.
        if (auto* box = dynamic_cast<TComboBox*>(edit->parentWidget()); box != nullptr && box->lineEdit() == edit)
            return new TComboEditAccessible(edit);
    }
    return nullptr;
}

}  // namespace

void UseWidgetAccessibility(QObject& control)
{
    // The static initialiser runs once, however many controls are made.
    static const bool installed = [] {
        QAccessible::installFactory(LayerInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // The query returns the interface Qt already holds for the object, or has one made now by the
    // factory; one of the two classes here is kept.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&control);
    if (made == nullptr || dynamic_cast<TRadioButtonAccessible*>(made) != nullptr ||
        dynamic_cast<TComboEditAccessible*>(made) != nullptr)
        return;
    // Deleting by id also removes the interface from Qt's cache, so the next query asks
    // LayerInterface again, now with the control's full type in place.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace ziwei
