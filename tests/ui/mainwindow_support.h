// Helpers for driving the main window as a user would: a script of steps
// that answers the modal dialogs the window opens, one step per dialog, and
// steps that fill in the date dialogs.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/request.h"
#include "ui/DayInUnit.h"
#include "ui/HrInUnit.h"
#include "ui/MainUnit.h"
#include "ui/MthInUnit.h"
#include "ui/YrInUnit.h"

namespace ziwei::testing {

using TStep = std::function<void(QWidget& dialog)>;

// Answers modal dialogs in the order they appear: each newly shown modal
// widget gets the next step. A dialog that appears when no step is left, or
// that stays open for more than a few seconds, is closed and counted as a
// failure, so a broken script never hangs the test.
class TModalScript {
public:
    explicit TModalScript(std::deque<TStep> steps) : steps_(std::move(steps))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(5);
    }

    int Remaining() const { return static_cast<int>(steps_.size()); }
    int Unexpected() const { return unexpected_; }
    // True when every step ran and nothing unexpected was shown.
    bool Finished() const { return steps_.empty() && unexpected_ == 0; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (modal != top_) {
            top_ = modal;
            shown_.start();
        } else if (shown_.elapsed() > 5000) {
            ++unexpected_;
            modal->close();
            return;
        }
        // A dialog shown again after a message box over it closed is the
        // same dialog, not a new one.
        for (const QPointer<QWidget>& done : handled_)
            if (done == modal) return;
        handled_.emplace_back(modal);
        if (steps_.empty()) {
            ++unexpected_;
            modal->close();
            return;
        }
        TStep step = std::move(steps_.front());
        steps_.pop_front();
        // Run from a fresh timer, so that a step that opens another modal
        // dialog (a message box) leaves this poll free to answer it.
        QTimer::singleShot(0, modal, [modal, step = std::move(step)] { step(*modal); });
    }

    std::deque<TStep> steps_;
    QTimer poll_;
    QPointer<QWidget> top_;
    std::vector<QPointer<QWidget>> handled_;
    QElapsedTimer shown_;
    int unexpected_ = 0;
};

// Runs `action` while `steps` answer the dialogs it opens; true when every
// step ran and no other dialog appeared.
inline bool RunScript(std::deque<TStep> steps, const std::function<void()>& action)
{
    TModalScript script(std::move(steps));
    action();
    if (!script.Finished()) qWarning("script: %d steps left, %d unexpected", script.Remaining(), script.Unexpected());
    return script.Finished();
}

// The dialog as the form the step expects; a different dialog is a failure
// of the script and is closed.
template <class Form>
Form* As(QWidget& dialog)
{
    auto* form = dynamic_cast<Form*>(&dialog);
    if (form == nullptr) {
        QTest::qFail((std::string("unexpected dialog ") + dialog.metaObject()->className()).c_str(), __FILE__,
                     __LINE__);
        dialog.close();
    }
    return form;
}

// Clicks an enabled button; a disabled one is a failure of the script.
inline void Press(QAbstractButton* button)
{
    if (button == nullptr || !button->isEnabled()) {
        QTest::qFail("button missing or disabled", __FILE__, __LINE__);
        return;
    }
    button->click();
}

// Year dialog: the lunar year whose main reference year is `mainYr`, by its
// stem and branch; with `nextGregorianYr` the date falls in the Gregorian
// year after it (before the lunar new year).
inline TStep YearStep(int mainYr, bool nextGregorianYr = false)
{
    return [=](QWidget& dialog) {
        auto* f = As<TYrInForm>(dialog);
        if (f == nullptr) return;
        Press(f->GJRButton);
        Press(f->GonRGroup->Item(Wrap10(static_cast<std::uint8_t>((mainYr - 3) % 10)) - 1));
        Press(f->JiRButtons[Wrap12(static_cast<std::uint8_t>((mainYr - 3) % 12)) - 1]);
        const auto column = static_cast<std::size_t>((mainYr - 1864) / 60);
        Press(nextGregorianYr ? f->NYrRButtons[column] : f->MYrRButtons[column]);
        Press(f->OKButton);
    };
}

// Month dialog: a lunar month, answering the leap question when it is asked.
inline TStep MonthStep(int month, bool leap = false)
{
    return [=](QWidget& dialog) {
        auto* f = As<TMthInForm>(dialog);
        if (f == nullptr) return;
        Press(f->LCInRButton);
        Press(f->LCMthRGroup->Item(month - 1));
        if (f->LeapMthRGroup->isEnabled()) Press(f->LeapMthRGroup->Item(leap ? 0 : 1));
        Press(f->OKButton);
    };
}

// Month dialog: a Gregorian month.
inline TStep GregorianMonthStep(int month)
{
    return [=](QWidget& dialog) {
        auto* f = As<TMthInForm>(dialog);
        if (f == nullptr) return;
        Press(f->GCInRButton);
        Press(f->GCMthRGroup->Item(month - 1));
        Press(f->OKButton);
    };
}

// Day dialog: a lunar day, or with `gregorian` a Gregorian day.
inline TStep DayStep(int day, bool gregorian = false)
{
    return [=](QWidget& dialog) {
        auto* f = As<TDayInForm>(dialog);
        if (f == nullptr) return;
        Press(gregorian ? f->GCInRButton : f->LCInRButton);
        Press((gregorian ? f->GCDayRGroup : f->DayRGroup)->Item(day - 1));
        Press(f->OKButton);
    };
}

// Hour dialog: item 1 (early 子) .. 13 (late 子).
inline TStep HourStep(int item)
{
    return [=](QWidget& dialog) {
        auto* f = As<THrInForm>(dialog);
        if (f == nullptr) return;
        Press(f->HrRGroup->Item(item - 1));
        Press(f->OKButton);
    };
}

// "退出" in whichever date dialog is open.
inline TStep QuitStep()
{
    return [](QWidget& dialog) { Press(dialog.findChild<QAbstractButton*>(QStringLiteral("CancelButton"))); };
}

// "修改年份" in the month dialog or "修改月份" in the day dialog.
inline TStep BackStep()
{
    return [](QWidget& dialog) {
        if (auto* f = dynamic_cast<TMthInForm*>(&dialog)) return Press(f->ChgYrButton);
        if (auto* f = As<TDayInForm>(dialog)) Press(f->ChgMthButton);
    };
}

// The window's close box: no answer.
inline TStep CloseBoxStep()
{
    return [](QWidget& dialog) { dialog.close(); };
}

// A step that first checks something while its dialog is open, then answers.
inline TStep Checked(std::function<void()> check, TStep answer)
{
    return [check = std::move(check), answer = std::move(answer)](QWidget& dialog) {
        check();
        answer(dialog);
    };
}

// A lunar date and hour as the four wizard steps.
struct TLunarMoment {
    int Year;
    int Month;
    bool Leap;
    int Day;
    int HourItem;
};

inline std::deque<TStep> MomentSteps(const TLunarMoment& m)
{
    return {YearStep(m.Year), MonthStep(m.Month, m.Leap), DayStep(m.Day), HourStep(m.HourItem)};
}

// Enters the birth date through the birth wizard.
inline bool EnterBirth(TMainForm& form, const TLunarMoment& birth)
{
    return RunScript(MomentSteps(birth), [&] { Press(form.GetBDateButton); });
}

// Enters the target through the target wizard, with as many steps as the
// chosen chart type asks for.
inline bool EnterTarget(TMainForm& form, const TLunarMoment& target)
{
    std::deque<TStep> steps = MomentSteps(target);
    const int needed = form.Request.PType <= PTypeYear ? 1 : form.Request.PType - 2;
    steps.resize(static_cast<std::size_t>(needed));
    return RunScript(std::move(steps), [&] { Press(form.GetCDateButton); });
}

// Picks an item of a radio group as the user does.
inline void Pick(TRadioGroup* group, int item) { Press(group->Item(item)); }

// A birth date, a gender and the heaven plate: ready for a chart type.
inline bool PrepareHeavenPlate(TMainForm& form, const TLunarMoment& birth, int gender = 0)
{
    if (!EnterBirth(form, birth)) return false;
    Pick(form.MFRGroup, gender);
    Pick(form.TDRGroup, 0);
    return true;
}

}  // namespace ziwei::testing
