#include "ui/palace_pane.h"

#include <QStringList>

#include <array>
#include <string_view>

#include "core/chart_view.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/star_names.h"
#include "ui/translations.h"
#include "ui/widgets.h"

namespace ziwei {

namespace {

// The palace's stars in groups, each under its heading: the main stars,
// the auxiliary and malefic stars, the minor stars, the twelve-god cycles,
// then one group per projected layer.
struct TStarGroup {
    std::string_view Heading;
    StarList First, Last;
};
constexpr std::array<TStarGroup, 10> StarGroups{{
    {"主星", StarList::Main, StarList::Main},
    {"輔星", StarList::Auxiliary, StarList::Malefic},
    {"小星", StarList::Minor, StarList::MinorOverflow},
    {"十二神", StarList::Cycles, StarList::Cycles},
    {"大限星", StarList::Decade, StarList::Decade},
    {"小限星", StarList::MinorLimit, StarList::MinorLimit},
    {"流年星", StarList::Year, StarList::Year},
    {"流月星", StarList::Month, StarList::Month},
    {"流日星", StarList::Day, StarList::Day},
    {"流時星", StarList::Hour, StarList::Hour},
}};

// A text of the chart (in Traditional) in the window's script, made safe for HTML.
QString ChartWords(std::string_view text) { return InWindowScript(ToQString(text)).toHtmlEscaped(); }

// A star with its mark and the tags of its shown layers' transformations, as
// the drawn chart writes them ("祿", "大權").
QString StarWords(const TViewStar& star, const TShownLayers& shown)
{
    QString text = ChartWords(star.Name.Name);
    if (star.Mark != BrightnessMark::None) text += QLatin1Char(MarkChar(star.Mark));
    for (const TViewTransform& t : star.Transforms()) {
        if (!shown.Shows(LayerNumber(t.Layer))) continue;
        const std::string_view layer = t.Layer == ChartLayer::Natal ? "" : LayerChar[LayerNumber(t.Layer)];
        text += QLatin1Char(' ') + ChartWords(std::string(layer) + std::string(Word(t.Kind)));
    }
    return text;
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
    const TChartView view = BuildChartView(chart, req);
    const TViewPalace& palace = view.PalaceAt(static_cast<Branch>(branch));
    const auto name = [](std::optional<PalaceRole> role) { return ChartWords(role ? Word(*role) : ""); };

    // The palace: its stem and branch, its natal name, the Body palace.
    QString heading = ChartWords(Word(palace.Stem)) + ChartWords(Word(palace.Branch)) + ChartWords("宮") + Gap +
                      name(palace.Names[LayerIndex(ChartLayer::Natal)]);
    if (palace.BodyPalace) heading += Gap + ChartWords("身宮");
    QString html = QStringLiteral("<h3>%1</h3>").arg(heading);
    // Its names in the layers shown and its decade.
    QStringList names;
    for (int layer = 2; layer <= LayerNumber(view.LastLayer); ++layer)
        if (shown.Shows(layer))
            names << ChartWords(LayerWord[static_cast<std::size_t>(layer)]) + QLatin1Char(' ') +
                         name(palace.Names[static_cast<std::size_t>(layer - 1)]);
    if (palace.Decade)
        names << TrPhrase("%1–%2歲", {std::to_string(palace.Decade->First), std::to_string(palace.Decade->Last)});
    if (!names.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(names.join(Gap));

    // The stars of every list shown.
    for (const TStarGroup& group : StarGroups) {
        QStringList stars;
        for (const TViewStar& star : palace.Stars)
            if (star.List >= group.First && star.List <= group.Last && shown.ShowsList(ListNumber(star.List)))
                stars << StarWords(star, shown);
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
