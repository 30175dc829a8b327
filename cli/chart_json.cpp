#include "cli/chart_json.h"

#include <array>

namespace ziwei::cli {

namespace {

// Layer keys of the palace names, by layer 1..7.
constexpr std::array<std::string_view, LayerCount + 1> LayerKeys{
    "", "natal", "decade", "minorLimit", "year", "month", "day", "hour"};

std::string_view BranchName(std::uint8_t ji) { return JiName[ji <= 12 ? ji : 0]; }

void PillarMember(JsonWriter& w, std::string_view key, const TGJRec& p, bool set)
{
    if (set) w.Member(key, PillarName(p));
    else w.NullMember(key);
}

void NumberMember(JsonWriter& w, std::string_view key, int v, bool set)
{
    if (set) w.Member(key, v);
    else w.NullMember(key);
}

// A birth or target moment: both calendars, pillars, weekday and hour. Parts
// that the chart type does not give for a target are null.
void WriteMoment(JsonWriter& w, const TGJRec& yr, const TGJRec& mth, const TGJRec& day, const TGJRec& hr,
                 bool leap, const TGCDate& gc, std::uint8_t weekDay, std::uint8_t hourItem)
{
    const bool hasMonth = mth.Num != 0;
    const bool hasDay = day.Num != 0;
    w.BeginObject();
    if (hasDay) w.Member("gregorian", GregorianText(gc));
    else w.NullMember("gregorian");
    w.Member("gregorianYear", gc.Yr);
    w.Key("lunar");
    w.BeginObject();
    w.Member("year", yr.Num);
    NumberMember(w, "month", mth.Num, hasMonth);
    w.Member("leap", leap);
    NumberMember(w, "day", day.Num, hasDay);
    w.EndObject();
    NumberMember(w, "weekday", weekDay, hasDay);
    w.Member("yearPillar", PillarName(yr));
    PillarMember(w, "monthPillar", mth, hasMonth);
    PillarMember(w, "dayPillar", day, hasDay);
    NumberMember(w, "hour", hourItem, hourItem != 0);
    PillarMember(w, "hourPillar", hr, hourItem != 0);
    w.EndObject();
}

void WriteRequest(JsonWriter& w, const ChartJob& job)
{
    const TChartRequest& r = job.Req;
    w.Key("request");
    w.BeginObject();
    w.Key("birth");
    WriteMoment(w, r.B_Yr, r.B_Mth, r.B_Day, r.B_Hr, r.B_Leap, r.B_GC, r.B_WkDay, job.BirthHourItem);
    w.Member("gender", r.IsFemale ? "female" : "male");
    w.Member("plate", r.IsDiPan ? "earth" : "heaven");
    if (r.IsDiPan) w.NullMember("type");
    else w.Member("type", ChartTypeName(r.PType));
    w.Member("pType", r.PType);
    w.Key("target");
    if (r.PType >= PTypeDecade)
        WriteMoment(w, r.C_Yr, r.C_Mth, r.C_Day, r.C_Hr, r.C_Leap, r.C_GC, r.C_WkDay, job.TargetHourItem);
    else
        w.Null();
    w.EndObject();
}

void WriteChartValues(JsonWriter& w, const TChartRequest& r, const TChart& c)
{
    const bool heaven = !r.IsDiPan;
    const bool projected = heaven && r.PType >= PTypeDecade;
    w.Key("chart");
    w.BeginObject();
    w.Member("bureau", c.Bureau);
    w.Member("bureauElement", BureauElement(c.Bureau));
    w.Member("yangYear", c.YangYear);
    w.Member("lifePalace", BranchName(c.PalacePos[1][1]));
    w.Member("bodyPalace", BranchName(c.BodyPos));
    if (heaven) {
        w.Member("lifeLord", c.Stars[c.LifeLord].Name);
        w.Member("bodyLord", c.Stars[c.BodyLord].Name);
    } else {
        w.NullMember("lifeLord");
        w.NullMember("bodyLord");
    }
    NumberMember(w, "age", c.Age, projected);
    if (projected) w.Member("decadePalace", BranchName(c.PalacePos[2][1]));
    else w.NullMember("decadePalace");
    if (projected && r.PType >= PTypeYear) w.Member("minorLimitPalace", BranchName(c.PalacePos[3][1]));
    else w.NullMember("minorLimitPalace");
    w.EndObject();
}

void WriteStarList(JsonWriter& w, const TChart& c, const TStarList& list)
{
    w.BeginArray();
    for (const std::uint8_t slot : list) {
        const TStar& star = c.Stars[slot];
        w.BeginObject();
        w.Member("name", star.Name);
        w.Member("mark", std::string_view(&star.Bright, 1));
        w.Member("marker", IsTransMarker(star.Name));
        w.EndObject();
    }
    w.EndArray();
}

void WritePalaces(JsonWriter& w, const TChartRequest& r, const TChart& c)
{
    w.Key("palaces");
    w.BeginArray();
    for (int k = 1; k <= 12; ++k) {
        const TPalace& p = c.Palaces[static_cast<std::size_t>(k)];
        w.BeginObject();
        w.Member("branch", BranchName(p.Ji));
        w.Member("stem", GonName[p.Gon <= 10 ? p.Gon : 0]);
        w.Key("names");
        w.BeginObject();
        for (int layer = 1; layer <= LayerCount; ++layer) {
            const std::uint8_t idx = p.PIdx[static_cast<std::size_t>(layer)];
            if (idx >= 1 && idx <= 12) w.Member(LayerKeys[static_cast<std::size_t>(layer)], PalaceName[idx]);
        }
        w.EndObject();
        w.Key("decadeAges");
        if (r.IsDiPan) {
            w.Null();
        } else {
            w.BeginArray();
            w.Int(p.DecAge);
            w.Int(p.DecAge + 9);
            w.EndArray();
        }
        w.Key("lists");
        w.BeginArray();
        for (int l = 1; l <= ListCount; ++l) WriteStarList(w, c, p.Lists[static_cast<std::size_t>(l)]);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

void WriteTexts(JsonWriter& w, const TChartTexts& t)
{
    w.Key("texts");
    w.BeginObject();
    w.Member("info1", t.Info1Text);
    w.Member("info2", t.Info2Text);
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
    WriteRequest(w, job);
    WriteChartValues(w, job.Req, chart);
    WritePalaces(w, job.Req, chart);
    WriteTexts(w, texts);
    w.EndObject();
}

}  // namespace ziwei::cli
