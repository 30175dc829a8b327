#include "core/reading_sheet.h"

#include <string_view>
#include <utility>
#include <vector>

#include "core/chart_rules.h"
#include "core/chart_types.h"
#include "core/chart_view.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/script.h"
#include "core/star_names.h"

namespace ziwei {

namespace {

bool Projected(const TChartRequest& req) { return !req.IsDiPan && req.PType >= PTypeDecade; }

// "- label：words", or "- label：無" when there are none.
void Line(std::string& s, std::string_view label, const std::vector<std::string>& words)
{
    s += "- ";
    s += label;
    s += "：";
    if (words.empty()) s += "無";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) s += "；";
        s += words[i];
    }
    s += '\n';
}

void Line(std::string& s, std::string_view label, std::string_view words)
{
    s += "- ";
    s += label;
    s += "：";
    s += words;
    s += '\n';
}

// "火六局"
std::string BureauWords(std::uint8_t bureau)
{
    return std::string(BureauElement(bureau)) + std::string(MthName[bureau <= 12 ? bureau : 0]) + "局";
}

std::string_view BranchWord(std::uint8_t branch) { return JiName[branch <= 12 ? branch : 0]; }

// The four pillars as far as a moment holds them: "癸巳 丙辰".
std::string Pillars(std::initializer_list<const TGJRec*> pillars)
{
    std::string s;
    for (const TGJRec* p : pillars) {
        if (p->Gon == 0 || p->Ji == 0) break;
        if (!s.empty()) s += ' ';
        s += PillarName(*p);
    }
    return s;
}

// The target of a projected chart, as far as its type holds it: the lunar
// date, the Gregorian date when a day is known, and the pillars.
std::string TargetWords(const TChartRequest& req)
{
    const int pillars = ChartTypeOf(req.PType).TargetPillars;
    const TGJRec none{};
    const TGJRec& month = pillars >= 2 ? req.C_Mth : none;
    const TGJRec& day = pillars >= 3 ? req.C_Day : none;
    std::string s(ChartTypeOf(req.PType).Caption);
    s += " 農曆 " + LunarDateCaption(req.C_Yr, month, day, pillars >= 2 && req.C_Leap);
    if (pillars >= 3) s += " 陽曆 " + GregorianDateCaption(req.C_GC);
    s += " 干支 " + Pillars({&req.C_Yr, &month, &day, pillars >= 4 ? &req.C_Hr : &none});
    return s;
}

// The birth as entered (the caption's lines) and as derived.
void BirthSection(std::string& s, const TChart& chart, const TChartRequest& req, const TBirthCaption& caption)
{
    for (const std::string& line : BirthCaptionLines(req, caption)) Line(s, "出生", line);
    Line(s, "曆法",
         "陽曆 " + GregorianDateCaption(req.B_GC) + " 農曆 " +
             LunarDateCaption(req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap));
    Line(s, "性別", std::string(chart.YangYear ? "陽" : "陰") + (req.IsFemale ? "女" : "男"));
    Line(s, "盤", ChartTypeOf(req).Caption);
    Line(s, "五行局", BureauWords(chart.Bureau));
    Line(s, "命宮", BranchWord(chart.PalacePos[1][1]));
    Line(s, "身宮", BranchWord(chart.BodyPos));
    if (!req.IsDiPan) {
        Line(s, "命主", FlightStarName(chart.LifeLord));
        Line(s, "身主", FlightStarName(chart.BodyLord));
    }
    if (!Projected(req)) return;
    Line(s, "目標", TargetWords(req));
    Line(s, "大限宮", BranchWord(chart.PalacePos[2][1]));
    if (req.PType >= PTypeYear) Line(s, "小限宮", BranchWord(chart.PalacePos[3][1]));
}

void RulesSection(std::string& s, const TChartRequest& req)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto rule = static_cast<ChartRule>(k);
        const TRuleInfo& info = RuleInfo(rule);
        Line(s, info.Title, info.Values[ChoiceOf(req.Rules, rule)].Label);
    }
}

// A transformation behind its star: "化祿#" for the natal layer, "年忌" for
// a projected one, with its mark.
std::string TransformWords(const TViewTransform& t)
{
    std::string s(t.Layer == ChartLayer::Natal ? std::string_view("化") : LayerChar[LayerNumber(t.Layer)]);
    s += Word(t.Kind);
    if (t.Mark != BrightnessMark::None) s += MarkChar(t.Mark);
    return s;
}

// The stars of a group, each as `name mark〔transformations〕` in a code
// span, so that a mark is not read as Markdown.
std::vector<std::string> StarWords(const TViewPalace& palace, const TStarListGroup& group)
{
    std::vector<std::string> stars;
    for (const TViewStar& star : palace.Stars) {
        if (ListNumber(star.List) < group.First || ListNumber(star.List) > group.Last) continue;
        std::string words = "`" + star.Name.Name;
        if (star.Mark != BrightnessMark::None) words += MarkChar(star.Mark);
        const auto transforms = star.Transforms();
        for (std::size_t m = 0; m < transforms.size(); ++m)
            words += (m == 0 ? "〔" : " ") + TransformWords(transforms[m]);
        if (!transforms.empty()) words += "〕";
        stars.push_back(words + "`");
    }
    return stars;
}

// The palace's place among the selected palace and its 三方四正.
std::string_view RelationWord(std::uint8_t branch, std::uint8_t select)
{
    if (select == 0) return {};
    const auto related = SanFangSiZheng(select);
    if (branch == related[0]) return " 所選";
    return branch == related[1] ? " 對宮" : " 三合";
}

void PalaceSection(std::string& s, const TChart& chart, const TChartView& view, const TChartRequest& req,
                   const TChartFlights& flights, std::uint8_t branch, std::uint8_t select)
{
    s += "\n## ";
    s += BranchWord(branch);
    s += "宮";
    s += RelationWord(branch, select);
    s += '\n';

    const TViewPalace& palace = view.PalaceAt(static_cast<Branch>(branch));
    std::vector<std::string> names;
    for (std::size_t layer = 1; layer <= LayerCount; ++layer)
        if (const std::optional<PalaceRole> role = palace.Names[layer - 1])
            names.push_back(std::string(LayerWord[layer]) + " " + std::string(Word(*role)));
    Line(s, "宮名", names);
    Line(s, "宮干", Word(palace.Stem));
    if (palace.Decade)
        Line(s, "大限歲數", std::to_string(palace.Decade->First) + "-" + std::to_string(palace.Decade->Last));
    for (const TStarListGroup& group : StarListGroups)
        if (const std::vector<std::string> stars = StarWords(palace, group); !stars.empty()) Line(s, group.Word, stars);

    std::vector<std::string> words;
    for (const TFlight& f : flights[branch]) words.push_back(FlightWords(chart, f));
    Line(s, "飛出", words);
    words.clear();
    for (const TFlight& f : FlightsIn(flights, branch))
        words.push_back(FlightWords(chart, f, FlightSource::PalaceAndStem));
    Line(s, "飛入", words);
    words.clear();
    for (const TClash& c : ClashesOn(flights, branch)) words.push_back(ClashWords(chart, c));
    Line(s, "忌沖", words);
    if (Projected(req)) {
        words.clear();
        for (const TLayerClash& c : LayerClashesOn(chart, req, branch)) words.push_back(LayerClashWords(c));
        Line(s, "行運忌沖", words);
    }
    words.clear();
    for (const TSelfTransform& t : SelfTransformsOf(flights, branch)) words.push_back(SelfTransformWords(chart, t));
    Line(s, "自化", words);
}

}  // namespace

namespace {

// The 合盤 section: whose chart is read and whose year-stem transformations
// lie over it, where each lands. The names stay as they were written; the
// words around them follow the script.
std::string PartnerSection(const TPartnerOverlay& overlay, const std::string& readName, const std::string& partnerName,
                           TScript script)
{
    // Stand-ins that no conversion touches, replaced by the names afterwards.
    constexpr std::string_view ReadMark = "\x01", PartnerMark = "\x02";
    std::string section = InScript("\n## 合盤\n", script);
    for (const std::string& line : PartnerOverlayLines(overlay, readName.empty() ? UnnamedSelf : ReadMark,
                                                       partnerName.empty() ? UnnamedPartner : PartnerMark)) {
        std::string shown = InScript("- " + line, script);
        for (const auto& [mark, name] : {std::pair{ReadMark, &readName}, std::pair{PartnerMark, &partnerName}})
            for (std::size_t at = shown.find(mark); at != std::string::npos; at = shown.find(mark, at + name->size()))
                shown.replace(at, mark.size(), *name);
        section += shown + "\n";
    }
    return section;
}

}  // namespace

std::string ReadingSheet(const TChart& chart, const TChartRequest& req, const TSheetOptions& options)
{
    // Composed in Traditional and converted as a whole; the person's name
    // stays as it was written.
    TBirthCaption caption = options.Birth;
    caption.Script = TScript::Traditional;
    caption.Person.clear();
    std::string body;
    body += "# 紫微斗數 ";
    body += ChartTypeOf(req).Caption;
    body += "\n\n## 出生\n";
    std::string rest;
    BirthSection(rest, chart, req, caption);
    rest += "\n## 流派\n";
    RulesSection(rest, req);

    const TScript script = options.Birth.Script;
    std::string sheet = InScript(body, script);
    if (!options.Birth.Person.empty()) sheet += InScript("- 姓名：", script) + options.Birth.Person + "\n";
    sheet += InScript(rest, script);
    // Whose chart is read and who lies over it, before the palaces.
    if (options.Partner) sheet += PartnerSection(*options.Partner, options.Birth.Person, options.PartnerName, script);

    std::string palaces;
    const TChartView view = BuildChartView(chart, req);
    const TChartFlights flights = ChartFlights(chart, req);
    const std::uint8_t select = options.Select <= 12 ? options.Select : 0;
    if (select != 0) {
        for (const std::uint8_t b : SanFangSiZheng(select))
            PalaceSection(palaces, chart, view, req, flights, b, select);
    } else {
        for (std::uint8_t b = 1; b <= 12; ++b) PalaceSection(palaces, chart, view, req, flights, b, 0);
    }
    sheet += InScript(palaces, script);
    return sheet;
}

}  // namespace ziwei
