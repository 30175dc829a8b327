#include "render/chart_picture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/star_names.h"

namespace ziwei {

namespace {

constexpr double U = ChartUnitsPerPoint;
// The palaces of the outer columns are wider than those of the inner ones,
// which the centre joins into one frame: a palace needs the room for its
// stars in a readable size more than the centre does for its lines.
constexpr double OuterCellWidth = 135.0 * U;
constexpr double InnerCellWidth = (ChartWidthPoints * U - 2 * OuterCellWidth) / 2;
constexpr double CellHeight = ChartHeightPoints * U / GridSize;
constexpr double Pad = 4.0 * U;  // inner margin of a cell

// Where a layout puts the grid and how small and large its texts may be.
struct TGeometry {
    QSizeF Size;                              // in chart units
    std::array<double, GridSize + 1> Left{};  // the columns' edges
    std::array<double, GridSize + 1> Top{};   // the rows' edges
    double MinText = MinTextPoints;           // the smallest text, in points
    double MinMain = MinTextPoints;           // the smallest main star
    double MaxScale = 1.3;                    // the largest scale of the palaces' fonts
    double CentreMaxScale = 1.0;              // the largest scale of the centre's fonts
    double CentreMinText = MinTextPoints;     // the centre's smallest text, in points
    bool Screen = false;

    QRectF Cell(int row, int col) const
    {
        const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
        return QRectF(Left[c], Top[r], Left[c + 1] - Left[c], Top[r + 1] - Top[r]);
    }
    QRectF Centre() const
    {
        const TGridPos at = GridPosOf(GridInfo1);
        return Cell(at.Row, at.Col).united(Cell(at.Row + 1, at.Col + 1));
    }
};

// The printed page: outer and inner columns as GridCellRect gives them.
TGeometry PageGeometry()
{
    TGeometry g;
    g.Size = QSizeF(ChartWidthPoints * U, ChartHeightPoints * U);
    for (int k = 0; k <= GridSize; ++k) {
        g.Left[static_cast<std::size_t>(k)] = k == 0 ? 0 : OuterCellWidth + (k - 1) * InnerCellWidth;
        g.Top[static_cast<std::size_t>(k)] = k * CellHeight;
    }
    g.Left[GridSize] = ChartWidthPoints * U;
    return g;
}

// The ratio of one step of a screen layout's ladder of font scales to the next.
constexpr double ScreenScaleRatio = 0.97;

// A screen area of `pixels`: four equal columns and rows fill it, and the
// texts grow with the room up to twice their printed size.
TGeometry ScreenGeometry(const QSizeF& pixels)
{
    TGeometry g;
    g.Size = pixels * U;
    for (int k = 0; k <= GridSize; ++k) {
        g.Left[static_cast<std::size_t>(k)] = std::round(g.Size.width() * k / GridSize);
        g.Top[static_cast<std::size_t>(k)] = std::round(g.Size.height() * k / GridSize);
    }
    g.MinText = MinScreenTextPixels;
    g.MinMain = MinScreenTextPixels;
    g.MaxScale = 2.0;
    g.CentreMaxScale = 1.8;
    g.CentreMinText = MinScreenCentrePixels;
    g.Screen = true;
    return g;
}

// Serif faces with traditional Chinese glyphs for the chart, best first; the
// sans-serif faces serve the small print and stand in for a missing serif.
constexpr std::array<std::string_view, 5> PreferredSerif{"Noto Serif CJK TC", "Noto Serif CJK HK",
                                                         "Source Han Serif TC", "AR PL UMing TW", "Noto Serif CJK SC"};
constexpr std::array<std::string_view, 5> PreferredSans{"Noto Sans CJK TC", "Noto Sans CJK HK", "Source Han Sans TC",
                                                        "WenQuanYi Zen Hei", "Noto Sans CJK SC"};

template <std::size_t N>
QStringList Installed(const std::array<std::string_view, N>& preferred)
{
    QStringList found;
    for (const std::string_view family : preferred) {
        const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
        if (QFontDatabase::hasFamily(name)) found << name;
    }
    return found;
}

const QStringList& SerifFamilies()
{
    static const QStringList families = [] {
        QStringList serif = Installed(PreferredSerif);
        serif << Installed(PreferredSans);
        return serif;
    }();
    return families;
}

const QStringList& SansFamilies()
{
    static const QStringList families = [] {
        QStringList sans = Installed(PreferredSans);
        sans << Installed(PreferredSerif);
        return sans;
    }();
    return families;
}

enum class Face { Serif, Sans };

// A chart font of `points` points (scaled by `scale`), sized in whole chart
// units so that layout and drawing agree on every surface.
QFont ChartFont(double points, Face face, bool bold, double scale = 1.0)
{
    QFont font;
    const QStringList& families = face == Face::Serif ? SerifFamilies() : SansFamilies();
    if (!families.isEmpty()) font.setFamilies(families);
    font.setStyleHint(face == Face::Serif ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * scale * U))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Colours of the seven layers, used by their tags and palace names: natal
// red, decade blue, minor limit violet, year green, month ochre, day near
// black, hour magenta. Chosen so that each pair stays apart for readers with
// any of the three kinds of colour blindness, and dark enough to carry white
// text; every tag also names its layer, so colour is never the only cue.
constexpr std::array<QRgb, LayerCount + 1> LayerColours{0xff000000, 0xff991100, 0xff3377cc, 0xff442277,
                                                        0xff005544, 0xffaa6600, 0xff111111, 0xffbb3388};

constexpr QRgb MainInk = 0xff1a1a1a;
constexpr QRgb StarInk = 0xff202020;
constexpr QRgb MaleficInk = 0xff6d2a1a;
constexpr QRgb MinorInk = 0xff454545;
constexpr QRgb CycleInk = 0xff5f5f5f;
constexpr QRgb LifeTint = 0xfffcefe8;
constexpr QRgb BodyTint = 0xffedf3fb;
constexpr QRgb BodyTagFill = 0xff37474f;
// The pale box of an inward 自化 tag, whose text takes the kind's colour.
constexpr QRgb InwardTagFill = 0xfff4f1ea;
// A partner's tags (合盤): a teal that none of the layers uses.
constexpr QRgb PartnerFill = 0xff00796b;

// The measures of the chart's fonts, kept per thread: a chart is laid out
// at several scales on every step through time, and its fonts are few.
struct TFontMeasure {
    double Ascent, Descent, Leading;
};

quint64 FontKey(const QFont& font)
{
    return (static_cast<quint64>(font.pixelSize()) << 32) | (static_cast<quint64>(font.weight()) << 8) |
           static_cast<quint64>(font.styleHint());
}

// By value: a later look-up may grow the table and move what it holds.
TFontMeasure MeasureOf(const QFont& font)
{
    thread_local QHash<quint64, TFontMeasure> measures;
    const quint64 key = FontKey(font);
    auto it = measures.find(key);
    if (it == measures.end()) {
        const QFontMetricsF m(font);
        it = measures.insert(key, {m.ascent(), m.descent(), m.leading()});
    }
    return *it;
}

double AdvanceOf(const QFont& font, const QString& text)
{
    thread_local QHash<std::pair<quint64, QString>, double> advances;
    const auto key = std::make_pair(FontKey(font), text);
    auto it = advances.find(key);
    if (it == advances.end()) {
        if (advances.size() > 20000) advances.clear();
        it = advances.insert(key, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *it;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A chart font for `script`: a Simplified chart takes the mainland (SC)
// faces first, the same faces' other forms after them.
QFont ScriptFont(QFont font, TScript script)
{
    if (script != TScript::Simplified) return font;
    QStringList mainland, others;
    for (const QString& family : font.families()) (family.endsWith(QLatin1String(" SC")) ? mainland : others) << family;
    font.setFamilies(mainland + others);
    return font;
}

// Every text laid out, in the standard spellings and in `script`; the
// centre lines come from the caller in their script already. A text keeps
// its place, its width measured anew (each name keeps its number of
// characters, all of one width).
void ShowInScript(TChartPicture& picture, TScript script)
{
    picture.Script = script;
    for (TPictureItem& item : picture.Items) {
        if (item.Role == TItemRole::Birth) {
            item.Font = ScriptFont(item.Font, script);
            continue;
        }
        const QByteArray utf8 = item.Text.toUtf8();
        const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        const std::string shown = script == TScript::Traditional ? StandardSpelling(text) : InScript(text, script);
        if (shown == text && script == TScript::Traditional) continue;
        item.Text = Q(shown);
        item.Font = ScriptFont(item.Font, script);
        item.Rect.setWidth(QFontMetricsF(item.Font).horizontalAdvance(item.Text));
    }
}

// The text of a transformation tag (the natal layer's tags carry the
// transformation alone): "祿" for the natal layer, "大祿" and so on
// for the projected layers.
QString TagText(int layer, int kind)
{
    return (layer == 1 ? QString() : Q(LayerChar[static_cast<std::size_t>(layer)])) +
           Q(TransKind[static_cast<std::size_t>(kind)]);
}

// One piece of text placed by a flow: its item (without position) and the
// padding of its box when it is a tag.
struct TPiece {
    TPictureItem Item;
    double BoxPad = 0;
    double TextAdvance = 0;  // measured when the piece is placed
};

TPiece Piece(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, int slot = 0, int layer = 0)
{
    return {TPictureItem{role, cell, text, {}, 0, slot, layer, font, QColor::fromRgba(ink), QColor()}, 0};
}

TPiece Tag(TItemRole role, int cell, const QString& text, const QFont& font, QRgb fill, int slot = 0, int layer = 0)
{
    TPiece p{TPictureItem{role, cell, text, {}, 0, slot, layer, font, QColor(Qt::white), QColor::fromRgba(fill)},
             font.pixelSize() * 0.22};
    return p;
}

// Places runs of pieces left to right in lines inside a column, wrapping a
// run that does not fit onto the next line. Every line of a paragraph has the
// height of the paragraph's leading font; pieces share its baseline.
class TFlow {
public:
    // `tags`: the font of the tags set among the texts, whose face may stand
    // taller than the text's: every line has room for both.
    TFlow(double left, double right, double top, const QFont& tags)
        : left_(left), right_(right), top_(top), x_(left), tags_(tags)
    {}

    void Paragraph(const QFont& leading, double spaceBefore)
    {
        if (open_) top_ += lineHeight_ + spaceBefore;
        const TFontMeasure m = MeasureOf(leading), t = MeasureOf(tags_);
        ascent_ = std::max(m.Ascent, t.Ascent);
        lineHeight_ = ascent_ + std::max(m.Descent, t.Descent) + m.Leading * 0.5;
        x_ = left_;
        open_ = false;
        fresh_ = false;
    }

    // The room that pieces take on a line, measuring each.
    static double Measure(std::vector<TPiece>& pieces)
    {
        double width = 0;
        for (TPiece& p : pieces) {
            p.TextAdvance = AdvanceOf(p.Item.Font, p.Item.Text);
            width += Advance(p);
        }
        return width;
    }

    // Whether a run of `width` still fits on the current line, `gap` after the previous run.
    bool FitsOnLine(double width, double gap) const
    {
        return LineStarted() ? x_ + gap + width <= right_ : left_ + width <= right_;
    }
    // Whether the current line holds anything yet.
    bool LineStarted() const { return open_ && !fresh_; }

    // Starts a new line of the paragraph for the next run.
    void Break()
    {
        if (!LineStarted()) return;
        top_ += lineHeight_;
        x_ = left_;
        fresh_ = true;
    }

    // Adds pieces that stay together on one line, `gap` after the previous run.
    void Run(std::vector<TPiece> pieces, double gap)
    {
        const double width = Measure(pieces);
        double x = open_ && !fresh_ ? x_ + gap : left_;
        if (open_ && !fresh_ && x + width > right_) {
            top_ += lineHeight_;
            x = left_;
        }
        open_ = true;
        fresh_ = false;
        if (x + width > right_ + 0.01) overflow_ = true;
        const double baseline = top_ + ascent_;
        for (TPiece& p : pieces) {
            const TFontMeasure m = MeasureOf(p.Item.Font);
            p.Item.Baseline = baseline;
            p.Item.Rect = QRectF(x + p.BoxPad, baseline - m.Ascent, p.TextAdvance, m.Ascent + m.Descent);
            x += Advance(p);
            items_.push_back(std::move(p.Item));
        }
        x_ = x;
    }

    // The y below the last line.
    double Bottom() const { return open_ ? top_ + lineHeight_ : top_; }
    double Width() const { return right_ - left_; }
    // Whether a run was wider than the column.
    bool Overflow() const { return overflow_; }
    std::vector<TPictureItem>& Items() { return items_; }

private:
    // The room a piece takes: its text's advance, and a tag's box around it.
    static double Advance(const TPiece& p) { return p.TextAdvance + 2 * p.BoxPad + (p.BoxPad > 0 ? U : 0); }

    double left_, right_, top_;
    double x_;
    double lineHeight_ = 0, ascent_ = 0;
    bool open_ = false;
    bool fresh_ = false;  // a line was broken and holds nothing yet
    bool overflow_ = false;
    QFont tags_;
    std::vector<TPictureItem> items_;
};

void Shift(std::vector<TPictureItem>& items, double dy)
{
    for (TPictureItem& item : items) {
        item.Rect.translate(0, dy);
        item.Baseline += dy;
    }
}

void Append(std::vector<TPictureItem>& to, std::vector<TPictureItem>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

// The fonts of a palace cell at one scale. Scaled down, a font stops at the
// smallest size that reads (on paper, or on the screen), so that a full
// chart keeps its small print legible and gives up size in its large texts
// alone.
struct TPalaceFonts {
    QFont Main, MainMark, Star, StarMark, Minor, Cycle, Tag, Name, Small, BodyTag;
    // The sizes at scale 1: on a screen the texts stand closer in size, for
    // the small ones to read at the size the room allows the large ones.
    struct TBase {
        double Main, MainMark, Star, Name, Small;
    };
    static constexpr TBase PageBase{13.0, 8.5, 9.0, 10.5, 8.0};
    static constexpr TBase ScreenBase{12.0, 8.0, 8.5, 9.5, 8.0};
    static const TBase& BaseOf(const TGeometry& g) { return g.Screen ? ScreenBase : PageBase; }
    static QFont Sized(double points, double s, Face face, bool bold, double least)
    {
        return ChartFont(std::max(least, points * s), face, bold);
    }
    TPalaceFonts(double s, const TGeometry& g)
        : Main(Sized(BaseOf(g).Main, s, Face::Serif, true, g.MinMain)),
          MainMark(Sized(BaseOf(g).MainMark, s, Face::Sans, false, g.MinText)),
          Star(Sized(BaseOf(g).Star, s, Face::Serif, false, g.MinText)),
          StarMark(Sized(BaseOf(g).Small, s, Face::Sans, false, g.MinText)),
          Minor(Sized(BaseOf(g).Small, s, Face::Sans, false, g.MinText)),
          Cycle(Sized(BaseOf(g).Small, s, Face::Sans, false, g.MinText)),
          Tag(Sized(BaseOf(g).Small, s, Face::Sans, true, g.MinText)),
          Name(Sized(BaseOf(g).Name, s, Face::Serif, true, g.MinText)),
          Small(Sized(BaseOf(g).Small, s, Face::Sans, false, g.MinText)),
          BodyTag(Sized(BaseOf(g).Small, s, Face::Sans, true, g.MinText))
    {}
    // Whether every font is at its smallest at scale `s`.
    static bool AllAtLeast(double s, const TGeometry& g)
    {
        return BaseOf(g).Main * s <= g.MinMain && BaseOf(g).Name * s <= g.MinText;
    }
    // The largest scale at which every font is at its smallest.
    static double SmallestScale(const TGeometry& g)
    {
        return std::min(g.MinMain / BaseOf(g).Main, g.MinText / BaseOf(g).Name);
    }
};

// A star's name, as the model stores it without the blanks that pad the
// twelve stage names.
QString StarName(const TStar& star) { return Q(star.Name).trimmed(); }

// Adds the stars of one list as runs: each star with its mark and its first
// transformation tag, then each further tag (with the tag's mark) as a run of
// its own. A star's tags that wrap never leave one tag alone on the last
// line: the tag before it goes down with it.
void FlowList(TFlow& flow, const TChart& chart, const TStarList& list, int cell, TItemRole role, const QFont& font,
              const QFont& markFont, const QFont& tagFont, QRgb ink, double gap, bool oneStarPerParagraph,
              double paragraphSpace, const TShownLayers& shown)
{
    constexpr double TagGap = 0.8 * U;
    auto withMark = [&](std::vector<TPiece>& run, const TStar& star, int slot) {
        if (star.Bright != ' ')
            run.push_back(Piece(TItemRole::Mark, cell, QString(QChar::fromLatin1(star.Bright)), markFont, ink, slot));
    };
    // The runs of one star and its tags; the first run holds the star.
    std::vector<std::vector<TPiece>> runs;
    bool first = true, hasStar = false, starTagged = false;
    auto flush = [&] {
        if (runs.empty()) return;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const double runGap = k == 0 ? (hasStar ? gap : TagGap) : TagGap;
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
        hasStar = starTagged = false;
    };
    for (const std::uint8_t slot : list) {
        const TStar& star = chart.Stars[slot];
        if (star.Name.empty()) continue;
        if (const auto marker = MarkerKindOf(slot)) {
            const int layer = marker->Layer;
            if (!shown.Shows(layer)) continue;
            TPiece tag = Tag(TItemRole::TransTag, cell, TagText(layer, marker->Kind), tagFont,
                             LayerColours[static_cast<std::size_t>(layer)], slot, layer);
            // The first tag stays on the line of its star.
            if (runs.size() == 1 && hasStar && !starTagged) {
                runs[0].push_back(std::move(tag));
                starTagged = true;
            } else runs.push_back({std::move(tag)});
            withMark(runs.back(), star, slot);
            continue;
        }
        flush();
        if (oneStarPerParagraph && !first) flow.Paragraph(font, paragraphSpace);
        const int layer = role == TItemRole::LayerStar ? StarLayer(slot) : 0;
        runs.push_back({Piece(role, cell, StarName(star), font, ink, slot, layer)});
        withMark(runs.back(), star, slot);
        hasStar = true;
        first = false;
    }
    flush();
}

// Lays out one palace in the fonts of a scale, its layers' stars in one
// column, or, for a full palace, in up to `columns` columns with its
// paragraphs closer; false when its texts do not fit the cell. On a screen
// the main stars share their lines, as the cell's width allows, and with
// `glossBeside` the English gloss follows the palace name on its line.
struct TPalaceSetting {
    int Columns = 1;
    bool GlossBeside = false;
};
bool LayOutPalace(const TChart& chart, const TChartRequest& req, int branch, const QRectF& rect, const TPalaceFonts& f,
                  const TChartLayoutOptions& o, bool screen, const TPalaceSetting& setting,
                  std::vector<TPictureItem>& out)
{
    const int columns = setting.Columns;
    const TPalace& palace = chart.Palaces[static_cast<std::size_t>(branch)];
    // A screen's cells keep their texts closer to the frames and to one another.
    const double pad = screen ? 0.75 * Pad : Pad;
    const double left = rect.left() + pad, right = rect.right() - pad;
    const int shownLists = ChartTypeOf(req.PType).ShownLists;
    const int layers = ChartTypeOf(req).Layers;
    const TShownLayers& shown = o.Shown;

    // From the top: the main stars large, one to a line with their tags; the
    // other stars smaller below them.
    // A full palace sets its paragraphs closer.
    const double space = columns > 1 || screen ? 0.3 : 1.0;
    TFlow top(left, right, rect.top() + pad, f.Tag);
    top.Paragraph(f.Main, 0);
    FlowList(top, chart, palace.Lists[1], branch, TItemRole::MainStar, f.Main, f.MainMark, f.Tag, MainInk,
             (screen ? 8 : 3) * U, !screen, 0.5 * U, shown);
    top.Paragraph(f.Star, 2 * U * space);
    FlowList(top, chart, palace.Lists[2], branch, TItemRole::Star, f.Star, f.StarMark, f.Tag, StarInk, 3 * U, false, 0,
             shown);
    FlowList(top, chart, palace.Lists[3], branch, TItemRole::Star, f.Star, f.StarMark, f.Tag, MaleficInk, 3 * U, false,
             0, shown);
    // On a screen the minor stars run on after the other stars.
    if (!screen) top.Paragraph(f.Minor, 1.5 * U * space);
    if (shown.NatalMinorStars)
        for (int n = 4; n <= 5; ++n)
            FlowList(top, chart, palace.Lists[static_cast<std::size_t>(n)], branch, TItemRole::MinorStar, f.Minor,
                     f.StarMark, f.Tag, MinorInk, 2.5 * U, false, 0, shown);
    // Lists 7..12 hold the decade, minor-limit, year, month, day and hour
    // stars (list 9 both the year's layer stars and its two cycles), a
    // paragraph each: in one column, or in a full palace in two (the first
    // lists on the left, split where the columns come out most even) or
    // in one running paragraph, whichever is the shortest.
    std::vector<int> layerLists;
    for (int n = 7; n <= std::min(shownLists, ListCount); ++n)
        if (!palace.Lists[static_cast<std::size_t>(n)].empty() && shown.ShowsList(n)) layerLists.push_back(n);
    const double layerTop = top.Bottom() + (top.Bottom() > rect.top() + pad ? 1.0 * U * space : 0);
    // `running`: the layers one after another in a single paragraph, each
    // star still named by its layer's character and colour.
    auto column = [&](double l, double r, std::size_t from, std::size_t to, bool running) {
        TFlow col(l, r, layerTop, f.Tag);
        for (std::size_t k = from; k < to; ++k) {
            if (!running || k == from) col.Paragraph(f.Minor, 1.0 * U * space);
            FlowList(col, chart, palace.Lists[static_cast<std::size_t>(layerLists[k])], branch, TItemRole::LayerStar,
                     f.Minor, f.StarMark, f.Tag, LayerColours[static_cast<std::size_t>(ListLayer(layerLists[k]))],
                     2.5 * U, false, 0, shown);
        }
        return col;
    };
    const auto lowest = [](const std::vector<TFlow>& cols) {
        double b = 0;
        for (const TFlow& c : cols) b = std::max(b, c.Bottom());
        return b;
    };
    std::vector<TFlow> settings{column(left, right, 0, layerLists.size(), false)};
    const std::size_t n = layerLists.size();
    if (columns > 1 && n > 1) {
        // The shortest of one running paragraph and of two (or three)
        // columns at each split.
        std::vector<TFlow> running{column(left, right, 0, n, true)};
        if (lowest(running) < lowest(settings)) settings = std::move(running);
        const double gutter = 2 * U;
        const auto edge = [&](int k, int of) { return left + (right - left) * k / of; };
        for (std::size_t a = 1; a < n; ++a) {
            if (columns == 2) {
                std::vector<TFlow> pair{column(left, edge(1, 2) - gutter, 0, a, false),
                                        column(edge(1, 2) + gutter, right, a, n, false)};
                if (lowest(pair) < lowest(settings)) settings = std::move(pair);
                continue;
            }
            for (std::size_t b = a + 1; b < n; ++b) {
                std::vector<TFlow> three{column(left, edge(1, 3) - gutter, 0, a, false),
                                         column(edge(1, 3) + gutter, edge(2, 3) - gutter, a, b, false),
                                         column(edge(2, 3) + gutter, right, b, n, false)};
                if (lowest(three) < lowest(settings)) settings = std::move(three);
            }
        }
    }
    double topBottom = top.Bottom();
    bool topOverflow = top.Overflow();
    for (TFlow& c : settings) {
        topBottom = std::max(topBottom, c.Bottom());
        topOverflow = topOverflow || c.Overflow();
        Append(top.Items(), c.Items());
    }

    // From the bottom: the name line, the projected layers' names above it
    // and the four cycle stars above those.
    const QFontMetricsF nameMetrics(f.Name);
    std::vector<TPictureItem> bottom;
    // For a reader of English, the natal palace's name in English under it.
    double nameBottom = rect.bottom() - pad;
    const QString gloss = Q(PalaceGloss[palace.PIdx[1] <= 12 ? palace.PIdx[1] : 0]);
    if (o.EnglishGloss && !setting.GlossBeside) {
        const QFontMetricsF m(f.Small);
        const double baseline = nameBottom - m.descent();
        bottom.push_back(
            TPictureItem{TItemRole::PalaceGloss, branch, gloss,
                         QRectF(left, baseline - m.ascent(), m.horizontalAdvance(gloss), m.ascent() + m.descent()),
                         baseline, 0, 0, f.Small, QColor::fromRgba(MinorInk), QColor()});
        nameBottom = baseline - m.ascent() - 0.5 * U;
    }
    const double nameBaseline = nameBottom - nameMetrics.descent();
    bool fits = true;
    double bottomTop = nameBaseline - nameMetrics.ascent();
    {
        // The stem and branch in the corner, the decade's ages beside them.
        const QString stemBranch =
            Q(GonName[palace.Gon <= 10 ? palace.Gon : 0]) + Q(JiName[palace.Ji <= 12 ? palace.Ji : 0]);
        const double sbWidth = nameMetrics.horizontalAdvance(stemBranch);
        bottom.push_back(TPictureItem{TItemRole::StemBranch, branch, stemBranch,
                                      QRectF(right - sbWidth, nameBaseline - nameMetrics.ascent(), sbWidth,
                                             nameMetrics.ascent() + nameMetrics.descent()),
                                      nameBaseline, 0, 0, f.Name, QColor::fromRgba(MainInk), QColor()});
        const double sbLeft = right - sbWidth - 3 * U;

        // The name with its badges (本命, 身宮, 自化) from the left.
        auto nameLine = [&](double lineRight) {
            TFlow line(left, lineRight, nameBaseline - nameMetrics.ascent(), f.BodyTag);
            line.Paragraph(f.Name, 0);
            const bool life = chart.PalacePos[1][1] == branch;
            const bool body = chart.BodyPos == branch;
            const QString name = Q(PalaceName[palace.PIdx[1] <= 12 ? palace.PIdx[1] : 0]);
            if (life) line.Run({Tag(TItemRole::PalaceName, branch, name, f.Name, LayerColours[1], 0, 1)}, 0);
            else line.Run({Piece(TItemRole::PalaceName, branch, name, f.Name, MainInk, 0, 1)}, 0);
            if (body)
                line.Run({Tag(TItemRole::BodyTag, branch, QStringLiteral("身宮"), f.BodyTag, BodyTagFill)}, 2 * U);
            if (o.SelfTransformTags.Outward || o.SelfTransformTags.Inward)
                for (const TSelfTransform& self :
                     SelfTransformsOf(ChartFlights(chart, req), static_cast<std::uint8_t>(branch))) {
                    const QString kind = Q(TransKind[static_cast<std::size_t>(self.Kind)]);
                    const QColor colour = FlightColour(self.Kind);
                    if (self.Direction == TransformDirection::Outward) {
                        if (o.SelfTransformTags.Outward)
                            line.Run({Tag(TItemRole::SelfTransform, branch, QStringLiteral("自") + kind, f.BodyTag,
                                          colour.rgba())},
                                     2 * U);
                    } else if (o.SelfTransformTags.Inward) {
                        TPiece inward =
                            Tag(TItemRole::SelfInward, branch, QStringLiteral("向") + kind, f.BodyTag, InwardTagFill);
                        inward.Item.Ink = colour;
                        line.Run({inward}, 2 * U);
                    }
                }
            if (o.Partner != nullptr) {
                const auto b = static_cast<std::uint8_t>(branch);
                if (o.Partner->LifePalace == b)
                    line.Run({Tag(TItemRole::PartnerTag, branch, Q(PartnerLifeTag), f.BodyTag, PartnerFill)}, 2 * U);
                const std::uint8_t kinds = PartnerKindsAt(*o.Partner, b);
                for (std::size_t k = 0; k < TransKind.size(); ++k)
                    if (kinds >> k & 1)
                        line.Run({Tag(TItemRole::PartnerTag, branch, Q(PartnerTagPrefix) + Q(TransKind[k]), f.BodyTag,
                                      PartnerFill)},
                                 2 * U);
            }
            if (o.EnglishGloss && setting.GlossBeside)
                line.Run({Piece(TItemRole::PalaceGloss, branch, gloss, f.Small, MinorInk)}, 3 * U);
            // On the name's baseline, whatever the badges' face stands.
            Shift(line.Items(), nameBaseline - line.Items().front().Baseline);
            return line;
        };
        const auto oneLine = [&](TFlow& line) {
            return !line.Overflow() &&
                   std::all_of(line.Items().begin(), line.Items().end(),
                               [&](const TPictureItem& item) { return std::abs(item.Baseline - nameBaseline) < 0.01; });
        };
        if (req.IsDiPan) {
            TFlow line = nameLine(sbLeft);
            fits = oneLine(line);
            for (const TPictureItem& item : line.Items()) bottomTop = std::min(bottomTop, ItemBox(item).top());
            Append(bottom, line.Items());
        } else {
            const QString ages = QString::number(palace.DecAge) + QLatin1Char('-') + QString::number(palace.DecAge + 9);
            const QFontMetricsF m(f.Small);
            const double w = m.horizontalAdvance(ages);
            // Beside the stem and branch when the name row leaves room,
            // else on a line of their own above them.
            TFlow line = nameLine(sbLeft - w - 3 * U);
            double agesBaseline = nameBaseline;
            double agesRight = sbLeft;
            if (!oneLine(line)) {
                line = nameLine(sbLeft);
                fits = oneLine(line);
                agesBaseline = bottomTop - 1.0 * U - m.descent();
                agesRight = right;
                bottomTop = agesBaseline - m.ascent();
            }
            for (const TPictureItem& item : line.Items()) bottomTop = std::min(bottomTop, ItemBox(item).top());
            Append(bottom, line.Items());
            bottom.push_back(TPictureItem{TItemRole::DecadeAges, branch, ages,
                                          QRectF(agesRight - w, agesBaseline - m.ascent(), w, m.ascent() + m.descent()),
                                          agesBaseline, 0, 0, f.Small, QColor::fromRgba(MinorInk), QColor()});
        }
    }
    // Above the name line: the projected layers' names, and above those the
    // four cycle stars; on a screen both in one paragraph, the names last.
    const auto placeAbove = [&](TFlow& flow) {
        fits = fits && !flow.Overflow();
        const double height = flow.Bottom();
        Shift(flow.Items(), bottomTop - 1.5 * U * space - height);
        bottomTop -= 1.5 * U * space + height;
        Append(bottom, flow.Items());
    };
    bool anyProjectedShown = false;
    for (int layer = 2; layer <= layers; ++layer) anyProjectedShown = anyProjectedShown || shown.Shows(layer);
    const auto layerNames = [&](TFlow& names) {
        for (int layer = 2; layer <= layers; ++layer) {
            if (!shown.Shows(layer)) continue;
            const std::uint8_t idx = palace.PIdx[static_cast<std::size_t>(layer)];
            const QRgb colour = LayerColours[static_cast<std::size_t>(layer)];
            names.Run(
                {Tag(TItemRole::LayerTag, branch, Q(LayerChar[static_cast<std::size_t>(layer)]), f.Tag, colour, 0,
                     layer),
                 Piece(TItemRole::LayerName, branch, Q(PalaceName[idx <= 12 ? idx : 0]), f.Small, colour, 0, layer)},
                3 * U);
        }
    };
    const bool cyclesShown = !palace.Lists[6].empty() && shown.NatalMinorStars;
    const auto cycleStars = [&](TFlow& cycles) {
        FlowList(cycles, chart, palace.Lists[6], branch, TItemRole::CycleStar, f.Cycle, f.StarMark, f.Tag, CycleInk,
                 3 * U, false, 0, shown);
    };
    if (screen) {
        if (anyProjectedShown || cyclesShown) {
            TFlow row(left, right, 0, f.Tag);
            row.Paragraph(f.Small, 0);
            if (cyclesShown) cycleStars(row);
            if (anyProjectedShown) layerNames(row);
            placeAbove(row);
        }
    } else {
        if (anyProjectedShown) {
            TFlow names(left, right, 0, f.Tag);
            names.Paragraph(f.Small, 0);
            layerNames(names);
            placeAbove(names);
        }
        if (cyclesShown) {
            TFlow cycles(left, right, 0, f.Tag);
            cycles.Paragraph(f.Cycle, 0);
            cycleStars(cycles);
            placeAbove(cycles);
        }
    }

    fits = fits && !topOverflow && topBottom + 1.0 * U <= bottomTop;
    Append(out, top.Items());
    Append(out, bottom);
    return fits;
}

// Lines of a summary text without the blanks that indent them.
QStringList SummaryLines(const std::string& text)
{
    QStringList lines;
    for (const QString& line : Q(text).split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

// The short forms of the rule choices that are not the defaults, after
// "流派：", read from the table of rules (the drawing plugin links no core
// library, so it uses the table alone); empty with every default.
QString RulesLine(const TChartRules& rules)
{
    const std::array<std::uint8_t, ChartRuleCount> choices{static_cast<std::uint8_t>(rules.Transformations),
                                                           static_cast<std::uint8_t>(rules.LeapMonth),
                                                           static_cast<std::uint8_t>(rules.LateZi)};
    QString line;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const TRuleInfo& info = ChartRuleTable[k];
        if (choices[k] == info.Default || choices[k] >= info.ValueCount) continue;
        line += line.isEmpty() ? QStringLiteral("流派：") : QStringLiteral("　");
        line += Q(info.Values[choices[k]].Short);
    }
    return line;
}

// How the centre sets its texts: the fonts' scale (no font smaller than the
// layout's smallest text), closer spacing under a smaller heading, the two
// summaries side by side, and the summaries' size at scale 1.
struct TCentreSetting {
    double Scale = 1.0;
    bool Close = false;
    bool SideBySide = false;
    double SummaryPoints = 10.5;
};

// Lays the centre out at one setting; false when a text would run into
// another or out of the centre.
bool LayOutCentreAt(const TChartRequest& req, const TChartTexts& texts, const TChartLayoutOptions& o,
                    const TGeometry& g, const QRectF& rect, const TCentreSetting& set, std::vector<TPictureItem>& out)
{
    const double s = set.Scale;
    const auto sized = [&](double points, Face face, bool bold) {
        return ChartFont(std::max(g.CentreMinText, points * s), face, bold);
    };
    const QFont birth = sized(8.0, Face::Sans, false);
    const QFont title = sized(set.Close ? 14.0 : 20.0, Face::Serif, true);
    const QFont subtitle = sized(9.0, Face::Sans, false);
    const QFont summary = sized(set.SummaryPoints, Face::Serif, false);
    const QFont legend = sized(8.0, Face::Sans, false);
    const QFont tag = sized(8.0, Face::Sans, true);
    // Spacing, scaled with the fonts; closer when the centre is full.
    const double space = s * (set.Close ? 0.35 : 1.0);
    const TChartType& type = ChartTypeOf(req);
    const std::size_t first = out.size();

    auto centredOn = [&](double middle, TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink,
                         double& y) {
        const QFontMetricsF m(font);
        const double w = m.horizontalAdvance(text);
        out.push_back(TPictureItem{role, cell, text, QRectF(middle - w / 2, y, w, m.ascent() + m.descent()),
                                   y + m.ascent(), 0, 0, font, QColor::fromRgba(ink), QColor()});
        y += m.ascent() + m.descent() + m.leading();
    };
    auto centred = [&](TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, double& y) {
        centredOn(rect.center().x(), role, cell, text, font, ink, y);
    };

    double y = rect.top() + 14 * U * space;
    centred(TItemRole::Title, GridEmpty, QStringLiteral("紫微斗數  ") + Q(type.Caption), title, MainInk, y);
    y += 3 * U * space;
    centred(TItemRole::Title, GridEmpty, Q(PlateOf(req).Caption), subtitle, MinorInk, y);
    // A handout says which school it follows whenever that is not the default.
    if (const QString rules = RulesLine(req.Rules); !rules.isEmpty())
        centred(TItemRole::Title, GridEmpty, rules, subtitle, MinorInk, y);
    y += 6 * U * space;

    // The birth, one centred line each; a line too wide for the centre is
    // broken at its last blank that fits (or anywhere, lacking one), since
    // a smaller size would not read on paper. Side by side, the lines stand
    // in two columns when each fits half the centre.
    const double room = rect.width() - 12 * U * s;
    const QFontMetricsF birthMetrics(birth);
    QStringList birthLines;
    for (const std::string& line : o.CentreLines) {
        QString text = Q(line);
        while (!text.isEmpty()) {
            qsizetype cut = text.size();
            while (cut > 1 && birthMetrics.horizontalAdvance(text.left(cut)) > room) {
                const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), cut - 1);
                cut = blank > 0 ? blank : cut - 1;
            }
            birthLines << text.left(cut).trimmed();
            text = text.mid(cut).trimmed();
        }
    }
    const double half = (room - 8 * U * s) / 2;
    const bool birthInTwo = set.SideBySide && birthLines.size() > 2 &&
                            std::all_of(birthLines.begin(), birthLines.end(), [&](const QString& line) {
                                return birthMetrics.horizontalAdvance(line) <= half;
                            });
    const auto firstColumn = birthInTwo ? (birthLines.size() + 1) / 2 : birthLines.size();
    double right = y;
    for (qsizetype k = 0; k < birthLines.size(); ++k) {
        const bool second = k >= firstColumn;
        const double middle =
            !birthInTwo ? rect.center().x() : rect.center().x() + (second ? 1 : -1) * (half / 2 + 4 * U * s);
        centredOn(middle, TItemRole::Birth, GridEmpty, birthLines[k], birth, MainInk, second ? right : y);
        (second ? right : y) += 0.5 * U * s;
    }
    y = std::max(y, right);
    y += 8 * U * space;

    // The summaries as one block, left-aligned and centred as a whole; side
    // by side, as two such blocks.
    const QStringList info1 = SummaryLines(texts.Info1Text);
    const QStringList info2 = SummaryLines(texts.Info2Text);
    const QFontMetricsF m(summary);
    const auto widest = [&](const QStringList& lines) {
        double width = 0;
        for (const QString& line : lines) width = std::max(width, m.horizontalAdvance(line));
        return width;
    };
    const double lineGap = (set.Close ? 1.0 : 2.5) * U * s;
    auto block = [&](const QStringList& lines, int cell, double x, double& at) {
        for (const QString& line : lines) {
            out.push_back(TPictureItem{TItemRole::Summary, cell, line,
                                       QRectF(x, at, m.horizontalAdvance(line), m.ascent() + m.descent()),
                                       at + m.ascent(), 0, 0, summary, QColor::fromRgba(MainInk), QColor()});
            at += m.ascent() + m.descent() + lineGap;
        }
    };
    if (set.SideBySide && !info2.isEmpty()) {
        const double w1 = widest(info1), w2 = widest(info2), between = 16 * U * s;
        if (w1 + between + w2 > room) return false;
        const double x = rect.center().x() - (w1 + between + w2) / 2;
        double y1 = y, y2 = y;
        block(info1, GridInfo1, x, y1);
        block(info2, GridInfo2, x + w1 + between, y2);
        y = std::max(y1, y2);
    } else {
        const double x = rect.center().x() - widest(info1 + info2) / 2;
        block(info1, GridInfo1, x, y);
        if (!info2.isEmpty()) {
            y += 8 * U * space;
            block(info2, GridInfo2, x, y);
        }
    }
    double textBottom = rect.top();
    for (std::size_t k = first; k < out.size(); ++k) textBottom = std::max(textBottom, out[k].Rect.bottom());
    const auto inside = [&] {
        return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                           [&](const TPictureItem& item) { return rect.contains(ItemBox(item)); });
    };

    // The key to the tags: one sample per layer the chart transforms and shows.
    if (req.IsDiPan) return inside();
    TFlow key(rect.left() + 14 * U * s, rect.right() - 14 * U * s, 0, tag);
    key.Paragraph(legend, 0);
    // For a reader of English the key says in English what each layer's tag
    // stands for; the tags themselves stay the chart's own.
    const auto layerWord = [&](int layer) {
        return o.EnglishGloss ? Q(LayerGloss[static_cast<std::size_t>(layer)])
                              : Q(LayerWord[static_cast<std::size_t>(layer)]);
    };
    key.Run({Piece(TItemRole::Legend, GridEmpty,
                   o.EnglishGloss ? QStringLiteral("Transformation tags by layer:") : QStringLiteral("四化："), legend,
                   MinorInk)},
            0);
    int top = 1;
    for (int layer = 1; layer <= type.Layers; ++layer) {
        if (!o.Shown.Shows(layer)) continue;
        top = layer;
        key.Run({Tag(TItemRole::Legend, GridEmpty, TagText(layer, 0), tag,
                     LayerColours[static_cast<std::size_t>(layer)], 0, layer),
                 Piece(TItemRole::Legend, GridEmpty, layerWord(layer), legend, MinorInk)},
                5 * U * s);
    }
    // A projected chart frames its topmost shown layer's Life palace; the
    // natal Life palace keeps its 本命 badge.
    if (top > 1) {
        const auto topLayer = static_cast<std::size_t>(top);
        key.Run({Piece(TItemRole::Legend, GridEmpty,
                       o.EnglishGloss ? QStringLiteral("Bold frame:") : QStringLiteral("粗框："), legend, MinorInk),
                 Piece(TItemRole::Legend, GridEmpty,
                       o.EnglishGloss ? layerWord(top) + QStringLiteral(" Life palace")
                                      : Q(LayerWord[topLayer]) + QStringLiteral("命宮"),
                       legend, LayerColours[topLayer], 0, top)},
                10 * U * s);
        key.Run({Tag(TItemRole::Legend, GridEmpty, Q(PalaceName[1]), tag, LayerColours[1], 0, 1),
                 Piece(TItemRole::Legend, GridEmpty,
                       o.EnglishGloss ? QStringLiteral("natal Life palace") : QStringLiteral("本命命宮"), legend,
                       MinorInk)},
                5 * U * s);
    }
    // A partner laid over the chart: its tags' colour and what they mark.
    if (o.Partner != nullptr)
        key.Run({Tag(TItemRole::Legend, GridEmpty, Q(PartnerTagPrefix), tag, PartnerFill),
                 Piece(TItemRole::Legend, GridEmpty,
                       o.EnglishGloss ? QStringLiteral("partner's year-stem transformations and Life palace")
                                      : QStringLiteral("合盤伴侶的年干四化與命宮"),
                       legend, MinorInk)},
                10 * U * s);
    const double height = key.Bottom();
    const double keyTop = rect.bottom() - 10 * U * s - height;
    Shift(key.Items(), keyTop);
    Append(out, key.Items());
    return !key.Overflow() && textBottom <= keyTop && inside();
}

// Lays the centre out at the first setting that fits: on paper at today's
// sizes, closer when the birth lines and summaries need it, and then with
// the summaries side by side; on a screen at the largest scale that fits,
// the summaries side by side first, since the screen's centre is wide.
void LayOutCentre(const TChartRequest& req, const TChartTexts& texts, const TChartLayoutOptions& o, const TGeometry& g,
                  std::vector<TPictureItem>& out)
{
    const QRectF rect = g.Centre();
    std::vector<TCentreSetting> settings;
    if (!g.Screen)
        settings = {{1.0, false, false},     {1.0, true, false},     {1.0, true, true},
                    {1.0, true, false, 9.0}, {1.0, true, true, 9.0}, {1.0, true, false, 8.0}};
    for (double scale = g.CentreMaxScale; g.Screen && scale >= 0.5; scale *= 0.93)
        for (const bool close : {false, true}) {
            settings.push_back({scale, close, true});
            settings.push_back({scale, close, false});
        }
    const std::size_t first = out.size();
    for (std::size_t k = 0; k < settings.size(); ++k) {
        out.resize(first);
        if (LayOutCentreAt(req, texts, o, g, rect, settings[k], out)) return;
    }
    // None fits: the first setting, which the legibility test reports.
    out.resize(first);
    LayOutCentreAt(req, texts, o, g, rect, settings.front(), out);
}

}  // namespace

std::vector<QFont> ChartFaces(TScript script)
{
    std::vector<QFont> faces{ChartFont(10, Face::Serif, false), ChartFont(10, Face::Serif, true),
                             ChartFont(10, Face::Sans, false), ChartFont(10, Face::Sans, true)};
    for (QFont& face : faces) face = ScriptFont(face, script);
    return faces;
}

QRectF GridCellRect(int row, int col) { return PageGeometry().Cell(row, col); }

bool TShownLayers::ShowsList(int list) const
{
    if (list >= 4 && list <= 6) return NatalMinorStars;
    return Shows(ListLayer(list));
}

bool TShownLayers::ShowsAll(int layers) const
{
    for (int layer = 2; layer <= layers; ++layer)
        if (!Shows(layer)) return false;
    return NatalMinorStars;
}

TChartPicture LayOutChart(const TChart& chart, const TChartRequest& req, const TChartTexts& texts,
                          const std::vector<std::string>& centreLines, TSelfTransformTags selfTransformTags,
                          TScript script, bool englishGloss, const TPartnerOverlay* partner)
{
    TChartLayoutOptions options;
    options.CentreLines = centreLines;
    options.SelfTransformTags = selfTransformTags;
    options.Script = script;
    options.EnglishGloss = englishGloss;
    options.Partner = partner;
    return LayOutChart(chart, req, texts, options);
}

TChartPicture LayOutChart(const TChart& chart, const TChartRequest& req, const TChartTexts& texts,
                          const TChartLayoutOptions& options)
{
    const TGeometry g = options.ScreenPixels ? ScreenGeometry(*options.ScreenPixels) : PageGeometry();
    TChartPicture picture;
    picture.Size = g.Size;
    // The topmost layer shown: its Life palace is framed.
    const int layers = ChartTypeOf(req).Layers;
    picture.TopLayer = 1;
    for (int layer = 2; layer <= layers; ++layer)
        if (options.Shown.Shows(layer)) picture.TopLayer = layer;

    // One font scale for every palace: the largest (up to 1.3 on paper) at
    // which all of them fit, so that sparse charts print large and full ones
    // still whole (in the smallest readable size at least).
    // A scale is given up at the first palace that does not fit, and that
    // palace is tried first at the next scale, since it is the fullest.
    std::vector<TPictureItem> palaces;
    std::array<int, 12> order{};
    for (int k = 0; k < 12; ++k) order[static_cast<std::size_t>(k)] = k + 1;
    // A palace too full for one column of its layers' stars tries two, and on
    // a screen's wider cells three.
    const int mostColumns = g.Screen ? 3 : 2;
    // Lays every palace out at `scale`; false at the first that does not
    // fit, unless `whole`, which lays out every palace all the same.
    const auto layOutAt = [&](double scale, bool whole) {
        palaces.clear();
        const TPalaceFonts fonts(scale, g);
        bool fits = true;
        for (std::size_t k = 0; k < order.size() && (fits || whole); ++k) {
            const int branch = order[k];
            const TGridPos pos = GridPosOf(branch);
            const QRectF rect = g.Cell(pos.Row, pos.Col);
            std::vector<TPictureItem> items;
            bool placed = false;
            // On a screen an English gloss tries the name's line first.
            for (const bool beside : {true, false}) {
                if (beside && !(g.Screen && options.EnglishGloss)) continue;
                for (int columns = 1; columns <= mostColumns && !placed; ++columns) {
                    items.clear();
                    placed = LayOutPalace(chart, req, branch, rect, fonts, options, g.Screen, {columns, beside}, items);
                }
            }
            Append(palaces, items);
            if (!placed) {
                if (fits)
                    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k),
                                order.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                fits = false;
            }
        }
        return fits;
    };
    if (!g.Screen) {
        for (double scale = g.MaxScale;; scale *= 0.95) {
            // Below the scale that brings every font to its smallest size
            // nothing would change.
            const bool last = TPalaceFonts::AllAtLeast(scale, g);
            if (layOutAt(scale, last) || last) break;
        }
    } else {
        // On a screen the largest scale of a ladder that fits: the step the
        // hint names when it fits and the one above it does not, else found
        // by halving the ladder; the same step either way.
        const int steps = static_cast<int>(
            std::ceil(std::log(TPalaceFonts::SmallestScale(g) / g.MaxScale) / std::log(ScreenScaleRatio)));
        const auto scaleAt = [&](int step) { return g.MaxScale * std::pow(ScreenScaleRatio, step); };
        // The palaces of the smallest step found to fit, which the search keeps.
        int fitted = -1;
        std::vector<TPictureItem> fittedPalaces;
        const auto fitsAt = [&](int step) {
            const bool fits = layOutAt(scaleAt(step), false);
            if (fits && (fitted < 0 || step < fitted)) {
                fitted = step;
                fittedPalaces = palaces;
            }
            return fits;
        };
        // The first fitting step in [low, high], or high + 1 when none fits.
        const auto search = [&](int low, int high) {
            while (low <= high) {
                const int middle = (low + high) / 2;
                if (fitsAt(middle)) high = middle - 1;
                else low = middle + 1;
            }
            return low;
        };
        const int hint = options.ScaleStepHint;
        int step = 0;
        if (hint >= 0 && hint <= steps) {
            if (fitsAt(hint)) step = hint == 0 || !fitsAt(hint - 1) ? hint : search(0, hint - 2);
            else step = search(hint + 1, steps);
        } else {
            step = search(0, steps);
        }
        step = std::min(step, steps);
        picture.ScaleStep = step;
        if (fitted == step) palaces = std::move(fittedPalaces);
        else layOutAt(scaleAt(step), true);
    }
    // The palaces in branch order, as they were laid out before the order
    // was changed: drawing order does not depend on which palace was full.
    std::stable_sort(palaces.begin(), palaces.end(),
                     [](const TPictureItem& a, const TPictureItem& b) { return a.Cell < b.Cell; });

    for (int branch = 1; branch <= 12; ++branch) {
        const TGridPos pos = GridPosOf(branch);
        TPictureCell cell{branch, g.Cell(pos.Row, pos.Col), QColor(), false, false};
        // Both plates mark the Life and the Body palace.
        cell.Life = chart.PalacePos[1][1] == branch;
        cell.Body = chart.BodyPos == branch;
        cell.TopLife = chart.PalacePos[static_cast<std::size_t>(picture.TopLayer)][1] == branch;
        if (cell.Life) cell.Background = QColor::fromRgba(LifeTint);
        else if (cell.Body) cell.Background = QColor::fromRgba(BodyTint);
        picture.Cells.push_back(cell);
    }
    picture.Cells.push_back({GridInfo1, g.Centre(), QColor(), false, false});

    picture.Items = std::move(palaces);
    LayOutCentre(req, texts, options, g, picture.Items);
    ShowInScript(picture, options.Script);
    return picture;
}

QColor PartnerColour() { return QColor::fromRgba(PartnerFill); }

QColor LayerColour(int layer)
{
    return QColor::fromRgba(LayerColours[static_cast<std::size_t>(std::clamp(layer, 0, LayerCount))]);
}

QRectF ItemBox(const TPictureItem& item)
{
    if (!item.Fill.isValid()) return item.Rect;
    const double pad = item.Font.pixelSize() * 0.22;
    return item.Rect.adjusted(-pad, 0, pad, 0);
}

QTransform ChartToTarget(const TChartPicture& picture, const QRectF& target)
{
    const double scale = std::min(target.width() / picture.Size.width(), target.height() / picture.Size.height());
    QTransform t;
    t.translate(target.center().x() - picture.Size.width() * scale / 2,
                target.center().y() - picture.Size.height() * scale / 2);
    t.scale(scale, scale);
    return t;
}

void PaintChart(QPainter& painter, const TChartPicture& picture, const QRectF& target)
{
    painter.save();
    painter.setTransform(ChartToTarget(picture, target), true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.fillRect(QRectF(QPointF(0, 0), picture.Size), Qt::white);
    for (const TPictureCell& cell : picture.Cells)
        if (cell.Background.isValid()) painter.fillRect(cell.Rect, cell.Background);
    PaintSelectionUnder(painter, picture);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.6 * U));
    for (const TPictureCell& cell : picture.Cells) painter.drawRect(cell.Rect);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6 * U));
    painter.drawRect(QRectF(QPointF(0, 0), picture.Size).adjusted(0.8 * U, 0.8 * U, -0.8 * U, -0.8 * U));
    // The topmost layer's Life palace is framed in its layer's colour (the
    // natal Life palace, tinted, in a natal chart).
    for (const TPictureCell& cell : picture.Cells)
        if (cell.TopLife) {
            painter.setPen(QPen(QColor::fromRgba(LayerColours[static_cast<std::size_t>(picture.TopLayer)]),
                                (picture.TopLayer > 1 ? 2.4 : 1.4) * U));
            const double inset = picture.TopLayer > 1 ? 1.6 * U : 1.2 * U;
            painter.drawRect(cell.Rect.adjusted(inset, inset, -inset, -inset));
        }

    for (const TPictureItem& item : picture.Items) {
        if (item.Fill.isValid()) {
            const double pad = item.Font.pixelSize() * 0.22;
            painter.setPen(Qt::NoPen);
            painter.setBrush(item.Fill);
            painter.drawRoundedRect(ItemBox(item), pad, pad);
            painter.setBrush(Qt::NoBrush);
        }
        painter.setFont(item.Font);
        painter.setPen(item.Ink);
        painter.drawText(QPointF(item.Rect.left(), item.Baseline), item.Text);
    }
    PaintSelectionOver(painter, picture);
    painter.restore();
}

}  // namespace ziwei
