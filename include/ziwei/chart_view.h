// A computed chart as its readers read it: the twelve palaces, each with its
// stem, its names in the layers the chart computes, its decade and its
// stars in the order the chart prints them, every star with its brightness
// mark and its transformations; the flights of the palace stems and what
// follows from them; and the chart's own values. Everything is named by a
// type of its own, so that a reader needs neither the chart model's star
// slots nor its list numbers. This header includes standard headers only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ziwei {

// The twelve earthly branches, 子 .. 亥; the palaces stand on them.
enum class Branch : std::uint8_t { Zi = 1, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };
// The ten heavenly stems, 甲 .. 癸.
enum class Stem : std::uint8_t { Jia = 1, Yi, Bing, Ding, Wu, Ji, Geng, Xin, Ren, Gui };

// The seven layers of a chart: the natal chart, and the decade, the minor
// limit and the flow year, month, day and hour that a projected chart lays
// over it.
enum class ChartLayer : std::uint8_t { Natal = 1, Decade, MinorLimit, Year, Month, Day, Hour };
inline constexpr std::size_t ChartLayerCount = 7;
// A layer's place 0..6 in arrays held by layer.
constexpr std::size_t LayerIndex(ChartLayer layer) { return static_cast<std::size_t>(layer) - 1; }

// A palace's name in a layer: 命宮 (本命) 兄弟 夫妻 子女 財帛 疾厄 遷移 朋友 事業
// 田宅 福德 父母.
enum class PalaceRole : std::uint8_t {
    Life = 1,
    Siblings,
    Spouse,
    Children,
    Wealth,
    Health,
    Travel,
    Friends,
    Career,
    Property,
    Fortune,
    Parents
};

// The four transformations, 化祿 化權 化科 化忌.
enum class TransformKind : std::uint8_t { Lu, Quan, Ke, Ji };

// The brightness grade a chart prints behind a star or a transformation, as
// its character.
enum class BrightnessMark : char { None = ' ', Plus = '+', Hash = '#', Asterisk = '*', Minus = '-', Exclamation = '!' };
constexpr char MarkChar(BrightnessMark mark) { return static_cast<char>(mark); }

// The star lists of a palace, in the order the chart prints them.
enum class StarList : std::uint8_t {
    Main,           // the fourteen main stars
    Auxiliary,      // 左輔 右弼 天魁 天鉞 文昌 文曲 祿存 天馬
    Malefic,        // 火星 鈴星 擎羊 陀羅 地空 地劫
    Minor,          // the minor stars, five at most
    MinorOverflow,  // the palace's further minor stars
    Cycles,         // the natal star cycles
    Decade,         // the stars of each projected layer; the flow year's
    MinorLimit,     // list holds its two star cycles as well
    Year,
    Month,
    Day,
    Hour
};
inline constexpr std::size_t StarListCount = 12;

// What a star is.
enum class StarKind : std::uint8_t {
    Main,       // one of the fourteen main stars
    Auxiliary,  // a star of the auxiliary or malefic list
    Minor,      // a minor star
    Cycle,      // a star of a twelve-star cycle (長生, 博士, 歲前, 將前 ..)
    Layer       // one of a projected layer's seven stem-driven stars
};

// A name as the chart writes it (without the blanks that pad some), and
// its common spelling where the chart keeps an older one (簾貞 for 廉貞).
struct TViewName {
    std::string Name;
    std::optional<std::string> StandardName;
};

// One transformation on a star.
struct TViewTransform {
    ChartLayer Layer = ChartLayer::Natal;
    TransformKind Kind = TransformKind::Lu;
    BrightnessMark Mark = BrightnessMark::None;
};

// One star of a palace.
struct TViewStar {
    // A star takes at most one transformation of each layer.
    static constexpr std::size_t MaxTransforms = ChartLayerCount;

    TViewName Name;
    StarKind Kind = StarKind::Main;
    StarList List = StarList::Main;
    // The layer that places the star: natal for the lists Main .. Cycles,
    // the list's own layer for the others.
    ChartLayer Layer = ChartLayer::Natal;
    BrightnessMark Mark = BrightnessMark::None;
    std::array<TViewTransform, MaxTransforms> TransformSlots{};
    std::uint8_t TransformCount = 0;

    // The star's transformations, in layer order.
    std::span<const TViewTransform> Transforms() const { return {TransformSlots.data(), TransformCount}; }
};

// The transformed stars of the flights below are named by the program's own
// tables of names, which last as long as the program.

// A palace stem's transformation flying to the palace that holds its star.
struct TViewFlight {
    Branch From = Branch::Zi;  // the palace whose stem transforms
    TransformKind Kind = TransformKind::Lu;
    std::string_view Star;     // the transformed star's name
    std::optional<Branch> To;  // the palace holding the star; none where the chart does not place it
};

// 忌沖: the 忌 of the palace From's stem lands in Via and clashes the palace
// opposite.
struct TViewClash {
    Branch From = Branch::Zi;
    Branch Via = Branch::Zi;
    std::string_view Star;
};

// A projected layer's 化忌, landing in Via and clashing the palace opposite.
struct TViewLayerClash {
    ChartLayer Layer = ChartLayer::Decade;
    std::string_view Star;
    Branch Via = Branch::Zi;
};

// 自化: outward, the palace's own stem transforms a star in it; inward, the
// stem of the palace opposite does.
enum class SelfTransformDirection : std::uint8_t { Outward, Inward };
struct TViewSelfTransform {
    TransformKind Kind = TransformKind::Lu;
    SelfTransformDirection Direction = SelfTransformDirection::Outward;
    std::string_view Star;
    Branch From = Branch::Zi;  // the palace itself, or the one opposite
};

// The ages a decade rules, both included.
struct TAgeSpan {
    int First = 0;
    int Last = 0;
};

struct TViewPalace {
    ::ziwei::Branch Branch = ::ziwei::Branch::Zi;
    ::ziwei::Stem Stem = ::ziwei::Stem::Jia;
    // The palace's name in each layer the chart computes, by LayerIndex.
    std::array<std::optional<PalaceRole>, ChartLayerCount> Names{};
    // The decade this palace rules; none on the earth plate.
    std::optional<TAgeSpan> Decade;
    bool BodyPalace = false;  // 身宮
    // The stars list by list, in the order the chart prints them.
    std::vector<TViewStar> Stars;

    // The four flights of the palace's stem, 祿 權 科 忌.
    std::array<TViewFlight, 4> Flights{};
    // The flights of all twelve palaces, this one's included, that land
    // here, in the order of their palaces 子 .. 亥 and within one 祿 .. 忌.
    std::vector<TViewFlight> FlightsIn;
    // The palace-stem 忌 that clash this palace, in the order of their palaces.
    std::vector<TViewClash> ClashedBy;
    // The projected layers' 化忌 that clash it, in layer order; empty on a
    // natal chart.
    std::vector<TViewLayerClash> LayerClashes;
    // Its 自化: the outward ones, then the inward ones, each 祿 .. 忌.
    std::vector<TViewSelfTransform> SelfTransforms;

    // The palace is the 命宮 of `layer`.
    bool LifePalaceOf(ChartLayer layer) const { return Names[LayerIndex(layer)] == PalaceRole::Life; }
};

struct TChartView {
    // The layers the chart computes run from the natal one to this.
    ChartLayer LastLayer = ChartLayer::Natal;
    bool EarthPlate = false;
    int Bureau = 0;  // the five-element bureau, 2 水 .. 6 火
    bool YangYear = false;
    Branch LifePalace = Branch::Zi;
    Branch BodyPalace = Branch::Zi;
    // 命主 and 身主; none on the earth plate.
    std::optional<TViewName> LifeLord, BodyLord;
    // The nominal age in the target year; none on a natal chart.
    std::optional<int> Age;
    // The decade's and the minor limit's palaces, where the chart computes them.
    std::optional<Branch> DecadePalace, MinorLimitPalace;
    // 子 .. 亥.
    std::array<TViewPalace, 12> Palaces{};
    // The birth as the chart's centre tells it, line by line, where the view
    // was built with it.
    std::optional<std::vector<std::string>> BirthCaption;

    const TViewPalace& PalaceAt(Branch b) const { return Palaces[static_cast<std::size_t>(b) - 1]; }
};

// The words of the chart for each of these, in Traditional characters.
std::string_view Word(Branch branch);
std::string_view Word(Stem stem);
std::string_view Word(ChartLayer layer);  // 本命 大限 小限 流年 流月 流日 流時
std::string_view Word(PalaceRole role);
std::string_view Word(TransformKind kind);  // 祿 權 科 忌

}  // namespace ziwei
