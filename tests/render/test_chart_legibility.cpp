// The drawn chart read on paper and on the screen: over a spread of births
// and targets of every chart type, clock-time births with their place, the
// rules line and the English gloss among them, every text is at least 8 pt
// where the chart prints at its size in points (and on the screen as large
// as the screen's room allows), stays inside its cell with its tag box,
// touches no other text, and no line of a palace holds one transformation
// tag alone; the labels of a selected palace's flights stay clear of the
// centre's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "chart_samples.h"
#include "core/birth_caption.h"
#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/moment.h"
#include "core/star_names.h"
#include "render/chart_colours.h"
#include "render/chart_layout.h"
#include "render/chart_selection.h"

using namespace ziwei;

namespace {

constexpr int AllTypes[] = {PTypeEarth, PTypeNatal, PTypeDecade, PTypeYear, PTypeMonth, PTypeDay, PTypeHour};

QRectF CellRect(int content)
{
    if (content >= 1 && content <= 12) {
        const TGridPos pos = GridPosOf(content);
        return GridCellRect(pos.Row, pos.Col);
    }
    const TGridPos pos = GridPosOf(GridInfo1);
    return GridCellRect(pos.Row, pos.Col).united(GridCellRect(pos.Row + 1, pos.Col + 1));
}

// Births spread over eighty years, every period and both sexes, each
// projected to its own target day and period.
std::vector<TChartRequest> Spread(int pType, int count)
{
    std::vector<TChartRequest> requests;
    for (int i = 0; i < count; ++i) {
        const TGCDate birth{static_cast<std::uint16_t>(1930 + (i * 7) % 80),
                            static_cast<std::uint8_t>(1 + (i * 5) % 12), static_cast<std::uint8_t>(1 + (i * 11) % 28)};
        const TGCDate target{static_cast<std::uint16_t>(2000 + (i * 3) % 40),
                             static_cast<std::uint8_t>(1 + (i * 7) % 12), static_cast<std::uint8_t>(1 + (i * 13) % 28)};
        requests.push_back(ziwei::testing::Request(pType, birth, 1 + i % 12, i % 2 == 1, target, 1 + (i * 5) % 12));
    }
    // A chart whose 巳 palace holds three main stars, nine tags and stars of
    // every layer: it needs its layers' stars run in one paragraph.
    requests.push_back(ziwei::testing::Request(pType, {1956, 11, 27}, 3, true, {2009, 5, 23}, 1));
    return requests;
}

// A chart with the birth lines its centre tells.
struct TToldChart {
    ziwei::testing::TSampleChart Sample;
    std::vector<std::string> Lines;
};

// Births given as a clock time in a town, some under the other school's
// rules (the centre then says so in a rules line), each projected to a
// target: the lines of the centre are at their most, with the town, the
// zone and the local time. The first is a flow-hour chart whose legend
// once ran over its last summary line on paper.
std::vector<TToldChart> ClockBirths(int pType)
{
    struct TClockBirth {
        TGCDate Date;
        int Hour, Minute;
        const char* Place;
        bool Female;
        TGCDate Target;
        int TargetItem;
        bool OtherRules;
    };
    constexpr TClockBirth births[] = {
        {{1984, 2, 2}, 8, 30, "台北", true, {2026, 12, 18}, 7, false},
        {{1990, 7, 10}, 23, 50, "北京", false, {2031, 3, 1}, 1, true},
        {{1966, 10, 5}, 4, 58, "紐約", true, {2024, 8, 30}, 11, true},
        {{2001, 1, 24}, 12, 1, "倫敦", false, {2040, 2, 12}, 4, false},
    };
    std::vector<TToldChart> charts;
    for (const TClockBirth& b : births) {
        TChartRequest r = ziwei::testing::Request(pType, b.Date, 1, b.Female, b.Target, b.TargetItem);
        TClockEntry clock;
        clock.Date = b.Date;
        clock.Clock = {b.Hour, b.Minute};
        clock.Place = b.Place;
        const TFillResult filled = FillBirth(TMoment{{b.Date.Yr, b.Date.Mth, b.Date.Day, false, false}, 0, clock}, r);
        const auto* moment = std::get_if<TFilledMoment>(&filled);
        if (moment == nullptr) {
            ADD_FAILURE() << "the clock birth in " << b.Place << " was refused";
            continue;
        }
        if (b.OtherRules) r.Rules.Transformations = TransformationRule::Zhongzhou;
        TToldChart told{ziwei::testing::TSampleChart(r), {}};
        told.Lines = BirthCaptionLines(told.Sample.Req, {"王小明", false, moment->Time});
        charts.push_back(std::move(told));
    }
    return charts;
}

std::string Describe(const TPictureItem& item)
{
    return item.Text.toStdString() + " (cell " + std::to_string(item.Cell) + ")";
}

// The smallest sizes a layout's texts may take, in points (pixels on a screen).
struct TLeastSizes {
    double Main = 8.0;
    double Other = 8.0;
};

// The frame of a cell as the picture draws it.
QRectF DrawnCell(const TChartPicture& picture, int content)
{
    if (content < 1 || content > 12) content = GridInfo1;
    for (const TPictureCell& cell : picture.Cells)
        if (cell.Content == content) return cell.Rect;
    return {};
}

void ExpectLegible(const TChartPicture& picture, const TLeastSizes& least = {})
{
    for (const TPictureItem& item : picture.Items) {
        const double size = item.Font.pixelSize() / ChartUnitsPerPoint;
        EXPECT_GE(size, item.Role == TItemRole::MainStar ? least.Main : least.Other) << Describe(item);
        EXPECT_TRUE(DrawnCell(picture, item.Cell).contains(ItemBox(item))) << Describe(item);
    }
    // Boxes may share an edge, not more.
    for (std::size_t i = 0; i < picture.Items.size(); ++i) {
        const QRectF a = ItemBox(picture.Items[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        for (std::size_t j = i + 1; j < picture.Items.size(); ++j)
            EXPECT_FALSE(a.intersects(ItemBox(picture.Items[j])))
                << Describe(picture.Items[i]) << " and " << Describe(picture.Items[j]);
    }
    // The lines of each palace by their baselines: a line of tags alone
    // holds two at least.
    std::map<std::pair<int, double>, std::pair<int, int>> lines;  // tags, other texts
    for (const TPictureItem& item : picture.Items) {
        if (item.Cell < 1 || item.Cell > 12 || item.Role == TItemRole::Mark) continue;
        auto& [tags, others] = lines[{item.Cell, item.Baseline}];
        (item.Role == TItemRole::TransTag ? tags : others) += 1;
    }
    for (const auto& [line, counts] : lines)
        EXPECT_FALSE(counts.first == 1 && counts.second == 0)
            << "a tag alone on a line of cell " << line.first << " at " << line.second;
}

class Legibility : public ::testing::TestWithParam<int> {};

TEST_P(Legibility, EveryTextReadsOnPaperInsideItsCellAndClearOfOthers)
{
    for (const TChartRequest& req : Spread(GetParam(), GetParam() == PTypeHour ? 60 : 24)) {
        const ziwei::testing::TSampleChart s(req);
        SCOPED_TRACE(std::to_string(req.B_GC.Yr) + "-" + std::to_string(req.B_GC.Mth) + "-" +
                     std::to_string(req.B_GC.Day) + " period " + std::to_string(req.B_Hr.Ji));
        ExpectLegible(LayOutChart(*s.Chart, s.Req, s.Texts));
        if (::testing::Test::HasFailure()) return;
    }
}

// For a reader of English each palace carries its natal name in English under
// the Chinese name, and the key is in English; the chart stays legible.
TEST_P(Legibility, EnglishGlossesStandUnderThePalaceNames)
{
    for (const TChartRequest& req : Spread(GetParam(), 6)) {
        const ziwei::testing::TSampleChart s(req);
        const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts, {.EnglishGloss = true});
        ExpectLegible(picture);
        for (int branch = 1; branch <= 12; ++branch) {
            const TPictureItem* name = nullptr;
            const TPictureItem* gloss = nullptr;
            for (const TPictureItem& item : picture.Items) {
                if (item.Cell != branch) continue;
                if (item.Role == TItemRole::PalaceName) name = &item;
                if (item.Role == TItemRole::PalaceGloss) gloss = &item;
            }
            ASSERT_TRUE(name != nullptr && gloss != nullptr) << "branch " << branch;
            const std::size_t idx = s.Chart->Palaces[static_cast<std::size_t>(branch)].PIdx[1];
            EXPECT_EQ(gloss->Text.toStdString(), PalaceGloss[idx]);
            EXPECT_GE(gloss->Rect.top(), name->Rect.bottom() - 0.01) << "branch " << branch;
        }
        bool englishKey = false;
        for (const TPictureItem& item : picture.Items)
            if (item.Role == TItemRole::Legend && item.Text.contains(QStringLiteral("Life palace"))) englishKey = true;
        EXPECT_EQ(englishKey, ChartTypeOf(GetParam()).Layers > 1);
        if (::testing::Test::HasFailure()) return;
    }
}

// With any palace selected, each flight's label (祿 權 科 忌) stands inside
// the centre, clear of the birth lines, the summaries, the legend and the
// other labels.
TEST_P(Legibility, FlightLabelsStandClearOfTheCentreTextsAndOfOneAnother)
{
    for (const TChartRequest& req : Spread(GetParam(), 8)) {
        const ziwei::testing::TSampleChart s(req);
        SCOPED_TRACE(std::to_string(req.B_GC.Yr) + "-" + std::to_string(req.B_GC.Mth) + "-" +
                     std::to_string(req.B_GC.Day) + " period " + std::to_string(req.B_Hr.Ji));
        TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts,
                                            {.CentreLines = BirthCaptionLines(s.Req, {"王小明", false, std::nullopt})});
        const QRectF centre = CellRect(GridInfo1);
        for (int branch = 1; branch <= 12; ++branch) {
            SCOPED_TRACE("palace " + std::to_string(branch));
            picture.Selection = SelectPalace(*s.Chart, s.Req, branch);
            const std::vector<TFlightDrawing> flights = LayOutFlights(picture);
            for (std::size_t i = 0; i < flights.size(); ++i) {
                const QRectF box = flights[i].LabelBox;
                const std::string kind =
                    "the " + std::string(TransKind[static_cast<std::size_t>(flights[i].Kind)]) + " label";
                EXPECT_TRUE(centre.contains(box)) << kind;
                for (const TPictureItem& item : picture.Items) {
                    if (item.Cell >= 1 && item.Cell <= 12) continue;
                    EXPECT_FALSE(box.intersects(ItemBox(item))) << kind << " on " << Describe(item);
                }
                for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(box.intersects(flights[j].LabelBox)) << kind;
            }
        }
        if (::testing::Test::HasFailure()) return;
    }
}

// Clock-time births carry the most lines in the centre: none of them runs
// into the summaries or the key, on paper or with the English gloss.
TEST_P(Legibility, ClockTimeBirthsWithTheirPlaceReadOnPaper)
{
    for (const TToldChart& told : ClockBirths(GetParam())) {
        const ziwei::testing::TSampleChart& s = told.Sample;
        SCOPED_TRACE(told.Lines.at(1));
        for (const bool english : {false, true}) {
            ExpectLegible(LayOutChart(*s.Chart, s.Req, s.Texts, {.CentreLines = told.Lines, .EnglishGloss = english}));
        }
        if (::testing::Test::HasFailure()) return;
    }
}

// The drawn chart of a reading desk, maximised on a screen: the room left
// to the chart beside the palace pane and under the desk's bars.
struct TScreen {
    const char* Name;
    QSizeF ChartArea;
    double Other;  // the least size of texts but the main stars'
};
constexpr TScreen Laptop{"1366x768", {930, 590}, 11.0};
constexpr TScreen Desktop{"1920x1080", {1400, 900}, 13.0};

// The layers finer than the flow year hidden, as a reader of a month, day or
// hour chart hides them to read its palaces at the size of a year chart.
TShownLayers FinerLayersHidden()
{
    TShownLayers shown;
    for (int layer = 5; layer <= LayerCount; ++layer) shown.Projected[static_cast<std::size_t>(layer)] = false;
    return shown;
}

// On a screen the texts take the room: at 1366x768 main stars of 16 px and
// every other text of 11 px at least, for a month, day or hour chart with its
// finer layers hidden (every text 10 px with every layer shown); at
// 1920x1080, 13 px.
TEST_P(Legibility, EveryTextReadsOnTheScreenInsideItsCellAndClearOfOthers)
{
    const int pType = GetParam();
    const bool fine = pType >= PTypeMonth;
    std::vector<TToldChart> charts = ClockBirths(pType);
    for (const TChartRequest& req : Spread(pType, 10)) charts.push_back({ziwei::testing::TSampleChart(req), {}});
    for (const TScreen& screen : {Laptop, Desktop}) {
        SCOPED_TRACE(screen.Name);
        for (const TToldChart& told : charts) {
            const ziwei::testing::TSampleChart& s = told.Sample;
            SCOPED_TRACE(std::to_string(s.Req.B_GC.Yr) + "-" + std::to_string(s.Req.B_GC.Mth) + "-" +
                         std::to_string(s.Req.B_GC.Day) + " period " + std::to_string(s.Req.B_Hr.Ji));
            TChartLayoutOptions options{
                .CentreLines = told.Lines, .EnglishGloss = told.Lines.empty(), .ScreenPixels = screen.ChartArea};
            // Every layer shown; for the finer charts also with those hidden.
            const double least = fine && screen.Other < 13 ? 10.0 : screen.Other;
            ExpectLegible(LayOutChart(*s.Chart, s.Req, s.Texts, options), {fine ? least : 16.0, least});
            if (fine) {
                options.Shown = FinerLayersHidden();
                ExpectLegible(LayOutChart(*s.Chart, s.Req, s.Texts, options), {16.0, screen.Other});
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drawn, Legibility, ::testing::ValuesIn(AllTypes));

}  // namespace

namespace {

// sRGB to linear light, and linear light to CIELAB (D65).
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

std::array<double, 3> Lab(const std::array<double, 3>& rgb)
{
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

using TMatrix = std::array<std::array<double, 3>, 3>;
// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
constexpr TMatrix Protanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr TMatrix Deuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr TMatrix Tritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
constexpr TMatrix Normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

std::array<double, 3> Seen(const QColor& c, const TMatrix& m)
{
    const std::array<double, 3> lin{Linear(c.redF()), Linear(c.greenF()), Linear(c.blueF())};
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    return Lab(out);
}

// The seven layer colours stay at least 18 CIELAB units apart for normal
// sight and for simulated protanopia, deuteranopia and tritanopia, and each
// carries white text at a contrast of 4.5 at least.
TEST(LayerColours, StayApartForColourBlindReadersAndCarryWhiteText)
{
    const std::pair<const char*, TMatrix> sights[] = {
        {"normal", Normal}, {"protanopia", Protanopia}, {"deuteranopia", Deuteranopia}, {"tritanopia", Tritanopia}};
    for (int a = 1; a <= LayerCount; ++a) {
        const QColor c = LayerColour(a);
        const double y = 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
        EXPECT_GE(1.05 / (y + 0.05), 4.5) << "layer " << a;
        for (int b = a + 1; b <= LayerCount; ++b)
            for (const auto& [name, m] : sights) {
                const auto p = Seen(c, m), q = Seen(LayerColour(b), m);
                const double d = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
                EXPECT_GE(d, 18.0) << "layers " << a << " and " << b << " in " << name;
            }
    }
}

}  // namespace
