// The drawn chart: every star of the model in its palace's cell with its mark
// and tags, nothing outside its cell or on top of another text, and the
// files it makes (PNG size, SVG and PDF text, one PDF page).
#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "chart_samples.h"
#include "core/birth_caption.h"
#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "render/chart_export.h"
#include "render/chart_layout.h"
#include "render/font_coverage.h"

using namespace ziwei;
using ziwei::testing::TSampleChart;

namespace {

constexpr int AllTypes[] = {PTypeEarth, PTypeNatal, PTypeDecade, PTypeYear, PTypeMonth, PTypeDay, PTypeHour};

QString Q(const std::string& s) { return QString::fromStdString(s); }

QRectF CellOf(int branch)
{
    const TGridPos pos = GridPosOf(branch);
    return GridCellRect(pos.Row, pos.Col);
}

bool IsMarker(const TStar& star) { return star.Name.starts_with("=>"); }

// Every star and marker the chart shows, as (branch, slot): the model's
// lists that the chart type shows.
std::vector<std::pair<int, int>> ShownSlots(const TChart& chart, const TChartRequest& req)
{
    std::vector<std::pair<int, int>> shown;
    for (int b = 1; b <= 12; ++b)
        for (int n = 1; n <= ChartTypeOf(req.PType).ShownLists; ++n)
            for (const std::uint8_t slot :
                 chart.Palaces[static_cast<std::size_t>(b)].Lists[static_cast<std::size_t>(n)])
                shown.emplace_back(b, slot);
    return shown;
}

// The names a reader must find in a file of the chart: every star, and every
// marker by its tag.
std::set<QString> ShownNames(const TChartPicture& picture, const TChart& chart, const TChartRequest& req)
{
    std::set<QString> names;
    for (const auto& [branch, slot] : ShownSlots(chart, req))
        for (const TPictureItem& item : picture.Items)
            if (item.Slot == slot && item.Role != TItemRole::Mark) names.insert(item.Text);
    return names;
}

// What the PDF tool `tool` (pdfinfo, pdffonts, pdftotext) prints for the
// chart drawn as a PDF file; empty when the file cannot be written.
QString FromPdf(const QString& tool, const TChartPicture& picture, const TChartRequest& req)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.pdf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(ChartImageBytes(picture, req, TImageFormat::Pdf));
    }
    QProcess process;
    process.start(tool, tool == "pdftotext" ? QStringList{path, "-"} : QStringList{path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class EveryChartType : public ::testing::TestWithParam<int> {};

// Each star and marker of the model is drawn once, in its palace's cell, with
// its name (or its tag) and its mark; every palace text stays inside its cell
// and no two texts of a cell overlap.
TEST_P(EveryChartType, PlacesEveryStarInItsPalaceCell)
{
    const TSampleChart s(GetParam());
    const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
    const auto shown = ShownSlots(*s.Chart, s.Req);
    ASSERT_FALSE(shown.empty());
    for (const auto& [branch, slot] : shown) {
        const TStar& star = s.Chart->Stars[static_cast<std::size_t>(slot)];
        SCOPED_TRACE(star.Name.str() + " in branch " + std::to_string(branch));
        int drawn = 0, marks = 0;
        for (const TPictureItem& item : picture.Items) {
            if (item.Slot != slot) continue;
            EXPECT_EQ(item.Cell, branch);
            EXPECT_TRUE(CellOf(branch).contains(item.Rect));
            if (item.Role == TItemRole::Mark) {
                ++marks;
                EXPECT_EQ(item.Text, QString(QChar::fromLatin1(star.Bright)));
            } else {
                ++drawn;
                if (IsMarker(star)) {
                    EXPECT_EQ(item.Role, TItemRole::TransTag);
                } else {
                    // The older spellings are drawn in their standard forms.
                    EXPECT_EQ(item.Text, Q(StandardSpelling(star.Name.str())).trimmed());
                }
            }
        }
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(marks, star.Bright == ' ' ? 0 : 1);
    }

    for (int b = 1; b <= 12; ++b) {
        std::vector<QRectF> rects;
        for (const TPictureItem& item : picture.Items)
            if (item.Cell == b) {
                EXPECT_TRUE(CellOf(b).contains(item.Rect)) << item.Text.toStdString();
                rects.push_back(item.Rect.adjusted(0.5, 0.5, -0.5, -0.5));
            }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << "branch " << b << ": texts " << i << " and " << j;
    }
}

// The palace frame, names and ages: stem and branch and the natal name in every
// cell, the decade ages off the earth plate, one name per projected layer, and
// the Life and Body palaces marked.
TEST_P(EveryChartType, NamesEveryPalaceAndMarksLifeAndBody)
{
    const TSampleChart s(GetParam());
    const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
    const int layers = s.Req.IsDiPan ? 1 : ChartTypeOf(s.Req.PType).Layers;
    for (int b = 1; b <= 12; ++b) {
        const TPalace& p = s.Chart->Palaces[static_cast<std::size_t>(b)];
        std::multiset<QString> texts;
        std::map<int, QString> layerNames;
        for (const TPictureItem& item : picture.Items)
            if (item.Cell == b) {
                texts.insert(item.Text);
                if (item.Role == TItemRole::LayerName) layerNames[item.Layer] = item.Text;
            }
        EXPECT_EQ(texts.count(Q(std::string(GonName[p.Gon]) + std::string(JiName[p.Ji]))), 1u);
        EXPECT_GE(texts.count(Q(std::string(PalaceName[p.PIdx[1]]))), 1u);
        const QString ages = QString("%1-%2").arg(p.DecAge).arg(p.DecAge + 9);
        EXPECT_EQ(texts.count(ages), s.Req.IsDiPan ? 0u : 1u);
        EXPECT_EQ(layerNames.size(), static_cast<std::size_t>(layers - 1));
        for (int layer = 2; layer <= layers; ++layer)
            EXPECT_EQ(layerNames[layer], Q(std::string(PalaceName[p.PIdx[static_cast<std::size_t>(layer)]])));
        EXPECT_EQ(texts.count("身宮"), s.Chart->BodyPos == b ? 1u : 0u);
    }
    int life = 0;
    for (const TPictureCell& cell : picture.Cells)
        if (cell.Life) {
            ++life;
            EXPECT_EQ(cell.Content, s.Chart->PalacePos[1][1]);
            EXPECT_TRUE(cell.Background.isValid());
        }
    EXPECT_EQ(life, 1);
    // The summaries' lines stand in the centre.
    for (const TPictureItem& item : picture.Items)
        if (item.Role == TItemRole::Summary) {
            EXPECT_TRUE(item.Cell == GridInfo1 || item.Cell == GridInfo2);
            EXPECT_TRUE(GridCellRect(1, 1).united(GridCellRect(2, 2)).contains(item.Rect));
            EXPECT_NE(Q(item.Cell == GridInfo1 ? s.Texts.Info1Text : s.Texts.Info2Text).indexOf(item.Text), -1);
        }
}

// PDF: one page, whatever the chart type, with every star name and tag as
// text that a reader can search.
TEST_P(EveryChartType, PdfIsOnePageWithEveryNameAsText)
{
    const TSampleChart s(GetParam());
    const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
    const QString infoText = FromPdf("pdfinfo", picture, s.Req);
    EXPECT_TRUE(infoText.contains(QRegularExpression("Pages:\\s+1\\n"))) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains("A4")) << infoText.toStdString();

    const QString extracted = FromPdf("pdftotext", picture, s.Req);
    for (const QString& name : ShownNames(picture, *s.Chart, s.Req))
        EXPECT_TRUE(extracted.contains(name)) << name.toStdString();
}

// The Simplified chart: every text of the Traditional one, converted in its
// place and of its width, with the standard spellings; the fonts draw every
// character, and the PDF embeds them with every name searchable.
TEST_P(EveryChartType, SimplifiedConvertsEveryTextInPlace)
{
    const TSampleChart s(GetParam());
    const std::vector<std::string> lines = BirthCaptionLines(s.Req, {"王小明", false, {}, TScript::Simplified});
    const TChartPicture traditional = LayOutChart(*s.Chart, s.Req, s.Texts, {.CentreLines = lines});
    const TChartPicture picture =
        LayOutChart(*s.Chart, s.Req, s.Texts, {.CentreLines = lines, .Script = TScript::Simplified});
    ASSERT_EQ(picture.Items.size(), traditional.Items.size());
    bool converted = false;
    for (std::size_t k = 0; k < picture.Items.size(); ++k) {
        const TPictureItem& t = traditional.Items[k];
        const TPictureItem& item = picture.Items[k];
        SCOPED_TRACE(t.Text.toStdString());
        EXPECT_EQ(item.Role, t.Role);
        EXPECT_EQ(item.Slot, t.Slot);
        EXPECT_EQ(item.Rect.topLeft(), t.Rect.topLeft());
        EXPECT_NEAR(item.Rect.width(), t.Rect.width(), 0.5);
        const std::string text = t.Text.toStdString();
        EXPECT_EQ(item.Text.toStdString(), t.Role == TItemRole::Birth ? text : InScript(text, TScript::Simplified));
        EXPECT_EQ(t.Text.toStdString(), StandardSpelling(text));
        converted = converted || item.Text != t.Text;
    }
    EXPECT_TRUE(converted);
    EXPECT_EQ(UncoveredCharacters(picture), QString());

    const QStringList rows = FromPdf("pdffonts", picture, s.Req).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 2);
    // The mainland faces draw a Simplified chart where they are installed.
    const bool mainland = QFontDatabase::hasFamily("Noto Sans CJK SC");
    for (qsizetype r = 2; r < rows.size(); ++r) {
        EXPECT_TRUE(rows[r].contains(QRegularExpression(" yes +(yes|no) +yes ")))  // embedded, with a text map
            << rows[r].toStdString();
        EXPECT_TRUE(!mainland || rows[r].contains("sc-")) << rows[r].toStdString();
    }
    const QString extracted = FromPdf("pdftotext", picture, s.Req);
    EXPECT_TRUE(extracted.contains(ChartTitle(s.Req, TScript::Simplified).split(' ').first()));
    for (const QString& name : ShownNames(picture, *s.Chart, s.Req))
        EXPECT_TRUE(extracted.contains(name)) << name.toStdString();
}

// The birth in the centre: each line of the caption once, inside the centre,
// clear of the heading, the summaries, the key and each other, for the
// fullest caption (a named clock-time birth near a period's edge, projected).
TEST_P(EveryChartType, TellsTheBirthInTheCentre)
{
    const TSampleChart s(GetParam());
    TBirthTime clock;
    clock.Entry.Date = {1984, 2, 1};
    clock.Entry.Clock = {23, 58};
    clock.Entry.Solar = SolarTime::True;
    clock.PlaceName = "舊金山";
    clock.PlaceLabel = "San Francisco, California, United States of America";
    clock.Zone = "America/Los_Angeles";
    clock.UtcOffsetSeconds = -8 * 3600;
    clock.Solar = {{1984, 2, 2}, 3 * 60};
    clock.Item = 1;
    clock.NearItem = 13;
    clock.NearSeconds = 3 * 60;
    const std::vector<std::string> lines = BirthCaptionLines(s.Req, {"王小明", false, clock});
    const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts, {.CentreLines = lines});
    const QRectF centre = GridCellRect(1, 1).united(GridCellRect(2, 2));
    std::vector<QRectF> birth, other;
    for (const TPictureItem& item : picture.Items) {
        if (item.Role == TItemRole::Birth) {
            EXPECT_TRUE(centre.contains(item.Rect)) << item.Text.toStdString();
            birth.push_back(item.Rect);
        } else if (item.Cell == GridInfo1 || item.Cell == GridInfo2 || item.Cell == GridEmpty) {
            other.push_back(item.Rect);
        }
    }
    ASSERT_EQ(birth.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto drawn = std::count_if(picture.Items.begin(), picture.Items.end(), [&](const TPictureItem& item) {
            return item.Role == TItemRole::Birth && item.Text == Q(lines[i]);
        });
        EXPECT_EQ(drawn, 1) << lines[i];
        for (const QRectF& r : other) EXPECT_FALSE(birth[i].intersects(r)) << lines[i];
        for (std::size_t j = i + 1; j < birth.size(); ++j) EXPECT_FALSE(birth[i].intersects(birth[j])) << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Drawn, EveryChartType, ::testing::ValuesIn(AllTypes));

// The transformation tags differ by their text, not only by colour: each of
// the 28 markers of a flow-hour chart has its own tag, which names its kind
// and, for a projected layer, the layer.
TEST(ChartPicture, TransformationTagsDifferByText)
{
    const TSampleChart s(PTypeHour);
    const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
    std::map<QString, int> markerOfTag;
    for (const TPictureItem& item : picture.Items) {
        if (item.Role != TItemRole::TransTag) continue;
        const QString name = Q(s.Chart->Stars[static_cast<std::size_t>(item.Slot)].Name.str());  // "=>(大)祿"
        EXPECT_TRUE(item.Text.endsWith(name.right(1))) << item.Text.toStdString();
        if (!name.contains("(化)")) {
            EXPECT_TRUE(item.Text.startsWith(name.mid(3, 1))) << item.Text.toStdString();
        }
        const auto [at, added] = markerOfTag.emplace(item.Text, item.Slot);
        EXPECT_TRUE(added || at->second == item.Slot) << "two markers share the tag " << item.Text.toStdString();
        EXPECT_TRUE(item.Fill.isValid());
    }
    EXPECT_EQ(markerOfTag.size(), 28u);
}

// The natal sample with 申 (壬) selected: its four flights go out as before;
// eleven flights of other stems land in it (天機 and 太陰 stand there) and
// are drawn as arrows into it, in the order of their palaces; its 忌 (武曲 in
// 巳) clashes 亥. Inward 自化 tags mark 申 alone: 寅's 丙 turns its 天機 to 權.
TEST(ChartPicture, SelectionDrawsFlightsInAndMarksTheClash)
{
    const TSampleChart s(PTypeNatal);
    TChartPicture picture =
        LayOutChart(*s.Chart, s.Req, s.Texts, {.SelfTransformTags = {.Outward = false, .Inward = true}});
    picture.Selection = SelectPalace(*s.Chart, s.Req, 9);
    EXPECT_EQ(picture.Selection.Clashed, 12);
    std::vector<int> outKinds, inKinds;
    QRectF selected;
    for (const TPictureCell& cell : picture.Cells)
        if (cell.Content == 9) selected = cell.Rect;
    for (const TFlightDrawing& f : LayOutFlights(picture)) {
        (f.Inward ? inKinds : outKinds).push_back(f.Kind);
        if (!f.Inward) continue;
        const auto distance = [&](QPointF p) { return QLineF(p, selected.center()).length(); };
        EXPECT_LT(distance(f.Curve.currentPosition()), distance(f.Curve.pointAtPercent(0))) << "points into 申";
    }
    EXPECT_EQ(outKinds, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(inKinds, (std::vector<int>{1, 0, 2, 1, 0, 2, 1, 3, 2, 0, 3}));

    std::vector<std::pair<int, QString>> tags;
    for (const TPictureItem& item : picture.Items) {
        EXPECT_NE(item.Role, TItemRole::SelfTransform);
        if (item.Role == TItemRole::SelfInward) tags.emplace_back(item.Cell, item.Text);
    }
    EXPECT_EQ(tags, (std::vector<std::pair<int, QString>>{{9, QStringLiteral("向權")}}));
}

// SVG: well-formed XML whose text elements hold every star name and tag.
TEST(ChartPicture, SvgHoldsEveryNameAsText)
{
    for (const int pType : {PTypeNatal, PTypeHour}) {
        const TSampleChart s(pType);
        const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
        QXmlStreamReader xml(ChartImageBytes(picture, s.Req, TImageFormat::Svg));
        std::set<QString> texts;
        QString title;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("text"))
                texts.insert(xml.readElementText().trimmed());
            if (xml.isStartElement() && xml.name() == QLatin1String("title")) title = xml.readElementText();
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(title, ChartTitle(s.Req));
        for (const QString& name : ShownNames(picture, *s.Chart, s.Req))
            EXPECT_EQ(texts.count(name), 1u) << name.toStdString();
    }
}

// The centre names the school's rules whenever one is not the default, as one
// line inside the centre that no other text overlaps; with the defaults the
// picture has no such line.
TEST(ChartPicture, CentreNamesRulesThatAreNotTheDefaults)
{
    const TChartRules zhongzhouNextDay{TransformationRule::Zhongzhou, LeapMonthRule::Split, LateZiRule::NextDay};
    const TChartRules sameMonth{TransformationRule::Default, LeapMonthRule::Same, LateZiRule::SameDay};
    struct Case {
        int pType;
        TChartRules rules;
        const char* line;  // empty: none
    };
    const Case cases[] = {
        {PTypeNatal, {}, ""},
        {PTypeHour, {}, ""},
        {PTypeNatal, zhongzhouNextDay, "流派：中州四化　夜子作次日"},
        {PTypeHour, sameMonth, "流派：閏月作本月"},
        {PTypeEarth, sameMonth, "流派：閏月作本月"},
    };
    for (const Case& c : cases) {
        const TSampleChart s(c.pType, c.rules);
        const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
        const TPictureItem* line = nullptr;
        for (const TPictureItem& item : picture.Items)
            if (item.Text.startsWith(QStringLiteral("流派"))) {
                EXPECT_EQ(line, nullptr) << "two rule lines";
                line = &item;
            }
        if (*c.line == '\0') {
            EXPECT_EQ(line, nullptr) << c.pType;
            continue;
        }
        ASSERT_NE(line, nullptr) << c.pType;
        EXPECT_EQ(line->Text, QString::fromUtf8(c.line));
        const TGridPos info1 = GridPosOf(GridInfo1);
        const QRectF centre = GridCellRect(info1.Row, info1.Col).united(GridCellRect(info1.Row + 1, info1.Col + 1));
        EXPECT_TRUE(centre.contains(line->Rect));
        for (const TPictureItem& item : picture.Items) {
            if (&item != line) {
                EXPECT_FALSE(item.Rect.intersects(line->Rect)) << item.Text.toStdString();
            }
        }
    }
}

// PNG: an A4 page at the resolution asked for.
TEST(ChartPicture, PngIsAnA4PageAtTheResolution)
{
    const TSampleChart s(PTypeYear);
    const TChartPicture picture = LayOutChart(*s.Chart, s.Req, s.Texts);
    for (const auto& [dpi, width, height] : {std::tuple{150, 1240, 1754}, std::tuple{300, 2480, 3508}}) {
        const QImage image = QImage::fromData(ChartImageBytes(picture, s.Req, TImageFormat::Png, dpi), "PNG");
        EXPECT_EQ(image.size(), QSize(width, height));
        EXPECT_EQ(image.dotsPerMeterX(), static_cast<int>(std::lround(dpi / 0.0254)));
        // The chart is centred on a white page: the corner is white, the
        // chart's left frame line is inked along most of its height.
        EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
        const int frameX = static_cast<int>((width - ChartWidthPoints * dpi / 72.0) / 2 + 0.8 * dpi / 72.0);
        int inked = 0;
        for (int y = 0; y < height; ++y) inked += image.pixel(frameX, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, height * 8 / 10);
    }
}

TEST(ChartPicture, FormatOfAFileName)
{
    EXPECT_EQ(ImageFormatOfFile("chart.PNG"), TImageFormat::Png);
    EXPECT_EQ(ImageFormatOfFile("a.b/chart.svg"), TImageFormat::Svg);
    EXPECT_EQ(ImageFormatOfFile("chart.pdf"), TImageFormat::Pdf);
    EXPECT_EQ(ImageFormatOfFile("chart.htm"), std::nullopt);
    EXPECT_EQ(ImageFormatOfFile("a.png/chart"), std::nullopt);
}

}  // namespace
