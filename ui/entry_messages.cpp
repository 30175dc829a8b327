/*
 * Turns the reasons an entered birth or target moment was refused into sentences in the window's
 * language. MomentRefusalText chooses by the refused part and hands a bad date to DateText and a
 * bad clock time to BirthTimeFaultText, which can also be called on its own. Text taken from the
 * entry is quoted through Quoted, which shortens it first, and the calendar's limits come from the
 * two span functions. PlaceListText stands apart and words one place for a list. Nothing here
 * keeps state or checks the entry again.
 */
#include "ui/entry_messages.h"

#include <string_view>

#include "core/calendar.h"
#include "core/entry_words.h"
#include "ui/translations.h"

namespace ziwei {

namespace {

std::string T(std::string_view traditional) { return Tr(traditional).toStdString(); }

// What a mark quotes of a typed text: its first QuotedCharacters characters,
// and an ellipsis when there are more, so that a pasted page makes no mark
// longer than a line.
constexpr std::size_t QuotedCharacters = 40;

std::string Excerpt(std::string_view typed)
{
    // Counts the bytes that start a UTF-8 character.
    std::size_t characters = 0;
    // Continuation bytes (10xxxxxx) are skipped, so the cut falls only where a character starts
    // and never splits one. At the start of the 41st character the count is 40 and the first 40
    // are returned with the ellipsis; a text of exactly 40 comes back whole.
    for (std::size_t i = 0; i < typed.size(); ++i)
        if ((static_cast<unsigned char>(typed[i]) & 0xc0) != 0x80 && characters++ == QuotedCharacters)
            return std::string(typed.substr(0, i)) + "…";
    return std::string(typed);
}

std::string Quoted(std::string_view s) { return Phrase("「%1」", {Excerpt(s)}); }

// The calendar's span in the window's words, from its first and last days.
std::string GregorianSpanWords()
{
    return Tr("陽曆 %1 至 %2")
        .arg(QString::fromStdString(GCDateText(FirstGCDate)), QString::fromStdString(GCDateText(LastGCDate)))
        .toStdString();
}

std::string LunarSpanWords()
{
    // Only the years come from the constants. The first and last month and day are written into
    // the sentence, so it must change along with them.
    return Tr("陰曆 %1 年正月初一至 %2 年十二月初三").arg(FirstLCDate.Yr).arg(LastLCDate.Yr).toStdString();
}

std::string DateText(const TMoment& m, bool target)
{
    const TEnteredDate& d = m.Date;
    // The lunar prefix goes inside the quotation marks and so counts towards Excerpt's limit.
    const std::string date = Quoted((d.Lunar ? T("陰曆 ") : std::string()) + EnteredDateText(d));
    std::string s = Phrase(target ? "目標日期%1" : "日期%1", {date});
    if (d.Leap) s += T("（閏月）");
    if (d.Lunar) {
        s += Phrase("不存在或不在曆法範圍內（%1）", {LunarSpanWords()});
        if (d.Leap) s += T("，或該月不是當年的閏月");
        return s;
    }
    s += Phrase("不存在或不在曆法範圍內（%1）", {GregorianSpanWords()});
    if (d.Leap) s += T("；只有陰曆的月份可以是閏月");
    return s;
}

}  // namespace

std::string BirthTimeFaultText(BirthTimeFault fault, const TClockEntry& e)
{
    switch (fault) {
    case BirthTimeFault::BadClock: return T("時鐘時間須在 00:00 至 23:59 之間");
    case BirthTimeFault::BadDate: return Phrase("日期不在曆法範圍內（%1）", {GregorianSpanWords()});
    case BirthTimeFault::NoPlace: return T("請輸入地點，或同時輸入時區及經度");
    case BirthTimeFault::PlaceNotFound:
        // Both wordings take the quoted place as their %1.
        return Phrase(SystemGazetteerOpened()
                          ? "找不到地點%1，請改用其他名稱，或輸入時區及經度"
                          : "找不到地點%1：系統的地名資料庫未安裝，只認得少數城市；請安裝地名資料庫，或輸入時區及經度",
                      {Quoted(e.Place)});
    case BirthTimeFault::PlaceAmbiguous:
        return Phrase("%1只是地點名稱的一部分，符合多個地點，請從清單選擇完整的地點", {Quoted(e.Place)});
    case BirthTimeFault::UnknownZone: return Phrase("不認識時區%1，請輸入如 Asia/Taipei 的時區名稱", {Quoted(e.Zone)});
    case BirthTimeFault::ZoneUnreadable: return T("系統的時區資料缺失或損壞，請重新安裝 tzdata");
    case BirthTimeFault::BadLongitude:
        // Longitude is optional, so it is tested before it is dereferenced; without one the
        // sentence has nothing in that position.
        return Phrase("經度%1不合理：須在 180°W 至 180°E 之間",
                      {e.Longitude ? Quoted(LongitudeText(*e.Longitude)) : std::string()});
    case BirthTimeFault::SkippedTime: return T("此時鐘時間不存在：當日撥快時鐘，跳過了這段時間");
    case BirthTimeFault::RepeatedTime: return T("此時鐘時間出現兩次：當日撥慢時鐘，請選擇夏令時間或標準時間");
    case BirthTimeFault::DateOutOfRange: return Phrase("換算後的日期不在曆法範圍內（%1）", {GregorianSpanWords()});
    }
    // Reached only by a value that none of the cases names.
    return T("時鐘時間無法換算為時辰");
}

std::string PlaceListText(const TPlace& p)
{
    return (p.Chinese.empty() ? "" : TownNameInScript(p.Chinese, WindowScript()) + " ") + PlaceLabel(p) + "  (" +
           p.Zone + ", " + LongitudeText(p.Longitude) + ")";
}

std::string MomentRefusalText(const TMomentRefusal& r, const TMoment& m, bool target)
{
    switch (r.Part) {
    case MomentPart::Date:
        if (m.Date.Yr == 0) return T(target ? "請輸入目標日期" : "請輸入日期");
        if (!target && (m.Date.Mth == 0 || m.Date.Day == 0)) return T("請輸入完整的出生日期，如 1984-02-02");
        // A target holding only a year, such as 2026, gets the ways to write one. If that year is
        // outside the lunar range, DateText names the span instead.
        if (target && (m.Date.Mth == 0 || m.Date.Day == 0) && IsLCYrInRange(m.Date.Yr))
            return T(
                "目標日期的寫法：流年、運限可只寫年份（如 2026），流月寫陽曆日期或勾選農曆寫陰曆年月（如 "
                "2026-03），流日、流時寫完整日期（如 2026-03-15）");
        return DateText(m, target);
    case MomentPart::Hour:
        // The order matters: once both-given and neither-given targets are answered, a target left
        // here has exactly one of the two, which is then one too many.
        if (m.Clock && m.HourItem != 0) return T("時辰與時鐘時間只能擇一");
        if (target && m.HourItem == 0 && !m.Clock) return T("流時盤須選擇目標時辰");
        if (target) return T("只有流時盤需要目標時辰");
        return T("請選擇時辰，或輸入時鐘時間");
    case MomentPart::Clock:
        if (!m.Clock) return T("時鐘時間無法換算為時辰");
        return BirthTimeFaultText(r.ClockFault, *m.Clock);
    case MomentPart::Target: return T("本命盤與地盤不需要目標日期");
    case MomentPart::Span: return T("目標須在出生當年至其後 120 年之內");
    case MomentPart::BeforeBirth: return T("目標不可早於出生");
    }
    return T("輸入有誤");
}

}  // namespace ziwei
