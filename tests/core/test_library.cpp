// The library's one call and its one error type, as a program that includes
// <ziwei/ziwei.h> sees them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/chart_files.h"
#include "core/engine.h"
#include "ziwei/ziwei.h"

using namespace ziwei;

namespace {

// 1988-06-01 lies in the lunar year 戊辰: the two transformation tables
// differ for a 戊 year stem.
const TMoment WuYearBirth{{1988, 6, 1}, 5, std::nullopt};

// Runs the call and returns the message of the library's Error. Any other exception type passes
// through and fails the test, and a call that succeeds yields a text that matches none of the
// expected messages.
std::string ThrownMessage(auto call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "nothing thrown";
}

}  // namespace

// Casts the same birth under both transformation tables, then rebuilds the second chart straight
// from the engine. The texts must differ between the tables and agree between the two routes.
TEST(Library, RuleChoicesReachTheChart)
{
    RuleChoices zhongzhou;
    zhongzhou.Transformations = TransformationRule::Zhongzhou;
    const Chart usual = CastChart(WuYearBirth, Gender::Male);
    const Chart school = CastChart(WuYearBirth, Gender::Male, Plate::Heaven, PTypeNatal, {}, zhongzhou);
    EXPECT_NE(usual.Text(), school.Text());
    // The chart carries the rules it was cast under, so its request can be charted again with the
    // same result.
    EXPECT_EQ(school.Request.Rules, zhongzhou);

    // The same request charted by the engine directly.
    TChartRequest req = usual.Request;
    // Only the rules change from the usual request, so equal texts below show that CastChart lets
    // the choice alter nothing else in the request that reaches the text.
    req.Rules = zhongzhou;
    auto chart = std::make_unique<TChart>();
    ComputeChart(req, *chart);
    TChartTexts texts;
    ComposeChartTexts(*chart, req, texts);
    EXPECT_EQ(school.Text(), ChartTextFile(texts));
}

// Covers conversion, completion and casting. Messages are matched by a fragment here, because the
// full text may name the offending date.
TEST(Library, EveryDateTakenIsCheckedWithOneErrorType)
{
    struct Case {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    // Several cases sit just past a limit: 2023 has a leap month, but it is the second and not the
    // third, and February 1984 has 29 days. The earth-plate case supplies a target, so that a
    // missing one cannot be the reason for its refusal.
    const Case cases[] = {
        {"a lunar month 13 and day 40",
         [] {
             LCToGC({1700, 13, false, 40});
         },
         "is not a date of the calendar"},
        {"a lunar date before the calendar",
         [] {
             LCToGC({1863, 12, false, 1});
         },
         "is not a date of the calendar"},
        {"a leap mark on a month that is none",
         [] {
             LCToGC({2023, 3, true, 1});
         },
         "is not a date of the calendar"},
        {"a Gregorian 30 February",
         [] {
             GCToLC({1984, 2, 30});
         },
         "is not a date of the calendar"},
        {"a Gregorian date after the calendar",
         [] {
             GCToLC({2104, 1, 1});
         },
         "is not a date of the calendar"},
        {"a birth on 30 February",
         [] {
             CastChart({{1984, 2, 30}, 5, std::nullopt}, Gender::Female);
         },
         "does not exist"},
        {"a date completed outside the calendar",
         [] {
             CompleteDate({1700, 1, 1});
         },
         "out of range"},
        {"a flow-year chart with no target", [] { CastChart(WuYearBirth, Gender::Male, Plate::Heaven, PTypeYear); },
         "no target date given"},
        {"a projected chart on the earth plate",
         [] {
             CastChart(WuYearBirth, Gender::Male, Plate::Earth, PTypeYear, {{2020}, 0, std::nullopt});
         },
         "the earth plate is a natal chart only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The streamed part is evaluated only on failure, so the call normally runs once.
        EXPECT_NE(ThrownMessage(c.Call).find(c.Message), std::string::npos) << ThrownMessage(c.Call);
    }
}

// A value that is none of its enumeration's names, or a choice the plate does
// not take, is refused in ziwei-cli's words rather than charted as a default.
TEST(Library, ValuesOutsideTheirNamesAreRefused)
{
    const auto withRules = [](auto set) {
        RuleChoices rules;
        set(rules);
        return rules;
    };
    // A natal chart of the birth under the rules `set` makes.
    const auto castUnder = [&](auto set, Plate plate = Plate::Heaven) {
        // The rules are built now but the cast runs later, from the loop over the cases. The
        // returned closure therefore copies the rules and the plate; references to these locals
        // would dangle by then.
        const RuleChoices rules = withRules(set);
        return [=] { CastChart(WuYearBirth, Gender::Male, plate, PTypeNatal, {}, rules); };
    };
    // Builds a moment given by clock time, with the hour field left at 0. Zone and longitude are
    // filled in, so the solar-time or summer-time choice is the only part a case makes invalid.
    const auto clockBirth = [](SolarTime solar, DstChoice dst) {
        TClockEntry clock;
        clock.Clock = {8, 30};
        clock.Zone = "Asia/Taipei";
        clock.Longitude = 121.5;
        clock.Solar = solar;
        clock.Dst = dst;
        return TMoment{{1988, 6, 1}, 0, clock};
    };
    struct Case {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    // Casts produce values that have no name in their enumeration. The number itself must appear
    // in the message, so 200 has to print as digits even if the enumeration is stored in one byte.
    // The earth-plate case differs: its value is valid, but that plate shows no transformations.
    // The last case pairs a valid birth with a bad target, which proves that the message says
    // whose entry is wrong.
    const Case cases[] = {
        {"gender 7", [] { CastChart(WuYearBirth, static_cast<Gender>(7)); },
         "gender 7 is not valid: give male or female"},
        {"plate 9", [] { CastChart(WuYearBirth, Gender::Male, static_cast<Plate>(9)); },
         "plate 9 is not valid: give heaven or earth"},
        {"transformations 7", castUnder([](RuleChoices& r) { r.Transformations = static_cast<TransformationRule>(7); }),
         "--transformations 7 is not valid: give default or zhongzhou"},
        {"leap month 200", castUnder([](RuleChoices& r) { r.LeapMonth = static_cast<LeapMonthRule>(200); }),
         "--leap-month 200 is not valid: give next, same or split"},
        {"late zi 3", castUnder([](RuleChoices& r) { r.LateZi = static_cast<LateZiRule>(3); }),
         "--late-zi 3 is not valid: give same-day or next-day"},
        {"the zhongzhou table on the earth plate",
         castUnder([](RuleChoices& r) { r.Transformations = TransformationRule::Zhongzhou; }, Plate::Earth),
         "--transformations does not apply to an earth-plate chart, which shows no transformations"},
        {"solar time 9", [&] { CastChart(clockBirth(static_cast<SolarTime>(9), DstChoice::Unset), Gender::Male); },
         "the birth's solar time 9 is not valid: give none, mean or true"},
        {"summer time 9", [&] { CastChart(clockBirth(SolarTime::None, static_cast<DstChoice>(9)), Gender::Male); },
         "the birth's summer-time choice 9 is not valid: give on or off, or leave it unset"},
        {"a target's summer time 9",
         [&] {
             CastChart(WuYearBirth, Gender::Male, Plate::Heaven, PTypeHour,
                       clockBirth(SolarTime::None, static_cast<DstChoice>(9)));
         },
         "the target's summer-time choice 9 is not valid: give on or off, or leave it unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The whole message is compared, unlike the fragments above, so any change of wording in
        // the library shows up here.
        EXPECT_EQ(ThrownMessage(c.Call), c.Message);
    }
    // The values that are names still chart: the earth plate takes the
    // other rules and the default table.
    const RuleChoices lateZi = withRules([](RuleChoices& r) { r.LateZi = LateZiRule::NextDay; });
    // Guards against refusing too much: the earth plate rejects a chosen transformation table, not
    // every rule that departs from the default.
    EXPECT_NO_THROW(CastChart(WuYearBirth, Gender::Female, Plate::Earth, PTypeNatal, {}, lateZi));
    // Uses the same clock entry as the refused cases, now with named choices, so their refusals
    // come from the bad values and not from the zone, longitude or zero hour.
    EXPECT_NO_THROW(CastChart(clockBirth(SolarTime::True, DstChoice::Off), Gender::Female));
}
