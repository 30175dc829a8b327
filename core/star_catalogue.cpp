// The fixed names of the star slots, and placing a catalogue star.
#include <array>
#include <string_view>

#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Star catalogue: slot -> name, for every slot named from a fixed list. The
// twelve stages of the 長生 cycle are padded with blanks to six bytes of Big5.
constexpr auto MakeCatalogue()
{
    // Slot 0 and slots that no list below covers keep an empty view, which PlaceStarRange takes as
    // a star not to be listed.
    std::array<std::string_view, StarSlotCount + 1> n{};
    constexpr std::string_view mainStars[] = {"紫微", "天機", "太陽", "武曲", "天同", "簾貞", "天府",
                                              "太陰", "貪狼", "巨門", "天相", "天梁", "七殺", "破軍"};
    constexpr std::string_view list3Stars[] = {"火星", "鈴星", "擎羊", "陀羅", "地空", "地劫"};
    constexpr std::string_view list2Stars[] = {"左輔", "右弼", "天魁", "天鉞", "文昌", "文曲", "祿存", "天馬"};
    // clang-format off
    constexpr std::string_view minorStars[] = {
        "天傷", "天使", "天刑", "天姚", "天哭", "天虛", "紅鑾", "天喜", "三台",   "八座",   "龍池",
        "鳳閣", "孤辰", "寡宿", "恩光", "天貴", "天才", "天壽", "台輔", "封誥",   "天官",   "天福",
        "蜚廉", "破碎", "年解神", "月解神", "天巫", "天月", "陰煞", "華蓋", "咸池", "大耗", "天空",
        "正截空", "旁截空", "正旬空", "旁旬空", "天德", "月德", "龍德", "天廚", "劫煞"};
    constexpr std::string_view stages[] = {"長生  ", "沐浴  ", "冠戴  ", "臨官  ", "帝旺  ", "衰    ",
                                           "病    ", "死    ", "墓    ", "絕    ", "胎    ", "養    "};
    constexpr std::string_view boshi[] = {"博士", "力士", "青龍", "小耗", "將軍", "奏書",
                                          "飛廉", "喜神", "病符", "大耗", "伏兵", "官符"};
    constexpr std::string_view jiangxing[] = {"將星", "攀鞍", "歲驛", "息神", "華蓋", "劫煞",
                                              "災煞", "天煞", "指背", "咸池", "月煞", "亡神"};
    constexpr std::string_view suijian[] = {"歲建", "晦氣", "喪門", "貫索", "官符", "小耗",
                                            "歲破", "龍德", "白虎", "天德", "弔客", "病符"};
    constexpr std::string_view yearTaiSui[] = {"年太歲", "年晦氣", "年喪門", "年貫索", "年官符", "年小耗",
                                               "年歲破", "年龍德", "年白虎", "年天德", "年弔客", "年病符"};
    constexpr std::string_view yearJiangXing[] = {"年將星", "年攀鞍", "年歲驛", "年息神", "年華蓋", "年劫煞",
                                                  "年災煞", "年天煞", "年指背", "年咸池", "年月煞", "年亡神"};
    // Fills consecutive slots, so a name's place in its list fixes its slot: 大耗 is 60 among the
    // minor stars and 92 in the boshi list. For slots 1 to 70 that number also picks the row of
    // BrightnessRows, so both must keep the same order.
    auto fill = [&n](int first, const auto& names) {
        for (std::string_view s : names) n[static_cast<std::size_t>(first++)] = s;
    };
    // clang-format on
    fill(1, mainStars);
    fill(15, list3Stars);
    fill(21, list2Stars);
    fill(29, minorStars);
    fill(71, stages);
    fill(83, boshi);
    fill(95, jiangxing);
    fill(107, suijian);
    // The list before ends at 118, so 119 to 186 stay unnamed here.
    fill(187, yearTaiSui);
    fill(199, yearJiangXing);
    return n;
}

// Built at compile time, where a list running past StarSlotCount is an error; two lists that
// overlap would compile, the later one winning.
constexpr auto Catalogue = MakeCatalogue();

}  // namespace

// The view points to a string literal, so it stays valid for the whole run.
std::string_view CatalogueName(int slot)
{
    if (slot < 1 || slot > StarSlotCount) return {};
    return Catalogue[static_cast<std::size_t>(slot)];
}

// Sets only name and branch. PlaceStarRange reads both to find the brightness and the palace list,
// so it must run afterwards; it skips a branch outside 1 to 12.
void PlaceStar(TChart& chart, int slot, std::uint8_t branch)
{
    // `slot` must be a valid index here, as only the name lookup checks its range.
    TStar& star = chart.Stars[static_cast<std::size_t>(slot)];
    star.Name = CatalogueName(slot);
    star.Pos = branch;
}

}  // namespace ziwei
