#include "cli/chart_json.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/chart_types.h"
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

// {"layer":..,"kind":..,"mark":..} of the transformation the marker `slot`
// holds, for a star of grade `bright`.
void AppendTransform(std::uint8_t slot, char bright, TScript script, std::string& out)
{
    const TMarkerKind kind = MarkerKindOf(slot).value_or(TMarkerKind{});
    std::string shown;
    JsonWriter w(out);
    w.BeginObject();
    w.Member("layer", LayerKeys[static_cast<std::size_t>(kind.Layer)]);
    w.Member("kind", Shown(TransKind[static_cast<std::size_t>(kind.Kind)], script, shown));
    MarkMember(w, bright);
    w.EndObject();
    w.Finish();
}

// The transformation of every marker slot for every grade. This table and
// the palace tables below are made on first use: a command that writes no
// chart JSON, or that fails early, does not pay for them at start-up.
const auto& TransformJson(TScript script)
{
    return InScriptTable(script, [](TScript s) {
        std::array<std::array<std::string, Grades.size()>, TransCount> t;
        for (int m = 0; m < TransCount; ++m)
            for (std::size_t g = 0; g < Grades.size(); ++g)
                AppendTransform(static_cast<std::uint8_t>(FirstMarkerSlot + m), Grades[g], s,
                                t[static_cast<std::size_t>(m)][g]);
        return t;
    });
}

// The JSON text of the stars and transformations, kept by one thread from
// chart to chart. A slot holds the same star name from chart to chart nearly
// always, so the text last made for every slot is written again while the
// name is unchanged: a batch then writes stars as copies of ready pieces.
// The pieces lie one after another in one buffer and each slot's record is
// small, so that the hundred or more stars of a chart are found in few cache
// lines.
class StarPieces {
public:
    explicit StarPieces(TScript script) : script_(script) {}

    // "name":"..","standardName":".." of the star in `slot`: its name as the
    // chart holds it, without padding, in the script of the pieces, and its
    // standard Traditional spelling where that differs.
    std::string_view NameMembers(const TChart& c, std::uint8_t slot)
    {
        Slot& k = Current(c, slot);
        if (!k.Made) {
            scratch_.clear();
            AppendNameMembers(c.Stars[slot].Name, script_, scratch_);
            return scratch_;
        }
        return Piece(k.Members);
    }

    // The star in `slot` as the opening of an object with its name and mark,
    // left open for its transforms: {"name":"..","mark":".."
    std::string_view Open(const TChart& c, std::uint8_t slot)
    {
        Slot& k = Current(c, slot);
        const char bright = c.Stars[slot].Bright;
        const std::size_t grade = GradeIndex(bright);
        // Not kept: a name too long to keep, or a grade the chart does not give.
        const bool keep = k.Made && grade != NoGrade;
        if (keep && k.Open[grade].Size() != 0) return Piece(k.Open[grade]);
        if (!k.Made) {
            members_.clear();
            AppendNameMembers(c.Stars[slot].Name, script_, members_);
        }
        scratch_.clear();
        JsonWriter o(scratch_);
        o.BeginObject();
        o.RawMembers(k.Made ? Piece(k.Members) : std::string_view(members_));
        MarkMember(o, bright);
        o.Finish();
        if (!keep || scratch_.size() > MaxPieceBytes) return scratch_;
        k.Open[grade] = Keep(scratch_);
        return Piece(k.Open[grade]);
    }

    // The transformation held by the marker `slot`, as a complete object:
    // its layer, kind and the grade of the star it follows. These depend on
    // the marker and the grade alone, so they are made once for the program.
    std::string_view Transform(const TChart& c, std::uint8_t slot)
    {
        const char bright = c.Stars[slot].Bright;
        const std::size_t grade = GradeIndex(bright);
        if (IsMarkerSlot(slot) && grade != NoGrade)
            return TransformJson(script_)[static_cast<std::size_t>(slot - FirstMarkerSlot)][grade];
        scratch_.clear();
        AppendTransform(slot, bright, script_, scratch_);
        return scratch_;
    }

private:
    // A piece's place in text_ in one word: where it begins (the upper 24
    // bits) and its size (the lower 8); 0 for one not made.
    struct Span {
        std::uint32_t Packed = 0;
        std::size_t Begin() const { return Packed >> 8; }
        std::size_t Size() const { return Packed & 0xFF; }
    };
    static constexpr std::size_t KeptNameBytes = 24;
    // One cache line per slot.
    struct alignas(64) Slot {
        std::array<char, KeptNameBytes> Name{};  // the chart's name the pieces were made for
        std::uint8_t NameSize = 0;
        bool Made = false;                     // the pieces are for Name
        Span Members;                          // "name":..
        std::array<Span, Grades.size()> Open;  // {"name":..,"mark":".." by grade
    };
    static_assert(sizeof(Slot) == 64);
    // The longest piece kept; a longer one is written each time it is needed.
    static constexpr std::size_t MaxPieceBytes = 0xFF;
    // What an opening adds to the name members: {  and ,"mark":"X"
    static constexpr std::size_t MaxMarkBytes = 1 + 11;
    // Past this the pieces are made anew, so that slots named differently
    // in chart after chart cannot grow the buffer: the pieces of every slot
    // with a few grades each take some thirty kilobytes.
    static constexpr std::size_t MaxTextBytes = 96 * 1024;

    static void AppendNameMembers(std::string_view chartName, TScript script, std::string& out)
    {
        JsonWriter w(out);
        const std::string_view name = TrimmedStarName(chartName);
        if (script == TScript::Traditional) {
            w.Member("name", name);
            std::string common;
            if (CommonSpelling(name, common)) w.Member("standardName", common);
        } else {
            // Programs join on the Traditional name, so every name that
            // the script writes otherwise carries it.
            const std::string shown = InScript(name, script);
            const std::string standard = StandardSpelling(name);
            w.Member("name", shown);
            if (standard != shown) w.Member("standardName", standard);
        }
        w.Finish();
    }

    std::string_view Piece(Span s) const { return std::string_view(text_.data() + s.Begin(), s.Size()); }
    // Keeps `piece` (1 to MaxPieceBytes bytes) in text_.
    Span Keep(std::string_view piece)
    {
        if (text_.capacity() < MaxTextBytes) text_.reserve(MaxTextBytes);
        if (text_.size() + piece.size() > MaxTextBytes) {
            text_.clear();
            for (Slot& k : slots_) k = Slot{};
        }
        const Span s{static_cast<std::uint32_t>(text_.size() << 8 | piece.size())};
        text_.append(piece);
        return s;
    }

    // The first `n` bytes of `a` and `b` (n <= KeptNameBytes) are the same;
    // star names are a few CJK characters, compared here by whole words.
    static bool SameBytes(const char* a, const char* b, std::size_t n)
    {
        const auto word8 = [](const char* p) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            return v;
        };
        const auto word4 = [](const char* p) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        };
        if (n >= 8) {
            const bool tail = word8(a + n - 8) == word8(b + n - 8);
            if (n <= 16) return tail && word8(a) == word8(b);
            return tail && word8(a) == word8(b) && word8(a + 8) == word8(b + 8);
        }
        if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // The record of `slot`, made anew when the chart names the slot
    // differently; Made stays false for a name too long to keep.
    Slot& Current(const TChart& c, std::uint8_t slot)
    {
        Slot& k = slots_[slot];
        const TStarName& name = c.Stars[slot].Name;
        if (k.Made && name.size() == k.NameSize && SameBytes(name.data(), k.Name.data(), k.NameSize)) return k;
        k = Slot{};
        if (name.size() > KeptNameBytes) return k;
        // The name's pieces are made before the slot records it, so that a
        // failure leaves the slot unmade.
        scratch_.clear();
        AppendNameMembers(name, script_, scratch_);
        if (scratch_.size() > MaxPieceBytes - MaxMarkBytes) return k;
        k.Members = Keep(scratch_);
        std::memcpy(k.Name.data(), name.data(), name.size());
        k.NameSize = static_cast<std::uint8_t>(name.size());
        k.Made = true;
        return k;
    }

    TScript script_;
    std::array<Slot, StarSlotCount + 1> slots_{};
    std::string text_;
    std::string scratch_;
    std::string members_;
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
    const TChartRequest& r = job.Req;
    w.Key("request");
    w.BeginObject();
    w.Key("birth");
    WriteMoment(w, r.B_Yr, r.B_Mth, r.B_Day, r.B_Hr, r.B_Leap, r.B_GC, job.BirthHourItem);
    w.NameMember("gender", r.IsFemale ? "female" : "male");
    w.NameMember("plate", PlateOf(r).Word);
    // The earth plate computes the natal layer only.
    const int shown = ChartTypeOf(r).PType;
    w.NameMember("type", ChartTypeName(shown == PTypeEarth ? PTypeNatal : shown));
    if (r.PType >= PTypeDecade) {
        w.Key("target");
        WriteMoment(w, r.C_Yr, r.C_Mth, r.C_Day, r.C_Hr, r.C_Leap, r.C_GC, job.TargetHourItem);
    }
    w.Key("rules");
    w.BeginObject();
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto rule = static_cast<ChartRule>(k);
        w.NameMember(RuleInfo(rule).Key, ChoiceName(r.Rules, rule));
    }
    w.EndObject();
    // The script is named when it is not the chart's own Traditional.
    if (job.Script != TScript::Traditional) w.NameMember("script", ScriptName(job.Script));
    w.EndObject();
}

void LordMember(JsonWriter& w, StarPieces& pieces, std::string_view key, const TChart& c, std::uint8_t slot)
{
    w.Key(key);
    w.BeginObject();
    w.RawMembers(pieces.NameMembers(c, slot));
    w.EndObject();
}

void WriteChartValues(JsonWriter& w, StarPieces& pieces, const TChartRequest& r, const TChart& c)
{
    const bool heaven = !r.IsDiPan;
    const bool projected = heaven && r.PType >= PTypeDecade;
    w.Key("chart");
    w.BeginObject();
    w.Member("bureau", c.Bureau);
    w.Member("yangYear", c.YangYear);
    w.NameMember("lifePalace", BranchName(c.PalacePos[1][1]));
    w.NameMember("bodyPalace", BranchName(c.BodyPos));
    if (heaven) {
        LordMember(w, pieces, "lifeLord", c, c.LifeLord);
        LordMember(w, pieces, "bodyLord", c, c.BodyLord);
    }
    if (projected) {
        w.Member("age", c.Age);
        w.NameMember("decadePalace", BranchName(c.PalacePos[2][1]));
        if (r.PType >= PTypeYear) w.NameMember("minorLimitPalace", BranchName(c.PalacePos[3][1]));
    }
    w.EndObject();
}

// Each star of a list, with the transformation markers that follow it as its
// transforms, as values of the array being written, from `p` on; returns the
// position after them. `any`: a value has been written in the array.
char* WriteStars(JsonWriter& w, char* p, StarPieces& pieces, const TChart& c, const TStarList& list, bool& any)
{
    const std::uint8_t* const slots = list.begin();
    const std::size_t n = list.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t markersEnd = i + 1;
        while (markersEnd < n && IsMarkerSlot(slots[markersEnd])) ++markersEnd;
        if (any) p = w.Append(p, ',');
        any = true;
        p = w.Append(p, pieces.Open(c, slots[i]));
        if (markersEnd > i + 1) {
            p = w.Append(p, R"(,"transforms":[)");
            for (std::size_t m = i + 1; m < markersEnd; ++m) {
                if (m > i + 1) p = w.Append(p, ',');
                p = w.Append(p, pieces.Transform(c, slots[m]));
            }
            p = w.Append(p, ']');
        }
        p = w.Append(p, '}');
        i = markersEnd;
    }
    return p;
}

void WriteStarLists(JsonWriter& w, StarPieces& pieces, const TChart& c, const TPalace& p)
{
    w.Key("stars");
    w.BeginObject();
    for (const TStarListGroup& g : StarListGroups) {
        bool any = false;
        for (int l = g.First; l <= g.Last; ++l) any = any || !p.Lists[static_cast<std::size_t>(l)].empty();
        if (!any) continue;
        w.Key(g.Key);
        w.BeginArray();
        char* at = w.Position();
        bool wrote = false;
        for (int l = g.First; l <= g.Last; ++l)
            at = WriteStars(w, at, pieces, c, p.Lists[static_cast<std::size_t>(l)], wrote);
        w.SetPosition(at, wrote);
        w.EndArray();
    }
    w.EndObject();
}

// "star":"天同","to":"子" of a transformation: the star and the palace
// holding it, null for a star the chart does not place.
void StarAndPalaceMembers(JsonWriter& w, const TFlight& f, TScript script, std::string& buffer)
{
    w.NameMember("star", Shown(FlightStarName(f.Star), script, buffer));
    w.Key("to");
    if (f.To != 0) w.Name(BranchName(f.To));
    else w.Null();
}

// The palace stem's four flights; the flights of all the palaces that land
// in it; the palace-stem 忌 that clash it; its outward and inward 自化; and
// on a projected chart the layers' 化忌 that clash it.
void WriteFlights(JsonWriter& w, const TChart& c, const TChartRequest& r, const TChartFlights& flights,
                  std::uint8_t branch, TScript script)
{
    std::string kind, star;
    const auto kindMember = [&](std::uint8_t k) { w.NameMember("kind", Shown(TransKind[k], script, kind)); };
    const auto starMember = [&](std::uint8_t slot) { w.NameMember("star", Shown(FlightStarName(slot), script, star)); };
    w.Key("flying");
    w.BeginArray();
    for (const TFlight& f : flights[branch]) {
        w.BeginObject();
        kindMember(f.Kind);
        StarAndPalaceMembers(w, f, script, star);
        w.EndObject();
    }
    w.EndArray();
    w.Key("flightsIn");
    w.BeginArray();
    for (const TFlight& f : FlightsIn(flights, branch)) {
        w.BeginObject();
        w.NameMember("from", BranchName(f.From));
        kindMember(f.Kind);
        starMember(f.Star);
        w.EndObject();
    }
    w.EndArray();
    w.Key("clashedBy");
    w.BeginArray();
    for (const TClash& clash : ClashesOn(flights, branch)) {
        w.BeginObject();
        w.NameMember("from", BranchName(clash.From));
        w.NameMember("via", BranchName(clash.Via));
        starMember(clash.Star);
        w.EndObject();
    }
    w.EndArray();
    if (!r.IsDiPan && r.PType >= PTypeDecade) {
        w.Key("layerClashes");
        w.BeginArray();
        for (const TLayerClash& clash : LayerClashesOn(c, r, branch)) {
            w.BeginObject();
            w.NameMember("layer", LayerKeys[clash.Layer]);
            starMember(clash.Star);
            w.NameMember("via", BranchName(clash.Via));
            w.EndObject();
        }
        w.EndArray();
    }
    w.Key("selfTransforms");
    w.BeginArray();
    for (const TSelfTransform& self : SelfTransformsOf(flights, branch)) {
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

void WritePalaces(JsonWriter& w, StarPieces& pieces, const TChartRequest& r, const TChart& c, TScript script,
                  const std::optional<TPartnerOverlay>& partner)
{
    const TChartFlights flights = ChartFlights(c, r);
    w.Key("palaces");
    w.BeginObject();
    for (int k = 1; k <= 12; ++k) {
        const TPalace& p = c.Palaces[static_cast<std::size_t>(k)];
        w.RawOpen(PalaceOpenJson(script)[p.Ji <= 12 ? p.Ji : 0][p.Gon <= 10 ? p.Gon : 0]);
        for (std::size_t layer = 1; layer <= LayerCount; ++layer) {
            const std::uint8_t idx = p.PIdx[layer];
            if (idx >= 1 && idx <= 12) w.RawMembers(PalaceNameJson(script)[layer][idx]);
        }
        w.EndObject();
        if (!r.IsDiPan) w.Member("decadeAge", p.DecAge);
        WriteStarLists(w, pieces, c, p);
        WriteFlights(w, c, r, flights, static_cast<std::uint8_t>(k), script);
        if (partner) WritePartnerTags(w, *partner, p.Ji, script);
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
        StarAndPalaceMembers(w, f, script, star);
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
    if (job.BirthTime) {
        w.Key("birthTime");
        WriteBirthTimeJson(w, *job.BirthTime);
    }
    if (job.TargetTime) {
        w.Key("targetTime");
        WriteBirthTimeJson(w, *job.TargetTime);
    }
    std::optional<TPartnerOverlay> partner;
    if (job.Partner) {
        partner = OverlayPartner(chart, job.Partner->Req);
        WritePartner(w, *partner, job.Script);
    }
    if (job.Fields != JsonFields::Texts) {
        // The pieces of this thread, kept from chart to chart, one set per
        // script.
        thread_local StarPieces traditional(TScript::Traditional), simplified(TScript::Simplified);
        StarPieces& pieces = job.Script == TScript::Simplified ? simplified : traditional;
        WriteChartValues(w, pieces, job.Req, chart);
        WritePalaces(w, pieces, job.Req, chart, job.Script, partner);
    }
    if (job.Fields != JsonFields::Chart) WriteTexts(w, texts);
    w.EndObject();
}

}  // namespace ziwei::cli
