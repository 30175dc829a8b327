// The request check with the engine and the text composition: any chart
// request, its fields filled from raw bytes, is either refused by the check
// or computed and composed, and its texts can always be written in Big5.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/chart_files.h"
#include "core/chart_texts.h"
#include "core/engine.h"

using namespace ziwei;

namespace {

// Reads the fuzz input field by field; zeros once it runs out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
    TGJRec Pillar() { return TGJRec{U8(), U8(), U16()}; }
    TGCDate Date() { return TGCDate{U16(), U8(), U8()}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    TChartRequest r;
    r.PType = static_cast<int>(static_cast<std::int8_t>(in.U8()));
    const std::uint8_t flags = in.U8();
    r.IsFemale = flags & 1;
    r.IsDiPan = flags & 2;
    r.B_Leap = flags & 4;
    r.C_Leap = flags & 8;
    r.B_Yr = in.Pillar();
    r.B_Mth = in.Pillar();
    r.B_Day = in.Pillar();
    r.B_Hr = in.Pillar();
    r.B_GC = in.Date();
    r.B_WkDay = in.U8();
    r.C_Yr = in.Pillar();
    r.C_Mth = in.Pillar();
    r.C_Day = in.Pillar();
    r.C_Hr = in.Pillar();
    r.C_GC = in.Date();
    r.C_WkDay = in.U8();

    if (!RequestProblem(r).empty()) return 0;
    static const auto chart = std::make_unique<TChart>();
    static TChartTexts texts;
    ComputeChart(r, *chart);
    ComposeChartTexts(*chart, r, texts);
    (void)ChartFileBytes(texts, r, ChartFormat::Html, FileEncoding::Big5);
    (void)ChartFileBytes(texts, r, ChartFormat::Text, FileEncoding::Big5);
    return 0;
}
