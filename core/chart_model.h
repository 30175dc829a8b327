// The chart model: the whole result of one chart computation. Twelve palaces
// indexed by branch, each with twelve ordered star lists; the star slots; the
// four-transformation marker records; and the chart values.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/short_copy.h"

namespace ziwei {

// Layers: 1 natal, 2 decade, 3 minor limit, 4 flow year, 5 flow month,
// 6 flow day, 7 flow hour.
inline constexpr int LayerCount = 7;
inline constexpr int StarSlotCount = 237;
inline constexpr int TransCount = 28;
inline constexpr int ListCount = 12;

// A star's name, held in the star record itself. Names are a few
// characters, and a chart sets some two hundred and fifty of them, so they
// are copied as a few words rather than through a string's general
// assignment.
class TStarName {
public:
    // The UTF-8 bytes a name can hold: a name of 15 bytes in Big5 takes at
    // most 30 (seven characters of four bytes and one of one, or fewer).
    static constexpr std::size_t Capacity = 30;

    TStarName() = default;
    // From anything that reads as a string_view: a table's name, a string.
    template <class S, class = std::enable_if_t<std::is_convertible_v<const S&, std::string_view>>>
    TStarName(const S& s)
    {
        assign(std::string_view(s));
    }
    template <class S, class = std::enable_if_t<std::is_convertible_v<const S&, std::string_view>>>
    TStarName& operator=(const S& s)
    {
        assign(std::string_view(s));
        return *this;
    }
    // A longer name is cut after its last whole character that fits.
    void assign(std::string_view s)
    {
        std::size_t n = s.size();
        if (n > Capacity) {
            n = Capacity;
            while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        }
        CopyShort(bytes_.data(), s.substr(0, n));
        size_ = static_cast<std::uint8_t>(n);
    }
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const char* data() const { return bytes_.data(); }
    std::string_view view() const { return {bytes_.data(), size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }

    friend bool operator==(const TStarName& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, Capacity + 1> bytes_{};
    std::uint8_t size_ = 0;
};

// One star slot (or a transformation marker record, whose Pos is then the slot
// of the transformed star). An empty Name means the slot is not in use.
struct TStar {
    TStarName Name;        // UTF-8; at most 15 bytes once written in Big5
    std::uint8_t Pos = 0;  // branch 1..12 of the palace holding the star
    char Bright = ' ';     // brightness mark: '+', '#', '*', '-', '!' or ' '
};

// One star list of a palace: star slots in the order they are printed. The
// nodes live inside the palace that owns the list; a list never holds more
// than the 14 main stars with all 28 markers behind them.
class TStarList {
public:
    static constexpr std::size_t Capacity = 48;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const std::uint8_t* begin() const { return slots_.data(); }
    const std::uint8_t* end() const { return slots_.data() + count_; }
    std::uint8_t operator[](std::size_t i) const { return slots_[i]; }

    void clear() { count_ = 0; }
    void push_back(std::uint8_t slot) { insert_at(count_, slot); }
    // Inserts `slot` directly behind the first node holding `after`; false when
    // no node holds it.
    bool insert_after(std::uint8_t after, std::uint8_t slot)
    {
        for (std::size_t i = 0; i < count_; ++i)
            if (slots_[i] == after) {
                insert_at(i + 1, slot);
                return true;
            }
        return false;
    }

private:
    void insert_at(std::size_t pos, std::uint8_t slot)
    {
        if (count_ == Capacity) throw std::logic_error("star list overflow");
        for (std::size_t i = count_; i > pos; --i) slots_[i] = slots_[i - 1];
        slots_[pos] = slot;
        ++count_;
    }

    std::array<std::uint8_t, Capacity> slots_{};
    std::uint8_t count_ = 0;
};

// One entry of the sexagenary cycle.
struct TGZPair {
    std::uint8_t Gon = 0;
    std::uint8_t Ji = 0;
};

struct TPalace {
    std::uint8_t Gon = 0;                             // stem 1..10
    std::uint8_t Ji = 0;                              // branch 1..12, equal to the palace's index
    std::uint8_t DecAge = 0;                          // first age of the decade this palace rules
    std::array<std::uint8_t, LayerCount + 1> PIdx{};  // [1..7] palace-name index per layer, 0 = not computed
    std::array<TStarList, ListCount + 1> Lists{};     // [1..12]
};

struct TChart {
    std::array<TPalace, 13> Palaces{};             // [1..12] by branch
    std::array<TStar, StarSlotCount + 1> Stars{};  // [1..237]
    std::array<TStar, TransCount + 1> Trans{};     // [1..28], four per layer: 祿 權 科 忌
    std::array<TGZPair, 61> GZTable{};             // [1..60]

    std::uint8_t Bureau = 0;                                               // five-element bureau 2..6
    bool YangYear = false;                                                 // the birth year stem is odd
    std::uint8_t BodyPos = 0;                                              // branch of the Body palace
    std::uint8_t Age = 0;                                                  // nominal age in the target year
    std::array<std::array<std::uint8_t, 13>, LayerCount + 1> PalacePos{};  // [layer][name index] -> branch
    std::uint8_t LifeLord = 0;                                             // star slot
    std::uint8_t BodyLord = 0;                                             // star slot
};

// Transformation markers are pseudo-stars whose names begin with "=>".
constexpr bool IsTransMarker(std::string_view starName) { return starName.starts_with("=>"); }

// The element of a five-element bureau 2..6: 水 木 金 土 火; empty for any
// other value.
constexpr std::string_view BureauElement(std::uint8_t bureau)
{
    constexpr std::array<std::string_view, 7> Elements{"", "", "水", "木", "金", "土", "火"};
    return bureau < Elements.size() ? Elements[bureau] : std::string_view();
}

// Resets the model before a computation: the cycle table, the palace branches,
// the projected layers' names, every star list and every star name.
void InitChart(TChart& chart);
// Releases every star list of every palace.
void FreeStarLists(TChart& chart);

}  // namespace ziwei
