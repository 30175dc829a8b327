/*
 * Flattens computed timeline and hour rows into tables of words, computing nothing astrological
 * itself. Each builder fixes its header first and then pushes cells in the same order, so a column
 * added or moved in the header needs the same change in the row. The small helpers turn branches,
 * stars and age spans into cells.
 */
#include "core/life_tables.h"

#include "core/entry_words.h"

namespace ziwei {

namespace {

// An index above 12 reads entry 0 instead of running past the name table.
std::string Branch(std::uint8_t b) { return std::string(JiName[b <= 12 ? b : 0]); }

void AppendTransformCells(const TPalaceFlights& transforms, std::vector<std::string>& row)
{
    // One cell per flight, in stored order, fills the columns from 化祿 to 化忌, so this must come
    // after the other cells of the row.
    for (const TFlight& f : transforms) row.push_back(TransformCell(f));
}

std::string StarCell(std::optional<std::uint8_t> slot) { return slot ? std::string(FlightStarName(*slot)) : ""; }

}  // namespace

std::string TransformCell(const TFlight& f)
{
    std::string s(FlightStarName(f.Star));
    if (f.To != 0) s += "→" + Branch(f.To);
    return s;
}

std::string AgesCell(int first, int last)
{
    // Ages 6 and 15 give "6-15"; 3 and 3 give "3".
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

TWordTable DecadeTable(const TTimeline& timeline)
{
    TWordTable table{{"歲數", "大限", "宮干", "本命宮", "化祿", "化權", "化科", "化忌"}, {}};
    for (const TDecadeRow& d : timeline.Decades) {
        // Stem and palace index fall back to entry 0 when out of range, as in Branch.
        std::vector<std::string> row{AgesCell(d.FirstAge, d.LastAge), Branch(d.Palace),
                                     std::string(GonName[d.Stem <= 10 ? d.Stem : 0]),
                                     std::string(PalaceName[d.NatalIndex <= 12 ? d.NatalIndex : 0])};
        AppendTransformCells(d.Transforms, row);
        table.Rows.push_back(std::move(row));
    }
    return table;
}

TWordTable YearTable(const TTimeline& timeline)
{
    TWordTable table{{"年", "干支", "虛歲", "大限", "小限", "流年命宮", "化祿", "化權", "化科", "化忌"}, {}};
    for (const TYearRow& y : timeline.Years) {
        std::vector<std::string> row{std::to_string(y.Year), PillarName(y.Stem, y.Branch), std::to_string(y.Age),
                                     Branch(y.Decade),       Branch(y.MinorLimit),         Branch(y.LifePalace)};
        AppendTransformCells(y.Transforms, row);
        table.Rows.push_back(std::move(row));
    }
    return table;
}

TWordTable HourTable(const std::array<THourRow, 13>& rows)
{
    TWordTable table{{"時辰", "時間", "命宮", "命宮主星", "身宮", "五行局", "命主", "身主", "初限"}, {}};
    for (const THourRow& h : rows) {
        std::string stars;
        for (std::uint8_t slot : h.LifeStars) {
            // The separator goes in only once a star is present, so one star stands alone and no
            // stars leave the string empty for the 空宮 test below.
            if (!stars.empty()) stars += "、";
            stars += FlightStarName(slot);
        }
        table.Rows.push_back({std::string(PeriodName(h.HourItem)), std::string(PeriodSpan(h.HourItem)),
                              Branch(h.LifePalace), stars.empty() ? "空宮" : stars, Branch(h.BodyPalace),
                              BureauName(h.Bureau), StarCell(h.LifeLord), StarCell(h.BodyLord),
                              h.FirstDecade ? AgesCell(h.FirstDecade->First, h.FirstDecade->Last) : ""});
    }
    return table;
}

}  // namespace ziwei
