// How the twelve palaces bear on one another: a palace's 三方四正 (itself, the
// palace opposite and its two trine palaces) and the flying transformations
// of the palace stems (宮干四化): each palace's stem transforms four stars by
// the same table the chart uses for its years, and each transformation flies
// from the palace to the palace holding its star. From the flights follow
// the readings of the flying-star school: the flights into a palace, the
// palaces a 忌 clashes (忌沖), outward and inward 自化, and the clashes of
// each projected layer's 化忌.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart_model.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei {

// The palace at `branch` (1..12), the palace opposite it (對宮, six branches
// away) and its two trine palaces (三合, four and eight branches away), in
// this order.
std::array<std::uint8_t, 4> SanFangSiZheng(std::uint8_t branch);

// One flight of a palace stem's transformation.
struct TFlight {
    std::uint8_t From = 0;  // branch of the palace whose stem transforms
    std::uint8_t Kind = 0;  // 0 祿, 1 權, 2 科, 3 忌 (an index into TransKind)
    std::uint8_t Star = 0;  // slot of the transformed star
    std::uint8_t To = 0;    // branch of the palace holding the star; 0 when the chart does not place it

    // 自化: the transformation lands in the palace whose stem makes it.
    bool SelfTransform() const { return To != 0 && To == From; }
};
using TPalaceFlights = std::array<TFlight, 4>;

// The four flights, 祿 權 科 忌, of the palace at `branch` (1..12) in a chart
// computed for `req`. The earth plate places the main stars only, so flights
// to 文昌 or 文曲 have no palace there.
TPalaceFlights PalaceFlights(const TChart& chart, const TChartRequest& req, std::uint8_t branch);

// The palace opposite the palace at `branch` (對宮, six branches away).
constexpr std::uint8_t OppositeBranch(std::uint8_t branch) { return Wrap12(static_cast<std::uint8_t>(branch + 6)); }

// A list of at most N values, held in place: the readings of a chart are
// made for every chart of a batch, which allocates nothing once warm.
template <class T, std::size_t N>
class TBoundedList {
public:
    static constexpr std::size_t Capacity = N;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + count_; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    // A list never takes more than N values; a further one is a fault of
    // the code that fills it.
    void push_back(const T& value) { items_.at(count_++) = value; }

private:
    std::array<T, N> items_{};
    std::size_t count_ = 0;
};

// The flights of all twelve palaces, by branch [1..12] (index 0 unused).
using TChartFlights = std::array<TPalaceFlights, 13>;

// The flights of every palace of a chart computed for `req`.
TChartFlights ChartFlights(const TChart& chart, const TChartRequest& req);

// The flights that land in the palace at `branch`: those of all twelve
// palaces, its own included, in the order of their palaces 子 .. 亥 and
// within a palace 祿 權 科 忌.
using TFlightsIn = TBoundedList<TFlight, 48>;
TFlightsIn FlightsIn(const TChartFlights& flights, std::uint8_t branch);

// 忌沖: the 忌 of palace From's stem lands in palace Via and clashes the
// palace opposite Via.
struct TClash {
    std::uint8_t From = 0;  // branch of the palace whose stem transforms
    std::uint8_t Via = 0;   // branch of the palace the 忌 lands in
    std::uint8_t Star = 0;  // slot of the star transformed to 忌
};
// The palace-stem 忌 that clash the palace at `branch`, in the order of
// their palaces 子 .. 亥.
using TClashes = TBoundedList<TClash, 12>;
TClashes ClashesOn(const TChartFlights& flights, std::uint8_t branch);

// 自化 of a palace: outward (離心), the palace's own stem transforms a star
// in it; inward (向心), the stem of the palace opposite transforms a star in
// it.
enum class TransformDirection : std::uint8_t { Outward, Inward };
inline constexpr std::array<std::string_view, 2> TransformDirectionKey{"outward", "inward"};
struct TSelfTransform {
    std::uint8_t Kind = 0;  // 0 祿, 1 權, 2 科, 3 忌 (an index into TransKind)
    TransformDirection Direction = TransformDirection::Outward;
    std::uint8_t Star = 0;  // slot of the transformed star
    std::uint8_t From = 0;  // branch of the palace whose stem transforms: the palace itself or the one opposite
};
// The 自化 of the palace at `branch`: the outward ones, then the inward
// ones, each in the order 祿 權 科 忌.
using TSelfTransforms = TBoundedList<TSelfTransform, 8>;
TSelfTransforms SelfTransformsOf(const TChartFlights& flights, std::uint8_t branch);

// A projected layer's 化忌: it lands in the palace Via holding its star and
// clashes the palace opposite.
struct TLayerClash {
    std::uint8_t Layer = 0;  // 2 decade .. 7 flow hour
    std::uint8_t Star = 0;   // slot of the star transformed to 忌
    std::uint8_t Via = 0;    // branch of the palace the 忌 lands in
};
// The 化忌 of the projected layers of a chart computed for `req` that clash
// the palace at `branch`, in layer order (decade, minor limit, flow year,
// month, day, hour); none on a natal or earth-plate chart.
using TLayerClashes = TBoundedList<TLayerClash, LayerCount - 1>;
TLayerClashes LayerClashesOn(const TChart& chart, const TChartRequest& req, std::uint8_t branch);

// The words of a flight as readers say it: the stem, the star and its kind,
// the palace it lands in and, for a 忌, the palace it clashes, as
// 「甲干 太陽化忌 入午 沖子」; a star the chart does not place gives
// 「丙干 文昌化科 不在此盤」. With FlightSource::PalaceAndStem the flying
// palace is named before its stem: 「戌宮甲干 太陽化忌 入午 沖子」.
enum class FlightSource : std::uint8_t { Stem, PalaceAndStem };
std::string FlightWords(const TChart& chart, const TFlight& flight, FlightSource source = FlightSource::Stem);
// 「戌宮甲干 太陽化忌 入午 沖子」 for a clash.
std::string ClashWords(const TChart& chart, const TClash& clash);
// 「離心自化 甲干 太陽化忌」, or for an inward one, naming the palace
// opposite: 「向心自化 申宮壬干 武曲化忌」.
std::string SelfTransformWords(const TChart& chart, const TSelfTransform& self);
// 「流年 太陽化忌 入午 沖子」.
std::string LayerClashWords(const TLayerClash& clash);

// The four transformations, 祿 權 科 忌, of stem 1..10 (a decade's, a year's
// or another person's year stem) under `rules`, each located in the palace of
// `chart` that holds its star; From is 0, since no palace of the chart makes
// them. All four are empty for a stem outside 1..10.
TPalaceFlights StemTransforms(const TChart& chart, std::uint8_t stem, const TChartRules& rules);

// The name of a transformed star, without padding, as the chart's star lists
// give it; also for a star the chart does not place.
std::string_view FlightStarName(std::uint8_t slot);

// A palace as a user names it: by its branch, or by its natal palace name,
// which the chart turns into a branch.
struct TPalaceRef {
    std::uint8_t Branch = 0;      // 1..12, or 0 when named by its palace name
    std::uint8_t NatalIndex = 0;  // 1 本命 .. 12 父母, or 0 when named by its branch

    bool Empty() const { return Branch == 0 && NatalIndex == 0; }
};

// A palace named by its branch (子 .. 亥) or by its natal palace name (命宮 or
// 本命, 兄弟 .. 父母), in Traditional or Simplified characters (命宫, 财帛,
// 迁移, 事业 ..); nothing for any other text. Simplified names are converted
// from the Traditional ones (see InScript) when no Traditional name matches.
std::optional<TPalaceRef> ParsePalaceRef(std::string_view name);

// A name a palace may be given by, and the palace it names.
struct TPalaceRefName {
    std::string Name;
    TPalaceRef Ref;
};
// The names ParsePalaceRef takes in `script`: the branches, 命宮, then the
// twelve natal palace names 本命 .. 父母, all in that script.
std::vector<TPalaceRefName> PalaceRefNames(TScript script);

// The branch of the palace `ref` names in `chart`; 0 for an empty reference.
std::uint8_t PalaceBranch(const TChart& chart, TPalaceRef ref);

// The names ParsePalaceRef accepts, for a message listing them.
inline constexpr std::string_view PalaceRefChoices =
    "子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥, or a natal palace: 命宮 (本命) 兄弟 夫妻 子女 財帛 疾厄 遷移 朋友 事業 田宅 "
    "福德 父母";

}  // namespace ziwei
