#include "core/chart_texts.h"

#include <charconv>
#include <cstddef>
#include <string_view>

#include "core/chart_types.h"
#include "core/short_copy.h"

namespace ziwei {

namespace {

// A projected layer's heading in the second palace line: shown from this
// shown-list count on, with the layer it names and its tag.
struct TLayerHeading {
    int MinLists;
    int Layer;
    std::string_view Tag;
};
// Layer headings in the order they are written.
constexpr std::array<TLayerHeading, 6> LayerHeadings{{
    {7, 2, "(大)"},
    {9, 3, " (小)"},
    {9, 4, " (年)"},
    {10, 5, " (月)"},
    {11, 6, " (日)"},
    {12, 7, " (時)"},
}};

// A name-table entry, or nothing for an index the table does not hold.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& table, unsigned i)
{
    return i < N ? table[i] : std::string_view{};
}

const TStar& StarAt(const TChart& chart, unsigned slot)
{
    static const TStar none{};
    return slot <= static_cast<unsigned>(StarSlotCount) ? chart.Stars[slot] : none;
}

// Builds one text. A palace text is a couple of hundred short pieces (names,
// marks, blanks), so they are gathered in a buffer and handed to the string a
// buffer at a time, rather than each paying for the string's bookkeeping.
// The buffer lies outside the builder, so that the builder's write position
// can live in a register: bytes stored into a buffer of its own might, for
// all the compiler knows, overwrite that position, which would then be read
// back from memory after every piece. Finish() hands over the rest.
class TextOut {
public:
    TextOut(std::string& s, char* buffer, std::size_t size) : s_(s), begin_(buffer), cur_(buffer), end_(buffer + size)
    {
        s_.clear();
    }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void operator+=(std::string_view piece)
    {
        if (piece.size() > Room()) {
            Spill();
            if (piece.size() > Room()) {
                s_.append(piece);
                return;
            }
        }
        cur_ = CopyShort(cur_, piece);
    }
    void operator+=(const std::string& piece) { *this += std::string_view(piece); }
    void operator+=(const char* piece) { *this += std::string_view(piece); }
    void operator+=(char c)
    {
        if (Room() == 0) Spill();
        *cur_++ = c;
    }
    void AppendNumber(unsigned v)
    {
        if (Room() < 10) Spill();
        cur_ = std::to_chars(cur_, cur_ + 10, v).ptr;
    }
    void Finish() { Spill(); }

private:
    std::size_t Room() const { return static_cast<std::size_t>(end_ - cur_); }
    void Spill()
    {
        AppendBytes(s_, begin_, cur_);
        cur_ = begin_;
    }
    [[gnu::noinline]] static void AppendBytes(std::string& s, const char* begin, const char* end)
    {
        s.append(begin, end);
    }

    std::string& s_;
    char* const begin_;
    char* cur_;
    char* const end_;
};

// A star as it is printed: its name directly followed by its mark, even a blank.
void AppendItem(TextOut& s, const TStar& star)
{
    s += star.Name;
    s += star.Bright;
}

// Transformation markers stay on the line of the star they follow.
bool IsMarker(const TStar& star) { return IsTransMarker(star.Name); }

// List 1, the main stars: one star per line with its markers behind it, and
// always at least two lines.
void AppendMainStarList(TextOut& s, const TChart& chart, const TStarList& list, std::string_view br)
{
    bool first = true;
    bool lineBroken = false;
    for (const std::uint8_t slot : list) {
        const TStar& star = StarAt(chart, slot);
        if (!first) {
            if (IsMarker(star)) {
                s += ' ';
            } else {
                s += br;
                lineBroken = true;
            }
        }
        AppendItem(s, star);
        first = false;
    }
    if (!lineBroken) s += br;
}

// List 2 (markers kept behind their star) and list 3: indented, items spaced
// by four blanks.
void AppendIndentedList(TextOut& s, const TChart& chart, const TStarList& list, bool markersJoin)
{
    bool first = true;
    for (const std::uint8_t slot : list) {
        const TStar& star = StarAt(chart, slot);
        if (first) s += "  ";
        else s += (markersJoin && IsMarker(star)) ? " " : "    ";
        AppendItem(s, star);
        first = false;
    }
}

// Lists 4 to 12: items joined by one blank.
void AppendPlainList(TextOut& s, const TChart& chart, const TStarList& list)
{
    bool first = true;
    for (const std::uint8_t slot : list) {
        if (!first) s += ' ';
        AppendItem(s, StarAt(chart, slot));
        first = false;
    }
}

void ComposePalaceText(TextOut& s, const TPalace& palace, const TChart& chart, const TChartRequest& req, int shownLists,
                       std::string_view br)
{
    s += NameAt(GonName, palace.Gon);
    s += NameAt(JiName, palace.Ji);
    s += ' ';
    s += NameAt(PalaceName, palace.PIdx[1]);
    if (!req.IsDiPan) {
        s += ' ';
        s.AppendNumber(palace.DecAge);
        s += '-';
        s.AppendNumber(palace.DecAge + 9u);
        s += br;
    }
    for (const TLayerHeading& h : LayerHeadings) {
        if (shownLists < h.MinLists) break;
        s += h.Tag;
        s += NameAt(PalaceName, palace.PIdx[h.Layer]);
    }
    s += br;

    for (int n = 1; n <= shownLists; ++n) {
        const TStarList& list = palace.Lists[n];
        switch (n) {
        case 1: AppendMainStarList(s, chart, list, br); break;
        case 2: AppendIndentedList(s, chart, list, true); break;
        case 3: AppendIndentedList(s, chart, list, false); break;
        default: AppendPlainList(s, chart, list); break;
        }
        s += br;
    }
}

void ComposeInfo1(TextOut& s, const TChart& chart, const TChartRequest& req, std::string_view br)
{
    s += br;
    s += br;
    s += "      ";
    s.AppendNumber(req.B_GC.Yr);
    s += "年";
    s.AppendNumber(req.B_GC.Mth);
    s += "月";
    s.AppendNumber(req.B_GC.Day);
    s += "日";
    s += br;
    s += "      ";

    s += NameAt(GonName, req.B_Yr.Gon);
    s += NameAt(JiName, req.B_Yr.Ji);
    s += "年 ";
    if (req.B_Leap) s += "潤";
    s += NameAt(MthName, req.B_Mth.Num);
    s += "月 ";
    s += NameAt(DayName, req.B_Day.Num);
    s += "日 ";
    s += NameAt(JiName, req.B_Hr.Ji);
    s += "時";
    s += br;
    s += "      ";

    s += BureauElement(chart.Bureau);
    s += NameAt(MthName, chart.Bureau);
    s += "局      ";
    s += chart.YangYear ? "陽" : "陰";
    s += req.IsFemale ? "女" : "男";
    s += br;

    if (req.IsDiPan) {
        s += "      地盤";
        s += br;
    } else {
        s += "      命主";
        s += StarAt(chart, chart.LifeLord).Name;
        s += "    身主";
        s += StarAt(chart, chart.BodyLord).Name;
        s += br;
    }

    s += "      命宮在";
    s += NameAt(JiName, chart.PalacePos[1][1]);
    s += "    身宮在";
    s += NameAt(JiName, chart.BodyPos);
}

void ComposeInfo2(TextOut& s, const TChart& chart, const TChartRequest& req, int shownLists, std::string_view br)
{
    if (shownLists < 7) return;

    const unsigned decadePos = chart.PalacePos[2][1];
    const unsigned decadeAge = decadePos <= 12 ? chart.Palaces[decadePos].DecAge : 0u;
    for (int i = 0; i < 3; ++i) s += br;
    s += "    ";
    s.AppendNumber(decadeAge);
    s += '-';
    s.AppendNumber(decadeAge + 9);
    s += "  大限在";
    s += NameAt(JiName, decadePos);
    s += br;

    if (shownLists >= 9) {
        s += "    ";
        s.AppendNumber(chart.Age);
        s += "歲  小限在";
        s += NameAt(JiName, chart.PalacePos[3][1]);
        s += br;
        s += "    流年 = ";
        s += NameAt(GonName, req.C_Yr.Gon);
        s += NameAt(JiName, req.C_Yr.Ji);
        s += " (";
        s.AppendNumber(req.C_Yr.Num);
        s += ')';
        if (shownLists >= 11) {
            s += "  ==> ";
            s.AppendNumber(req.C_GC.Yr);
            s += "年";
        }
        s += br;
    }

    if (shownLists >= 10) {
        s += "    流月 = ";
        s += NameAt(GonName, req.C_Mth.Gon);
        s += NameAt(JiName, req.C_Mth.Ji);
        s += ' ';
        if (req.C_Leap) s += "潤";
        s += NameAt(MthName, req.C_Mth.Num);
        s += "月";
        if (shownLists >= 11) {
            s += "  ==> ";
            s.AppendNumber(req.C_GC.Mth);
            s += "月";
        }
        s += br;
    }

    if (shownLists >= 11) {
        s += "    流日 = ";
        s += NameAt(GonName, req.C_Day.Gon);
        s += NameAt(JiName, req.C_Day.Ji);
        s += ' ';
        s += NameAt(DayName, req.C_Day.Num);
        s += "日  ==> ";
        s.AppendNumber(req.C_GC.Day);
        s += "日";
        s += br;
    }

    if (shownLists >= 12) {
        s += "    流時 = ";
        s += NameAt(GonName, req.C_Hr.Gon);
        s += NameAt(JiName, req.C_Hr.Ji);
        s += " 時";
        s += br;
    }
}

}  // namespace

void ComposeChartTexts(const TChart& chart, const TChartRequest& req, TChartTexts& texts, TextLineBreak lineBreak)
{
    const std::string_view br = lineBreak == TextLineBreak::JsonEscapedCrLf ? "\\r\\n" : "\r\n";
    const int shownLists = ChartTypeOf(req.PType).ShownLists;
    texts.LineBreak = lineBreak;
    texts.PalaceText[0].clear();
    char buffer[1024];
    for (int k = 1; k <= 12; ++k) {
        TextOut out(texts.PalaceText[k], buffer, sizeof buffer);
        ComposePalaceText(out, chart.Palaces[k], chart, req, shownLists, br);
        out.Finish();
    }
    TextOut info1(texts.Info1Text, buffer, sizeof buffer);
    ComposeInfo1(info1, chart, req, br);
    info1.Finish();
    TextOut info2(texts.Info2Text, buffer, sizeof buffer);
    ComposeInfo2(info2, chart, req, shownLists, br);
    info2.Finish();
}

}  // namespace ziwei
