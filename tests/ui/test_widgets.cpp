// The widget layer's own contract: handlers run for user actions only, the
// radio-group and radio-button selection rules, the combo box's events,
// modal forms and exceptions, accessibility, and the CJK fonts.
#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

#include <memory>
#include <stdexcept>

#include "tests/ui/ui_test_support.h"
#include "ui/fonts.h"
#include "ui/widgets.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

// A top-level form with a radio group of four items in two columns.
struct GroupFixture {
    // Must stay declared before `group`: members are initialised in declaration order, and the
    // group is built as a child of this form.
    std::unique_ptr<TForm> form = MakeForm<TForm>(nullptr);
    TRadioGroup* group = MakeChild<TRadioGroup>(*form, "Group", "組", 2);
    // Counts runs of the group's handler; a test compares it before and after an action to see
    // whether the action counted as a user's pick.
    int clicks = 0;

    GroupFixture()
    {
        for (const char* item : {"甲", "乙", "丙", "丁"}) group->AddItem(item);
        group->SetBounds(10, 10, 200, 100);
        // The handler holds the fixture's address, so a fixture must stay where it was built for
        // as long as its group can be clicked.
        group->OnClick = [this] { ++clicks; };
        form->SetFixedClientSize(240, 140);
        form->Show();
    }
};

// Reads the name as a screen reader would get it. Qt keeps ownership of the interface, so it isn't
// deleted here.
QString AccessibleName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
QAccessible::Role AccessibleRole(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->role(); }

}  // namespace

// Each test builds its own form, so no selection or count carries over from one to the next.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    // The fonts are set before the first form exists, so each form in these tests is built with
    // them.
    void initTestCase() { UseProgramFonts(); }

    void radioGroupRunsClickOnlyForUserPicksOfNewItems()
    {
        GroupFixture f;
        // Selecting by index and clearing with -1 are the program's own doing: the selection
        // follows, the handler stays silent.
        f.group->SetItemIndex(2);
        f.group->SetItemIndex(-1);
        QCOMPARE(f.clicks, 0);
        QCOMPARE(f.group->ItemIndex(), -1);

        // A pick moves the count and the index together: item 1 gives count 1, item 3 gives count
        // 2. The repeated click between them leaves both alone.
        Click(f.group->Item(1));
        QCOMPARE(f.clicks, 1);
        QCOMPARE(f.group->ItemIndex(), 1);
        Click(f.group->Item(1));  // the selected item again
        QCOMPARE(f.clicks, 1);
        Click(f.group->Item(3));
        QCOMPARE(f.clicks, 2);
        QCOMPARE(f.group->ItemIndex(), 3);

        // Disabling the group has to reach its items too, since the click goes straight to item 0.
        // The earlier selection, item 3, survives.
        f.group->SetEnabled(false);
        Click(f.group->Item(0));
        QCOMPARE(f.clicks, 2);
        QCOMPARE(f.group->ItemIndex(), 3);
    }

    void radioGroupKeyboardPicksRunClick()
    {
        GroupFixture f;
        // The window must be active before its items can hold the keyboard focus that the arrow
        // key moves.
        QVERIFY(Activate(*f.form));
        QTest::keyClick(f.group->Item(2), Qt::Key_Space);  // space on an item not selected
        QCOMPARE(f.clicks, 1);
        QCOMPARE(f.group->ItemIndex(), 2);
        QTest::keyClick(f.group->Item(2), Qt::Key_Space);  // space on the selected item
        QCOMPARE(f.clicks, 1);

        f.group->Item(0)->setFocus(Qt::TabFocusReason);
        // Puts the selection back to the first item without running the handler. The count is
        // still 1 here, so the 2 expected below can come only from the arrow key.
        f.group->SetItemIndex(0);
        QTest::keyClick(f.group->Item(0), Qt::Key_Down);  // arrow to the next item
        QCOMPARE(f.group->ItemIndex(), 1);
        QCOMPARE(f.clicks, 2);
    }

    void radioGroupLaysItemsColumnByColumnAndDeletes()
    {
        GroupFixture f;
        // Four items in two columns: 甲 乙 down the first column, 丙 丁 down the second.
        QCOMPARE(f.group->Item(0)->x(), f.group->Item(1)->x());
        // Filling by columns puts item 1 under item 0 and item 2 at the top of the next column;
        // filling by rows would put item 1 beside item 0 and fail here.
        QVERIFY(f.group->Item(1)->y() > f.group->Item(0)->y());
        QVERIFY(f.group->Item(2)->x() > f.group->Item(0)->x());

        f.group->SetItemIndex(3);
        // Deleting the selected item leaves nothing selected, rather than passing the selection to
        // a neighbour.
        f.group->DeleteItem(3);
        QCOMPARE(f.group->Count(), 3);
        QCOMPARE(f.group->ItemIndex(), -1);
        QCOMPARE(f.group->ItemCaption(2), std::string("丙"));
        // The later items move up by one: 乙 goes from index 1 to index 0. Neither deletion counts
        // as a click.
        f.group->DeleteItem(0);
        QCOMPARE(f.group->ItemCaption(0), std::string("乙"));
        QCOMPARE(f.clicks, 0);
    }

    // Exclusion goes by direct parent: `a` and `b` sit on the form, `c` in a box of its own.
    void radioButtonsOfOneParentExcludeEachOther()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* a = MakeChild<TRadioButton>(*form, "A", "甲");
        auto* b = MakeChild<TRadioButton>(*form, "B", "乙");
        auto* box = MakeChild<TGroupBox>(*form, "Box", "");
        auto* c = MakeChild<TRadioButton>(*box, "C", "丙");
        a->SetBounds(0, 0, 60, 20);
        b->SetBounds(0, 30, 60, 20);
        box->SetBounds(0, 60, 100, 50);
        c->SetBounds(5, 20, 60, 20);
        int clicksA = 0;
        a->OnClick = [&] { ++clicksA; };
        form->SetFixedClientSize(120, 120);
        form->Show();

        Click(c);
        Click(a);
        QVERIFY(a->Checked() && c->Checked());  // another parent: no exclusion
        Click(a);
        QCOMPARE(clicksA, 1);  // clicking the selected button runs nothing
        Click(b);
        QVERIFY(!a->Checked() && b->Checked());
        // A user can't clear a selected radio button by clicking it, but the program can, leaving
        // the parent with none selected.
        b->SetChecked(false);  // the program may deselect the selected one
        QVERIFY(!b->Checked());
        // Selecting from code leaves the count at 1, the single run that came from the first click
        // on `a`.
        a->SetChecked(true);
        QCOMPARE(clicksA, 1);
    }

    void buttonRunsClickForUserPressOnly()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* button = MakeChild<TButton>(*form, "OK", "下一步");
        form->SetFixedClientSize(100, 50);
        int clicks = 0;
        button->OnClick = [&] { ++clicks; };
        form->Show();
        button->SetCaption("再一步");
        // The new caption and the click on the disabled button must both leave the count at 0; the
        // same click counts once the button is enabled again.
        button->SetEnabled(false);
        Click(button);
        QCOMPARE(clicks, 0);
        button->SetEnabled(true);
        Click(button);
        QCOMPARE(clicks, 1);
        QCOMPARE(button->Caption(), std::string("再一步"));
    }

    void comboBoxChangeAndEnter()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* other = MakeChild<TButton>(*form, "Other", "其他");
        auto* box = MakeChild<TComboBox>(*form, "Box");
        for (const char* item : {"1864", "1865", "1866"}) box->AddItem(item);
        form->SetFixedClientSize(200, 100);
        other->SetBounds(0, 0, 80, 30);
        box->SetBounds(0, 40, 100, 30);
        // Counted apart because they answer to different things: `changes` to a new text or pick
        // by the user, `enters` to focus the user brings in.
        int changes = 0, enters = 0;
        box->OnChange = [&] { ++changes; };
        box->OnEnter = [&] { ++enters; };
        form->Show();
        QVERIFY(Activate(*form));

        box->SetItemIndex(1);
        box->SetText("1866");
        // The focus reason tells the two cases apart: OtherFocusReason stands for the program,
        // TabFocusReason for the user's Tab key.
        other->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::OtherFocusReason);  // focus set by the program
        QCOMPARE(changes, 0);
        QCOMPARE(enters, 0);

        // The focus has to leave the box first, or giving it focus again would be no entry at all.
        other->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(enters, 1);
        // Starts the arrow key from a known row: Down goes from 0 to 1 and makes the first counted
        // change. Setting row 0 itself adds none.
        box->SetItemIndex(0);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(changes, 1);
        QCOMPARE(box->ItemIndex(), 1);

        // Unlike a radio group, where picking the selected item again is silent, the box reports a
        // repeated pick.
        PickFromList(box, 1);  // the same item again is a change too
        QCOMPARE(changes, 2);
        QCOMPARE(box->ItemIndex(), 1);
        QCOMPARE(box->Count(), 3);

        TypeInto(box, "18x5");
        // Typing may report a change per key, so the test asks only for more than the 2 already
        // counted, not for an exact number.
        QVERIFY(changes > 2);
        // The text matches no row, so no row may stay selected. Typing a listed text, as below,
        // selects its row: "1866" is row 2.
        QCOMPARE(box->ItemIndex(), -1);
        QCOMPARE(box->Count(), 3);  // typed text is never added to the list
        TypeInto(box, "1866");
        QCOMPARE(box->ItemIndex(), 2);
    }

    // Toggle and Press of a radio item pick it as a click does: the handler
    // runs once for a new pick, never for the selected item, a disabled
    // group or the program's own selection.
    void assistiveTechnologyPicksRadioItems()
    {
        GroupFixture f;
        // Requires the action to be offered before doing it. Qt ignores an action name it doesn't
        // know, so without this check a missing action would look like one that had no effect.
        const auto act = [](QWidget* w, const QString& action) {
            QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(w)->actionInterface();
            QVERIFY(actions != nullptr);
            QVERIFY(actions->actionNames().contains(action));
            actions->doAction(action);
        };
        const QString toggle = QAccessibleActionInterface::toggleAction();
        act(f.group->Item(1), toggle);
        QCOMPARE(f.clicks, 1);
        QCOMPARE(f.group->ItemIndex(), 1);
        // The accessible state has to agree with the group's own index, since a screen reader
        // announces the former.
        QVERIFY(QAccessible::queryAccessibleInterface(f.group->Item(1))->state().checked);
        act(f.group->Item(1), toggle);  // the selected item stays selected
        QCOMPARE(f.clicks, 1);
        QCOMPARE(f.group->ItemIndex(), 1);
        act(f.group->Item(2), QAccessibleActionInterface::pressAction());
        QCOMPARE(f.clicks, 2);
        QCOMPARE(f.group->ItemIndex(), 2);
        act(f.group->Item(2), QAccessibleActionInterface::pressAction());
        QCOMPARE(f.clicks, 2);
        // Clearing from code must not run the handler. It also gives the disabled check below a
        // clear start: the index has to remain -1.
        f.group->SetItemIndex(-1);
        QCOMPARE(f.clicks, 2);
        f.group->SetEnabled(false);
        QAccessibleInterface* off = QAccessible::queryAccessibleInterface(f.group->Item(0));
        QVERIFY(!off->actionInterface()->actionNames().contains(toggle));
        // The action is not offered, yet a client could still ask for it by name; that must do
        // nothing either.
        off->actionInterface()->doAction(toggle);
        QCOMPARE(f.clicks, 2);
        QCOMPARE(f.group->ItemIndex(), -1);
    }

    // The combo box's text edited and its list picked through accessibility
    // run the change handler as typing and picking do; the program's own
    // changes run none.
    void assistiveTechnologyEditsAndPicksComboBox()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* box = MakeChild<TComboBox>(*form, "Box");
        for (const char* item : {"1864", "1865", "1866"}) box->AddItem(item);
        int changes = 0;
        box->OnChange = [&] { ++changes; };
        // The edit field has an accessible interface of its own, apart from the combo box's; the
        // text edits below go through it.
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(box->lineEdit());
        QVERIFY(edit->editableTextInterface() != nullptr);
        QAccessibleEditableTextInterface* text = edit->editableTextInterface();

        // Replacing is one edit to the user and must count once, though it both removes and adds
        // text. The result "1866" is row 2.
        text->replaceText(0, 4, "1866");
        QCOMPARE(changes, 1);
        QCOMPARE(box->ItemIndex(), 2);
        // The end position is exclusive: removing 2 to 4 from "1866" leaves "18". Inserting "65"
        // at 2 then gives "1865", which is row 1.
        text->deleteText(2, 4);
        QCOMPARE(changes, 2);
        QCOMPARE(box->Text(), std::string("18"));
        text->insertText(2, "65");
        QCOMPARE(changes, 3);
        QCOMPARE(box->ItemIndex(), 1);
        edit->setText(QAccessible::Value, "1864");
        QCOMPARE(changes, 4);
        QCOMPARE(box->Text(), std::string("1864"));

        // Row 1 and then the text "1866" are set by the program, so the count stays at 4 before
        // the list is tried.
        box->SetItemIndex(1);
        box->SetText("1866");
        QCOMPARE(changes, 4);

        // The list: an item's Toggle action, and the list's row selection.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box->view());
        QCOMPARE(list->childCount(), 3);
        QAccessibleInterface* first = list->child(0);
        QCOMPARE(first->text(QAccessible::Name), QString("1864"));
        // The box shows "1866" at this point, so the toggle really moves it to "1864" and counts
        // as change 5.
        first->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(changes, 5);
        QCOMPARE(box->Text(), std::string("1864"));
        QVERIFY(list->tableInterface() != nullptr);
        // Selecting a row is a second way in for assistive tools, separate from the item's action,
        // and must run the handler just the same.
        list->tableInterface()->selectRow(1);
        QCOMPARE(changes, 6);
        QCOMPARE(box->ItemIndex(), 1);
    }

    // A group inside another group is named by its own caption, not by the
    // outer one's; one without a caption by the name its window gave it.
    void nestedGroupsReadTheirOwnCaption()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* outer = MakeChild<TGroupBox>(*form, "Outer", "輸入出生年");
        auto* stems = MakeChild<TRadioGroup>(*outer, "Stems", "出生年天干", 10);
        auto* branches = MakeChild<TGroupBox>(*outer, "Branches", "出生年地支");
        auto* question = MakeChild<TRadioGroup>(*outer, "Question", "", 2);
        // A fallback name. It differs in wording from the caption set later, so the checks can
        // tell which of the two was read.
        question->SetAccessibleName("是潤月嗎?");
        QCOMPARE(AccessibleName(stems), QString("出生年天干"));
        QCOMPARE(AccessibleName(branches), QString("出生年地支"));
        QCOMPARE(AccessibleName(question), QString("是潤月嗎?"));
        stems->SetCaption("推算年天干");
        branches->SetCaption("推算年地支");
        question->SetCaption("是閏月嗎");
        QCOMPARE(AccessibleName(stems), QString("推算年天干"));
        QCOMPARE(AccessibleName(branches), QString("推算年地支"));
        QCOMPARE(AccessibleName(question), QString("是閏月嗎"));
        // Removing the caption brings the fallback back, so setting a caption must not overwrite
        // the given name.
        question->SetCaption("");
        QCOMPARE(AccessibleName(question), QString("是潤月嗎?"));
    }

    void modalFormClosesAndRethrowsHandlerException()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* button = MakeChild<TButton>(*form, "Boom", "Boom");
        button->SetBounds(0, 0, 80, 30);
        // Qt doesn't support exceptions passing through its event loop, so the form has to hold
        // this one and throw it again from ShowModal.
        button->OnClick = [] { throw std::runtime_error("handler failed"); };
        // Registered before ShowModal, which doesn't return until the form closes; the click
        // happens while the form is up.
        WhileModal<TForm>([&](TForm&) { Click(button); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form->ShowModal());
        // The exception must not leave the form half open: it is hidden and no longer counts as
        // modal once the caller sees the error.
        QVERIFY(!form->isVisible());
        QVERIFY(!form->InModal());
    }

    void escapeClosesOnlyModalForms()
    {
        auto form = MakeForm<TForm>(nullptr);
        form->Show();
        // Sent to a form opened with Show, not ShowModal, so Escape has to be ignored.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());  // a top-level window stays

        auto dialog = MakeForm<TForm>(form.get());
        WhileModal<TForm>([](TForm& shown) {
            // Closes the dialog, which also lets the blocking ShowModal below return.
            QTest::keyClick(&shown, Qt::Key_Escape);
            QVERIFY(!shown.isVisible());
        });
        dialog->ShowModal();
    }

    void enterPressesOnlyTheFocusedButton()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* first = MakeChild<TButton>(*form, "First", "第一");
        auto* radio = MakeChild<TRadioButton>(*form, "Radio", "甲");
        form->SetFixedClientSize(100, 80);
        first->SetBounds(0, 0, 80, 30);
        radio->SetBounds(0, 40, 80, 30);
        int clicks = 0;
        first->OnClick = [&] { ++clicks; };
        form->Show();
        QVERIFY(Activate(*form));
        radio->setFocus(Qt::TabFocusReason);
        // Return on the radio button must not reach the push button, so the form treats none of
        // its buttons as a default one.
        QTest::keyClick(radio, Qt::Key_Return);
        QCOMPARE(clicks, 0);
        first->setFocus(Qt::TabFocusReason);
        // With the focus on the button itself, the same key presses it, exactly once.
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(clicks, 1);
    }

    void controlsReportRoleAndCaption()
    {
        auto form = MakeForm<TForm>(nullptr);
        form->SetCaption("年份輸入表");
        auto* button = MakeChild<TButton>(*form, "OK", "下一步");
        auto* radio = MakeChild<TRadioButton>(*form, "R", "以干支輸入");
        auto* group = MakeChild<TRadioGroup>(*form, "G", "出生年天干", 2);
        group->AddItem("甲");
        auto* box = MakeChild<TGroupBox>(*form, "B", "出生年地支");
        auto* label = MakeChild<TLabel>(*form, "L", "陽曆出生年份");
        auto* combo = MakeChild<TComboBox>(*form, "C");
        // A combo box has no caption, so it takes its accessible name from the label that has it
        // as buddy.
        label->setBuddy(combo);
        auto* memo = MakeChild<TMemo>(*form, "M");
        // The line break goes in as \r\n and is read back below as a single \n.
        memo->SetText("紫微\r\n天機");

        QCOMPARE(AccessibleName(form.get()), QString("年份輸入表"));
        QCOMPARE(AccessibleRole(button), QAccessible::Button);
        QCOMPARE(AccessibleName(button), QString("下一步"));
        QCOMPARE(AccessibleRole(radio), QAccessible::RadioButton);
        QCOMPARE(AccessibleName(radio), QString("以干支輸入"));
        QCOMPARE(AccessibleRole(group), QAccessible::Grouping);
        QCOMPARE(AccessibleName(group), QString("出生年天干"));
        QCOMPARE(AccessibleRole(group->Item(0)), QAccessible::RadioButton);
        QCOMPARE(AccessibleName(group->Item(0)), QString("甲"));
        QCOMPARE(AccessibleRole(box), QAccessible::Grouping);
        QCOMPARE(AccessibleName(box), QString("出生年地支"));
        QCOMPARE(AccessibleRole(label), QAccessible::StaticText);
        QCOMPARE(AccessibleName(label), QString("陽曆出生年份"));
        QCOMPARE(AccessibleRole(combo), QAccessible::ComboBox);
        QCOMPARE(AccessibleName(combo), QString("陽曆出生年份"));
        QCOMPARE(AccessibleRole(memo), QAccessible::EditableText);
        QCOMPARE(QAccessible::queryAccessibleInterface(memo)->text(QAccessible::Value), QString("紫微\n天機"));
        // The role alone says editable text, so the read-only state is what tells a screen reader
        // that typing won't work.
        QVERIFY(QAccessible::queryAccessibleInterface(memo)->state().readOnly);

        // Captions changed by the program reach assistive technology too.
        button->SetCaption("退出");
        group->SetCaption("推算年天干");
        box->SetCaption("推算年地支");
        // One change, two names: the combo box has to follow its label's new caption as well,
        // though nothing is set on the box itself.
        label->SetCaption("陽曆推算年份");
        form->SetCaption("月份輸入表");
        QCOMPARE(AccessibleName(button), QString("退出"));
        QCOMPARE(AccessibleName(group), QString("推算年天干"));
        QCOMPARE(AccessibleName(box), QString("推算年地支"));
        QCOMPARE(AccessibleName(label), QString("陽曆推算年份"));
        QCOMPARE(AccessibleName(combo), QString("陽曆推算年份"));
        QCOMPARE(AccessibleName(form.get()), QString("月份輸入表"));
    }

    void memoIsReadOnlyPlainText()
    {
        auto form = MakeForm<TForm>(nullptr);
        auto* memo = MakeChild<TMemo>(*form, "M");
        // The tags must come back as typed, not be taken as formatting. Both \r\n and a lone \r
        // end up as one \n.
        memo->SetText("<b>命宮</b>\r\n身宮\r");
        QCOMPARE(memo->Text(), std::string("<b>命宮</b>\n身宮\n"));
        form->Show();
        QTest::keyClicks(memo, "abc");
        QCOMPARE(memo->Text(), std::string("<b>命宮</b>\n身宮\n"));
    }

    void fontsCoverChineseText()
    {
        // Without the font package a substitute would be reported and the checks would fail for a
        // reason outside the program, so the test is skipped.
        if (!QFontDatabase::hasFamily("Noto Sans CJK TC")) QSKIP("fonts-noto-cjk is not installed");
        // QFontInfo reports the font really in use, not the one asked for, so a silent
        // substitution shows up here.
        QCOMPARE(QFontInfo(UiFont()).family(), QString("Noto Sans CJK TC"));
        QCOMPARE(QFontInfo(MemoFont()).family(), QString("Noto Sans Mono CJK TC"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString("Noto Sans CJK TC"));
        for (const QFont& font : {UiFont(), MemoFont()}) {
            const QFontMetrics metrics(font);
            // Besides common characters the set holds a rarer one, 廿, and a full-width bracket; a
            // missing one would be drawn from another font or as a box.
            for (const char32_t c : {U'紫', U'微', U'斗', U'數', U'潤', U'廿', U'（'}) QVERIFY(metrics.inFontUcs4(c));
        }
        // Latin letters and digits of the memo font all have one width.
        const QFontMetrics memo(MemoFont());
        // Takes narrow, wide and blank characters against "W": text lined up with spaces stays in
        // columns only if these widths agree.
        for (const QChar c : QString("iM0 .")) QCOMPARE(memo.horizontalAdvance(c), memo.horizontalAdvance('W'));
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
