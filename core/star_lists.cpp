// Brightness marks, the star lists of the palaces and the four-transformation
// markers linked behind their stars.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Star slot 1..70 -> grade in each branch, 子 to 亥 ("+" best .. "!" worst,
// blank for no grade).
// clang-format off
constexpr std::array<std::string_view, 71> BrightnessRows{
    "            ",
    "+##*-*##*+ *",  // 紫微
    "#-**#+#-+*#+",  // 天機
    "--*#**#+  --",  // 太陽
    "*# -#+*#+*#+",  // 武曲
    "*- #+#--*++#",  // 天同
    "+*# *-+##+*#",  // 簾貞
    "###+#+*#+-#*",  // 天府
    "## - --++**#",  // 太陰
    "*#+!#-*#++#-",  // 貪狼
    "**##++*-##**",  // 巨門
    "###-*+* #- +",  // 天相
    "#*##*-#*-!*-",  // 天梁
    "*##-*+**# #+",  // 七殺
    "#*-** ##--*+",  // 破軍
    "+*#+ *# --#+",  // 火星
    "--##**#**-##",  // 鈴星
    "-# -# +# -# ",  // 擎羊
    " #- #- #- #-",  // 陀羅
    "+--+-##+##--",  // 地空
    "--++- #+#++*",  // 地劫
    "*##-#+*#+-# ",  // 左輔
    "##*-#+*# -#+",  // 右弼
    "** #  #    *",  // 天魁
    "  *  * *##  ",  // 天鉞
    "*#-+*#-+*##*",  // 文昌
    "##+*##-*+#-*",  // 文曲
    "* #* #* #* #",  // 祿存
    "  *  +  *  +",  // 天馬
    "-++-++--+++*",  // 天傷
    "--++-++++--*",  // 天使
    "+-##+-+--##-",  // 天刑
    "-+*#-++* ##-",  // 天姚
    "+#+#+!-+# ++",  // 天哭
    "-#*#-*+-#*-+",  // 天虛
    "#-*#-**-#*-#",  // 紅鑾
    "*-#*-##-*#-*",  // 天喜
    "+#+-#+*#+#*+",  // 三台
    "-##+*#*+##+#",  // 八座
    "*++##- #+#-*",  // 龍池
    "#+#*-#+- ##*",  // 鳳閣
    "  +  -  +  -",  // 孤辰
    " +  -     - ",  // 寡宿
    "+#+##+#*+-# ",  // 恩光
    "#*+**+#*-#*+",  // 天貴
    "*+#*-#*+#*-#",  // 天才
    "+#*-#++#*+#*",  // 天壽
    "###+*+*++-#-",  // 台輔
    "#*##+-# -+*-",  // 封誥
    "  +***## ++*",  // 天官
    "+ *+ *+ ## #",  // 天福
    "            ",  // 蜚廉
    " -   -   +  ",  // 破碎
    "#+###*#+ *# ",  // 年解神
    "#+###*#+ *# ",  // 月解神
    "  +  -  -  +",  // 天巫
    "  +- --+  -#",  // 天月
    "-   - # - + ",  // 陰煞
    " -  #  -  + ",  // 華蓋
    "-  +  -  +  ",  // 咸池
    "*+- +-*+- +-",  // 大耗
    "-+-+ ##-**-+",  // 天空
    "- -+-##-##  ",  // 正截空
    "- -+-##-##  ",  // 旁截空
    "-+-+-##-##-+",  // 正旬空
    "-+-+-##-##-+",  // 旁旬空
    "##++#**#+ #+",  // 天德
    "            ",  // 月德
    "            ",  // 龍德
    "            ",  // 天廚
    "  +  -  +  -",  // 劫煞
};
// clang-format on

// Offset 1..7 of a projected-layer star from its layer's slot base -> the natal
// star whose grades it shares (天魁 天鉞 文昌 文曲 祿存 擎羊 陀羅).
constexpr std::array<int, 8> LayerStarBase{0,         SlotTianKui, SlotTianYue,  SlotWenChang,
                                           SlotWenQu, SlotLuCun,   SlotQingYang, SlotTuoLuo};

// Transformation kind (祿, 權, 科, 忌) -> its mark in each branch, 子 to 亥.
constexpr std::array<std::string_view, 4> TransRows{
    "+#+-#!+##+##",
    " #**++#**+#*",
    "***## #*#+**",
    "*#-* --*----",
};

// The slot whose brightness row a star uses: its own for slots 1..70, the base
// star's for the layer copies, 0 (no grade) for all others.
constexpr int FindBrightnessRow(int star)
{
    if (star >= 1 && star <= 70) return star;
    for (int layer = 2; layer <= LayerCount; ++layer) {
        const int base = LayerInfo[static_cast<std::size_t>(layer)].SlotBase;
        if (star > base && star <= base + 7) return LayerStarBase[static_cast<std::size_t>(star - base)];
    }
    return 0;
}
// Looked up for every star placed, so found once for every slot.
constexpr auto BrightnessRowTable = [] {
    std::array<std::uint8_t, StarSlotCount + 1> rows{};
    for (int star = 0; star <= StarSlotCount; ++star)
        rows[static_cast<std::size_t>(star)] = static_cast<std::uint8_t>(FindBrightnessRow(star));
    return rows;
}();
int BrightnessRowOf(int star)
{
    return star >= 0 && star <= StarSlotCount ? BrightnessRowTable[static_cast<std::size_t>(star)] : 0;
}

// Bytes of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

bool IsBranch(int b) { return b >= 1 && b <= 12; }

}  // namespace

void StoreStarName(TStarName& dst, std::string_view a, std::string_view b, std::string_view c)
{
    // No character is wider in Big5 than in UTF-8, so parts that fit in the
    // capacity as UTF-8 bytes fit whole, as nearly every name does.
    constexpr std::size_t Cap = StarNameBig5Capacity;
    if (a.size() <= Cap && b.size() <= Cap && c.size() <= Cap && a.size() + b.size() + c.size() <= Cap) {
        char joined[32];  // more than the name: TStarName copies whole words
        std::size_t n = 0;
        for (std::string_view part : {a, b, c}) {
            if (part.empty()) continue;  // an absent part has no bytes to copy from
            std::memcpy(joined + n, part.data(), part.size());
            n += part.size();
        }
        dst = std::string_view(joined, n);
        return;
    }
    std::string cut;
    std::size_t big5 = 0;
    for (std::string_view part : {a, b, c}) {
        for (std::size_t i = 0; i < part.size();) {
            const std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(part[i])), part.size() - i);
            const std::size_t width = len == 1 ? 1 : 2;  // a CJK character takes two bytes in Big5
            if (big5 + width > StarNameBig5Capacity) {
                dst = cut;
                return;
            }
            cut.append(part.substr(i, len));
            big5 += width;
            i += len;
        }
    }
    dst = cut;
}

char BrightnessMark(int star, int branch)
{
    if (!IsBranch(branch)) return ' ';
    return BrightnessRows[static_cast<std::size_t>(BrightnessRowOf(star))][static_cast<std::size_t>(branch - 1)];
}

char TransMark(int n, int branch)
{
    if (n < 1 || !IsBranch(branch)) return ' ';
    return TransRows[static_cast<std::size_t>((n - 1) % 4)][static_cast<std::size_t>(branch - 1)];
}

void PlaceStarRange(TChart& chart, int first, int last, int list)
{
    if (list < 1 || list > ListCount) return;
    for (int s = std::max(first, 1); s <= std::min(last, StarSlotCount); ++s) {
        TStar& star = chart.Stars[static_cast<std::size_t>(s)];
        if (star.Name.empty() || !IsBranch(star.Pos)) continue;
        star.Bright = BrightnessMark(s, star.Pos);
        TPalace& palace = chart.Palaces[star.Pos];
        // A palace shows five minor stars in list 4; the rest go on in list 5.
        const bool overflow = list == 4 && palace.Lists[4].size() >= 5;
        palace.Lists[static_cast<std::size_t>(overflow ? 5 : list)].push_back(static_cast<std::uint8_t>(s));
    }
}

void InsertTransMarkers(TChart& chart, int count)
{
    // From the last record down, so that the markers behind one star end up in
    // record order: natal, decade, minor limit, year, month, day, hour.
    for (int n = std::min(count, TransCount); n >= 1; --n) {
        TStar& rec = chart.Trans[static_cast<std::size_t>(n)];
        const int base = rec.Pos;
        if (base < 1 || base > StarSlotCount) continue;
        const std::uint8_t c = chart.Stars[static_cast<std::size_t>(base)].Pos;
        if (!IsBranch(c)) continue;
        rec.Bright = TransMark(n, c);
        const auto markerSlot = static_cast<std::uint8_t>(MarkerSlotBase + n);
        TStar& marker = chart.Stars[markerSlot];
        marker.Pos = c;
        marker.Name = rec.Name;
        marker.Bright = rec.Bright;
        TPalace& palace = chart.Palaces[c];
        const auto b = static_cast<std::uint8_t>(base);
        if (!palace.Lists[1].insert_after(b, markerSlot)) palace.Lists[2].insert_after(b, markerSlot);
    }
}

void PlaceNatalStars(TChart& chart)
{
    PlaceStarRange(chart, 1, 14, 1);
    PlaceStarRange(chart, 21, 28, 2);
    PlaceStarRange(chart, 15, 20, 3);
    PlaceStarRange(chart, 29, 70, 4);
    PlaceStarRange(chart, 71, 118, 6);
}

}  // namespace ziwei
