// The clock-time dialog: opened from the hour dialog in the birth wizard, it
// turns a clock time and town into the period (moving the date when summer
// time or solar time crosses midnight); the repeated-hour choice, the list of
// towns, the keyboard and the accessible names.
#include <QAccessible>
#include <QInputMethodEvent>
#include <QTest>

#include <string>

#include "core/calendar.h"
#include "mainwindow_support.h"
#include "ui/ClockInUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// Types into a line edit as a user does: Latin text key by key, Chinese text
// committed by an input method.
void Type(QLineEdit* edit, const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    bool ascii = true;
    for (const QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
    if (ascii) return QTest::keyClicks(edit, text);
    edit->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// Hour dialog: "依時鐘時間…"; the next step answers the clock dialog.
TStep ClockButtonStep()
{
    return [](QWidget& dialog) {
        if (auto* f = As<THrInForm>(dialog)) Press(f->ClockButton);
    };
}

// Clock dialog: types the clock time and the place, checks, and confirms.
TStep ClockStep(const char* clock, const char* place, std::function<void(TClockInForm&)> check)
{
    return [=](QWidget& dialog) {
        auto* f = As<TClockInForm>(dialog);
        if (f == nullptr) return;
        Type(f->ClockEdit, clock);
        Type(f->PlaceEdit, place);
        check(*f);
        Press(f->OKButton);
    };
}

}  // namespace

class TestClockDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }

    // A lunar birth date: the clock time is read on the Gregorian date it
    // converts to. 12:30 in Beijing on 10 July 1988 was summer time: 11:30
    // standard time, still 午.
    void lunarBirthDateByClock()
    {
        TMainForm f;
        std::string dateCaption, memo;
        const bool ran = RunScript({YearStep(1988), MonthStep(5), DayStep(27), ClockButtonStep(),
                                    ClockStep("12:30", "北京",
                                              [&](TClockInForm& c) {
                                                  dateCaption = c.DateLabel->Caption();
                                                  memo = c.DerivationMemo->Text();
                                              })},
                                   [&] { Press(f.GetBDateButton); });
        QVERIFY(ran);
        QCOMPARE(dateCaption, std::string("陽曆日期：1988年7月10日"));
        QVERIFY2(memo.find("夏令時間：實施中，撥快 1 小時") != std::string::npos, memo.c_str());
        QVERIFY2(memo.find("標準時間：1988年7月10日 11:30") != std::string::npos, memo.c_str());
        QCOMPARE(f.Request.B_GC, (TGCDate{1988, 7, 10}));
        QCOMPARE(f.Request.B_Hr.Ji, std::uint8_t{7});
        QCOMPARE(f.Request.B_Hr.Gon, HrGon(f.Request.B_Day.Gon, 7));
        QCOMPARE(f.B_GCLabel->Caption(), std::string("陽曆:  1988年 7月 10日  星期日  時鐘 12:30 北京"));
        QVERIFY(f.B_LCLabel->Caption().ends_with("甲午時"));
        QVERIFY(f.BirthClock.has_value());
        QVERIFY(f.MFRGroup->Enabled());  // the wizard went on as after a picked period
    }

    // 00:30 on 15 September 1991 in Beijing was summer time, 23:30 of the
    // 14th: late 子 of the 14th, whose stem the hour pillar takes.
    void clockTimeMovesTheDate()
    {
        TMainForm f;
        std::string memo;
        const bool ran =
            RunScript({YearStep(1991), GregorianMonthStep(9), DayStep(15, true), ClockButtonStep(),
                       ClockStep("00:30", "Beijing", [&](TClockInForm& c) { memo = c.DerivationMemo->Text(); })},
                      [&] { Press(f.GetBDateButton); });
        QVERIFY(ran);
        QVERIFY2(memo.find("時辰：夜子時，日期改為 1991年9月14日") != std::string::npos, memo.c_str());
        const TGCDate moved{1991, 9, 14};
        QCOMPARE(f.Request.B_GC, moved);
        QCOMPARE(f.Request.B_Day.Gon, CycleGon(DayCycleNum(moved)));
        QCOMPARE(f.Request.B_Hr, (TGJRec{HrGon(f.Request.B_Day.Gon, 13), 1, 1}));
        QVERIFY(f.B_GCLabel->Caption().starts_with("陽曆:  1991年 9月 14日"));
        QVERIFY(f.B_GCLabel->Caption().ends_with("時鐘 00:30 北京"));
    }

    // Cancelling the clock dialog leaves the hour dialog open, and a period
    // picked there afterwards is a plain period.
    void cancelledClockLeavesTheHourDialog()
    {
        TMainForm f;
        bool stillOpen = false;
        const TStep hour = [&](QWidget& d) {
            auto* h = As<THrInForm>(d);
            if (h == nullptr) return;
            Press(h->ClockButton);  // returns once the clock dialog has closed
            stillOpen = h->isVisible() && HrInResult == -1;
            Press(h->HrRGroup->Item(2));
            Press(h->OKButton);
        };
        const TStep cancel = [](QWidget& d) {
            if (auto* c = As<TClockInForm>(d)) Press(c->CancelButton);
        };
        QVERIFY(RunScript({YearStep(1984), MonthStep(1), DayStep(1), hour, cancel}, [&] { Press(f.GetBDateButton); }));
        QVERIFY(stillOpen);
        QCOMPARE(f.Request.B_Hr.Ji, std::uint8_t{3});
        QVERIFY(!f.BirthClock.has_value());
        QVERIFY(f.B_GCLabel->Caption().find("時鐘") == std::string::npos);
    }

    // The repeated hour: no answer until a reading is chosen; the list of
    // towns picks one of several of the same name, by keyboard.
    void repeatedHourAndTownListByKeyboard()
    {
        ClockInDate = TGCDate{1986, 9, 14};
        TClockInForm c(nullptr);
        c.show();
        QTest::keyClicks(c.ClockEdit, QStringLiteral("01:30"));
        QTest::keyClicks(c.PlaceEdit, QStringLiteral("fuzhou"));
        QVERIFY(c.PlaceList->count() >= 2);
        QVERIFY(!c.OKButton->Enabled());
        QVERIFY(c.DstRGroup->Enabled());
        QVERIFY(c.DerivationMemo->Text().find("出現兩次") != std::string::npos);

        c.PlaceList->setFocus();
        QTest::keyClick(c.PlaceList, Qt::Key_Down);  // first row: Fuzhou, Fujian
        QTest::keyClick(c.PlaceList, Qt::Key_Down);  // second row: Fuzhou, Jiangxi
        QCOMPARE(Utf8(c.PlaceEdit->text()), std::string("Fuzhou, Jiangxi, China"));

        c.DstRGroup->Item(1)->setFocus();
        QTest::keyClick(c.DstRGroup->Item(1), Qt::Key_Space);  // 標準時間
        QVERIFY(c.OKButton->Enabled());
        QVERIFY(c.Derivation().has_value());
        QCOMPARE(c.Derivation()->PlaceLabel, std::string("Fuzhou, Jiangxi, China"));
        QCOMPARE(c.Derivation()->Item, 2);  // 01:30 standard time: 丑
        QCOMPARE(c.Derivation()->Entry.Dst, DstChoice::Off);

        // Another clock time that is not repeated closes the choice again.
        c.ClockEdit->selectAll();
        QTest::keyClicks(c.ClockEdit, QStringLiteral("02:30"));
        QVERIFY(!c.DstRGroup->Enabled());
        QVERIFY(c.OKButton->Enabled());

        // A skipped clock time gives no answer and says why.
        ClockInDate = TGCDate{1986, 5, 4};
        TClockInForm skipped(nullptr);
        skipped.SetEntry(TClockEntry{{}, {2, 30}, "Beijing", "", {}, SolarTime::None, DstChoice::Unset});
        QVERIFY(!skipped.OKButton->Enabled());
        QVERIFY(skipped.DerivationMemo->Text().find("此時鐘時間不存在") != std::string::npos);
    }

    // Zone and longitude instead of a town, true solar time, and the note near
    // a period boundary (Taipei's longitude, 9:05 on 11 February 1990: 08:56:57).
    void zoneLongitudeSolarTimeAndBoundaryNote()
    {
        ClockInDate = TGCDate{1990, 2, 11};
        TClockInForm c(nullptr);
        c.show();
        QTest::keyClicks(c.ClockEdit, QStringLiteral("09:05"));
        QTest::keyClicks(c.ZoneEdit, QStringLiteral("Asia/Taipei"));
        QVERIFY(!c.OKButton->Enabled());  // a longitude is still missing
        QTest::keyClicks(c.LongitudeEdit, QStringLiteral("121.5319"));
        QVERIFY(c.OKButton->Enabled());
        c.SolarRGroup->Item(2)->click();  // 真太陽時
        const std::string memo = c.DerivationMemo->Text();
        QVERIFY2(memo.find("真太陽時：1990年2月11日 08:56:52") != std::string::npos, memo.c_str());
        QVERIFY2(memo.find("時辰：辰時") != std::string::npos, memo.c_str());
        QVERIFY2(memo.find("注意：距離巳時只有 3 分 8 秒") != std::string::npos, memo.c_str());
    }

    // Why a clock time gives no period is told in Chinese, naming what was
    // typed; the core's English line is not shown. The place list writes a
    // longitude with its side.
    void faultsAreToldInTheWindowsLanguage()
    {
        struct Case {
            TClockEntry entry;
            const char* told;
        };
        const Case cases[] = {
            {{{}, {8, 0}, "北", "", {}, SolarTime::None, DstChoice::Unset}, "「北」只是地點名稱的一部分"},
            {{{}, {8, 0}, "Nowhereville", "", {}, SolarTime::None, DstChoice::Unset}, "找不到地點「Nowhereville」"},
            {{{}, {8, 0}, "", "Mars/Olympus", 10.0, SolarTime::None, DstChoice::Unset}, "不認識時區「Mars/Olympus」"},
            {{{}, {8, 0}, "", "Asia/Taipei", 200.0, SolarTime::None, DstChoice::Unset}, "經度「200°E」不合理"},
        };
        ClockInDate = TGCDate{2000, 1, 1};
        for (const Case& c : cases) {
            TClockInForm form(nullptr);
            form.SetEntry(c.entry);
            const std::string memo = form.DerivationMemo->Text();
            QVERIFY2(memo.find(c.told) != std::string::npos, memo.c_str());
            TClockEntry dated = c.entry;
            dated.Date = ClockInDate;
            const auto derived = DeriveBirthTime(dated);
            QVERIFY(std::holds_alternative<TBirthTimeError>(derived));
            QVERIFY2(memo.find(std::get<TBirthTimeError>(derived).Message) == std::string::npos, memo.c_str());
        }

        TClockInForm form(nullptr);
        form.SetEntry(TClockEntry{{}, {8, 0}, "San Francisco", "", {}, SolarTime::None, DstChoice::Unset});
        QVERIFY(form.PlaceList->count() >= 1);
        const std::string listed = Utf8(form.PlaceList->item(0)->text());
        QVERIFY2(listed.find("°W)") != std::string::npos && listed.find("-1") == std::string::npos, listed.c_str());
    }

    void everyControlHasAnAccessibleNameAndTheHourDialogOffersTheClock()
    {
        ClockInDate = TGCDate{2000, 1, 1};
        TClockInForm c(nullptr);
        c.show();
        for (QWidget* w : std::initializer_list<QWidget*>{c.ClockEdit, c.PlaceEdit, c.PlaceList, c.ZoneEdit,
                                                          c.LongitudeEdit, c.SolarRGroup, c.DstRGroup, c.DerivationMemo,
                                                          c.OKButton, c.CancelButton}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a != nullptr);
            QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
        // Reached by Tab: the edits, the list, each choice, the memo and the buttons.
        for (QWidget* w : std::initializer_list<QWidget*>{c.ClockEdit, c.PlaceEdit, c.PlaceList, c.ZoneEdit,
                                                          c.LongitudeEdit, c.SolarRGroup->Item(0), c.DstRGroup->Item(0),
                                                          c.DerivationMemo, c.OKButton, c.CancelButton})
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));

        THrInForm h(nullptr);
        QCOMPARE(h.ClockButton->Caption(), std::string("依時鐘時間…"));
    }
};

QTEST_MAIN(TestClockDialog)
#include "test_clock_dialog.moc"
