#include "cli/cli_args.h"

#include <array>
#include <charconv>
#include <optional>

#include "cli/json_writer.h"
#include "core/ascii.h"
#include "core/calendar.h"
#include "core/chart_types.h"

namespace ziwei::cli {

namespace {

constexpr std::string_view GregorianRange = "Gregorian dates run from 1864-02-08 to 2103-12-31";
constexpr std::string_view LunarRange = "lunar dates run from 1864-1-1 to 2103-12-3";
constexpr std::string_view HourHelp =
    "give a period name (早子 or 子, 丑 .. 亥, 夜子, each with or without 時) or a clock time HH:MM";
constexpr std::string_view TimeWord = "時";

// English month names for messages about Gregorian month lengths.
// clang-format off
constexpr std::array<std::string_view, 13> GCMonthWord{
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// Hour items of the branch names; 子 alone is the early 子 period.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 14> HourNames{{
    {"早子", 1}, {"子", 1}, {"丑", 2}, {"寅", 3}, {"卯", 4}, {"辰", 5}, {"巳", 6},
    {"午", 7}, {"未", 8}, {"申", 9}, {"酉", 10}, {"戌", 11}, {"亥", 12}, {"夜子", 13},
}};
// clang-format on

bool IsDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A run of 1..maxDigits decimal digits as a number.
std::optional<int> SmallNumber(std::string_view s, std::size_t minDigits, std::size_t maxDigits)
{
    if (!IsDigits(s) || s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::string FormsText(unsigned forms)
{
    std::string s;
    auto add = [&](unsigned form, std::string_view word) {
        if (!(forms & form)) return;
        if (!s.empty()) s += " or ";
        s += word;
    };
    add(YearForm, "Y");
    add(YearMonthForm, "Y-M");
    add(FullDateForm, "Y-M-D");
    return s;
}

std::string Quoted(std::string_view s) { return "'" + Printable(s) + "'"; }

// The period of a clock time 0..23 h: 00:00-00:59 is early 子 and 23:00-23:59
// late 子; the other periods start at the odd hours, 丑 at 01:00.
std::uint8_t ClockHourItem(int hh)
{
    if (hh == 0) return 1;
    if (hh == 23) return 13;
    return static_cast<std::uint8_t>((hh + 1) / 2 + 1);
}

// "8th", "1st", "13th".
std::string Ordinal(int n)
{
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

// Two-digit clock hour, "08".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string_view PeriodName(std::uint8_t item)
{
    if (item == 1) return "早子";
    if (item == 13) return "夜子";
    return JiName[item];
}

std::string Printable(std::string_view text, std::string_view keep)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto escape = [&](std::string_view prefix, unsigned char byte, std::string& out) {
        out += prefix;
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t n = Utf8SequenceLength(text.substr(i));
            if (n == 0) {
                // A byte that starts no character; 0x9B alone is a control
                // sequence to some terminals.
                escape("\\x", byte, out);
                ++i;
            } else if (n == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
                // A C1 control, U+0080 .. U+009F.
                escape("\\u00", static_cast<unsigned char>(text[i + 1]), out);
                i += 2;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        if ((byte >= 0x20 && byte != 0x7F) || keep.find(c) != std::string_view::npos) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            escape("\\x", byte, out);
        }
    }
    return out;
}

DateParts ParseDateParts(std::string_view text, std::string_view option, unsigned forms)
{
    DateParts d;
    d.Text = Printable(text);
    std::array<std::string_view, 3> parts;
    std::string_view rest = text;
    int count = 0;
    bool fits = true;
    while (fits) {
        const std::size_t dash = rest.find('-');
        if (count == 3) {
            fits = false;
            break;
        }
        parts[static_cast<std::size_t>(count++)] = rest.substr(0, dash);
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    std::optional<int> yr, mth, day;
    if (fits) {
        yr = SmallNumber(parts[0], 4, 4);
        if (count >= 2) mth = SmallNumber(parts[1], 1, 2);
        if (count >= 3) day = SmallNumber(parts[2], 1, 2);
        fits = yr && (count < 2 || mth) && (count < 3 || day) && (forms & (1u << count));
    }
    if (!fits)
        throw UsageError(std::string(option) + " " + Quoted(text) + " is not valid: write " + FormsText(forms) +
                         " with a four-digit year and a one- or two-digit month and day");
    d.Yr = *yr;
    d.Mth = mth.value_or(0);
    d.Day = day.value_or(0);
    d.Count = count;
    return d;
}

void CheckLunarYear(int yr, std::string_view option)
{
    if (!IsLCYrInRange(yr))
        throw UsageError(std::string(option) + ": lunar year " + std::to_string(yr) +
                         " is out of range: " + std::string(LunarRange));
}

void CheckLunarMonth(int yr, int mth, bool leap, std::string_view option)
{
    if (mth < 1 || mth > 12)
        throw UsageError(std::string(option) + ": month " + std::to_string(mth) + " is not valid: months run 1-12");
    if (!leap) return;
    const int leapMth = LeapMthOf(static_cast<std::uint16_t>(yr));
    if (leapMth == 0)
        throw UsageError(std::string(option) + ": lunar year " + std::to_string(yr) + " has no leap month: leave out " +
                         (option == "--target" ? "--target-leap" : "--leap"));
    if (leapMth != mth)
        throw UsageError(std::string(option) + ": month " + std::to_string(mth) + " of lunar year " +
                         std::to_string(yr) + " is not a leap month: that year's leap month follows month " +
                         std::to_string(leapMth));
}

TDateAnswer CompleteTypedDate(const DateParts& d, bool lunar, bool leap, std::string_view option)
{
    // The date as given, for a message: made only when one is needed.
    const auto what = [&] { return std::string(option) + " " + d.Text; };
    if (lunar) {
        CheckLunarYear(d.Yr, option);
        CheckLunarMonth(d.Yr, d.Mth, leap, option);
        const int days = LCMthDays(static_cast<std::uint16_t>(d.Yr), static_cast<std::uint8_t>(d.Mth), leap);
        if (d.Day < 1 || d.Day > days)
            throw UsageError(what() + " does not exist: " + (leap ? "leap month " : "month ") + std::to_string(d.Mth) +
                             " of lunar year " + std::to_string(d.Yr) + " has " + std::to_string(days) + " days");
        const TLCDate lc{static_cast<std::uint16_t>(d.Yr), static_cast<std::uint8_t>(d.Mth), leap,
                         static_cast<std::uint8_t>(d.Day)};
        if (const auto a = CompleteLunarDate(lc)) return *a;
        throw UsageError(what() + " is out of range: " + std::string(LunarRange));
    }
    if (d.Mth < 1 || d.Mth > 12)
        throw UsageError(std::string(option) + ": month " + std::to_string(d.Mth) + " is not valid: months run 1-12");
    const int days = GCMthDays(d.Yr)[static_cast<std::size_t>(d.Mth)];
    if (d.Day < 1 || d.Day > days)
        throw UsageError(what() + " does not exist: " + std::string(GCMonthWord[static_cast<std::size_t>(d.Mth)]) +
                         " " + std::to_string(d.Yr) + " has " + std::to_string(days) + " days");
    const TGCDate gc{static_cast<std::uint16_t>(d.Yr), static_cast<std::uint8_t>(d.Mth),
                     static_cast<std::uint8_t>(d.Day)};
    if (const auto a = CompleteGregorianDate(gc)) return *a;
    throw UsageError(what() + " is out of range: " + std::string(GregorianRange));
}

std::uint8_t ParseHour(std::string_view text, std::string_view option, std::string_view itemOption)
{
    std::string_view name = text;
    if (name.size() > TimeWord.size() && name.ends_with(TimeWord)) name.remove_suffix(TimeWord.size());
    for (const auto& [periodName, item] : HourNames)
        if (name == periodName) return item;
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const auto hh = SmallNumber(text.substr(0, colon), 1, 2);
        const auto mm = SmallNumber(text.substr(colon + 1), 2, 2);
        if (hh && mm && *hh <= 23 && *mm <= 59) return ClockHourItem(*hh);
    }
    if (const auto n = SmallNumber(text, 1, 2); n && *n <= 23) {
        const std::string clock = "for the clock time write " + TwoDigits(*n) + ":00 (the " +
                                  std::string(PeriodName(ClockHourItem(*n))) + " period)";
        if (*n >= 1 && *n <= 13) {
            const auto item = static_cast<std::uint8_t>(*n);
            throw UsageError(std::string(option) + " " + Quoted(text) + " is ambiguous: " + clock + "; for the " +
                             Ordinal(*n) + " period write " + std::string(PeriodName(item)) + " or " +
                             std::string(itemOption) + " " + std::to_string(*n));
        }
        throw UsageError(std::string(option) + " " + Quoted(text) + " is not an hour: " + clock);
    }
    throw UsageError(std::string(option) + " " + Quoted(text) + " is not an hour: " + std::string(HourHelp));
}

std::uint8_t ParseHourItemNumber(std::string_view text, std::string_view option)
{
    if (const auto n = SmallNumber(text, 1, 2); n && *n >= 1 && *n <= 13) return static_cast<std::uint8_t>(*n);
    throw UsageError(std::string(option) + " " + Quoted(text) +
                     " is not a period number: give 1-13 (1 early 子, 2 丑 .. 12 亥, 13 late 子)");
}

bool ParseIsFemale(std::string_view text)
{
    if (EqualsIgnoringCase(text, "female") || EqualsIgnoringCase(text, "f") || text == "女") return true;
    if (EqualsIgnoringCase(text, "male") || EqualsIgnoringCase(text, "m") || text == "男") return false;
    throw UsageError("--gender " + Quoted(text) + " is not valid: give male or female (also m, f, 男, 女)");
}

bool ParseIsEarthPlate(std::string_view text)
{
    if (EqualsIgnoringCase(text, "earth")) return true;
    if (EqualsIgnoringCase(text, "heaven")) return false;
    throw UsageError("--plate " + Quoted(text) + " is not valid: give heaven or earth");
}

int ParseChartType(std::string_view text)
{
    if (const auto t = ChartTypeByName(text)) return *t;
    throw UsageError("--type " + Quoted(text) + " is not valid: give natal, decade, year, month, day or hour");
}

std::string_view ChartTypeName(int pType) { return pType >= PTypeNatal ? ChartTypeOf(pType).Name : ""; }

OutputFormat ParseOutputFormat(std::string_view text)
{
    if (EqualsIgnoringCase(text, "text")) return OutputFormat::Text;
    if (EqualsIgnoringCase(text, "json")) return OutputFormat::Json;
    if (EqualsIgnoringCase(text, "html")) return OutputFormat::Html;
    if (EqualsIgnoringCase(text, "png")) return OutputFormat::Png;
    if (EqualsIgnoringCase(text, "svg")) return OutputFormat::Svg;
    if (EqualsIgnoringCase(text, "pdf")) return OutputFormat::Pdf;
    throw UsageError("--format " + Quoted(text) + " is not valid: give text, json, html, png, svg or pdf");
}

JsonFields ParseJsonFields(std::string_view text)
{
    if (EqualsIgnoringCase(text, "all")) return JsonFields::All;
    if (EqualsIgnoringCase(text, "texts")) return JsonFields::Texts;
    if (EqualsIgnoringCase(text, "chart")) return JsonFields::Chart;
    throw UsageError("--fields " + Quoted(text) + " is not valid: give texts, chart or all");
}

unsigned ParseJobs(std::string_view text)
{
    unsigned n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || n < 1 || n > MaxBatchJobs)
        throw UsageError("--jobs " + Quoted(text) + " is not valid: give a whole number from 1 to " +
                         std::to_string(MaxBatchJobs));
    return n;
}

FileEncoding ParseEncoding(std::string_view text)
{
    if (EqualsIgnoringCase(text, "utf-8") || EqualsIgnoringCase(text, "utf8")) return FileEncoding::Utf8;
    if (EqualsIgnoringCase(text, "big5")) return FileEncoding::Big5;
    throw UsageError("--encoding " + Quoted(text) + " is not valid: give utf-8 or big5");
}

std::string GregorianText(const TGCDate& d)
{
    char buf[16];
    char* p = buf;
    auto put = [&p](int v, int width) {
        char digits[8];
        char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        for (auto n = end - digits; n < width; ++n) *p++ = '0';
        for (char* q = digits; q != end; ++q) *p++ = *q;
    };
    put(d.Yr, 4);
    *p++ = '-';
    put(d.Mth, 2);
    *p++ = '-';
    put(d.Day, 2);
    return std::string(buf, p);
}

}  // namespace ziwei::cli
