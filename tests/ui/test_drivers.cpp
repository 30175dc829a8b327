// The date dialog drivers: captions built with the word 出生 or 推算, the
// preset result code, the dialog owned by the main window and destroyed
// after showing (also when a handler throws), and what each step stores or
// zeroes in the chart request.
#include <QtTest>

#include <stdexcept>

#include "tests/ui/ui_test_support.h"
#include "ui/MainUnit.h"
#include "ui/fonts.h"

using namespace ziwei;
using namespace ziwei::testing;

// Drives the year, month, day and hour steps without a user. A check first registers a script with
// WhileModal, then hands a fresh dialog to GetYr, GetMth, GetDay or GetHr, and that order matters
// because the driver returns only once the dialog is done. The script reads captions or clicks
// buttons; afterwards the returned code (0 for OK, 1 for quit, 2 for changing the year) and the
// arguments passed by reference are compared. The result globals such as YrInResult are shared
// between runs, and the dialogs have one main window as parent. The metatype lets TGJRec be a
// column of a data table.
Q_DECLARE_METATYPE(ziwei::TGJRec)

class TestDrivers : public QObject {
    Q_OBJECT

private:
    // Stands in for the main window that owns every dialog.
    std::unique_ptr<TForm> owner_;

    // The dialog has two ties: the returned pointer owns it, and owner_ is its Qt parent. Deleting
    // it through the pointer also takes it off the parent's list of children, which is what
    // NoDialogLeft relies on, so the pointer must not outlive owner_.
    template <class Form>
    std::unique_ptr<Form> NewDialog()
    {
        return MakeForm<Form>(owner_.get());
    }

    // True when no dialog is left among the owner's children.
    bool NoDialogLeft() const { return owner_->findChildren<TForm*>().isEmpty(); }

private slots:
    void initTestCase()
    {
        UseProgramFonts();
        owner_ = MakeForm<TForm>(nullptr);
        owner_->Show();
    }

    // The main window goes while the application object still exists, since no widget may outlive
    // it.
    void cleanupTestCase() { owner_.reset(); }

    void captions_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("出生") << "出生";
        QTest::newRow("推算") << "推算";
    }

    // The four steps share one set of records, so what one step writes is the next one's input
    // unless it is set again. A QCOMPARE that fails inside a script leaves only the script, not
    // this function, so the later steps still run.
    void captions()
    {
        QFETCH(QString, word);
        const std::string w = word.toStdString();

        TGJRec yr{1, 1, 1984}, mth, day, hr;
        std::uint16_t gcYr = 1984;
        bool leap = false;
        std::uint8_t gcMth = 0, weekDay = 0;
        TGCDate gc{1984, 2, 0};

        // Any value other than -1 would do: the script then finds -1 only if the driver resets the
        // code before showing the dialog.
        YrInResult = 7;
        WhileModal<TYrInForm>([&](TYrInForm& f) {
            QCOMPARE(YrInResult, -1);
            QCOMPARE(f.parentWidget(), owner_.get());
            QCOMPARE(Q(f.MainGBox->Caption()), "輸入" + word + "年");
            QCOMPARE(Q(f.GonRGroup->Caption()), word + "年天干");
            QCOMPARE(Q(f.JiGBox->Caption()), word + "年地支");
            QCOMPARE(Q(f.GCLabel->Caption()), "陽曆" + word + "年份");
        });
        GetYr(NewDialog<TYrInForm>(), w, yr, gcYr);
        QVERIFY(NoDialogLeft());

        // The year step zeroes the record when it ends without an answer, and the month captions
        // are built from it, so it is filled in again.
        yr = TGJRec{1, 1, 1984};
        MthInResult = 7;
        WhileModal<TMthInForm>([&](TMthInForm& f) {
            QCOMPARE(MthInResult, -1);
            QCOMPARE(MthInYr, 1984);
            QCOMPARE(Q(f.LCMthGBox->Caption()), "甲子年（主要參考年份=1984年）陰曆" + word + "月份");
            QCOMPARE(Q(f.GCMthRGroup->Caption()), "1985年陽曆" + word + "月份");  // the Gregorian year given
        });
        // The Gregorian year differs on purpose from the 1984 in the record, so a caption built
        // from the wrong one of the two would show.
        GetMth(NewDialog<TMthInForm>(), w, yr, 1985, mth, leap, gcMth);
        QVERIFY(NoDialogLeft());

        // The lunar day caption names the month: 正 for the first, 潤 for a leap month.
        struct LunarCase {
            TGJRec yr;
            std::uint16_t mth;
            bool leap;
            QString caption;
        };
        for (const LunarCase& c : {LunarCase{{1, 1, 1984}, 1, false, "甲子年（主要參考年份=1984年）陰曆正月"},
                                   LunarCase{{1, 1, 1984}, 12, false, "甲子年（主要參考年份=1984年）陰曆十二月"},
                                   LunarCase{{7, 1, 2020}, 4, true, "庚子年（主要參考年份=2020年）陰曆潤四月"}}) {
            // GetDay writes to these records, so each case sets all three afresh. The month's stem
            // must fit its own year, hence the pillar is worked out from c.yr.Gon.
            yr = c.yr;
            mth = MonthPillar(c.yr.Gon, c.mth);
            leap = c.leap;
            DayInResult = 7;
            WhileModal<TDayInForm>([&](TDayInForm& f) {
                QCOMPARE(DayInResult, -1);
                QCOMPARE(Q(f.DayRGroup->Caption()), c.caption + word + "日期");
                QVERIFY(f.LCInRButton->Enabled() && !f.GCInRButton->Enabled());
            });
            GetDay(NewDialog<TDayInForm>(), w, yr, mth, day, leap, gc, weekDay);
        }
        // An empty lunar month together with a Gregorian month, here 2, turns the dialog to
        // Gregorian entry; with a lunar month filled in, as in the cases above, only the lunar
        // side is enabled.
        mth = TGJRec{};
        leap = false;
        gc = TGCDate{1984, 2, 0};
        WhileModal<TDayInForm>([&](TDayInForm& f) {
            QCOMPARE(Q(f.GCDayRGroup->Caption()), "1984年陽曆2月" + word + "日期");
            QVERIFY(f.GCInRButton->Enabled() && !f.LCInRButton->Enabled());
        });
        GetDay(NewDialog<TDayInForm>(), w, yr, mth, day, leap, gc, weekDay);

        HrInResult = 7;
        WhileModal<THrInForm>([&](THrInForm& f) {
            QCOMPARE(HrInResult, -1);
            QCOMPARE(Q(f.HrRGroup->Caption()), "輸入" + word + "時辰");
        });
        GetHr(NewDialog<THrInForm>(), w, TGJRec{1, 1, 1}, hr);
        QVERIFY(NoDialogLeft());
    }

    // Answers once and then quits with the same variables, so the second half starts from the
    // stored 2000 and 2001 and shows that quitting clears them.
    void yearStepStoresOrZeroes()
    {
        TGJRec yr{9, 9, 9};
        std::uint16_t gcYr = 9;
        WhileModal<TYrInForm>([](TYrInForm& f) {
            Click(f.GJRButton);
            Click(f.GonRGroup->Item(6));  // 庚
            Click(f.JiRButtons[4]);       // 辰
            // Stem and branch repeat every 60 years, so 庚辰 alone does not settle the year; this
            // third choice makes it 2000.
            Click(f.NYrRButtons[2]);
            Click(f.OKButton);
        });
        QCOMPARE(GetYr(NewDialog<TYrInForm>(), BirthWord, yr, gcYr), 0);
        QCOMPARE(yr, (TGJRec{7, 5, 2000}));
        QCOMPARE(gcYr, 2001);

        WhileModal<TYrInForm>([](TYrInForm& f) { Click(f.CancelButton); });
        QCOMPARE(GetYr(NewDialog<TYrInForm>(), BirthWord, yr, gcYr), 1);
        QCOMPARE(yr, TGJRec{});
        QCOMPARE(gcYr, 0);
    }

    // The expected stem is twice the year's stem plus the month, modulo 10, and the branch is the
    // month plus 2, modulo 12. For 癸 (10) and month 12 that gives 32, so 2, and 14, so 2: 乙丑. A
    // Gregorian answer leaves Num at 0 and puts the month in gcMth instead.
    void monthStepStoresOrZeroes_data()
    {
        QTest::addColumn<TGJRec>("yr");
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<int>("item");
        QTest::addColumn<TGJRec>("mth");
        QTest::addColumn<int>("gcMth");
        QTest::newRow("甲 year, month 1: 丙寅") << TGJRec{1, 1, 1984} << true << 0 << TGJRec{3, 3, 1} << 0;
        QTest::newRow("癸 year, month 12: 乙丑") << TGJRec{10, 12, 2043} << true << 11 << TGJRec{2, 2, 12} << 0;
        QTest::newRow("Gregorian month 5") << TGJRec{1, 1, 1984} << false << 4 << TGJRec{2, 2, 0} << 5;
    }

    void monthStepStoresOrZeroes()
    {
        QFETCH(TGJRec, yr);
        QFETCH(bool, lunar);
        QFETCH(int, item);
        // The outputs start with values no row expects, so one the driver fails to write is
        // noticed.
        TGJRec mth{9, 9, 9};
        bool leap = true;
        std::uint8_t gcMth = 9;
        WhileModal<TMthInForm>([&](TMthInForm& f) {
            Click(lunar ? f.LCInRButton : f.GCInRButton);
            Click((lunar ? f.LCMthRGroup : f.GCMthRGroup)->Item(item));
            Click(f.OKButton);
        });
        QCOMPARE(GetMth(NewDialog<TMthInForm>(), BirthWord, yr, yr.Num, mth, leap, gcMth), 0);
        QTEST(mth, "mth");
        QCOMPARE(leap, false);
        QTEST(static_cast<int>(gcMth), "gcMth");

        // A month is chosen before asking to change the year, which shows that the choice is
        // dropped and not stored along with code 2.
        WhileModal<TMthInForm>([](TMthInForm& f) {
            Click(f.LCInRButton);
            Click(f.LCMthRGroup->Item(2));
            Click(f.ChgYrButton);
        });
        leap = true;
        QCOMPARE(GetMth(NewDialog<TMthInForm>(), BirthWord, yr, yr.Num, mth, leap, gcMth), 2);
        QCOMPARE(mth, TGJRec{});
        QCOMPARE(leap, false);
        QCOMPARE(gcMth, 0);
    }

    // Quitting clears only what this step answers: the day record and the day within gc, whose 9
    // becomes 0. Year, month, leap flag and weekday belong to the caller and stay, even though a
    // day had been chosen.
    void dayStepQuitKeepsTheMonth()
    {
        TGJRec yr{1, 1, 1984}, mth = MonthPillar(1, 10), day{9, 9, 9};
        bool leap = true;
        TGCDate gc{1984, 0, 9};
        std::uint8_t weekDay = 5;
        WhileModal<TDayInForm>([](TDayInForm& f) {
            Click(f.LCInRButton);
            Click(f.DayRGroup->Item(0));
            Click(f.CancelButton);
        });
        QCOMPARE(GetDay(NewDialog<TDayInForm>(), BirthWord, yr, mth, day, leap, gc, weekDay), 1);
        QCOMPARE(day, TGJRec{});
        QCOMPARE(gc, (TGCDate{1984, 0, 0}));
        QCOMPARE(yr, (TGJRec{1, 1, 1984}));
        QCOMPARE(mth, MonthPillar(1, 10));
        QCOMPARE(leap, true);
        QCOMPARE(weekDay, 5);
    }

    void dayStepAnswerReplacesTheDate()
    {
        // Entered as Gregorian 1984-02-01 after the year answer 甲子 1984: the
        // date lies before the lunar new year, so the year becomes 癸亥 1983.
        TGJRec yr{1, 1, 1984}, mth, day;
        bool leap = false;
        TGCDate gc{1984, 2, 0};
        std::uint8_t weekDay = 0;
        WhileModal<TDayInForm>([](TDayInForm& f) {
            Click(f.GCInRButton);
            Click(f.GCDayRGroup->Item(0));
            Click(f.OKButton);
        });
        QCOMPARE(GetDay(NewDialog<TDayInForm>(), TargetWord, yr, mth, day, leap, gc, weekDay), 0);
        QCOMPARE(yr, (TGJRec{10, 12, 1983}));
        QCOMPARE(mth, MonthPillar(10, 12));
        // The lunar new year fell on 2 February 1984, so 1 February is the last day, the 30th, of
        // month 12 of the year before.
        QCOMPARE(day.Num, 30);
        QCOMPARE(leap, false);
        QCOMPARE(gc, (TGCDate{1984, 2, 1}));
        // 1 February 1984 was a Wednesday.
        QCOMPARE(weekDay, 3);
    }

    void hourStepStores()
    {
        TGJRec hr{9, 9, 9};
        WhileModal<THrInForm>([](THrInForm& f) {
            Click(f.HrRGroup->Item(12));
            Click(f.OKButton);
        });
        QCOMPARE(GetHr(NewDialog<THrInForm>(), TargetWord, TGJRec{5, 1, 1}, hr), 0);
        QCOMPARE(hr, (TGJRec{1, 1, 1}));  // late 子 of a 戊 day: 甲子
    }

    // The driver owns the dialog by the time the handler throws, so unwinding has to delete it.
    // The records keep their 9s because storing comes after showing, unlike quitting, which zeroes
    // them.
    void exceptionWhileShowingDestroysTheDialogAndPassesOn()
    {
        TGJRec yr{9, 9, 9};
        std::uint16_t gcYr = 9;
        auto form = NewDialog<TYrInForm>();
        // A QPointer turns null when its object is destroyed, so it can still be asked after the
        // form has been moved into the driver.
        QPointer<TYrInForm> watch = form.get();
        form->GJRButton->OnClick = [] { throw std::runtime_error("handler failed"); };
        WhileModal<TYrInForm>([](TYrInForm& f) { Click(f.GJRButton); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, GetYr(std::move(form), BirthWord, yr, gcYr));
        QVERIFY(watch.isNull());
        QVERIFY(NoDialogLeft());
        QCOMPARE(yr, (TGJRec{9, 9, 9}));  // nothing stored
        QCOMPARE(gcYr, 9);
        QCOMPARE(YrInResult, -1);
    }
};

// The .moc file has to be included below because the Q_OBJECT class is defined in a source file,
// not a header.
QTEST_MAIN(TestDrivers)
#include "test_drivers.moc"
