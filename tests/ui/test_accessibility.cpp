// The program as a screen reader works it: every pick made through Qt's
// accessibility interfaces alone (the Toggle and Press actions, the year box's
// editable text and its list), the names of every group and question, and
// where the keyboard focus starts.
#include <QAbstractItemView>
#include <QAccessible>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>

#include <map>
#include <string>

#include "mainwindow_support.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

QAccessibleInterface* Iface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString NameOf(QObject* object) { return Iface(object)->text(QAccessible::Name); }

// Runs an action of the object's accessible interface; an action it does not
// offer is a failure.
void DoAction(QAccessibleInterface* a, const QString& action)
{
    QAccessibleActionInterface* actions = a != nullptr ? a->actionInterface() : nullptr;
    if (actions == nullptr || !actions->actionNames().contains(action)) {
        QTest::qFail(qPrintable("no " + action + " action on " + (a ? a->text(QAccessible::Name) : "nothing")),
                     __FILE__, __LINE__);
        return;
    }
    actions->doAction(action);
}
void Toggle(QObject* object) { DoAction(Iface(object), QAccessibleActionInterface::toggleAction()); }
void PressByAccess(QObject* object) { DoAction(Iface(object), QAccessibleActionInterface::pressAction()); }

// Replaces the whole text of the combo box's edit field through its editable
// text, as a screen reader sets a text.
void SetTextByAccess(TComboBox* box, const QString& text)
{
    QAccessibleInterface* edit = Iface(box->lineEdit());
    QVERIFY(edit != nullptr && edit->editableTextInterface() != nullptr && edit->textInterface() != nullptr);
    edit->editableTextInterface()->replaceText(0, edit->textInterface()->characterCount(), text);
}

// Toggles the item of the combo box's list that reads `text`.
void PickFromListByAccess(TComboBox* box, const QString& text)
{
    QAccessibleInterface* list = Iface(box->view());
    QVERIFY(list != nullptr);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item != nullptr && item->text(QAccessible::Name) == text) {
            DoAction(item, QAccessibleActionInterface::toggleAction());
            return;
        }
    }
    QFAIL(qPrintable("no list item " + text));
}

// Every captioned group of the dialog reads its own caption, and the named
// ones read exactly the names given.
void CheckGroupNames(QWidget& dialog, const std::map<QString, QString>& names)
{
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (!box->title().isEmpty()) QCOMPARE(NameOf(box), box->title());
    for (const auto& [objectName, name] : names) {
        auto* w = dialog.findChild<QWidget*>(objectName);
        QVERIFY2(w != nullptr, qPrintable(objectName));
        QCOMPARE(NameOf(w), name);
    }
}

// Presses the button through accessibility while `steps` answer the dialogs it
// opens; true when every step ran, nothing else appeared and every dialog has
// closed. (The Press action of a push button clicks it a moment later.)
bool RunByAccess(std::deque<TStep> steps, QObject* button)
{
    TModalScript script(std::move(steps));
    PressByAccess(button);
    QElapsedTimer waited;
    waited.start();
    while (!(script.Finished() && QApplication::activeModalWidget() == nullptr) && waited.elapsed() < 20000)
        QTest::qWait(10);
    return script.Finished() && QApplication::activeModalWidget() == nullptr;
}

// ---- the birth, in the stem-and-branch mode and by typing the year
TStep BirthYearByText()
{
    return [](QWidget& dialog) {
        auto* f = As<TYrInForm>(dialog);
        if (f == nullptr) return;
        CheckGroupNames(dialog, {{"MainGBox", "輸入出生年"}, {"GonRGroup", "出生年天干"}, {"JiGBox", "出生年地支"}});
        // The stem group is a pick away: toggling the mode enables it.
        Toggle(f->GJRButton);
        QVERIFY(f->GonRGroup->isEnabled());
        Toggle(f->GCRButton);
        QVERIFY(f->GCYrNumComboBox->isEnabled());
        QVERIFY(!f->GonRGroup->isEnabled());
        // Before a year is typed the two choices have no caption, yet a name.
        QCOMPARE(f->GJYr0RButton->Caption(), std::string());
        QCOMPARE(NameOf(f->GJYr0RButton), QString("該年農曆新年前所屬的干支年"));
        QCOMPARE(NameOf(f->GJYr1RButton), QString("該年農曆新年或以後所屬的干支年"));
        SetTextByAccess(f->GCYrNumComboBox, "1984");
        QCOMPARE(NameOf(f->GJYr0RButton), QString("2月2日前屬癸亥年"));
        QCOMPARE(f->GJYr0RButton->Caption(), std::string("2月2日前屬癸亥年"));
        QCOMPARE(f->GJYr1RButton->Caption(), std::string("2月2日或以後屬甲子年"));
        QCOMPARE(NameOf(f->GJYr1RButton), QString("2月2日或以後屬甲子年"));
        Toggle(f->GJYr1RButton);
        QVERIFY(f->OKButton->isEnabled());
        PressByAccess(f->OKButton);
    };
}

TStep BirthLeapMonth()
{
    return [](QWidget& dialog) {
        auto* f = As<TMthInForm>(dialog);
        if (f == nullptr) return;
        Toggle(f->LCInRButton);
        Toggle(f->LCMthRGroup->Item(9));  // 十月, the month 1984 repeats
        QVERIFY(f->LeapMthRGroup->isEnabled());
        QVERIFY(!f->OKButton->isEnabled());
        CheckGroupNames(dialog, {{"LeapMthRGroup", "是潤月嗎?"}, {"GCMthRGroup", "1984年陽曆出生月份"}});
        QCOMPARE(NameOf(f->LeapMthRGroup->Item(0)), QString("是"));
        Toggle(f->LeapMthRGroup->Item(0));
        PressByAccess(f->OKButton);
    };
}

TStep LunarDayByAccess(int day)
{
    return [day](QWidget& dialog) {
        auto* f = As<TDayInForm>(dialog);
        if (f == nullptr) return;
        CheckGroupNames(dialog, {});
        Toggle(f->LCInRButton);
        Toggle(f->DayRGroup->Item(day - 1));
        PressByAccess(f->OKButton);
    };
}

TStep HourByAccess(int item)
{
    return [item](QWidget& dialog) {
        auto* f = As<THrInForm>(dialog);
        if (f == nullptr) return;
        CheckGroupNames(dialog, {});
        Toggle(f->HrRGroup->Item(item - 1));
        PressByAccess(f->OKButton);
    };
}

// ---- the target, by the Gregorian year picked from the list and a Gregorian month and day
TStep TargetYearFromList()
{
    return [](QWidget& dialog) {
        auto* f = As<TYrInForm>(dialog);
        if (f == nullptr) return;
        CheckGroupNames(dialog, {{"MainGBox", "輸入推算年"}, {"GonRGroup", "推算年天干"}, {"JiGBox", "推算年地支"}});
        QCOMPARE(NameOf(f->GCYrNumComboBox->lineEdit()), QString("陽曆推算年份"));
        Toggle(f->GCRButton);
        PickFromListByAccess(f->GCYrNumComboBox, "2024");
        QCOMPARE(f->GCYrNumComboBox->Text(), std::string("2024"));
        QCOMPARE(f->GJYr1RButton->Caption(), std::string("2月10日或以後屬甲辰年"));
        Toggle(f->GJYr1RButton);
        PressByAccess(f->OKButton);
    };
}

TStep TargetGregorianMonth(int month)
{
    return [month](QWidget& dialog) {
        auto* f = As<TMthInForm>(dialog);
        if (f == nullptr) return;
        CheckGroupNames(dialog, {{"GCMthRGroup", "2024年陽曆推算月份"}});
        Toggle(f->GCInRButton);
        Toggle(f->GCMthRGroup->Item(month - 1));
        PressByAccess(f->OKButton);
    };
}

TStep TargetGregorianDay(int day)
{
    return [day](QWidget& dialog) {
        auto* f = As<TDayInForm>(dialog);
        if (f == nullptr) return;
        CheckGroupNames(dialog, {});
        Toggle(f->GCInRButton);
        Toggle(f->GCDayRGroup->Item(day - 1));
        PressByAccess(f->OKButton);
    };
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }
    void birthAndTargetByAccessibilityAlone();
    void yearBoxRelatesToItsLabel();
    void firstFocusIsTheBirthButton();
};

void AccessibilityTest::birthAndTargetByAccessibilityAlone()
{
    TMainForm f;
    f.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    QVERIFY(
        RunByAccess({BirthYearByText(), BirthLeapMonth(), LunarDayByAccess(10), HourByAccess(1)}, f.GetBDateButton));
    QCOMPARE(f.B_LCLabel->Caption(), std::string("陰曆:  甲子(1984)年  乙亥潤十月  庚午初十日  丙子時"));
    QCOMPARE(f.Request.B_Leap, true);

    Toggle(f.MFRGroup->Item(1));
    QVERIFY(f.Request.IsFemale);
    QVERIFY(f.TDRGroup->isEnabled());
    Toggle(f.TDRGroup->Item(0));
    QVERIFY(f.PTypeRGroup->isEnabled());
    Toggle(f.PTypeRGroup->Item(4));  // 流日
    QCOMPARE(f.Request.PType, PTypeDay);
    QVERIFY(f.GetCDateButton->isEnabled());

    QVERIFY(RunByAccess({TargetYearFromList(), TargetGregorianMonth(5), TargetGregorianDay(20)}, f.GetCDateButton));
    QCOMPARE(f.C_GCLabel->Caption(), std::string("陽曆:  2024年 5月 20日  星期一"));
    QVERIFY(f.ComputeButton->isEnabled());
    PressByAccess(f.ComputeButton);
    QTRY_COMPARE(f.CmpResultLabel->Caption(), std::string("推算星盤成功"));
    QVERIFY(f.DisplayPButton->isEnabled());
}

void AccessibilityTest::yearBoxRelatesToItsLabel()
{
    TYrInForm f(nullptr);
    QAccessibleInterface* box = Iface(f.GCYrNumComboBox);
    QCOMPARE(box->role(), QAccessible::ComboBox);
    // Its label is related to it, as Qt relates labels on Linux.
    bool labelled = false;
    for (const auto& [other, relation] : box->relations(QAccessible::Label))
        labelled = labelled || other->object() == f.GCLabel;
    QVERIFY(labelled);
    QAccessibleInterface* edit = Iface(f.GCYrNumComboBox->lineEdit());
    QCOMPARE(edit->role(), QAccessible::EditableText);
    QCOMPARE(edit->text(QAccessible::Name), QString("陽曆出生年份"));
    QCOMPARE(edit->text(QAccessible::Value), QString("1950"));
    QCOMPARE(edit->textInterface()->text(0, 2), QString("19"));
    // A disabled box takes no text from assistive technology either.
    edit->editableTextInterface()->replaceText(0, 4, "1984");
    QCOMPARE(f.GCYrNumComboBox->Text(), std::string("1950"));
}

void AccessibilityTest::firstFocusIsTheBirthButton()
{
    TMainForm f;
    // The window's own focus control, which takes the keys even when no
    // window manager ever activates the window.
    QCOMPARE(f.focusWidget(), f.GetBDateButton);
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(QApplication::focusWidget(), f.GetBDateButton);
    // Space at start opens the birth wizard, not the end of the program.
    QVERIFY(RunScript({QuitStep()}, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }));
    QVERIFY(f.isVisible());
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
