// Shared helpers of the chart engine tests: request builders, list read-outs
// and the structural checks that every computed chart must pass.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/engine_rules.h"

namespace ziwei::enginetest {

// Branch number of a branch name (子 = 1 .. 亥 = 12).
inline std::uint8_t Br(std::string_view name)
{
    for (std::uint8_t i = 1; i <= 12; ++i)
        if (JiName[i] == name) return i;
    ADD_FAILURE() << "no branch named " << name;
    return 0;
}

inline TGJRec YearPillar(int year)
{
    const std::uint8_t n = YrCycleNum(year);
    return TGJRec{CycleGon(n), CycleJi(n), static_cast<std::uint16_t>(year)};
}

// A heaven-plate natal request from the fields the engine reads: lunar year,
// month (leap or not), day and hour branch.
inline TChartRequest Birth(int year, int month, int day, int hour, bool female = false, bool leap = false)
{
    TChartRequest r;
    r.B_Yr = YearPillar(year);
    r.B_Mth = MonthPillar(r.B_Yr.Gon, static_cast<std::uint16_t>(month));
    r.B_Day = TGJRec{1, 1, static_cast<std::uint16_t>(day)};
    r.B_Hr = TGJRec{1, static_cast<std::uint8_t>(hour), static_cast<std::uint16_t>(hour)};
    r.B_Leap = leap;
    r.IsFemale = female;
    r.PType = PTypeNatal;
    return r;
}

// Sets the target of a projected chart: year pillar from the year, month pillar
// from the year stem, the day pillar given by its place in the sixty-day cycle,
// and the hour pillar from the day stem.
inline void SetTarget(TChartRequest& r, int ptype, int year, int month = 1, int day = 1, int hour = 1,
                      bool leap = false, int dayCycle = 1)
{
    r.PType = ptype;
    r.C_Yr = YearPillar(year);
    r.C_Mth = MonthPillar(r.C_Yr.Gon, static_cast<std::uint16_t>(month));
    r.C_Leap = leap;
    r.C_Day = TGJRec{CycleGon(dayCycle), CycleJi(dayCycle), static_cast<std::uint16_t>(day)};
    StoreHour(r.C_Day.Gon, static_cast<std::uint8_t>(hour), r.C_Hr);
}

// Every lunar date of the years first..last, in calendar order.
inline std::vector<TDateAnswer> LunarDates(int first, int last)
{
    std::vector<TDateAnswer> out;
    for (int y = first; y <= last; ++y)
        for (std::uint8_t m = 1; m <= 12; ++m)
            for (bool leap : {false, true})
                for (std::uint8_t d = 1; d <= 30; ++d)
                    if (auto a = CompleteLunarDate(TLCDate{static_cast<std::uint16_t>(y), m, leap, d}))
                        out.push_back(*a);
    return out;
}

inline TChartRequest BirthRequest(const TDateAnswer& a, std::uint8_t hourItem, bool female, bool earth)
{
    TChartRequest r;
    StoreDate(a, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    StoreHour(r.B_Day.Gon, hourItem, r.B_Hr);
    r.IsFemale = female;
    r.IsDiPan = earth;
    r.PType = earth ? PTypeEarth : PTypeNatal;
    return r;
}

// A small deterministic generator for sampled sweeps.
struct Lcg {
    std::uint32_t state;
    int Next(int n)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    }
};

// The chart is some twenty kilobytes; tests keep it on the heap.
inline std::unique_ptr<TChart> Compute(const TChartRequest& r)
{
    auto chart = std::make_unique<TChart>();
    ComputeChart(r, *chart);
    return chart;
}

inline std::vector<int> ListOf(const TChart& c, int branch, int list)
{
    const TStarList& l = c.Palaces[static_cast<std::size_t>(branch)].Lists[static_cast<std::size_t>(list)];
    return std::vector<int>(l.begin(), l.end());
}

inline std::uint8_t PosOf(const TChart& c, int slot) { return c.Stars[static_cast<std::size_t>(slot)].Pos; }

// The list a star slot belongs to (4 also stands for its overflow list 5); 0
// for marker and unused slots.
inline int HomeList(int s)
{
    if (s >= 1 && s <= 14) return 1;
    if (s >= 15 && s <= 20) return 3;
    if (s >= 21 && s <= 28) return 2;
    if (s >= 29 && s <= 70) return 4;
    if (s >= 71 && s <= 118) return 6;
    if (s >= 161 && s <= 167) return 7;
    if (s >= 171 && s <= 177) return 8;
    if (s >= 180 && s <= 210) return 9;
    if (s >= 211 && s <= 217) return 10;
    if (s >= 221 && s <= 227) return 11;
    if (s >= 231 && s <= 237) return 12;
    return 0;
}

// Highest layer a request computes (1 natal .. 7 flow hour).
inline int TopLayer(const TChartRequest& r)
{
    switch (r.PType) {
    case PTypeDecade: return 2;
    case PTypeYear: return 4;
    case PTypeMonth: return 5;
    case PTypeDay: return 6;
    case PTypeHour: return 7;
    default: return 1;
    }
}

// Whether the chart of `r` uses star slot s (markers aside).
inline bool SlotInUse(const TChartRequest& r, int s)
{
    const int home = HomeList(s);
    if (home == 0) return false;
    if (r.IsDiPan) return home == 1;
    const int top = TopLayer(r);
    if (home <= 6) return true;
    if (home == 7) return top >= 2;
    if (home == 8 || home == 9) return top >= 4;
    return home - 5 <= top;  // 10 month, 11 day, 12 hour
}

// Structural checks of a computed chart; returns the first fault found, empty
// when there is none. Cheap enough for sweeps over a million charts.
inline std::string ChartFault(const TChart& c, const TChartRequest& r)
{
    auto at = [](int b, int l, const char* what) {
        return std::string(JiName[static_cast<std::size_t>(b)]) + " list " + std::to_string(l) + ": " + what;
    };
    std::array<int, StarSlotCount + 1> seen{};
    int linkedMarkers = 0;
    for (int b = 1; b <= 12; ++b) {
        const TPalace& p = c.Palaces[static_cast<std::size_t>(b)];
        if (p.Ji != b) return at(b, 0, "palace branch");
        if (p.Lists[4].size() > 5) return at(b, 4, "more than five stars");
        if (!p.Lists[5].empty() && p.Lists[4].size() != 5) return at(b, 5, "overflow before list 4 is full");
        for (int l = 1; l <= ListCount; ++l) {
            const TStarList& list = p.Lists[static_cast<std::size_t>(l)];
            int prevStar = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const int s = list[i];
                if (s < 1 || s > StarSlotCount) return at(b, l, "slot out of range");
                ++seen[static_cast<std::size_t>(s)];
                const TStar& st = c.Stars[static_cast<std::size_t>(s)];
                if (st.Name.empty()) return at(b, l, "unnamed star");
                if (st.Pos != b) return at(b, l, "star in the palace of another branch");
                if (IsMarkerSlot(s)) {
                    const int base = c.Trans[static_cast<std::size_t>(s - MarkerSlotBase)].Pos;
                    if (l != 1 && l != 2) return at(b, l, "marker outside lists 1 and 2");
                    if (i == 0) return at(b, l, "marker at the head of a list");
                    const int prev = list[i - 1];
                    const bool behindBase = prev == base;
                    const bool behindSibling = IsMarkerSlot(prev) && prev < s &&
                                               c.Trans[static_cast<std::size_t>(prev - MarkerSlotBase)].Pos == base;
                    if (!behindBase && !behindSibling) return at(b, l, "marker not behind its star");
                    if (st.Bright != TransMark(s - MarkerSlotBase, b)) return at(b, l, "marker mark");
                    ++linkedMarkers;
                    continue;
                }
                const int home = HomeList(s);
                if (l != home && !(home == 4 && l == 5)) return at(b, l, "star in a foreign list");
                if (s <= prevStar) return at(b, l, "stars out of slot order");
                if (st.Bright != BrightnessMark(s, b)) return at(b, l, "brightness mark");
                prevStar = s;
            }
        }
    }
    for (int s = 1; s <= StarSlotCount; ++s) {
        if (IsMarkerSlot(s)) {
            if (seen[static_cast<std::size_t>(s)] > 1) return "marker slot " + std::to_string(s) + " linked twice";
            continue;
        }
        const bool inUse = SlotInUse(r, s);
        if (inUse != !c.Stars[static_cast<std::size_t>(s)].Name.empty())
            return "slot " + std::to_string(s) + (inUse ? " not named" : " named but not in use");
        if (seen[static_cast<std::size_t>(s)] != (inUse ? 1 : 0))
            return "slot " + std::to_string(s) + " listed " + std::to_string(seen[static_cast<std::size_t>(s)]) +
                   " times";
    }
    const int expectedMarkers = r.IsDiPan ? 0 : TransMarkerCount(r.PType);
    if (linkedMarkers != expectedMarkers) return "linked markers: " + std::to_string(linkedMarkers);

    const int top = TopLayer(r);
    for (int layer = 1; layer <= LayerCount; ++layer) {
        unsigned seenNames = 0;
        for (int b = 1; b <= 12; ++b) {
            const int k = c.Palaces[static_cast<std::size_t>(b)].PIdx[static_cast<std::size_t>(layer)];
            if (layer > top) {
                if (k != 0) return "layer " + std::to_string(layer) + " named but not computed";
                continue;
            }
            if (k < 1 || k > 12) return "layer " + std::to_string(layer) + " palace name out of range";
            if (c.PalacePos[static_cast<std::size_t>(layer)][static_cast<std::size_t>(k)] != b)
                return "layer " + std::to_string(layer) + " PalacePos disagrees with PIdx";
            seenNames |= 1u << k;
        }
        if (layer <= top && seenNames != 0x1FFEu) return "layer " + std::to_string(layer) + " names not a permutation";
    }
    if (!r.IsDiPan) {
        unsigned decades = 0;
        for (int b = 1; b <= 12; ++b) {
            const int a = c.Palaces[static_cast<std::size_t>(b)].DecAge - c.Bureau;
            if (a < 0 || a % 10 != 0 || a > 110) return "decade start age";
            decades |= 1u << (a / 10);
        }
        if (decades != 0xFFFu) return "decades do not cover twelve palaces";
    }
    return {};
}

}  // namespace ziwei::enginetest
