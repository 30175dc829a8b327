// Helpers for driving the real dialogs in the UI tests: scripts that run
// inside a dialog's modal loop, and clicks, keys and picks as a user makes
// them.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "core/request.h"
#include "ui/widgets.h"

namespace ziwei {

// Readable pillars and dates in failed comparisons.
inline char* toString(const TGJRec& p)
{
    return QTest::toString(QString("{Gon %1, Ji %2, Num %3}").arg(p.Gon).arg(p.Ji).arg(p.Num));
}
inline char* toString(const TGCDate& d) { return QTest::toString(QString("%1-%2-%3").arg(d.Yr).arg(d.Mth).arg(d.Day)); }

}  // namespace ziwei

namespace ziwei::testing {

// Runs `script` on the form of type Form once it is shown modally (the next
// ShowModal or driver call), then closes the form if the script left it open,
// so that a failed check never leaves a test waiting.
template <class Form>
void WhileModal(std::function<void(Form&)> script)
{
    QTimer::singleShot(0, [script = std::move(script)] {
        QPointer<QWidget> shown = QApplication::activeModalWidget();
        auto* form = dynamic_cast<Form*>(shown.data());
        if (form == nullptr) {
            QTest::qFail("the expected dialog is not shown modally", __FILE__, __LINE__);
        } else {
            script(*form);
        }
        if (shown && shown->isVisible()) shown->close();
    });
}

// A mouse click where a user would click: on a radio button's indicator, in
// the middle of anything else.
inline void Click(QWidget* w)
{
    QVERIFY(w != nullptr);
    QPoint at = w->rect().center();
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Picks item `index` from the combo box's drop-down list with the mouse.
inline void PickFromList(QComboBox* box, int index)
{
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex item = box->model()->index(index, 0);
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Replaces the combo box's text by typing `text`.
inline void TypeInto(QComboBox* box, const QString& text)
{
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(box->lineEdit(), text);
}

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Makes the form the active window so that focus and keyboard work on it.
inline bool Activate(QWidget& w)
{
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace ziwei::testing

namespace ziwei::testing {

// Every visible control of `form` lies inside its parent and has at least
// the room its content needs, so no caption or item is cut off.
inline void CheckNothingClipped(QWidget& form)
{
    // Layouts settle in the event loop, before the user sees anything.
    // A nested layout that grows asks its parent's layout in turn.
    for (int round = 0; round < 5; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) continue;  // the box's own parts
        const QString what = w->objectName() + " (" + w->metaObject()->className() + ")";
        const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
        if (!inParent.contains(w->geometry())) faults << what + " leaves its parent";
        const QSize needed = w->minimumSizeHint();
        if (needed.isValid() && (w->width() < needed.width() || w->height() < needed.height()))
            faults << what + QString(" is %1x%2, needs %3x%4")
                                 .arg(w->width())
                                 .arg(w->height())
                                 .arg(needed.width())
                                 .arg(needed.height());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

}  // namespace ziwei::testing
