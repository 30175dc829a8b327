#include "cli/chart_json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "cli/birth_time_json.h"
#include "core/chart_order.h"
#include "core/chart_types.h"
#include "core/chart_view.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/partner_overlay.h"
#include "core/script.h"
#include "core/star_names.h"

namespace ziwei::cli {

namespace {

// The version of the chart document's layout; schemas/chart.schema.json
// describes it.
constexpr int ChartSchemaVersion = 4;

// The grades a star may carry, each with the place of its piece among a
// star's kept pieces.
constexpr std::string_view Grades = " +#*-!";
constexpr std::size_t NoGrade = Grades.size();
constexpr std::size_t GradeIndex(char mark)
{
    switch (mark) {
    case ' ': return 0;
    case '+': return 1;
    case '#': return 2;
    case '*': return 3;
    case '-': return 4;
    case '!': return 5;
    default: return NoGrade;
    }
}
static_assert(GradeIndex(Grades[0]) == 0 && GradeIndex(Grades[1]) == 1 && GradeIndex(Grades[2]) == 2 &&
              GradeIndex(Grades[3]) == 3 && GradeIndex(Grades[4]) == 4 && GradeIndex(Grades[5]) == 5);

// The mark as a one-character string; the blank (no grade) is left out.
void MarkMember(JsonWriter& w, char mark)
{
    if (mark != ' ') w.Member("mark", std::string_view(&mark, 1));
}

// A table of JSON pieces in a script, made by `make(script)` on first use in
// that script: a Traditional chart never loads the Simplified converter.
template <class Make>
const auto& InScriptTable(TScript script, Make make)
{
    if (script == TScript::Simplified) {
        static const auto simplified = make(TScript::Simplified);
        return simplified;
    }
    static const auto traditional = make(TScript::Traditional);
    return traditional;
}

// A name of the chart's tables in a script, for pieces written once per
// chart; the Traditional name is the table's own.
std::string_view Shown(std::string_view name, TScript script, std::string& buffer)
{
    if (script == TScript::Traditional) return name;
    buffer = InScript(name, script);
    return buffer;
}

// {"layer":..,"kind":..,"mark":..} of a transformation of layer 1..7 and
// kind 0..3 on a star of grade `bright`.
void AppendTransform(std::size_t layer, std::size_t kind, char bright, TScript script, std::string& out)
{
    std::string shown;
    JsonWriter w(out);
    w.BeginObject();
    w.Member("layer", LayerKeys[layer]);
    w.Member("kind", Shown(TransKind[kind], script, shown));
    MarkMember(w, bright);
    w.EndObject();
    w.Finish();
}

// Every transformation by layer, kind and grade. This table and the palace
// tables below are made on first use: a command that writes no chart JSON,
// or that fails early, does not pay for them at start-up.
const auto& TransformJson(TScript script)
{
    return InScriptTable(script, [](TScript s) {
        std::array<std::array<std::array<std::string, Grades.size()>, TransKind.size()>, LayerCount + 1> t;
        for (std::size_t layer = 1; layer <= LayerCount; ++layer)
            for (std::size_t kind = 0; kind < TransKind.size(); ++kind)
                for (std::size_t g = 0; g < Grades.size(); ++g)
                    AppendTransform(layer, kind, Grades[g], s, t[layer][kind][g]);
        return t;
    });
}

std::string_view TransformPiece(const TViewTransform& t, TScript script)
{
    return TransformJson(script)[static_cast<std::size_t>(LayerNumber(t.Layer))][static_cast<std::size_t>(t.Kind)]
                                [GradeIndex(MarkChar(t.Mark))];
}

// "name":"..","standardName":".." of a star's name in the script of the
// pieces: the name without padding, and its standard Traditional spelling
// where that differs. Programs join on the Traditional name, so every name
// that the script writes otherwise carries it. The Traditional members are
// the view's own; those of another script are converted once per thread
// and kept, since a batch meets the same few hundred names in chart after
// chart.
class NamePieces {
public:
    explicit NamePieces(TScript script) : script_(script) {}

    TScript Script() const { return script_; }

    // The members of `name` written at `p`; returns the position after them.
    char* Append(JsonWriter& w, char* p, const TViewName& name)
    {
        if (script_ == TScript::Traditional) {
            p = w.Append(p, R"("name":")");
            p = w.Append(p, name.Name);
            p = w.Append(p, '"');
            if (name.StandardName) {
                p = w.Append(p, R"(,"standardName":")");
                p = w.Append(p, *name.StandardName);
                p = w.Append(p, '"');
            }
            return p;
        }
        return w.Append(p, Converted(name.Name));
    }

private:
    std::string_view Converted(const std::string& name)
    {
        if (const auto at = kept_.find(name); at != kept_.end()) return at->second;
        // A bound on what is kept, against a stream of names never met before.
        if (kept_.size() >= MaxKept) kept_.clear();
        std::string members;
        JsonWriter w(members);
        const std::string shown = InScript(name, script_);
        const std::string standard = StandardSpelling(name);
        w.Member("name", shown);
        if (standard != shown) w.Member("standardName", standard);
        w.Finish();
        return kept_.emplace(name, std::move(members)).first->second;
    }

    static constexpr std::size_t MaxKept = 4096;
    TScript script_;
    std::unordered_map<std::string, std::string> kept_;
};

// The opening of each palace, by branch and stem: "子":{"stem":"甲","names":{
const auto& PalaceOpenJson(TScript script)
{
    return InScriptTable(script, [](TScript s) {
        std::array<std::array<std::string, GonName.size()>, JiName.size()> t;
        std::string branch, stem;
        for (std::size_t ji = 0; ji < JiName.size(); ++ji)
            for (std::size_t gon = 0; gon < GonName.size(); ++gon) {
                JsonWriter w(t[ji][gon]);
                w.Key(Shown(JiName[ji], s, branch));
                w.BeginObject();
                w.Member("stem", Shown(GonName[gon], s, stem));
                w.Key("names");
                w.BeginObject();
                w.Finish();
            }
        return t;
    });
}

// A palace's name in one layer as a member, by layer and palace number:
// "decade":"兄弟"
const auto& PalaceNameJson(TScript script)
{
    return InScriptTable(script, [](TScript s) {
        std::array<std::array<std::string, PalaceName.size()>, LayerCount + 1> t;
        std::string name;
        for (std::size_t layer = 1; layer <= LayerCount; ++layer)
            for (std::size_t idx = 1; idx < PalaceName.size(); ++idx) {
                JsonWriter w(t[layer][idx]);
                w.Member(LayerKeys[layer], Shown(PalaceName[idx], s, name));
                w.Finish();
            }
        return t;
    });
}

// A birth or target moment. Members the request does not hold for it are left
// out: a target year alone has no month, day or hour.
void WriteMoment(JsonWriter& w, const TGJRec& yr, const TGJRec& mth, const TGJRec& day, const TGJRec& hr, bool leap,
                 const TGCDate& gc, std::uint8_t hourItem)
{
    const bool hasMonth = mth.Num != 0;
    const bool hasDay = day.Num != 0;
    w.BeginObject();
    if (hasDay) w.NameMember("gregorian", GregorianText(gc));
    else w.Member("gregorianYear", gc.Yr);
    w.Key("lunar");
    w.BeginObject();
    w.Member("year", yr.Num);
    if (hasMonth) w.Member("month", mth.Num);
    if (leap) w.Member("leap", true);
    if (hasDay) w.Member("day", day.Num);
    w.EndObject();
    w.NameMember("yearPillar", PillarName(yr));
    if (hasMonth) w.NameMember("monthPillar", PillarName(mth));
    if (hasDay) w.NameMember("dayPillar", PillarName(day));
    if (hourItem != 0) {
        w.Member("hour", hourItem);
        w.NameMember("hourPillar", PillarName(hr));
    }
    w.EndObject();
}

void WriteRequest(JsonWriter& w, const ChartJob& job)
{
    const TChartOrder& order = job.Order;
    const TChartRequest& r = job.Req;
    w.Key("request");
    w.BeginObject();
    w.Key("birth");
    WriteMoment(w, r.B_Yr, r.B_Mth, r.B_Day, r.B_Hr, r.B_Leap, r.B_GC, job.Birth.HourItem);
    w.NameMember("gender", order.Gender == Gender::Female ? "female" : "male");
    w.NameMember("plate", order.Plate == Plate::Earth ? "earth" : "heaven");
    w.NameMember("type", ChartKindName(order.Kind));
    if (order.Kind != ChartKind::Natal) {
        w.Key("target");
        WriteMoment(w, r.C_Yr, r.C_Mth, r.C_Day, r.C_Hr, r.C_Leap, r.C_GC, job.Target.HourItem);
    }
    w.Key("rules");
    w.BeginObject();
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto rule = static_cast<ChartRule>(k);
        w.NameMember(RuleInfo(rule).Key, ChoiceName(r.Rules, rule));
    }
    w.EndObject();
    // The script is named when it is not the chart's own Traditional.
    if (order.Script != TScript::Traditional) w.NameMember("script", ScriptName(order.Script));
    w.EndObject();
}

void LordMember(JsonWriter& w, NamePieces& names, std::string_view key, const TViewName& lord)
{
    w.Key(key);
    w.BeginObject();
    char* p = w.Position();
    p = names.Append(w, p, lord);
    w.SetPosition(p, true);
    w.EndObject();
}

void WriteChartValues(JsonWriter& w, NamePieces& names, const TChartView& v)
{
    w.Key("chart");
    w.BeginObject();
    w.Member("bureau", v.Bureau);
    w.Member("yangYear", v.YangYear);
    w.NameMember("lifePalace", Word(v.LifePalace));
    w.NameMember("bodyPalace", Word(v.BodyPalace));
    if (v.LifeLord) LordMember(w, names, "lifeLord", *v.LifeLord);
    if (v.BodyLord) LordMember(w, names, "bodyLord", *v.BodyLord);
    if (v.Age) {
        w.Member("age", *v.Age);
        w.NameMember("decadePalace", v.DecadePalace ? Word(*v.DecadePalace) : std::string_view());
        if (v.MinorLimitPalace) w.NameMember("minorLimitPalace", Word(*v.MinorLimitPalace));
    }
    w.EndObject();
}

// The stars of `stars`, each with its transformations as its transforms, as
// values of the array being written, from `p` on; returns the position
// after them.
char* WriteStars(JsonWriter& w, char* p, NamePieces& names, std::span<const TViewStar> stars)
{
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const TViewStar& star = stars[i];
        if (i > 0) p = w.Append(p, ',');
        p = w.Append(p, '{');
        p = names.Append(w, p, star.Name);
        if (star.Mark != BrightnessMark::None) {
            p = w.Append(p, R"(,"mark":")");
            p = w.Append(p, MarkChar(star.Mark));
            p = w.Append(p, '"');
        }
        const std::span<const TViewTransform> transforms = star.Transforms();
        if (!transforms.empty()) {
            p = w.Append(p, R"(,"transforms":[)");
            for (std::size_t m = 0; m < transforms.size(); ++m) {
                if (m > 0) p = w.Append(p, ',');
                p = w.Append(p, TransformPiece(transforms[m], names.Script()));
            }
            p = w.Append(p, ']');
        }
        p = w.Append(p, '}');
    }
    return p;
}

// The stars of a palace by the groups readers know them in; a group
// without stars is left out. The view holds the stars list by list.
void WriteStarLists(JsonWriter& w, NamePieces& names, const TViewPalace& p)
{
    w.Key("stars");
    w.BeginObject();
    const std::span<const TViewStar> stars(p.Stars);
    std::size_t from = 0;
    for (const TStarListGroup& g : StarListGroups) {
        std::size_t to = from;
        while (to < stars.size() && ListNumber(stars[to].List) <= g.Last) ++to;
        if (to == from) continue;
        w.Key(g.Key);
        w.BeginArray();
        char* at = w.Position();
        at = WriteStars(w, at, names, stars.subspan(from, to - from));
        w.SetPosition(at, true);
        w.EndArray();
        from = to;
    }
    w.EndObject();
}

// "star":"天同","to":"子" of a transformation: the star and the palace
// holding it, null for a star the chart does not place.
void StarAndPalaceMembers(JsonWriter& w, std::string_view starName, std::optional<Branch> to, TScript script,
                          std::string& buffer)
{
    w.NameMember("star", Shown(starName, script, buffer));
    w.Key("to");
    if (to) w.Name(Word(*to));
    else w.Null();
}

// The palace stem's four flights; the flights of all the palaces that land
// in it; the palace-stem 忌 that clash it; its outward and inward 自化; and
// on a projected chart the layers' 化忌 that clash it.
void WriteFlights(JsonWriter& w, const TChartView& v, const TViewPalace& p, TScript script)
{
    std::string kind, star;
    const auto kindMember = [&](TransformKind k) { w.NameMember("kind", Shown(Word(k), script, kind)); };
    const auto starMember = [&](std::string_view name) { w.NameMember("star", Shown(name, script, star)); };
    w.Key("flying");
    w.BeginArray();
    for (const TViewFlight& f : p.Flights) {
        w.BeginObject();
        kindMember(f.Kind);
        StarAndPalaceMembers(w, f.Star, f.To, script, star);
        w.EndObject();
    }
    w.EndArray();
    w.Key("flightsIn");
    w.BeginArray();
    for (const TViewFlight& f : p.FlightsIn) {
        w.BeginObject();
        w.NameMember("from", Word(f.From));
        kindMember(f.Kind);
        starMember(f.Star);
        w.EndObject();
    }
    w.EndArray();
    w.Key("clashedBy");
    w.BeginArray();
    for (const TViewClash& clash : p.ClashedBy) {
        w.BeginObject();
        w.NameMember("from", Word(clash.From));
        w.NameMember("via", Word(clash.Via));
        starMember(clash.Star);
        w.EndObject();
    }
    w.EndArray();
    if (v.Age) {
        w.Key("layerClashes");
        w.BeginArray();
        for (const TViewLayerClash& clash : p.LayerClashes) {
            w.BeginObject();
            w.NameMember("layer", LayerKeys[static_cast<std::size_t>(LayerNumber(clash.Layer))]);
            starMember(clash.Star);
            w.NameMember("via", Word(clash.Via));
            w.EndObject();
        }
        w.EndArray();
    }
    w.Key("selfTransforms");
    w.BeginArray();
    for (const TViewSelfTransform& self : p.SelfTransforms) {
        w.BeginObject();
        kindMember(self.Kind);
        w.NameMember("direction", TransformDirectionKey[static_cast<std::size_t>(self.Direction)]);
        starMember(self.Star);
        w.EndObject();
    }
    w.EndArray();
}

// The partner's transformation kinds that land in a palace: "partnerTags":["祿"].
void WritePartnerTags(JsonWriter& w, const TPartnerOverlay& overlay, std::uint8_t branch, TScript script)
{
    std::string kind;
    const std::uint8_t kinds = PartnerKindsAt(overlay, branch);
    w.Key("partnerTags");
    w.BeginArray();
    for (std::size_t k = 0; k < TransKind.size(); ++k)
        if (kinds >> k & 1) w.Name(Shown(TransKind[k], script, kind));
    w.EndArray();
}

void WritePartner(JsonWriter& w, const TPartnerOverlay& overlay, TScript script)
{
    w.Key("partner");
    w.BeginObject();
    w.NameMember("lifePalace", BranchName(overlay.LifePalace));
    WriteTransformsMember(w, "transformations", overlay.Transforms, script);
    w.EndObject();
}

void WritePalaces(JsonWriter& w, NamePieces& names, const TChartView& v, TScript script,
                  const std::optional<TPartnerOverlay>& partner)
{
    w.Key("palaces");
    w.BeginObject();
    for (const TViewPalace& p : v.Palaces) {
        w.RawOpen(PalaceOpenJson(script)[BranchNumber(p.Branch)][StemNumber(p.Stem)]);
        for (std::size_t layer = 1; layer <= LayerCount; ++layer)
            if (const std::optional<PalaceRole> role = p.Names[layer - 1])
                w.RawMembers(PalaceNameJson(script)[layer][static_cast<std::size_t>(*role)]);
        w.EndObject();
        if (p.Decade) w.Member("decadeAge", p.Decade->First);
        WriteStarLists(w, names, p);
        WriteFlights(w, v, p, script);
        if (partner) WritePartnerTags(w, *partner, BranchNumber(p.Branch), script);
        w.EndObject();
    }
    w.EndObject();
}

void WriteTexts(JsonWriter& w, const TChartTexts& t)
{
    // Texts composed for JSON are copied; others are escaped here.
    const auto text = [&w, escaped = t.LineBreak == TextLineBreak::JsonEscapedCrLf](const std::string& s) {
        if (escaped) w.EscapedString(s);
        else w.String(s);
    };
    w.Key("texts");
    w.BeginObject();
    w.Key("info1");
    text(t.Info1Text);
    if (!t.Info2Text.empty()) {
        w.Key("info2");
        text(t.Info2Text);
    }
    w.Key("palaces");
    w.BeginArray();
    for (int k = 1; k <= 12; ++k) text(t.PalaceText[static_cast<std::size_t>(k)]);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string_view BranchName(std::uint8_t ji) { return JiName[ji <= 12 ? ji : 0]; }

void WriteTransformsMember(JsonWriter& w, std::string_view key, const TPalaceFlights& transforms, TScript script)
{
    std::string kind, star;
    w.Key(key);
    w.BeginObject();
    for (const TFlight& f : transforms) {
        w.Key(Shown(TransKind[f.Kind], script, kind));
        w.BeginObject();
        StarAndPalaceMembers(w, FlightStarName(f.Star),
                             f.To >= 1 && f.To <= 12 ? std::optional(static_cast<Branch>(f.To)) : std::nullopt, script,
                             star);
        w.EndObject();
    }
    w.EndObject();
}

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts)
{
    w.BeginObject();
    w.Member("schemaVersion", ChartSchemaVersion);
    if (!job.Id.empty()) w.Member("id", job.Id);
    WriteRequest(w, job);
    // A clock time is recorded only where one was given.
    if (job.Birth.Time) {
        w.Key("birthTime");
        WriteBirthTimeJson(w, *job.Birth.Time);
    }
    if (job.Target.Time) {
        w.Key("targetTime");
        WriteBirthTimeJson(w, *job.Target.Time);
    }
    std::optional<TPartnerOverlay> partner;
    if (job.Partner) {
        partner = OverlayPartner(chart, job.Partner->Req);
        WritePartner(w, *partner, job.Order.Script);
    }
    if (job.Fields != JsonFields::Texts) {
        // The view and the converted names of this thread, kept from chart
        // to chart.
        thread_local TChartView view;
        thread_local NamePieces traditional(TScript::Traditional), simplified(TScript::Simplified);
        FillChartView(chart, job.Req, view);
        NamePieces& names = job.Order.Script == TScript::Simplified ? simplified : traditional;
        WriteChartValues(w, names, view);
        WritePalaces(w, names, view, job.Order.Script, partner);
    }
    if (job.Fields != JsonFields::Chart) WriteTexts(w, texts);
    w.EndObject();
}

}  // namespace ziwei::cli
