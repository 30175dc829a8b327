/*
 * Builds the lines of text that describe a birth, from the chart request and the details the
 * request does not hold. BirthCaptionLines sets the order: the entry line, then the town and the
 * reading for a clock time only, then the pillars and, when it applies, the age. The helpers write
 * Traditional characters, and one pass at the end turns the finished lines into the caption's
 * script.
 */
#include "core/birth_caption.h"

#include "core/calendar.h"
#include "core/date_entry.h"
#include "core/digits.h"
#include "core/entry_words.h"
#include "core/places.h"

namespace ziwei {

namespace {

// The date and time as entered.
std::string EntryLine(const TChartRequest& req, const TBirthCaption& c)
{
    // A clock entry takes precedence: its own date is shown, and neither EnteredLunar nor req.B_GC
    // is looked at.
    if (c.Clock) return "陽曆 " + GregorianDateCaption(c.Clock->Entry.Date) + " " + ClockTimeText(c.Clock->Entry.Clock);
    const std::string date = c.EnteredLunar ? "農曆 " + LunarDateCaption(req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap)
                                            : "陽曆 " + GregorianDateCaption(req.B_GC);
    return date + " " + PeriodCaption(HourItemOf(req.B_Day, req.B_Hr));
}

// The town taken, by its Chinese name where known and its full label, so that
// a town of a name that several countries share is told apart.
std::string TownLine(const TBirthTime& t, TScript script)
{
    if (t.PlaceLabel.empty()) return {};
    // A label that begins with PlaceName already shows it, so the label stands alone; otherwise
    // the name goes in front.
    return t.PlaceName == t.PlaceLabel.substr(0, t.PlaceName.size())
               ? t.PlaceLabel
               : TownNameInScript(t.PlaceName, script) + " " + t.PlaceLabel;
}

// How a clock time was read: zone and summer time, then the local time that
// chose the period.
void AppendReading(const TBirthTime& t, std::vector<std::string>& lines)
{
    std::string zone = t.Zone + " " + UtcOffsetText(t.UtcOffsetSeconds);
    if (t.DstSeconds != 0) {
        // Whole hours are written as hours, other amounts as minutes: 3600 s gives 1 小時, 1800 s
        // gives 30 分.
        const int m = t.DstSeconds / 60;
        zone += "，夏令時間 " + (m % 60 == 0 ? std::to_string(m / 60) + " 小時" : std::to_string(m) + " 分");
    } else {
        zone += "，無夏令時間";
    }
    lines.push_back(zone);

    std::string local = t.Entry.Solar == SolarTime::True   ? "真太陽時 "
                        : t.Entry.Solar == SolarTime::Mean ? "平太陽時 "
                                                           : "標準時間 ";
    // The date is added only when the shift crossed midnight, as from 00:10 to 23:50 the day
    // before.
    if (t.Solar.Date != t.Entry.Date) local += GregorianDateCaption(t.Solar.Date) + " ";
    local += TimeOfDayText(t.Solar.Seconds) + " → " + PeriodCaption(t.Item);
    // Seconds are rounded up so that the stated limit holds: 61 s gives 2 分.
    if (t.NearItem != 0)
        local += "  ⚠ 距" + PeriodCaption(t.NearItem) + " " + std::to_string((t.NearSeconds + 59) / 60) + " 分內";
    lines.push_back(local);
}

}  // namespace

std::string GregorianDateCaption(const TGCDate& d)
{
    return std::to_string(d.Yr) + "年" + std::to_string(d.Mth) + "月" + std::to_string(d.Day) + "日";
}

std::string LunarDateCaption(const TGJRec& yr, const TGJRec& mth, const TGJRec& day, bool leap)
{
    std::string s = std::to_string(yr.Num) + "年";
    if (mth.Num == 0) return s;
    s += leap ? "閏" : "";
    s += mth.Num == 1 ? std::string_view("正") : MthName[mth.Num <= 12 ? mth.Num : 0];
    s += "月";
    if (day.Num != 0) s += DayName[day.Num <= 30 ? day.Num : 0];
    return s;
}

std::string PeriodCaption(int item)
{
    const std::string_view name = PeriodName(item);
    return name.empty() ? std::string() : std::string(name) + "時";
}

std::vector<std::string> BirthCaptionLines(const TChartRequest& req, const TBirthCaption& caption)
{
    std::vector<std::string> lines;
    if (!caption.Person.empty()) lines.push_back(caption.Person);
    lines.push_back(EntryLine(req, caption));
    if (caption.Clock) {
        if (std::string town = TownLine(*caption.Clock, caption.Script); !town.empty())
            lines.push_back(std::move(town));
        AppendReading(*caption.Clock, lines);
    }
    lines.push_back("四柱 " + PillarName(req.B_Yr) + " " + PillarName(req.B_Mth) + " " + PillarName(req.B_Day) + " " +
                    PillarName(req.B_Hr));
    // The birth year itself counts as 1: born in 1988, the target year 2013 gives 26.
    if (!req.IsDiPan && req.PType >= PTypeDecade && req.C_Yr.Num >= req.B_Yr.Num)
        lines.push_back(std::to_string(req.C_Yr.Num) + "年 虛歲 " + std::to_string(req.C_Yr.Num - req.B_Yr.Num + 1));
    for (std::size_t k = caption.Person.empty() ? 0 : 1; k < lines.size(); ++k)
        lines[k] = InScript(lines[k], caption.Script);
    return lines;
}

}  // namespace ziwei
