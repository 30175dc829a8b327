#include "ui/palace_pane.h"

#include <QStringList>

#include <array>
#include <string_view>

#include "core/chart_types.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/star_names.h"
#include "ui/translations.h"
#include "ui/widgets.h"

namespace ziwei {

namespace {

// The palace's star lists in groups, each under its heading: the main
// stars, the other stars of lists 2 and 3, the minor stars, the twelve-god
// cycles, then one group per projected layer.
struct TStarGroup {
    std::string_view Heading;
    int FirstList, LastList;
};
constexpr std::array<TStarGroup, 10> StarGroups{{
    {"主星", 1, 1},
    {"輔星", 2, 3},
    {"小星", 4, 5},
    {"十二神", 6, 6},
    {"大限星", 7, 7},
    {"小限星", 8, 8},
    {"流年星", 9, 9},
    {"流月星", 10, 10},
    {"流日星", 11, 11},
    {"流時星", 12, 12},
}};

// A text of the chart (in Traditional) in the window's script, made safe for HTML.
QString ChartWords(std::string_view text) { return InWindowScript(ToQString(text)).toHtmlEscaped(); }

// The stars of one list: each with its mark and the tags of its shown
// layers' transformations, as the drawn chart writes them ("祿", "大權").
QStringList StarsOfList(const TChart& chart, const TStarList& list, const TShownLayers& shown)
{
    QStringList stars;
    for (const std::uint8_t slot : list) {
        const TStar& star = chart.Stars[slot];
        if (star.Name.empty()) continue;
        if (const auto marker = MarkerKindOf(slot)) {
            if (stars.isEmpty() || !shown.Shows(marker->Layer)) continue;
            const std::string_view layer = marker->Layer == 1 ? "" : LayerChar[static_cast<std::size_t>(marker->Layer)];
            stars.back() +=
                QLatin1Char(' ') +
                ChartWords(std::string(layer) + std::string(TransKind[static_cast<std::size_t>(marker->Kind)]));
            continue;
        }
        QString text = ChartWords(star.Name).trimmed();
        if (star.Bright != ' ') text += QLatin1Char(star.Bright);
        stars << text;
    }
    return stars;
}

// The wide blank that parts a heading from its text.
const QString Gap(QChar(0x3000));

QString Section(const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty()) return {};
    return QStringLiteral("<p><b>%1</b><br>%2</p>").arg(heading, lines.join(QStringLiteral("<br>")));
}

}  // namespace

QString PalaceDetailHtml(const TChart& chart, const TChartRequest& req, int branch, const TShownLayers& shown)
{
    if (branch < 1 || branch > 12)
        return QStringLiteral("<p>%1</p>").arg(Tr("點選一宮，在此細看該宮。").toHtmlEscaped());
    const auto b = static_cast<std::uint8_t>(branch);
    const TPalace& palace = chart.Palaces[b];
    const TChartType& type = ChartTypeOf(req);
    const auto name = [](std::uint8_t idx) { return ChartWords(PalaceName[idx <= 12 ? idx : 0]); };

    // The palace: its stem and branch, its natal name, the Body palace.
    QString heading = ChartWords(GonName[palace.Gon <= 10 ? palace.Gon : 0]) +
                      ChartWords(JiName[static_cast<std::size_t>(branch)]) + ChartWords("宮") + Gap +
                      name(palace.PIdx[1]);
    if (chart.BodyPos == branch) heading += Gap + ChartWords("身宮");
    QString html = QStringLiteral("<h3>%1</h3>").arg(heading);
    // Its names in the layers shown and its decade.
    QStringList names;
    for (int layer = 2; layer <= type.Layers; ++layer)
        if (shown.Shows(layer))
            names << ChartWords(LayerWord[static_cast<std::size_t>(layer)]) + QLatin1Char(' ') +
                         name(palace.PIdx[static_cast<std::size_t>(layer)]);
    if (!req.IsDiPan) names << TrPhrase("%1–%2歲", {std::to_string(palace.DecAge), std::to_string(palace.DecAge + 9)});
    if (!names.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(names.join(Gap));

    // The stars of every list shown.
    for (const TStarGroup& group : StarGroups) {
        QStringList stars;
        for (int list = group.FirstList; list <= std::min(group.LastList, type.ShownLists); ++list)
            if (shown.ShowsList(list)) stars << StarsOfList(chart, palace.Lists[static_cast<std::size_t>(list)], shown);
        if (!stars.isEmpty())
            html += QStringLiteral("<p><b>%1</b>%2%3</p>").arg(Tr(group.Heading), Gap, stars.join(Tr("、")));
    }

    // The flights: out of the palace, into it from the other eleven, the 忌
    // that clash it and its 自化.
    const TChartFlights flights = ChartFlights(chart, req);
    QStringList out, in, clashes, self;
    for (const TFlight& f : flights[b]) out << ChartWords(FlightWords(chart, f));
    for (const TFlight& f : FlightsIn(flights, b))
        if (f.From != b) in << ChartWords(FlightWords(chart, f, FlightSource::PalaceAndStem));
    for (const TClash& c : ClashesOn(flights, b)) clashes << ChartWords(ClashWords(chart, c));
    for (const TLayerClash& c : LayerClashesOn(chart, req, b))
        if (shown.Shows(c.Layer)) clashes << ChartWords(LayerClashWords(c));
    for (const TSelfTransform& s : SelfTransformsOf(flights, b)) self << ChartWords(SelfTransformWords(chart, s));
    html += Section(Tr("四化飛出"), out);
    html += Section(Tr("他宮飛入"), in);
    html += Section(Tr("忌沖本宮"), clashes);
    html += Section(Tr("自化"), self);
    return html;
}

}  // namespace ziwei
