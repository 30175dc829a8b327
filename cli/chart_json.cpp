#include "cli/chart_json.h"

#include <array>
#include <string>

#include "core/star_names.h"

namespace ziwei::cli {

namespace {

// The version of the chart document's layout; schemas/chart.schema.json
// describes it.
constexpr int ChartSchemaVersion = 2;

// Layer keys, by layer 1..7: of the palace names, of the layer star lists
// (decade .. hour) and of transformations.
constexpr std::array<std::string_view, LayerCount + 1> LayerKeys{"",     "natal", "decade", "minorLimit",
                                                                 "year", "month", "day",    "hour"};

// The labelled star lists of a palace: the chart's twelve lists, with the two
// auxiliary lists (the lucky stars, then 火星 鈴星 擎羊 陀羅 地空 地劫) as one and
// the minor stars with their overflow list as one.
struct TListGroup {
    std::string_view Key;
    int First, Last;  // chart lists first..last, in this order
};
constexpr std::array<TListGroup, 10> ListGroups{{
    {"main", 1, 1},
    {"auxiliary", 2, 3},
    {"minor", 4, 5},
    {"cycles", 6, 6},
    {LayerKeys[2], 7, 7},
    {LayerKeys[3], 8, 8},
    {LayerKeys[4], 9, 9},
    {LayerKeys[5], 10, 10},
    {LayerKeys[6], 11, 11},
    {LayerKeys[7], 12, 12},
}};

// The name members of the star in `slot` as JSON text: "name" without padding
// and, where the chart spells the name its own way, "standardName". A slot
// holds the same name from chart to chart nearly always, so each thread keeps
// the text it last wrote for every slot and writes it again while the name is
// unchanged: a batch then writes names as copies of ready pieces.
std::string_view NameMembersJson(const TChart& c, std::uint8_t slot)
{
    struct Kept {
        std::string Name, Json;
    };
    thread_local std::array<Kept, StarSlotCount + 1> kept;
    Kept& k = kept[slot];
    const std::string& chartName = c.Stars[slot].Name;
    if (k.Name == chartName && !k.Json.empty()) return k.Json;

    k.Name = chartName;
    k.Json.clear();
    JsonWriter w(k.Json);
    const std::string_view name = TrimmedStarName(chartName);
    w.Member("name", name);
    std::string common;
    if (CommonSpelling(name, common)) w.Member("standardName", common);
    w.Finish();
    return k.Json;
}

std::string_view BranchName(std::uint8_t ji) { return JiName[ji <= 12 ? ji : 0]; }

// The mark as a one-character string; the blank (no grade) is left out.
void MarkMember(JsonWriter& w, char mark)
{
    if (mark != ' ') w.Member("mark", std::string_view(&mark, 1));
}

// The star's name as the chart holds it, without padding, and its common
// spelling where that differs.
void NameMembers(JsonWriter& w, const TChart& c, std::uint8_t slot) { w.RawMembers(NameMembersJson(c, slot)); }

// A birth or target moment. Members the request does not hold for it are left
// out: a target year alone has no month, day or hour.
void WriteMoment(JsonWriter& w, const TGJRec& yr, const TGJRec& mth, const TGJRec& day, const TGJRec& hr, bool leap,
                 const TGCDate& gc, std::uint8_t hourItem)
{
    const bool hasMonth = mth.Num != 0;
    const bool hasDay = day.Num != 0;
    w.BeginObject();
    if (hasDay) w.Member("gregorian", GregorianText(gc));
    else w.Member("gregorianYear", gc.Yr);
    w.Key("lunar");
    w.BeginObject();
    w.Member("year", yr.Num);
    if (hasMonth) w.Member("month", mth.Num);
    if (leap) w.Member("leap", true);
    if (hasDay) w.Member("day", day.Num);
    w.EndObject();
    w.Member("yearPillar", PillarName(yr));
    if (hasMonth) w.Member("monthPillar", PillarName(mth));
    if (hasDay) w.Member("dayPillar", PillarName(day));
    if (hourItem != 0) {
        w.Member("hour", hourItem);
        w.Member("hourPillar", PillarName(hr));
    }
    w.EndObject();
}

void WriteRequest(JsonWriter& w, const ChartJob& job)
{
    const TChartRequest& r = job.Req;
    w.Key("request");
    w.BeginObject();
    w.Key("birth");
    WriteMoment(w, r.B_Yr, r.B_Mth, r.B_Day, r.B_Hr, r.B_Leap, r.B_GC, job.BirthHourItem);
    w.Member("gender", r.IsFemale ? "female" : "male");
    w.Member("plate", r.IsDiPan ? "earth" : "heaven");
    // The earth plate computes the natal layer only.
    w.Member("type", ChartTypeName(r.IsDiPan ? PTypeNatal : r.PType));
    if (r.PType >= PTypeDecade) {
        w.Key("target");
        WriteMoment(w, r.C_Yr, r.C_Mth, r.C_Day, r.C_Hr, r.C_Leap, r.C_GC, job.TargetHourItem);
    }
    w.EndObject();
}

void LordMember(JsonWriter& w, std::string_view key, const TChart& c, std::uint8_t slot)
{
    w.Key(key);
    w.BeginObject();
    NameMembers(w, c, slot);
    w.EndObject();
}

void WriteChartValues(JsonWriter& w, const TChartRequest& r, const TChart& c)
{
    const bool heaven = !r.IsDiPan;
    const bool projected = heaven && r.PType >= PTypeDecade;
    w.Key("chart");
    w.BeginObject();
    w.Member("bureau", c.Bureau);
    w.Member("yangYear", c.YangYear);
    w.Member("lifePalace", BranchName(c.PalacePos[1][1]));
    w.Member("bodyPalace", BranchName(c.BodyPos));
    if (heaven) {
        LordMember(w, "lifeLord", c, c.LifeLord);
        LordMember(w, "bodyLord", c, c.BodyLord);
    }
    if (projected) {
        w.Member("age", c.Age);
        w.Member("decadePalace", BranchName(c.PalacePos[2][1]));
        if (r.PType >= PTypeYear) w.Member("minorLimitPalace", BranchName(c.PalacePos[3][1]));
    }
    w.EndObject();
}

// The transformation markers that follow a star in its list, as that star's
// transforms.
void WriteTransforms(JsonWriter& w, const TChart& c, const TStarList& list, std::size_t from, std::size_t to)
{
    if (from == to) return;
    w.Key("transforms");
    w.BeginArray();
    for (std::size_t i = from; i < to; ++i) {
        const std::uint8_t slot = list[i];
        const TMarkerKind k = *MarkerKindOf(slot);
        w.BeginObject();
        w.Member("layer", LayerKeys[static_cast<std::size_t>(k.Layer)]);
        w.Member("kind", TransKind[static_cast<std::size_t>(k.Kind)]);
        MarkMember(w, c.Stars[slot].Bright);
        w.EndObject();
    }
    w.EndArray();
}

void WriteStars(JsonWriter& w, const TChart& c, const TStarList& list)
{
    std::size_t i = 0;
    while (i < list.size()) {
        const TStar& star = c.Stars[list[i]];
        std::size_t markersEnd = i + 1;
        while (markersEnd < list.size() && IsMarkerSlot(list[markersEnd])) ++markersEnd;
        w.BeginObject();
        NameMembers(w, c, list[i]);
        MarkMember(w, star.Bright);
        WriteTransforms(w, c, list, i + 1, markersEnd);
        w.EndObject();
        i = markersEnd;
    }
}

void WriteStarLists(JsonWriter& w, const TChart& c, const TPalace& p)
{
    w.Key("stars");
    w.BeginObject();
    for (const TListGroup& g : ListGroups) {
        bool any = false;
        for (int l = g.First; l <= g.Last; ++l) any = any || !p.Lists[static_cast<std::size_t>(l)].empty();
        if (!any) continue;
        w.Key(g.Key);
        w.BeginArray();
        for (int l = g.First; l <= g.Last; ++l) WriteStars(w, c, p.Lists[static_cast<std::size_t>(l)]);
        w.EndArray();
    }
    w.EndObject();
}

void WritePalaces(JsonWriter& w, const TChartRequest& r, const TChart& c)
{
    w.Key("palaces");
    w.BeginObject();
    for (int k = 1; k <= 12; ++k) {
        const TPalace& p = c.Palaces[static_cast<std::size_t>(k)];
        w.Key(BranchName(p.Ji));
        w.BeginObject();
        w.Member("stem", GonName[p.Gon <= 10 ? p.Gon : 0]);
        w.Key("names");
        w.BeginObject();
        for (int layer = 1; layer <= LayerCount; ++layer) {
            const std::uint8_t idx = p.PIdx[static_cast<std::size_t>(layer)];
            if (idx >= 1 && idx <= 12) w.Member(LayerKeys[static_cast<std::size_t>(layer)], PalaceName[idx]);
        }
        w.EndObject();
        if (!r.IsDiPan) w.Member("decadeAge", p.DecAge);
        WriteStarLists(w, c, p);
        w.EndObject();
    }
    w.EndObject();
}

void WriteTexts(JsonWriter& w, const TChartTexts& t)
{
    w.Key("texts");
    w.BeginObject();
    w.Member("info1", t.Info1Text);
    if (!t.Info2Text.empty()) w.Member("info2", t.Info2Text);
    w.Key("palaces");
    w.BeginArray();
    for (int k = 1; k <= 12; ++k) w.String(t.PalaceText[static_cast<std::size_t>(k)]);
    w.EndArray();
    w.EndObject();
}

}  // namespace

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts)
{
    w.BeginObject();
    w.Member("schemaVersion", ChartSchemaVersion);
    WriteRequest(w, job);
    // A clock time is recorded only where one was given.
    if (job.BirthTime) {
        w.Key("birthTime");
        WriteBirthTimeJson(w, *job.BirthTime);
    }
    if (job.TargetTime) {
        w.Key("targetTime");
        WriteBirthTimeJson(w, *job.TargetTime);
    }
    if (job.Fields != JsonFields::Texts) {
        WriteChartValues(w, job.Req, chart);
        WritePalaces(w, job.Req, chart);
    }
    if (job.Fields != JsonFields::Chart) WriteTexts(w, texts);
    w.EndObject();
}

}  // namespace ziwei::cli
