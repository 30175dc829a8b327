// A life at a glance, the thirteen periods and two charts together, each
// checked against the engine's own charts: a timeline row against the decade
// and flow-year charts of its year, an hour row against the natal chart of
// its period, and a partner's transformations against where their stars sit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <variant>

#include "core/calendar.h"
#include "core/engine.h"
#include "core/hour_comparison.h"
#include "core/moment.h"
#include "core/partner_overlay.h"
#include "core/timeline.h"

using namespace ziwei;

namespace {

// One birth as a user would enter it, together with the rules it is charted under. Births fills it
// by position, so the order of these fields matters.
struct BirthCase {
    const char* What;
    TEnteredDate Date;
    // Runs from 1 to 13: 1 is the early 子 period, 12 is 亥 and 13 is the late 子 period at the end
    // of the same day.
    int HourItem;
    bool Female;
    TChartRules Rules;
};

TChartRules LateZiNextDay()
{
    TChartRules r;
    r.LateZi = LateZiRule::NextDay;
    return r;
}

TChartRules Zhongzhou()
{
    TChartRules r;
    r.Transformations = TransformationRule::Zhongzhou;
    return r;
}

// Births of both genders and polarities, a rule school of its own, a late-子
// birth on the last evening of a lunar year that the next-day rule moves into
// the next year, and a birth whose 120 years run past the calendar.
const BirthCase Births[] = {
    {"man of a yang year", {1984, 2, 2, false, false}, 5, false, {}},
    {"woman of a yin year, 中州 table", {1987, 11, 30, false, false}, 9, true, Zhongzhou()},
    {"man of a yin year", {1951, 7, 14, false, false}, 12, false, {}},
    {"late 子 on lunar new year's eve, next day", {2023, 12, 30, true, false}, 13, true, LateZiNextDay()},
    {"near the calendar's end", {2090, 3, 3, false, false}, 1, false, {}},
};

// Sets chart type, gender and rules before FillBirth runs, so the request it receives already
// carries them. A refusal is recorded with EXPECT because ASSERT cannot be used in a function that
// returns a value; the request is still returned and the caller goes on with it.
TChartRequest Filled(const BirthCase& b, int pType = PTypeNatal)
{
    TChartRequest r;
    r.PType = pType;
    r.IsFemale = b.Female;
    r.Rules = b.Rules;
    EXPECT_TRUE(std::holds_alternative<TFilledMoment>(FillBirth(TMoment{b.Date, b.HourItem, std::nullopt}, r)))
        << b.What;
    return r;
}

// Works on a copy of `birth`, so one filled birth can serve for every year and type in a loop. The
// type has to be set before FillTarget, which decides by it which forms of target it accepts.
std::unique_ptr<TChart> Projected(const TChartRequest& birth, int pType, int year)
{
    TChartRequest r = birth;
    r.PType = pType;
    // Month, day and period of 0 mean a lunar year alone, a form that both decade and flow-year
    // charts take.
    const TFillResult t = FillTarget(TMoment{TEnteredDate{year, 0, 0, true, false}, 0, std::nullopt}, r);
    EXPECT_TRUE(std::holds_alternative<TFilledMoment>(t)) << year;
    auto chart = std::make_unique<TChart>();
    ComputeChart(r, *chart);
    return chart;
}

// The four transformations of a layer (first record `markBase`) as the
// chart holds them, against a row's: the same stars, in the palaces that
// hold them.
void ExpectTransforms(const TChart& c, int markBase, const TPalaceFlights& row, const std::string& where)
{
    for (std::size_t k = 0; k < 4; ++k) {
        // For a transformation record, Pos is the slot of the star transformed, not a palace. The
        // palace comes from a second lookup, Stars[slot].Pos.
        const std::uint8_t slot = c.Trans[static_cast<std::size_t>(markBase) + k].Pos;
        EXPECT_EQ(row[k].Star, slot) << where << " kind " << k;
        EXPECT_EQ(row[k].To, c.Stars[slot].Pos) << where << " kind " << k;
        // Palaces count from 1, so 0 would mean that the star stands nowhere. Without this check a
        // row and a chart that both held 0 would agree.
        EXPECT_NE(row[k].To, 0) << where << " kind " << k;
    }
}

TEST(Timeline, EveryYearAndDecadeIsWhatTheProjectedChartsShow)
{
    for (const BirthCase& b : Births) {
        SCOPED_TRACE(b.What);
        const TChartRequest birth = Filled(b);
        const TYearSpan whole = TimelineYears(birth);
        const TTimeline t = ComputeTimeline(birth, whole);
        // Both ends of the span are included: 1951 to 2071 makes 121 rows.
        ASSERT_EQ(t.Years.size(), static_cast<std::size_t>(whole.Last - whole.First + 1));
        for (const TYearRow& y : t.Years) {
            const std::string where = "year " + std::to_string(y.Year);
            const auto year = Projected(birth, PTypeYear, y.Year);
            EXPECT_EQ(y.Age, year->Age) << where;
            // The first index of PalacePos is the layer (1 natal, 2 decade, 3 minor limit, 4 flow
            // year) and entry 1 is that layer's Life palace.
            EXPECT_EQ(y.Decade, year->PalacePos[2][1]) << where;
            EXPECT_EQ(y.MinorLimit, year->PalacePos[3][1]) << where;
            EXPECT_EQ(y.LifePalace, year->PalacePos[4][1]) << where;
            // The flow year's transformations are records 13 to 16; the decade's, used below, are
            // 5 to 8.
            ExpectTransforms(*year, 13, y.Transforms, where);

            const auto decade = Projected(birth, PTypeDecade, y.Year);
            // Finds the decade by age, both ends included. Every year of the span must fall in
            // some row, the birth year too.
            const auto d = std::find_if(t.Decades.begin(), t.Decades.end(),
                                        [&](const TDecadeRow& r) { return r.FirstAge <= y.Age && y.Age <= r.LastAge; });
            // Has to stop the test here, since the checks below dereference `d`.
            ASSERT_NE(d, t.Decades.end()) << where;
            EXPECT_EQ(d->Palace, decade->PalacePos[2][1]) << where;
            EXPECT_EQ(d->Palace, y.Decade) << where;
            EXPECT_EQ(d->Stem, decade->Palaces[d->Palace].Gon) << where;
            EXPECT_EQ(d->NatalIndex, decade->Palaces[d->Palace].PIdx[1]) << where;
            ExpectTransforms(*decade, 5, d->Transforms, where + " decade");
        }
        // The decades follow one another without gaps.
        for (std::size_t i = 1; i < t.Decades.size(); ++i)
            EXPECT_EQ(t.Decades[i].FirstAge, t.Decades[i - 1].LastAge + 1);
    }
}

TEST(Timeline, YearsRunFromTheChartedBirthYearAndStopAtTheCalendar)
{
    // The late-子 birth on lunar 2023-12-30 is charted on 2024's first day.
    EXPECT_EQ(TimelineYears(Filled(Births[3])).First, 2024);
    EXPECT_EQ(TimelineYears(Filled(Births[2])).First, 1951);
    // The span reaches 120 years past the birth year: 1951 + 120 = 2071.
    EXPECT_EQ(TimelineYears(Filled(Births[2])).Last, 2071);
    // 2090 + 120 would be 2210, so the calendar's last full year, 2103, cuts the span short.
    EXPECT_EQ(TimelineYears(Filled(Births[4])).Last, 2103);
}

TEST(Timeline, RefusesYearsItCannotChart)
{
    const TChartRequest birth = Filled(Births[0]);  // lunar 1984
    const TYearSpan whole = TimelineYears(birth);
    EXPECT_EQ(whole.First, 1984);
    EXPECT_EQ(whole.Last, 2103);  // 2104 lies past the calendar
    struct Case {
        TYearSpan Span;
        const char* Says;
    };
    // Two spans cross the calendar's ends, one starts a year before the birth and one runs
    // backward. The problem text and the exception are tested on the same span, so the two must
    // agree on what is refused.
    for (const Case& c : {Case{{1863, 1990}, "calendar"}, Case{{1990, 2104}, "calendar"},
                          Case{{1983, 1990}, "1984 to 2103"}, Case{{1995, 1990}, "after"}}) {
        const std::string p = TimelineSpanProblem(birth, c.Span);
        EXPECT_NE(p.find(c.Says), std::string::npos) << p;
        EXPECT_THROW(ComputeTimeline(birth, c.Span), ChartRequestError);
    }
    // A span of one year is valid: an empty text means no problem.
    EXPECT_EQ(TimelineSpanProblem(birth, {2000, 2000}), "");
    EXPECT_EQ(ComputeTimeline(birth, {2000, 2000}).Years.size(), 1u);

    // The span is a good one here, so the refusal can only come from the earth plate.
    TChartRequest earth = birth;
    earth.IsDiPan = true;
    earth.PType = PTypeEarth;
    EXPECT_THROW(ComputeTimeline(earth, whole), ChartRequestError);
}

TEST(HourComparison, EachRowIsThatPeriodsNatalChart)
{
    for (const BirthCase& b : Births) {
        for (bool earth : {false, true}) {
            SCOPED_TRACE(std::string(b.What) + (earth ? ", earth plate" : ""));
            // Carries only gender, plate and rules. The date goes in separately, and no birth
            // pillars are filled.
            TChartRequest choices;
            choices.IsFemale = b.Female;
            choices.IsDiPan = earth;
            choices.Rules = b.Rules;
            const auto rows = CompareBirthHours(b.Date, choices);
            for (int item = 1; item <= 13; ++item) {
                const THourRow& row = rows[static_cast<std::size_t>(item - 1)];
                EXPECT_EQ(row.HourItem, item);
                // Only the period changes; the case's own HourItem plays no part in this test.
                BirthCase at = b;
                at.HourItem = item;
                TChartRequest r = Filled(at, earth ? PTypeEarth : PTypeNatal);
                r.IsDiPan = earth;
                auto c = std::make_unique<TChart>();
                ComputeChart(r, *c);
                EXPECT_EQ(row.LifePalace, c->PalacePos[1][1]) << item;
                EXPECT_EQ(row.BodyPalace, c->BodyPos) << item;
                EXPECT_EQ(row.Bureau, c->Bureau) << item;
                // Slots 1 to 14 are the main stars. They are gathered in ascending order, so the
                // row's list is sorted before comparing. A Life palace without main stars must
                // give an empty list.
                std::vector<std::uint8_t> mains;
                for (int slot = 1; slot <= 14; ++slot)
                    if (c->Stars[static_cast<std::size_t>(slot)].Pos == row.LifePalace)
                        mains.push_back(static_cast<std::uint8_t>(slot));
                std::vector<std::uint8_t> got = row.LifeStars;
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, mains) << item;
                if (earth) {
                    // Tests that the values are absent, not that they are zero: an earth plate row
                    // has no lords and no first decade.
                    EXPECT_FALSE(row.LifeLord || row.BodyLord || row.FirstDecade) << item;
                    continue;
                }
                ASSERT_TRUE(row.LifeLord && row.BodyLord && row.FirstDecade) << item;
                EXPECT_EQ(*row.LifeLord, c->LifeLord) << item;
                EXPECT_EQ(*row.BodyLord, c->BodyLord) << item;
                EXPECT_EQ(row.FirstDecade->First, c->Palaces[c->PalacePos[1][1]].DecAge) << item;
                // Ten years with both ends counted: a decade that starts at 6 ends at 15.
                EXPECT_EQ(row.FirstDecade->Last, row.FirstDecade->First + 9) << item;
            }
        }
    }
}

TEST(HourComparison, ADateTheCalendarLacksIsRefused)
{
    TChartRequest choices;
    // The date is entered as Gregorian, and February 1984 has 29 days. The next one, in 1800, lies
    // before the calendar begins.
    EXPECT_THROW(CompareBirthHours(TEnteredDate{1984, 2, 30, false, false}, choices), ChartRequestError);
    EXPECT_THROW(CompareBirthHours(TEnteredDate{1800, 1, 1, false, false}, choices), ChartRequestError);
}

TEST(PartnerOverlay, TheStemsStarsLandWhereTheyStandInOnesChart)
{
    for (const BirthCase& mine : Births) {
        const TChartRequest me = Filled(mine);
        auto chart = std::make_unique<TChart>();
        ComputeChart(me, *chart);
        // Pairs each birth with every birth, itself included, where the overlay must match the
        // chart's own natal transformations.
        for (const BirthCase& theirs : Births) {
            SCOPED_TRACE(std::string(mine.What) + " with " + theirs.What);
            const TChartRequest partner = Filled(theirs);
            const TPartnerOverlay o = OverlayPartner(*chart, partner);
            auto own = std::make_unique<TChart>();
            ComputeChart(partner, *own);
            EXPECT_EQ(o.LifePalace, own->PalacePos[1][1]);
            // The partner's own natal transformations name the stars; one's
            // chart says where they stand.
            for (std::size_t k = 0; k < 4; ++k) {
                // Natal transformations are records 1 to 4, hence k + 1.
                const std::uint8_t slot = own->Trans[k + 1].Pos;
                EXPECT_EQ(o.Transforms[k].Star, slot);
                EXPECT_EQ(o.Transforms[k].To, chart->Stars[slot].Pos);
                // Bit k of the palace's mask stands for kind k, so 忌 (k = 3) is the value 8.
                EXPECT_NE(PartnerKindsAt(o, o.Transforms[k].To) & (1u << k), 0u);
            }
            int bits = 0;
            for (std::uint8_t b = 1; b <= 12; ++b) bits += std::popcount(PartnerKindsAt(o, b));
            // Each transformation sets one bit in one palace. Two that share a palace still use
            // different bits, so the total stays 4, and a stray bit elsewhere would raise it.
            EXPECT_EQ(bits, 4);
        }
    }
}

TEST(PartnerOverlay, LinesSayWhoIsReadAndWhoIsLaidOver)
{
    const TChartRequest me = Filled(Births[0]);
    auto chart = std::make_unique<TChart>();
    ComputeChart(me, *chart);
    // A woman born lunar 1986 (丙寅): 丙 transforms 天同 祿, 天機 權, 文昌 科, 廉貞 忌.
    const TChartRequest partner = Filled({"", {1986, 5, 1, true, false}, 7, true, {}});
    const TPartnerOverlay o = OverlayPartner(*chart, partner);
    const auto lines = PartnerOverlayLines(o, "王小明", UnnamedPartner);
    EXPECT_EQ(lines[0], "合盤：讀 王小明 之盤，疊 伴侶 之年干四化（丙）");
    // Slot 5 is 天同. Its branch is read from the chart, so the expected text follows the engine's
    // own placement.
    const std::string at = [&](int slot) { return std::string(JiName[chart->Stars[slot].Pos]); }(5);
    EXPECT_NE(lines[1].find("伴祿 天同 → " + at), std::string::npos) << lines[1];
    // A result of 0 means that the line begins with the tag and the partner's Life palace, while
    // the other searches accept a match anywhere.
    EXPECT_EQ(lines[1].find(std::string(PartnerLifeTag) + " " + std::string(JiName[o.LifePalace])), 0u) << lines[1];
    EXPECT_NE(lines[1].find("伴忌 "), std::string::npos);
}

}  // namespace
