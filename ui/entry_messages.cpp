#include "ui/entry_messages.h"

#include <string_view>

#include "core/entry_words.h"

namespace ziwei {

namespace {

std::string Quoted(std::string_view s) { return "「" + std::string(s) + "」"; }

constexpr std::string_view GregorianSpan = "陽曆 1864-02-08 至 2103-12-31";
constexpr std::string_view LunarSpan = "陰曆 1864 年正月初一至 2103 年十二月初三";

std::string DateText(const TMoment& m, bool target)
{
    const TEnteredDate& d = m.Date;
    std::string s = (target ? "目標日期" : "日期") + Quoted((d.Lunar ? "陰曆 " : "") + EnteredDateText(d));
    if (d.Leap) s += "（閏月）";
    if (d.Lunar) {
        s += "不存在或不在曆法範圍內（" + std::string(LunarSpan) + "）";
        if (d.Leap) s += "，或該月不是當年的閏月";
        return s;
    }
    s += "不存在或不在曆法範圍內（" + std::string(GregorianSpan) + "）";
    if (d.Leap) s += "；只有陰曆的月份可以是閏月";
    return s;
}

}  // namespace

std::string BirthTimeFaultText(BirthTimeFault fault, const TClockEntry& e)
{
    switch (fault) {
    case BirthTimeFault::BadClock: return "時鐘時間須在 00:00 至 23:59 之間";
    case BirthTimeFault::BadDate: return "日期不在曆法範圍內（" + std::string(GregorianSpan) + "）";
    case BirthTimeFault::NoPlace: return "請輸入地點，或同時輸入時區及經度";
    case BirthTimeFault::PlaceNotFound:
        return "找不到地點" + Quoted(e.Place) +
               (SystemGazetteerOpened()
                    ? "，請改用其他名稱，或輸入時區及經度"
                    : "：系統的地名資料庫未安裝，只認得少數城市；請安裝地名資料庫，或輸入時區及經度");
    case BirthTimeFault::PlaceAmbiguous:
        return Quoted(e.Place) + "只是地點名稱的一部分，符合多個地點，請從清單選擇完整的地點";
    case BirthTimeFault::UnknownZone: return "不認識時區" + Quoted(e.Zone) + "，請輸入如 Asia/Taipei 的時區名稱";
    case BirthTimeFault::ZoneUnreadable: return "系統的時區資料缺失或損壞，請重新安裝 tzdata";
    case BirthTimeFault::BadLongitude:
        return "經度" + (e.Longitude ? Quoted(LongitudeText(*e.Longitude)) : std::string()) +
               "不合理：須在 180°W 至 180°E 之間";
    case BirthTimeFault::SkippedTime: return "此時鐘時間不存在：當日撥快時鐘，跳過了這段時間";
    case BirthTimeFault::RepeatedTime: return "此時鐘時間出現兩次：當日撥慢時鐘，請選擇夏令時間或標準時間";
    case BirthTimeFault::DateOutOfRange: return "換算後的日期不在曆法範圍內（" + std::string(GregorianSpan) + "）";
    }
    return "時鐘時間無法換算為時辰";
}

std::string PlaceListText(const TPlace& p)
{
    return (p.Chinese.empty() ? "" : p.Chinese + " ") + PlaceLabel(p) + "  (" + p.Zone + ", " +
           LongitudeText(p.Longitude) + ")";
}

std::string MomentRefusalText(const TMomentRefusal& r, const TMoment& m, bool target)
{
    switch (r.Part) {
    case MomentPart::Date:
        if (m.Date.Yr == 0) return target ? "請輸入目標日期" : "請輸入日期";
        if (!target && (m.Date.Mth == 0 || m.Date.Day == 0)) return "請輸入完整的出生日期，如 1984-02-02";
        if (target && (m.Date.Mth == 0 || m.Date.Day == 0) && m.Date.Yr >= 1864 && m.Date.Yr <= 2103)
            return "目標日期的寫法：流年、運限可只寫年份（如 2026），流月寫陽曆日期或勾選農曆寫陰曆年月（如 "
                   "2026-03），流日、流時寫完整日期（如 2026-03-15）";
        return DateText(m, target);
    case MomentPart::Hour:
        if (m.Clock && m.HourItem != 0) return "時辰與時鐘時間只能擇一";
        if (target && m.HourItem == 0 && !m.Clock) return "流時盤須選擇目標時辰";
        if (target) return "只有流時盤需要目標時辰";
        return "請選擇時辰，或輸入時鐘時間";
    case MomentPart::Clock:
        if (!m.Clock) return "時鐘時間無法換算為時辰";
        return BirthTimeFaultText(r.ClockFault, *m.Clock);
    case MomentPart::Target: return "本命盤與地盤不需要目標日期";
    case MomentPart::Span: return "目標須在出生當年至其後 120 年之內";
    case MomentPart::BeforeBirth: return "目標不可早於出生";
    }
    return "輸入有誤";
}

}  // namespace ziwei
