#include "render/centre_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/chart_grid.h"
#include "core/chart_rules.h"
#include "core/chart_types.h"
#include "core/layer_names.h"
#include "core/partner_overlay.h"
#include "core/star_names.h"
#include "render/chart_colours.h"
#include "render/chart_fonts.h"
#include "render/palace_layout.h"
#include "render/text_flow.h"
#include "render/utf8_text.h"

namespace ziwei {

namespace {

constexpr double U = ChartUnitsPerPoint;

// Lines of a summary text without the blanks that indent them.
QStringList SummaryLines(const std::string& text)
{
    QStringList lines;
    for (const QString& line : FromUtf8(text).split(QStringLiteral("\r\n")))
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
        line += FromUtf8(info.Values[choices[k]].Short);
    }
    return line;
}

// Each line of `lines` broken, where too wide for `room`, at its last blank
// that fits (or anywhere, lacking one), since a smaller size would not read
// on paper.
QStringList BrokenLines(const std::vector<std::string>& lines, const QFontMetricsF& metrics, double room)
{
    QStringList broken;
    for (const std::string& line : lines) {
        QString text = FromUtf8(line);
        while (!text.isEmpty()) {
            qsizetype cut = text.size();
            while (cut > 1 && metrics.horizontalAdvance(text.left(cut)) > room) {
                const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), cut - 1);
                cut = blank > 0 ? blank : cut - 1;
            }
            broken << text.left(cut).trimmed();
            text = text.mid(cut).trimmed();
        }
    }
    return broken;
}

// The widest of `lines` in `metrics`.
double WidestLine(const QStringList& lines, const QFontMetricsF& metrics)
{
    double width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return width;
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

struct TCentreFonts {
    QFont Birth, Title, Subtitle, Summary, Legend, Tag;
};

TCentreFonts CentreFontsOf(const TGeometry& g, const TCentreSetting& set)
{
    const auto sized = [&](double points, Face face, Weight weight) {
        return ChartFont(std::max(g.CentreMinText, points * set.Scale), face, weight);
    };
    return {.Birth = sized(8.0, Face::Sans, Weight::Regular),
            .Title = sized(set.Close ? 14.0 : 20.0, Face::Serif, Weight::Bold),
            .Subtitle = sized(9.0, Face::Sans, Weight::Regular),
            .Summary = sized(set.SummaryPoints, Face::Serif, Weight::Regular),
            .Legend = sized(8.0, Face::Sans, Weight::Regular),
            .Tag = sized(8.0, Face::Sans, Weight::Bold)};
}

// The centre laid out at one setting, from the top down: the heading, the
// birth lines and the summaries; the key at the foot.
class TCentreLayout {
public:
    TCentreLayout(const TChartRequest& req, const TChartTexts& texts, const TChartLayoutOptions& o, const TGeometry& g,
                  const TCentreSetting& set, std::vector<TPictureItem>& out)
        : req_(req),
          texts_(texts),
          o_(o),
          rect_(g.Centre()),
          set_(set),
          fonts_(CentreFontsOf(g, set)),
          s_(set.Scale),
          // Spacing, scaled with the fonts; closer when the centre is full.
          space_(s_ * (set.Close ? 0.35 : 1.0)),
          type_(ChartTypeOf(req)),
          room_(rect_.width() - 12 * U * s_),
          out_(out),
          first_(out.size())
    {}

    // False when a text would run into another or out of the centre.
    bool LayOut()
    {
        double y = PlaceHeading();
        y = PlaceBirthLines(y);
        if (!PlaceSummaries(y)) return false;
        double textBottom = rect_.top();
        for (std::size_t k = first_; k < out_.size(); ++k) textBottom = std::max(textBottom, out_[k].Rect.bottom());
        if (req_.IsDiPan) return Inside();
        TFlow key = FlowKey();
        const double height = key.Bottom();
        const double keyTop = rect_.bottom() - 10 * U * s_ - height;
        ShiftItems(key.Items(), keyTop);
        AppendItems(out_, key.Items());
        return !key.Overflow() && textBottom <= keyTop && Inside();
    }

private:
    // A line of `text` centred on `middle` with its top at `y`; `y` moves under it.
    void CentredOn(double middle, TItemRole role, const QString& text, const QFont& font, QRgb ink, double& y)
    {
        const QFontMetricsF m(font);
        const double w = m.horizontalAdvance(text);
        out_.push_back(TextFromTop(role, GridEmpty, text, font, ink, middle - w / 2, y));
        y += m.ascent() + m.descent() + m.leading();
    }

    // The heading: the chart's kind, its plate and, whenever the chart does
    // not follow the default school, the rules it follows. The y under it.
    double PlaceHeading()
    {
        const double middle = rect_.center().x();
        double y = rect_.top() + 14 * U * space_;
        CentredOn(middle, TItemRole::Title, QStringLiteral("紫微斗數  ") + FromUtf8(type_.Caption), fonts_.Title,
                  MainInk, y);
        y += 3 * U * space_;
        CentredOn(middle, TItemRole::Title, FromUtf8(PlateOf(req_).Caption), fonts_.Subtitle, MinorInk, y);
        if (const QString rules = RulesLine(req_.Rules); !rules.isEmpty())
            CentredOn(middle, TItemRole::Title, rules, fonts_.Subtitle, MinorInk, y);
        return y + 6 * U * space_;
    }

    // The birth, one centred line each, from `y`; side by side, the lines
    // stand in two columns when each fits half the centre. The y under them.
    double PlaceBirthLines(double y)
    {
        const QFontMetricsF metrics(fonts_.Birth);
        const QStringList lines = BrokenLines(o_.CentreLines, metrics, room_);
        const double half = (room_ - 8 * U * s_) / 2;
        const bool inTwo = set_.SideBySide && lines.size() > 2 &&
                           std::all_of(lines.begin(), lines.end(),
                                       [&](const QString& line) { return metrics.horizontalAdvance(line) <= half; });
        const auto firstColumn = inTwo ? (lines.size() + 1) / 2 : lines.size();
        double right = y;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const bool second = k >= firstColumn;
            const double middle =
                !inTwo ? rect_.center().x() : rect_.center().x() + (second ? 1 : -1) * (half / 2 + 4 * U * s_);
            double& at = second ? right : y;
            CentredOn(middle, TItemRole::Birth, lines[k], fonts_.Birth, MainInk, at);
            at += 0.5 * U * s_;
        }
        return std::max(y, right) + 8 * U * space_;
    }

    // One summary's lines from `at`, left-aligned at `x`; `at` moves under them.
    void PlaceSummaryBlock(const QStringList& lines, int cell, double x, double& at)
    {
        const QFontMetricsF m(fonts_.Summary);
        const double lineGap = (set_.Close ? 1.0 : 2.5) * U * s_;
        for (const QString& line : lines) {
            out_.push_back(TextFromTop(TItemRole::Summary, cell, line, fonts_.Summary, MainInk, x, at));
            at += m.ascent() + m.descent() + lineGap;
        }
    }

    // The summaries as one block, left-aligned and centred as a whole; side
    // by side, as two such blocks. False when side by side they do not fit.
    bool PlaceSummaries(double y)
    {
        const QStringList info1 = SummaryLines(texts_.Info1Text);
        const QStringList info2 = SummaryLines(texts_.Info2Text);
        const QFontMetricsF m(fonts_.Summary);
        if (set_.SideBySide && !info2.isEmpty()) {
            const double w1 = WidestLine(info1, m), w2 = WidestLine(info2, m), between = 16 * U * s_;
            if (w1 + between + w2 > room_) return false;
            const double x = rect_.center().x() - (w1 + between + w2) / 2;
            double y1 = y, y2 = y;
            PlaceSummaryBlock(info1, GridInfo1, x, y1);
            PlaceSummaryBlock(info2, GridInfo2, x + w1 + between, y2);
            return true;
        }
        const double x = rect_.center().x() - WidestLine(info1 + info2, m) / 2;
        PlaceSummaryBlock(info1, GridInfo1, x, y);
        if (!info2.isEmpty()) {
            y += 8 * U * space_;
            PlaceSummaryBlock(info2, GridInfo2, x, y);
        }
        return true;
    }

    bool Inside() const
    {
        return std::all_of(out_.begin() + static_cast<std::ptrdiff_t>(first_), out_.end(),
                           [&](const TPictureItem& item) { return rect_.contains(ItemBox(item)); });
    }

    // For a reader of English the key says in English what each layer's tag
    // stands for; the tags themselves stay the chart's own.
    QString LayerWordOf(int layer) const
    {
        return o_.EnglishGloss ? FromUtf8(LayerGloss[static_cast<std::size_t>(layer)])
                               : FromUtf8(LayerWord[static_cast<std::size_t>(layer)]);
    }
    // A word of the key, in the key's ink.
    TPiece KeyWord(const QString& text) const
    {
        return Piece(TItemRole::Legend, GridEmpty, text, fonts_.Legend, MinorInk);
    }
    QString Words(const char* chinese, const char* english) const
    {
        return o_.EnglishGloss ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
    }

    // The key to the tags: one sample per layer the chart transforms and
    // shows, the frames of a projected chart, and a partner's tags; set at
    // its top and placed later.
    TFlow FlowKey() const
    {
        TFlow key(rect_.left() + 14 * U * s_, rect_.right() - 14 * U * s_, 0, fonts_.Tag);
        key.Paragraph(fonts_.Legend, 0);
        key.Run({KeyWord(Words("四化：", "Transformation tags by layer:"))}, 0);
        int top = 1;
        for (int layer = 1; layer <= type_.Layers; ++layer) {
            if (!o_.Shown.Shows(layer)) continue;
            top = layer;
            key.Run({Tag(TItemRole::Legend, GridEmpty, TagText(layer, 0), fonts_.Tag,
                         LayerColours[static_cast<std::size_t>(layer)], {.Layer = layer}),
                     KeyWord(LayerWordOf(layer))},
                    5 * U * s_);
        }
        if (top > 1) RunFramesKey(key, top);
        if (o_.Partner != nullptr)
            key.Run({Tag(TItemRole::Legend, GridEmpty, FromUtf8(PartnerTagPrefix), fonts_.Tag, PartnerFill),
                     KeyWord(Words("合盤伴侶的年干四化與命宮", "partner's year-stem transformations and Life palace"))},
                    10 * U * s_);
        return key;
    }

    // A projected chart frames its topmost shown layer's Life palace; the
    // natal Life palace keeps its 本命 badge.
    void RunFramesKey(TFlow& key, int top) const
    {
        const auto topLayer = static_cast<std::size_t>(top);
        key.Run({KeyWord(Words("粗框：", "Bold frame:")),
                 Piece(TItemRole::Legend, GridEmpty,
                       o_.EnglishGloss ? LayerWordOf(top) + QStringLiteral(" Life palace")
                                       : FromUtf8(LayerWord[topLayer]) + QStringLiteral("命宮"),
                       fonts_.Legend, LayerColours[topLayer], {.Layer = top})},
                10 * U * s_);
        key.Run({Tag(TItemRole::Legend, GridEmpty, FromUtf8(PalaceName[1]), fonts_.Tag, LayerColours[1], {.Layer = 1}),
                 KeyWord(Words("本命命宮", "natal Life palace"))},
                5 * U * s_);
    }

    const TChartRequest& req_;
    const TChartTexts& texts_;
    const TChartLayoutOptions& o_;
    const QRectF rect_;
    const TCentreSetting& set_;
    const TCentreFonts fonts_;
    const double s_;
    const double space_;
    const TChartType& type_;
    const double room_;  // the width the birth lines and summaries may take
    std::vector<TPictureItem>& out_;
    const std::size_t first_;
};

// The settings to try, best first: on paper at today's sizes, closer when
// the birth lines and summaries need it, and then with the summaries side
// by side; on a screen at the largest scale that fits, the summaries side by
// side first, since the screen's centre is wide.
std::vector<TCentreSetting> CentreSettings(const TGeometry& g)
{
    std::vector<TCentreSetting> settings;
    if (!g.Screen)
        settings = {{1.0, false, false},     {1.0, true, false},     {1.0, true, true},
                    {1.0, true, false, 9.0}, {1.0, true, true, 9.0}, {1.0, true, false, 8.0}};
    for (double scale = g.CentreMaxScale; g.Screen && scale >= 0.5; scale *= 0.93)
        for (const bool close : {false, true}) {
            settings.push_back({scale, close, true});
            settings.push_back({scale, close, false});
        }
    return settings;
}

}  // namespace

void LayOutCentre(const TChartRequest& req, const TChartTexts& texts, const TChartLayoutOptions& options,
                  const TGeometry& g, std::vector<TPictureItem>& out)
{
    const std::vector<TCentreSetting> settings = CentreSettings(g);
    const std::size_t first = out.size();
    for (const TCentreSetting& setting : settings) {
        out.resize(first);
        if (TCentreLayout(req, texts, options, g, setting, out).LayOut()) return;
    }
    // None fits: the first setting, which the legibility test reports.
    out.resize(first);
    TCentreLayout(req, texts, options, g, settings.front(), out).LayOut();
}

}  // namespace ziwei
