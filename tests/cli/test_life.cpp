// `ziwei-cli timeline`, `ziwei-cli hours` (and --hour all in a batch line)
// and a chart with a partner laid over it (--with-..), each checked against
// the program's own charts, with their refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_process.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::Lines;
using ziwei::testing::RunCli;
using ziwei::testing::TempDir;

namespace {

using Args = std::vector<std::string>;

// A woman born on 1987-11-30 at 17:10 (a yin year, the decades run forward),
// charted by the 中州 table.
const Args Birth{"--birth", "1987-11-30", "--hour", "17:10", "--gender", "f", "--transformations", "zhongzhou"};

// Runs one command with `--format json` added at the end and returns its parsed output. ASSERT
// macros work only in functions that return void, so a failure is recorded with EXPECT and the
// caller gets a null document.
json RunJson(const std::string& command, const Args& args)
{
    Args all{command};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--format", "json"});
    const auto r = RunCli(all);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Status == 0 ? json::parse(r.Out) : json();
}

// `base` is taken by value, so shared lists such as Birth and Own stay as they are and calls can
// be nested to build up a command.
Args With(Args base, const Args& extra)
{
    base.insert(base.end(), extra.begin(), extra.end());
    return base;
}

// The branch of the palace holding the star named `star` in a chart document.
std::string WhereStarIs(const json& chart, const std::string& star)
{
    // The keys of `palaces` are the branches. Only the groups `main` and `auxiliary` are searched,
    // and a palace may lack either, hence the check before each is read.
    for (const auto& [branch, palace] : chart["palaces"].items())
        for (const char* group : {"main", "auxiliary"})
            if (palace["stars"].contains(group))
                for (const auto& s : palace["stars"][group])
                    if (s["name"] == star) return branch;
    // An empty string means that the star stands in neither group. Callers have to rule it out
    // themselves, because two missing places would compare as equal.
    return "";
}

// The stars the chart's layer `layer` transforms, by kind, with where they stand.
json LayerTransforms(const json& chart, const std::string& layer)
{
    // Starting from an object and not from null makes a layer without transformations compare
    // equal to `{}`. Entries are keyed by kind, in the form {"科": {"star": .., "to": branch}},
    // which is the shape the timeline and partner documents use, so whole objects can be compared.
    json t = json::object();
    for (const auto& [branch, palace] : chart["palaces"].items())
        for (const auto& [group, stars] : palace["stars"].items())
            for (const auto& s : stars)
                if (s.contains("transforms"))
                    for (const auto& tr : s["transforms"])
                        if (tr["layer"] == layer)
                            t[tr["kind"].get<std::string>()] = {{"star", s["name"]}, {"to", branch}};
    return t;
}

// Finds the branch of the palace that bears `name` in the given layer. For example, the layer
// `year` with 本命 gives the life palace of that year. A palace without a name in the layer reads as
// empty and is passed over, and so is the whole chart if the layer is absent, which ends in an
// empty result.
std::string PalaceNamed(const json& chart, const std::string& layer, const std::string& name)
{
    for (const auto& [branch, palace] : chart["palaces"].items())
        if (palace["names"].value(layer, "") == name) return branch;
    return "";
}

// Takes sample rows of the timeline and asks the `chart` command for the same year twice, once as
// a year chart and once as a decade chart. Both commands must agree, so the test needs no table of
// expected values.
TEST(TimelineCommand, RowsAreWhatTheDecadeAndYearChartsGive)
{
    const json t = RunJson("timeline", Birth);
    ASSERT_EQ(t["years"].size(), 117u);  // lunar 1987 to the calendar's last year, 2103
    // The first year, one below the bureau, a decade's edges and the last year.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{6}, std::size_t{15},
                          std::size_t{16}, std::size_t{38}, t["years"].size() - 1}) {
        const json& y = t["years"][i];
        // The target year is read from the row itself, so the charts below are made for the year
        // that the row claims to describe.
        const std::string year = std::to_string(y["year"].get<int>());
        SCOPED_TRACE(year);
        const json yc = RunJson("chart", With(Birth, {"--type", "year", "--target", year}));
        EXPECT_EQ(y["age"], yc["chart"]["age"]);
        EXPECT_EQ(y["pillar"], yc["request"]["target"]["yearPillar"]);
        EXPECT_EQ(y["decade"], yc["chart"]["decadePalace"]);
        EXPECT_EQ(y["minorLimit"], yc["chart"]["minorLimitPalace"]);
        // The year chart has no field compared here for its life palace. It is found as the palace
        // named 本命 in the year layer.
        EXPECT_EQ(y["lifePalace"], PalaceNamed(yc, "year", "本命"));
        // This compares whole objects, so the kinds, their stars and the branches they stand in
        // must all agree.
        EXPECT_EQ(y["transformations"], LayerTransforms(yc, "year"));

        const json dc = RunJson("chart", With(Birth, {"--type", "decade", "--target", year}));
        const int age = y["age"];
        // A row carries no index into `decades`, so its decade is found by age, with both ends of
        // the span included: age 34 belongs to 34-43 and age 44 to 44-53. The pointer refers into
        // `t`, which outlives it.
        const json* decade = nullptr;
        for (const json& d : t["decades"])
            if (d["ages"][0] <= age && age <= d["ages"][1]) decade = &d;
        // Without this stop, an age that no decade covers would lead to a null pointer being read
        // below.
        ASSERT_NE(decade, nullptr);
        const std::string palace = dc["chart"]["decadePalace"];
        EXPECT_EQ((*decade)["palace"], palace);
        // The decade entry names its palace by branch. The stem and the natal name are looked up
        // under that branch in the decade chart.
        EXPECT_EQ((*decade)["stem"], dc["palaces"][palace]["stem"]);
        EXPECT_EQ((*decade)["natalName"], dc["palaces"][palace]["names"]["natal"]);
        EXPECT_EQ((*decade)["transformations"], LayerTransforms(dc, "decade"));
    }
}

TEST(TimelineCommand, FromAndToChooseTheYearsAndTheFormatsShowThem)
{
    // Both ends are included, so 2020 to 2030 gives 11 rows.
    const Args span = With(Birth, {"--from", "2020", "--to", "2030"});
    const json t = RunJson("timeline", span);
    ASSERT_EQ(t["years"].size(), 11u);
    EXPECT_EQ(t["years"][0]["year"], 2020);
    EXPECT_EQ(t["years"][10]["year"], 2030);
    // Ages 34 to 44 touch two decades, 34-43 and 44-53.
    ASSERT_EQ(t["decades"].size(), 2u);
    EXPECT_EQ(t["decades"][0]["ages"], json::array({34, 43}));
    // A decade is listed with its full span even when the chosen years only touch it: 2030 is age
    // 44, the first year of 44-53.
    EXPECT_EQ(t["decades"][1]["ages"], json::array({44, 53}));

    const Args sheet = With(With({"timeline"}, span), {"--format", "sheet"});
    const auto s = RunCli(sheet);
    ASSERT_EQ(s.Status, 0) << s.Err;
    // The expected total is 1 title, 7 lines for the decades (3 + 2 + 2 rows) and 16 for the years
    // (3 + 2 + 11 rows), 24 in all. The second heading therefore stands at index 9, after the two
    // decade rows and a blank line.
    const auto lines = Lines(s.Out);
    // A title, then each section after a blank line: its heading, a blank
    // line, the header, the rule and the rows.
    ASSERT_EQ(lines.size(), 1u + (3 + 2 + 2) + (3 + 2 + 11));
    EXPECT_EQ(lines[0], "# 一生");
    EXPECT_EQ(lines[2], "## 大限");
    EXPECT_EQ(lines[4], "| 歲數 | 大限 | 宮干 | 本命宮 | 化祿 | 化權 | 化科 | 化忌 |");
    EXPECT_EQ(lines[5], "|---|---|---|---|---|---|---|---|");
    // `rfind` with position 0 can match only at the start, so this tests a prefix and leaves the
    // palace and star columns open.
    EXPECT_EQ(lines[6].rfind("| 34-43 | ", 0), 0u) << lines[6];
    EXPECT_EQ(lines[9], "## 流年");
    EXPECT_EQ(lines.back().rfind("| 2030 | 庚戌 | 44 |", 0), 0u) << lines.back();

    Args text = sheet;
    // This works because the format's value is the last word of `sheet`. Another option added
    // after it would be overwritten instead.
    text.back() = "text";
    const auto p = RunCli(text);
    ASSERT_EQ(p.Status, 0) << p.Err;
    const auto plain = Lines(p.Out);
    // Text has no title, rule or blank line under a heading: heading, header and 2 rows, one line
    // between the sections, then heading, header and 11 rows, 18 in all. That puts the second
    // heading at index 5.
    ASSERT_EQ(plain.size(), (1 + 1 + 2) + 1 + (1 + 1 + 11));
    EXPECT_EQ(plain[0], "大限");
    EXPECT_EQ(plain[5], "流年");
    EXPECT_EQ(plain.back().rfind("2030  庚戌  44    ", 0), 0u) << plain.back();
}

TEST(TimelineCommand, RefusesYearsAndPlatesItCannotLayOut)
{
    // Two limits are told apart. 1863 and 2104 lie outside the calendar itself, while 1986 is
    // inside it but comes before this birth's first year, 1987. `Says` is the text the message
    // must contain, which in some rows is just the option's name.
    const struct {
        Args Extra;
        const char* Says;
    } cases[] = {
        {{"--from", "1863"}, "--from 1863: the year 1863 lies outside the calendar"},
        {{"--to", "2104"}, "--to 2104: the year 2104 lies outside the calendar"},
        {{"--from", "1986"}, "--from 1986: the year 1986 lies outside the years this birth is charted for, 1987"},
        {{"--from", "2000", "--to", "1999"}, "--from 2000 lies after --to 1999"},
        {{"--from", "20x0"}, "--from"},
        {{"--format", "html"}, "--format \"html\" is not valid: give text, json or sheet"},
        {{"--type", "year"}, "--type"},
    };
    for (const auto& c : cases) {
        Args args{"timeline"};
        args.insert(args.end(), Birth.begin(), Birth.end());
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        EXPECT_TRUE(IsUsageError(RunCli(args), c.Says)) << c.Says;
    }
    // The earth plate is a valid choice for `hours`, as a later test shows, but here it is refused
    // because a timeline consists of decades and years.
    EXPECT_TRUE(
        IsUsageError(RunCli({"timeline", "--birth", "1987-11-30", "--hour", "酉", "--gender", "f", "--plate", "earth"}),
                     "--plate earth has no decades or years to lay out"));
}

// The same birth as Birth but with no hour, since `hours` refuses `--hour` and the tests below add
// the period themselves.
const Args HoursBirth{"--birth", "1987-11-30", "--gender", "f", "--transformations", "zhongzhou"};

// Row by row, the table must equal the natal chart made for the same birth with `--hour-item` 1 to
// 13. There are thirteen periods and not twelve because 子 is split into an early and a late half.
TEST(HoursCommand, EachRowIsThatPeriodsNatalChart)
{
    const json h = RunJson("hours", HoursBirth);
    ASSERT_EQ(h["hours"].size(), 13u);
    for (int item = 1; item <= 13; ++item) {
        // Items count from 1 and rows from 0.
        const json& row = h["hours"][static_cast<std::size_t>(item - 1)];
        SCOPED_TRACE(row.dump());
        Args birth = HoursBirth;
        birth.insert(birth.end(), {"--hour-item", std::to_string(item)});
        const json c = RunJson("chart", birth);
        // The hour pillar is a stem followed by a branch, each three bytes in UTF-8, so
        // `substr(3)` drops the stem and leaves the branch. Items 1 and 13 are both 子 by branch
        // and are therefore matched by their own names, 早子 and 夜子.
        EXPECT_EQ(row["hour"], item == 1    ? "早子"
                               : item == 13 ? "夜子"
                                            : c["request"]["birth"]["hourPillar"].get<std::string>().substr(3));
        EXPECT_EQ(row["lifePalace"], c["chart"]["lifePalace"]);
        EXPECT_EQ(row["bodyPalace"], c["chart"]["bodyPalace"]);
        EXPECT_EQ(row["bureau"], c["chart"]["bureau"]);
        EXPECT_EQ(row["lifeLord"], c["chart"]["lifeLord"]["name"]);
        EXPECT_EQ(row["bodyLord"], c["chart"]["bodyLord"]["name"]);
        const std::string life = c["chart"]["lifePalace"];
        // A decade covers ten years with both ends counted, so one that starts at age 34 ends at
        // 34 + 9 = 43.
        EXPECT_EQ(row["firstDecade"], json::array({c["palaces"][life]["decadeAge"].get<int>(),
                                                   c["palaces"][life]["decadeAge"].get<int>() + 9}));
        // A life palace may hold no main star. Starting with an array makes that case compare
        // equal to `[]` and not to null. The order of the stars counts too.
        json mains = json::array();
        if (c["palaces"][life]["stars"].contains("main"))
            for (const auto& s : c["palaces"][life]["stars"]["main"]) mains.push_back(s["name"]);
        EXPECT_EQ(row["lifeStars"], mains);
    }
    // The first and last periods are the two halves of 子, one hour each at either end of the day.
    EXPECT_EQ(h["hours"][0]["span"], "00:00-01:00");
    EXPECT_EQ(h["hours"][12]["span"], "23:00-24:00");

    // A batch line with --hour all gives the same rows, with its id.
    std::string line = "--id x1 --hour all";
    // None of these words contains a space, so joining them with spaces needs no quoting in the
    // batch line.
    for (const std::string& w : HoursBirth) line += " " + w;
    const auto b = RunCli({"chart", "--batch", "-"}, line + "\n");
    // A batch reports a refused line on standard output, so both streams are shown on failure.
    ASSERT_EQ(b.Status, 0) << b.Err << b.Out;
    // The batch answer must be the `hours` document with nothing but the id added.
    json expected = h;
    expected["id"] = "x1";
    EXPECT_EQ(json::parse(b.Out), expected);
}

TEST(HoursCommand, TheEarthPlateHasNoLordsOrDecadesAndTheSheetIsATable)
{
    const json h = RunJson("hours", With(HoursBirth, {"--plate", "earth"}));
    ASSERT_EQ(h["hours"].size(), 13u);
    for (const auto& row : h["hours"]) {
        // All three fields must be absent, not merely null or empty. The life palace and the
        // bureau, checked next, remain.
        EXPECT_FALSE(row.contains("lifeLord") || row.contains("bodyLord") || row.contains("firstDecade"));
        EXPECT_TRUE(row.contains("lifePalace") && row.contains("bureau"));
    }
    const auto s = RunCli(With(With({"hours"}, HoursBirth), {"--format", "sheet"}));
    ASSERT_EQ(s.Status, 0) << s.Err;
    const auto lines = Lines(s.Out);
    // One title, then a blank line, the heading and another blank line, then the header and the
    // rule, and 13 rows: 19 lines.
    ASSERT_EQ(lines.size(), 1u + 3 + 2 + 13);
    EXPECT_EQ(lines[4], "| 時辰 | 時間 | 命宮 | 命宮主星 | 身宮 | 五行局 | 命主 | 身主 | 初限 |");
    EXPECT_EQ(lines[6].rfind("| 早子 | 00:00-01:00 | ", 0), 0u) << lines[6];
    EXPECT_EQ(lines.back().rfind("| 夜子 | 23:00-24:00 | ", 0), 0u) << lines.back();
}

TEST(HoursCommand, Refusals)
{
    // 1987-2-30 does not exist and 1800-2-3 lies before the calendar, yet both must be reported
    // under `--birth`. The last row shows that `--hour all` is refused for a single chart,
    // although a batch line accepts it.
    const struct {
        Args Words;
        std::string_view Input;
        const char* Says;
    } cases[] = {
        {{"hours", "--gender", "f"}, "", "missing --birth"},
        {{"hours", "--birth", "1987-2-30", "--gender", "f"}, "", "--birth: "},
        {{"hours", "--birth", "1800-2-3", "--gender", "f"}, "", "--birth: "},
        {{"hours", "--birth", "1987-2-3"}, "", "missing --gender"},
        {{"hours", "--birth", "1987-2-3", "--gender", "f", "--hour", "子"}, "", "--hour"},
        {{"chart", "--birth", "1987-2-3", "--gender", "f", "--hour", "all"},
         "",
         "--hour all compares the thirteen periods"},
    };
    for (const auto& c : cases) EXPECT_TRUE(IsUsageError(RunCli(c.Words, c.Input), c.Says)) << c.Says;

    // In a batch line --hour all takes no chart type or partner.
    const auto b =
        RunCli({"chart", "--batch", "-"}, "--hour all --birth 1987-2-3 --gender f --type year --target 2000\n");
    // A bad batch line is answered on standard output and sets status 2, so the message is looked
    // for in Out and IsUsageError is not used.
    EXPECT_EQ(b.Status, 2);
    EXPECT_NE(b.Out.find("--hour all compares the natal charts of the thirteen periods: it takes no --type"),
              std::string::npos)
        << b.Out;
}

// A man born 1984-2-2 in the 辰 period; his partner, a woman born lunar
// 1986-5-1 at 13:00 (丙寅 year).
const Args Own{"--birth", "1984-2-2", "--hour", "辰", "--gender", "m"};
const Args Partner{"--with-birth", "1986-5-1", "--with-lunar", "--with-hour", "13:00", "--with-gender", "f"};

TEST(PartnerOverlay, TransformationsLandWhereThePartnersStarsSitInOnesChart)
{
    // Three charts are compared: the overlaid one, one's own without a partner, and the partner's
    // made as an ordinary chart from the same birth without the `with-` prefix.
    const json c = RunJson("chart", With(Own, Partner));
    const json alone = RunJson("chart", Own);
    const json partnerOwn = RunJson("chart", {"--birth", "1986-5-1", "--lunar", "--hour", "13:00", "--gender", "f"});
    ASSERT_TRUE(c.contains("partner"));
    EXPECT_EQ(c["partner"]["lifePalace"], partnerOwn["chart"]["lifePalace"]);
    // The partner's own natal transformations name the stars; one's own chart
    // says where they stand.
    const json natal = LayerTransforms(partnerOwn, "natal");
    // The loop looks up each kind in `natal`, so all four have to be there first.
    ASSERT_EQ(natal.size(), 4u);
    for (const auto& [kind, t] : c["partner"]["transformations"].items()) {
        EXPECT_EQ(t["star"], natal[kind]["star"]) << kind;
        EXPECT_EQ(t["to"], WhereStarIs(alone, t["star"])) << kind;
        // WhereStarIs gives an empty string for a star it does not find, so without this check an
        // empty `to` would pass the comparison above.
        EXPECT_NE(t["to"], "") << kind;
        const auto& tags = c["palaces"][t["to"].get<std::string>()]["partnerTags"];
        EXPECT_NE(std::find(tags.begin(), tags.end(), kind), tags.end()) << kind;
    }
    // The loop above looks only into palaces that a transformation points to. Counting the tags of
    // the whole chart also catches a stray one elsewhere.
    std::size_t tags = 0;
    for (const auto& [branch, palace] : c["palaces"].items()) tags += palace["partnerTags"].size();
    EXPECT_EQ(tags, 4u);
    // The chart itself is unchanged.
    json bare = c;
    // Once the `partner` section and the tags are removed, the rest must equal the chart made
    // without a partner, so the overlay may add to a chart but not alter it.
    bare.erase("partner");
    for (auto& [branch, palace] : bare["palaces"].items()) palace.erase("partnerTags");
    EXPECT_EQ(bare, alone);
}

TEST(PartnerOverlay, ThePartnerFollowsTheChartsRulesUnlessGivenTheirOwn)
{
    // A partner born in a 庚 year: 天府 takes 科, or 太陰 by the 中州 table.
    const Args partner{"--with-birth", "1990-6-15", "--with-hour", "午", "--with-gender", "f"};
    // Gives the star that takes 科 in the partner's transformations. The lambda returns a copy, so
    // the value outlives the temporary document it is read from.
    const auto kePartner = [&](const Args& extra) {
        return RunJson("chart", With(With(Own, partner), extra))["partner"]["transformations"]["科"]["star"];
    };
    // The four calls cover the order of precedence: no table given, the chart's table passed on to
    // the partner, the partner's own table, and both at once. In the last, the partner's `default`
    // must win over the chart's `zhongzhou`.
    EXPECT_EQ(kePartner({}), "天府");
    EXPECT_EQ(kePartner({"--transformations", "zhongzhou"}), "太陰");
    EXPECT_EQ(kePartner({"--with-transformations", "zhongzhou"}), "太陰");
    EXPECT_EQ(kePartner({"--transformations", "zhongzhou", "--with-transformations", "default"}), "天府");
}

TEST(PartnerOverlay, TextSaysWhoseChartIsReadAndAPersonMayBeThePartner)
{
    const auto r = RunCli(With(With({"chart"}, Own), Partner));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The partner's lunar year 1986 is 丙寅, so its stem 丙 is the one named. A partner given by
    // birth has no name and is called 伴侶. The text format ends its lines with "\r\n", unlike the
    // sheet below.
    EXPECT_NE(r.Out.find("\r\n合盤：讀 本人 之盤，疊 伴侶 之年干四化（丙）\r\n伴命 "), std::string::npos) << r.Out;

    TempDir dir;
    const std::string db = (dir / "people.sqlite").string();
    // This is the first person in a new database, and the commands below rely on that entry having
    // the number 1.
    const auto add = RunCli({"people", "add", "--db", db, "--name", "李小華", "--birth", "1986-5-1", "--lunar",
                             "--hour", "未", "--gender", "f"});
    ASSERT_EQ(add.Status, 0) << add.Err;
    const json byPerson = RunJson("chart", With(Own, {"--with-person", "1", "--db", db}));
    // 13:00 lies in the 未 period, so the stored person and the `--with-` options describe the same
    // birth and must give equal `partner` objects. The stored name may therefore not appear in
    // that object.
    EXPECT_EQ(byPerson["partner"], RunJson("chart", With(Own, Partner))["partner"]);
    // In the text output the stored name takes the place of 伴侶.
    const auto named = RunCli(With(With({"chart"}, Own), {"--with-person", "1", "--db", db}));
    EXPECT_NE(named.Out.find("疊 李小華 之年干四化"), std::string::npos) << named.Out;

    // The reading sheet says the same in a section of its own; in Simplified
    // its words convert and a stored name stays as it was written.
    const auto sheet = RunCli(With(With({"chart"}, Own), With(Partner, {"--format", "sheet"})));
    ASSERT_EQ(sheet.Status, 0) << sheet.Err;
    // The line feeds in the pattern tie the heading to a line of its own and the two items to the
    // lines directly below it.
    EXPECT_NE(sheet.Out.find("\n## 合盤\n- 合盤：讀 本人 之盤，疊 伴侶 之年干四化（丙）\n- 伴命 "), std::string::npos)
        << sheet.Out;
    const auto simplified = RunCli(
        With(With({"chart"}, Own), {"--with-person", "1", "--db", db, "--format", "sheet", "--script", "simplified"}));
    ASSERT_EQ(simplified.Status, 0) << simplified.Err;
    EXPECT_NE(simplified.Out.find("\n## 合盘\n- 合盘：读 本人 之盘，叠 李小華 之年干四化"), std::string::npos)
        << simplified.Out;
}

TEST(PartnerOverlay, AnInvalidPartnerIsRefusedNamingTheWithOption)
{
    // Own is complete and valid, so each refusal must come from the partner's options. The phrases
    // carry the `with-` prefix because a message that named just `--hour` would point the user to
    // the wrong birth.
    const struct {
        Args Extra;
        const char* Says;
    } cases[] = {
        {{"--with-birth", "1986-2-30", "--with-hour", "午", "--with-gender", "f"}, "--with-birth"},
        {{"--with-birth", "1800-2-3", "--with-hour", "午", "--with-gender", "f"}, "--with-birth"},
        {{"--with-birth", "1986-2-3", "--with-gender", "f"}, "missing --with-hour"},
        {{"--with-birth", "1986-2-3", "--with-hour", "午"}, "missing --with-gender"},
        {{"--with-hour", "午", "--with-gender", "f"}, "missing --with-birth"},
        {{"--with-birth", "1986-2-3", "--with-hour", "25:00", "--with-gender", "f"}, "--with-hour"},
        {{"--with-birth", "1986-2-3", "--with-hour", "午", "--with-gender", "x"}, "--with-gender 'x' is not valid"},
        {{"--with-birth", "1986-2-3", "--with-hour", "午", "--with-gender", "f", "--with-late-zi", "x"},
         "--with-late-zi \"x\" is not valid"},
        {{"--with-birth", "1986-2-3", "--with-clock", "12:00", "--with-gender", "f"},
         "--with-clock needs --with-place"},
        {{"--with-birth", "1986-2-3", "--with-leap", "--with-hour", "午", "--with-gender", "f"},
         "--with-leap marks a lunar leap month and needs --with-lunar"},
        {{"--with-person", "1", "--with-birth", "1986-2-3"}, "--with-birth does not go with --with-person"},
        {{"--with-person", "x"}, "--with-person"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(IsUsageError(RunCli(With(With({"chart"}, Own), c.Extra)), c.Says)) << c.Says;
    // Both births are valid here. What is refused is laying a partner over an earth plate.
    EXPECT_TRUE(IsUsageError(RunCli(With(With({"chart", "--plate", "earth"}, Own), Partner)), "earth plate"));
}

}  // namespace
