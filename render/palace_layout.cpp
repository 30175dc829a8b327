#include "render/palace_layout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/chart_types.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/partner_overlay.h"
#include "core/star_names.h"
#include "render/chart_colours.h"
#include "render/chart_fonts.h"
#include "render/chart_selection.h"
#include "render/text_flow.h"
#include "render/utf8_text.h"

namespace ziwei {

namespace {

constexpr double U = ChartUnitsPerPoint;

// The sizes of a palace's fonts at scale 1: on a screen the texts stand
// closer in size, for the small ones to read at the size the room allows the
// large ones.
struct TPalaceBaseSizes {
    double Main, MainMark, Star, Name, Small;
};
constexpr TPalaceBaseSizes PageBase{13.0, 8.5, 9.0, 10.5, 8.0};
constexpr TPalaceBaseSizes ScreenBase{12.0, 8.0, 8.5, 9.5, 8.0};
const TPalaceBaseSizes& BaseSizesOf(const TGeometry& g) { return g.Screen ? ScreenBase : PageBase; }

QFont Sized(double points, double scale, Face face, Weight weight, double least)
{
    return ChartFont(std::max(least, points * scale), face, weight);
}

// A palace's cell inside its margin, and how far apart its paragraphs stand.
struct TPalaceFrame {
    const TPalace& Palace;
    double Left, Right, Top, Bottom;
    double Space;  // the scale of the space between paragraphs
};

TPalaceFrame FrameOf(const TPalaceJob& job, const TPalaceSetting& setting)
{
    // A screen's cells keep their texts closer to the frames and to one another.
    const double pad = job.Screen ? 0.75 * CellPad : CellPad;
    // A full palace sets its paragraphs closer.
    const double space = setting.Columns > 1 || job.Screen ? 0.3 : 1.0;
    return {job.Chart.Palaces[static_cast<std::size_t>(job.Branch)],
            job.Cell.left() + pad,
            job.Cell.right() - pad,
            job.Cell.top() + pad,
            job.Cell.bottom() - pad,
            space};
}

// A star's name, as the model stores it without the blanks that pad the
// twelve stage names.
QString StarName(const TStar& star) { return FromUtf8(star.Name).trimmed(); }

// How the stars of one list are set: their role, fonts and ink, the gap
// before each, and for the main stars on paper a paragraph each.
struct TStarListStyle {
    TItemRole Role;
    const QFont& Font;
    const QFont& Mark;
    QRgb Ink;
    double Gap;
    bool OneStarPerParagraph = false;
    double ParagraphSpace = 0;
};

// The gap before a transformation tag that follows its star or another tag.
constexpr double TagGap = 0.8 * U;

// Adds a star's brightness mark, if it has one, to `run`.
void AddMark(std::vector<TPiece>& run, const TPalaceJob& job, const TStar& star, int slot, const TStarListStyle& style)
{
    if (star.Bright != ' ')
        run.push_back(Piece(TItemRole::Mark, job.Branch, QString(QChar::fromLatin1(star.Bright)), style.Mark, style.Ink,
                            {.Slot = slot}));
}

// Sets the runs of one star and its tags (or of tags alone), the first run
// `firstGap` after the run before. A star's tags that wrap never leave one
// tag alone on the last line: the tag before it goes down with it.
void FlowStarRuns(TFlow& flow, std::vector<std::vector<TPiece>>& runs, double firstGap)
{
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const double runGap = k == 0 ? firstGap : TagGap;
        // Two tags left and only the first fits here: both go to the next line.
        if (k + 2 == runs.size() && flow.LineStarted()) {
            const double a = TFlow::Measure(runs[k]), b = TFlow::Measure(runs[k + 1]);
            if (flow.FitsOnLine(a, runGap) && !flow.FitsOnLine(a + TagGap + b, runGap) &&
                a + TagGap + b <= flow.Width())
                flow.Break();
        }
        flow.Run(std::move(runs[k]), runGap);
    }
    runs.clear();
}

// Adds the stars of one list as runs: each star with its mark and its first
// transformation tag, then each further tag (with the tag's mark) as a run of
// its own.
void FlowList(TFlow& flow, const TPalaceJob& job, const TStarList& list, const TStarListStyle& style)
{
    // The runs of one star and its tags; the first run holds the star.
    std::vector<std::vector<TPiece>> runs;
    bool first = true, hasStar = false, starTagged = false;
    const auto flush = [&] {
        if (runs.empty()) return;
        FlowStarRuns(flow, runs, hasStar ? style.Gap : TagGap);
        hasStar = starTagged = false;
    };
    for (const std::uint8_t slot : list) {
        const TStar& star = job.Chart.Stars[slot];
        if (star.Name.empty()) continue;
        if (const auto marker = MarkerKindOf(slot)) {
            const int layer = marker->Layer;
            if (!job.Options.Shown.Shows(layer)) continue;
            TPiece tag = Tag(TItemRole::TransTag, job.Branch, TagText(layer, marker->Kind), job.Fonts.Tag,
                             LayerColours[static_cast<std::size_t>(layer)], {.Slot = slot, .Layer = layer});
            // The first tag stays on the line of its star.
            if (runs.size() == 1 && hasStar && !starTagged) {
                runs[0].push_back(std::move(tag));
                starTagged = true;
            } else runs.push_back({std::move(tag)});
            AddMark(runs.back(), job, star, slot, style);
            continue;
        }
        flush();
        if (style.OneStarPerParagraph && !first) flow.Paragraph(style.Font, style.ParagraphSpace);
        const int layer = style.Role == TItemRole::LayerStar ? StarLayer(slot) : 0;
        runs.push_back(
            {Piece(style.Role, job.Branch, StarName(star), style.Font, style.Ink, {.Slot = slot, .Layer = layer})});
        AddMark(runs.back(), job, star, slot, style);
        hasStar = true;
        first = false;
    }
    flush();
}

// From the top: the main stars large, one to a line with their tags (on a
// screen sharing their lines, as the cell's width allows); the other stars
// smaller below them.
TFlow FlowNatalStars(const TPalaceJob& job, const TPalaceFrame& frame)
{
    const TPalaceFonts& f = job.Fonts;
    const auto& lists = frame.Palace.Lists;
    TFlow top(frame.Left, frame.Right, frame.Top, f.Tag);
    top.Paragraph(f.Main, 0);
    FlowList(top, job, lists[1],
             {.Role = TItemRole::MainStar,
              .Font = f.Main,
              .Mark = f.MainMark,
              .Ink = MainInk,
              .Gap = (job.Screen ? 8 : 3) * U,
              .OneStarPerParagraph = !job.Screen,
              .ParagraphSpace = 0.5 * U});
    top.Paragraph(f.Star, 2 * U * frame.Space);
    FlowList(top, job, lists[2], {TItemRole::Star, f.Star, f.StarMark, StarInk, 3 * U});
    FlowList(top, job, lists[3], {TItemRole::Star, f.Star, f.StarMark, MaleficInk, 3 * U});
    // On a screen the minor stars run on after the other stars.
    if (!job.Screen) top.Paragraph(f.Minor, 1.5 * U * frame.Space);
    if (job.Options.Shown.NatalMinorStars)
        for (int n = 4; n <= 5; ++n)
            FlowList(top, job, lists[static_cast<std::size_t>(n)],
                     {TItemRole::MinorStar, f.Minor, f.StarMark, MinorInk, 2.5 * U});
    return top;
}

// The lowest bottom of a setting's columns.
double LowestBottom(const std::vector<TFlow>& columns)
{
    double bottom = 0;
    for (const TFlow& column : columns) bottom = std::max(bottom, column.Bottom());
    return bottom;
}

// Lists 7..12 hold the decade, minor-limit, year, month, day and hour stars
// (list 9 both the year's layer stars and its two cycles), a paragraph each:
// in one column, or in a full palace in two or three (the first lists on
// the left, split where the columns come out most even) or in one running
// paragraph, whichever is the shortest.
class TLayerStars {
public:
    TLayerStars(const TPalaceJob& job, const TPalaceFrame& frame, double top) : job_(job), frame_(frame), top_(top)
    {
        const int shownLists = ChartTypeOf(job.Req.PType).ShownLists;
        for (int n = 7; n <= std::min(shownLists, ListCount); ++n)
            if (!frame.Palace.Lists[static_cast<std::size_t>(n)].empty() && job.Options.Shown.ShowsList(n))
                lists_.push_back(n);
    }

    // The shortest setting in up to `columns` columns.
    std::vector<TFlow> Shortest(int columns) const
    {
        const std::size_t n = lists_.size();
        std::vector<TFlow> best{Column(frame_.Left, frame_.Right, 0, n, Paragraphs::OnePerLayer)};
        if (columns <= 1 || n <= 1) return best;
        KeepLower(best, {Column(frame_.Left, frame_.Right, 0, n, Paragraphs::Running)});
        for (std::size_t a = 1; a < n; ++a) {
            if (columns == 2) {
                KeepLower(best, InTwo(a));
                continue;
            }
            for (std::size_t b = a + 1; b < n; ++b) KeepLower(best, InThree(a, b));
        }
        return best;
    }

private:
    // `Running`: the layers one after another in a single paragraph, each
    // star still named by its layer's character and colour.
    enum class Paragraphs { OnePerLayer, Running };

    TFlow Column(double left, double right, std::size_t from, std::size_t to, Paragraphs paragraphs) const
    {
        const TPalaceFonts& f = job_.Fonts;
        TFlow column(left, right, top_, f.Tag);
        for (std::size_t k = from; k < to; ++k) {
            if (paragraphs == Paragraphs::OnePerLayer || k == from) column.Paragraph(f.Minor, 1.0 * U * frame_.Space);
            const int list = lists_[k];
            FlowList(column, job_, frame_.Palace.Lists[static_cast<std::size_t>(list)],
                     {TItemRole::LayerStar, f.Minor, f.StarMark,
                      LayerColours[static_cast<std::size_t>(ListLayer(list))], 2.5 * U});
        }
        return column;
    }

    // The x of the edge `k` of `of` equal parts of the cell's width.
    double Edge(int k, int of) const { return frame_.Left + (frame_.Right - frame_.Left) * k / of; }
    static constexpr double Gutter = 2 * U;

    std::vector<TFlow> InTwo(std::size_t a) const
    {
        return {Column(frame_.Left, Edge(1, 2) - Gutter, 0, a, Paragraphs::OnePerLayer),
                Column(Edge(1, 2) + Gutter, frame_.Right, a, lists_.size(), Paragraphs::OnePerLayer)};
    }
    std::vector<TFlow> InThree(std::size_t a, std::size_t b) const
    {
        return {Column(frame_.Left, Edge(1, 3) - Gutter, 0, a, Paragraphs::OnePerLayer),
                Column(Edge(1, 3) + Gutter, Edge(2, 3) - Gutter, a, b, Paragraphs::OnePerLayer),
                Column(Edge(2, 3) + Gutter, frame_.Right, b, lists_.size(), Paragraphs::OnePerLayer)};
    }
    static void KeepLower(std::vector<TFlow>& best, std::vector<TFlow> candidate)
    {
        if (LowestBottom(candidate) < LowestBottom(best)) best = std::move(candidate);
    }

    const TPalaceJob& job_;
    const TPalaceFrame& frame_;
    double top_;
    std::vector<int> lists_;
};

// The texts from the top of a palace: its natal stars and under them its
// layers' stars; the bottom of the lowest and whether any ran out of its column.
struct TTopTexts {
    std::vector<TPictureItem> Items;
    double Bottom = 0;
    bool Overflow = false;
};

TTopTexts LayOutStars(const TPalaceJob& job, const TPalaceFrame& frame, int columns)
{
    TFlow natal = FlowNatalStars(job, frame);
    const double layerTop = natal.Bottom() + (natal.Bottom() > frame.Top ? 1.0 * U * frame.Space : 0);
    TTopTexts top{{}, natal.Bottom(), natal.Overflow()};
    AppendItems(top.Items, natal.Items());
    for (TFlow& column : TLayerStars(job, frame, layerTop).Shortest(columns)) {
        top.Bottom = std::max(top.Bottom, column.Bottom());
        top.Overflow = top.Overflow || column.Overflow();
        AppendItems(top.Items, column.Items());
    }
    return top;
}

// Adds the 自化 tags of a palace's stem (outward) and of the stem opposite
// (inward) to its name line, as the options show them.
void RunSelfTransformTags(TFlow& line, const TPalaceJob& job)
{
    const TSelfTransformTags& shown = job.Options.SelfTransformTags;
    if (!shown.Outward && !shown.Inward) return;
    for (const TSelfTransform& self :
         SelfTransformsOf(ChartFlights(job.Chart, job.Req), static_cast<std::uint8_t>(job.Branch))) {
        const QString kind = FromUtf8(TransKind[static_cast<std::size_t>(self.Kind)]);
        const QColor colour = FlightColour(self.Kind);
        if (self.Direction == TransformDirection::Outward) {
            if (shown.Outward)
                line.Run({Tag(TItemRole::SelfTransform, job.Branch, QStringLiteral("自") + kind, job.Fonts.BodyTag,
                              colour.rgba())},
                         2 * U);
        } else if (shown.Inward) {
            TPiece inward =
                Tag(TItemRole::SelfInward, job.Branch, QStringLiteral("向") + kind, job.Fonts.BodyTag, InwardTagFill);
            inward.Item.Ink = colour;
            line.Run({inward}, 2 * U);
        }
    }
}

// Adds a partner's tags to a palace's name line: 伴命 on the palace of the
// partner's Life palace, 伴祿 .. 伴忌 where the partner's transformations land.
void RunPartnerTags(TFlow& line, const TPalaceJob& job)
{
    const TPartnerOverlay* partner = job.Options.Partner;
    if (partner == nullptr) return;
    const auto b = static_cast<std::uint8_t>(job.Branch);
    if (partner->LifePalace == b)
        line.Run({Tag(TItemRole::PartnerTag, job.Branch, FromUtf8(PartnerLifeTag), job.Fonts.BodyTag, PartnerFill)},
                 2 * U);
    const std::uint8_t kinds = PartnerKindsAt(*partner, b);
    for (std::size_t k = 0; k < TransKind.size(); ++k)
        if (kinds >> k & 1)
            line.Run({Tag(TItemRole::PartnerTag, job.Branch, FromUtf8(PartnerTagPrefix) + FromUtf8(TransKind[k]),
                          job.Fonts.BodyTag, PartnerFill)},
                     2 * U);
}

// The texts from the bottom of a palace up: the name line with the stem and
// branch in the corner and the decade's ages, an English gloss under it,
// and above it the projected layers' names and the four cycle stars.
class TBottomTexts {
public:
    TBottomTexts(const TPalaceJob& job, const TPalaceSetting& setting, const TPalaceFrame& frame)
        : job_(job),
          setting_(setting),
          frame_(frame),
          nameMetrics_(job.Fonts.Name),
          gloss_(FromUtf8(PalaceGloss[frame.Palace.PIdx[1] <= 12 ? frame.Palace.PIdx[1] : 0]))
    {
        const double nameBottom = PlaceGlossUnderName();
        nameBaseline_ = nameBottom - nameMetrics_.descent();
        top_ = nameBaseline_ - nameMetrics_.ascent();
        PlaceNameLine();
        PlaceLayerNamesAndCycleStars();
    }

    std::vector<TPictureItem>& Items() { return items_; }
    // The top of the highest text.
    double Top() const { return top_; }
    // Whether the name line kept to one line and nothing ran out of its column.
    bool Fits() const { return fits_; }

private:
    // For a reader of English, the natal palace's name in English under it;
    // the bottom of the name line.
    double PlaceGlossUnderName()
    {
        const double bottom = frame_.Bottom;
        if (!job_.Options.EnglishGloss || setting_.GlossBeside) return bottom;
        const QFontMetricsF m(job_.Fonts.Small);
        const double baseline = bottom - m.descent();
        items_.push_back(TextOnBaseline(TItemRole::PalaceGloss, job_.Branch, gloss_, job_.Fonts.Small, MinorInk,
                                        frame_.Left, baseline));
        return baseline - m.ascent() - 0.5 * U;
    }

    // The name with its badges (本命, 身宮, 自化, a partner's) from the left,
    // up to `lineRight`, on the name's baseline whatever the badges' face.
    TFlow NameLine(double lineRight) const
    {
        const TPalaceFonts& f = job_.Fonts;
        const int branch = job_.Branch;
        TFlow line(frame_.Left, lineRight, nameBaseline_ - nameMetrics_.ascent(), f.BodyTag);
        line.Paragraph(f.Name, 0);
        const std::uint8_t idx = frame_.Palace.PIdx[1];
        const QString name = FromUtf8(PalaceName[idx <= 12 ? idx : 0]);
        if (job_.Chart.PalacePos[1][1] == branch)
            line.Run({Tag(TItemRole::PalaceName, branch, name, f.Name, LayerColours[1], {.Layer = 1})}, 0);
        else line.Run({Piece(TItemRole::PalaceName, branch, name, f.Name, MainInk, {.Layer = 1})}, 0);
        if (job_.Chart.BodyPos == branch)
            line.Run({Tag(TItemRole::BodyTag, branch, QStringLiteral("身宮"), f.BodyTag, BodyTagFill)}, 2 * U);
        RunSelfTransformTags(line, job_);
        RunPartnerTags(line, job_);
        if (job_.Options.EnglishGloss && setting_.GlossBeside)
            line.Run({Piece(TItemRole::PalaceGloss, branch, gloss_, f.Small, MinorInk)}, 3 * U);
        ShiftItems(line.Items(), nameBaseline_ - line.Items().front().Baseline);
        return line;
    }

    bool OnOneLine(const TFlow& line) const
    {
        return !line.Overflow() && std::all_of(line.Items().begin(), line.Items().end(), [&](const TPictureItem& item) {
            return std::abs(item.Baseline - nameBaseline_) < 0.01;
        });
    }

    // The stem and branch in the corner; the name line beside them, and the
    // decade's ages beside the stem and branch when the name line leaves
    // room, else on a line of their own above them.
    void PlaceNameLine()
    {
        const TPalaceFonts& f = job_.Fonts;
        const TPalace& palace = frame_.Palace;
        const QString stemBranch =
            FromUtf8(GonName[palace.Gon <= 10 ? palace.Gon : 0]) + FromUtf8(JiName[palace.Ji <= 12 ? palace.Ji : 0]);
        const double sbWidth = nameMetrics_.horizontalAdvance(stemBranch);
        items_.push_back(TextOnBaseline(TItemRole::StemBranch, job_.Branch, stemBranch, f.Name, MainInk,
                                        frame_.Right - sbWidth, nameBaseline_));
        const double sbLeft = frame_.Right - sbWidth - 3 * U;
        if (job_.Req.IsDiPan) {
            TFlow line = NameLine(sbLeft);
            fits_ = OnOneLine(line);
            PlaceLine(line);
            return;
        }
        const QString ages = QString::number(palace.DecAge) + QLatin1Char('-') + QString::number(palace.DecAge + 9);
        const QFontMetricsF m(f.Small);
        const double w = m.horizontalAdvance(ages);
        TFlow line = NameLine(sbLeft - w - 3 * U);
        double agesBaseline = nameBaseline_;
        double agesRight = sbLeft;
        if (!OnOneLine(line)) {
            line = NameLine(sbLeft);
            fits_ = OnOneLine(line);
            agesBaseline = top_ - 1.0 * U - m.descent();
            agesRight = frame_.Right;
            top_ = agesBaseline - m.ascent();
        }
        PlaceLine(line);
        items_.push_back(
            TextOnBaseline(TItemRole::DecadeAges, job_.Branch, ages, f.Small, MinorInk, agesRight - w, agesBaseline));
    }

    void PlaceLine(TFlow& line)
    {
        for (const TPictureItem& item : line.Items()) top_ = std::min(top_, ItemBox(item).top());
        AppendItems(items_, line.Items());
    }

    // Above the name line: the projected layers' names, and above those the
    // four cycle stars; on a screen both in one paragraph, the names last.
    void PlaceLayerNamesAndCycleStars()
    {
        const TPalaceFonts& f = job_.Fonts;
        const bool namesShown = AnyProjectedLayerShown();
        const bool cyclesShown = !frame_.Palace.Lists[6].empty() && job_.Options.Shown.NatalMinorStars;
        if (job_.Screen) {
            if (!namesShown && !cyclesShown) return;
            TFlow row = Row(f.Small);
            if (cyclesShown) RunCycleStars(row);
            if (namesShown) RunLayerNames(row);
            PlaceAbove(row);
            return;
        }
        if (namesShown) {
            TFlow names = Row(f.Small);
            RunLayerNames(names);
            PlaceAbove(names);
        }
        if (cyclesShown) {
            TFlow cycles = Row(f.Cycle);
            RunCycleStars(cycles);
            PlaceAbove(cycles);
        }
    }

    // The layers a palace names above its name line: 2 up to the chart's topmost.
    int Layers() const { return ChartTypeOf(job_.Req).Layers; }

    bool AnyProjectedLayerShown() const
    {
        bool any = false;
        for (int layer = 2; layer <= Layers(); ++layer) any = any || job_.Options.Shown.Shows(layer);
        return any;
    }

    // A flow across the cell, set at its top and placed later.
    TFlow Row(const QFont& leading) const
    {
        TFlow row(frame_.Left, frame_.Right, 0, job_.Fonts.Tag);
        row.Paragraph(leading, 0);
        return row;
    }

    void RunLayerNames(TFlow& names) const
    {
        for (int layer = 2; layer <= Layers(); ++layer) {
            if (!job_.Options.Shown.Shows(layer)) continue;
            const std::uint8_t idx = frame_.Palace.PIdx[static_cast<std::size_t>(layer)];
            const QRgb colour = LayerColours[static_cast<std::size_t>(layer)];
            names.Run({Tag(TItemRole::LayerTag, job_.Branch, FromUtf8(LayerChar[static_cast<std::size_t>(layer)]),
                           job_.Fonts.Tag, colour, {.Layer = layer}),
                       Piece(TItemRole::LayerName, job_.Branch, FromUtf8(PalaceName[idx <= 12 ? idx : 0]),
                             job_.Fonts.Small, colour, {.Layer = layer})},
                      3 * U);
        }
    }

    void RunCycleStars(TFlow& cycles) const
    {
        FlowList(cycles, job_, frame_.Palace.Lists[6],
                 {TItemRole::CycleStar, job_.Fonts.Cycle, job_.Fonts.StarMark, CycleInk, 3 * U});
    }

    // Places a flow's texts above the highest text so far.
    void PlaceAbove(TFlow& flow)
    {
        fits_ = fits_ && !flow.Overflow();
        const double height = flow.Bottom();
        ShiftItems(flow.Items(), top_ - 1.5 * U * frame_.Space - height);
        top_ -= 1.5 * U * frame_.Space + height;
        AppendItems(items_, flow.Items());
    }

    const TPalaceJob& job_;
    const TPalaceSetting& setting_;
    const TPalaceFrame& frame_;
    const QFontMetricsF nameMetrics_;
    const QString gloss_;
    double nameBaseline_ = 0;
    double top_ = 0;
    bool fits_ = true;
    std::vector<TPictureItem> items_;
};

}  // namespace

QString TagText(int layer, int kind)
{
    return (layer == 1 ? QString() : FromUtf8(LayerChar[static_cast<std::size_t>(layer)])) +
           FromUtf8(TransKind[static_cast<std::size_t>(kind)]);
}

TPalaceFonts::TPalaceFonts(double scale, const TGeometry& g)
    : Main(Sized(BaseSizesOf(g).Main, scale, Face::Serif, Weight::Bold, g.MinMain)),
      MainMark(Sized(BaseSizesOf(g).MainMark, scale, Face::Sans, Weight::Regular, g.MinText)),
      Star(Sized(BaseSizesOf(g).Star, scale, Face::Serif, Weight::Regular, g.MinText)),
      StarMark(Sized(BaseSizesOf(g).Small, scale, Face::Sans, Weight::Regular, g.MinText)),
      Minor(Sized(BaseSizesOf(g).Small, scale, Face::Sans, Weight::Regular, g.MinText)),
      Cycle(Sized(BaseSizesOf(g).Small, scale, Face::Sans, Weight::Regular, g.MinText)),
      Tag(Sized(BaseSizesOf(g).Small, scale, Face::Sans, Weight::Bold, g.MinText)),
      Name(Sized(BaseSizesOf(g).Name, scale, Face::Serif, Weight::Bold, g.MinText)),
      Small(Sized(BaseSizesOf(g).Small, scale, Face::Sans, Weight::Regular, g.MinText)),
      BodyTag(Sized(BaseSizesOf(g).Small, scale, Face::Sans, Weight::Bold, g.MinText))
{}

bool TPalaceFonts::AllAtLeast(double scale, const TGeometry& g)
{
    return BaseSizesOf(g).Main * scale <= g.MinMain && BaseSizesOf(g).Name * scale <= g.MinText;
}

double TPalaceFonts::SmallestScale(const TGeometry& g)
{
    return std::min(g.MinMain / BaseSizesOf(g).Main, g.MinText / BaseSizesOf(g).Name);
}

TPalaceLayout LayOutPalace(const TPalaceJob& job, const TPalaceSetting& setting)
{
    const TPalaceFrame frame = FrameOf(job, setting);
    TTopTexts top = LayOutStars(job, frame, setting.Columns);
    TBottomTexts bottom(job, setting, frame);
    TPalaceLayout layout;
    layout.Fits = bottom.Fits() && !top.Overflow && top.Bottom + 1.0 * U <= bottom.Top();
    layout.Items = std::move(top.Items);
    AppendItems(layout.Items, bottom.Items());
    return layout;
}

}  // namespace ziwei
