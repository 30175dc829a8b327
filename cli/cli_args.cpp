/*
 * Turns the words typed after ziwei-cli's options into values the rest of the program can use. A
 * parser here tries the accepted spellings in turn and, when none fits, ends in a UsageError that
 * lists them. Typed text repeated in a message goes through Quoted, and so through Printable,
 * which escapes control characters. Dates take two steps: ParseDateParts settles the written form,
 * then CompleteTypedDate has the calendar code accept or refuse the day. No state is kept between
 * calls.
 */
#include "cli/cli_args.h"

#include <array>
#include <charconv>
#include <optional>

#include "cli/json_writer.h"
#include "core/ascii.h"
#include "core/calendar.h"
#include "core/chart_types.h"
#include "core/digits.h"
#include "core/entry_words.h"
#include "core/moment.h"

namespace ziwei::cli {

namespace {

constexpr std::string_view HourHelp =
    "give a period name (早子 or 子, 丑 .. 亥, 夜子, each with or without 時) or a clock time HH:MM";

// Builds the list from the bits that are set, so YearForm | FullDateForm gives "Y or Y-M-D" and no
// bits give an empty string.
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

// "8th", "1st", "13th".
std::string Ordinal(int n)
{
    // The teens are tested before the last digit, since 11, 12 and 13 would otherwise come out as
    // "11st", "12nd" and "13rd".
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

}  // namespace

// Walks the text one character at a time. Bytes from 0x80 up are judged as UTF-8 sequences and
// never looked up in `keep`, which matters only for ASCII control characters.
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
    // The loop header does not advance `i`; each branch must step over exactly the bytes it has
    // handled, or the loop would stall or split a character.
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
        // `keep` is consulted before the named escapes below, so a line feed listed there passes
        // through raw instead of becoming \n.
        if ((byte >= 0x20 && byte != 0x7F) || keep.find(c) != std::string_view::npos) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // What is left are the other control characters and DEL: a NUL becomes \x00, 0x7F
            // becomes \x7F.
            escape("\\x", byte, out);
        }
    }
    return out;
}

DateParts ParseDateParts(std::string_view text, std::string_view option, unsigned forms)
{
    const std::optional<TTypedDate> typed = ParseTypedDate(text);
    // The form constants are 1 shifted by the number of parts, so the count selects its own bit:
    // "2024-5" has two parts, 1 << 2 is YearMonthForm, and the date passes only if the option
    // takes that form.
    if (!typed || !(forms & (1u << typed->Count)))
        throw UsageError(std::string(option) + " " + Quoted(text) + " is not valid: write " + FormsText(forms) +
                         " with a four-digit year and a one- or two-digit month and day");
    DateParts d;
    d.Text = Printable(text);
    d.Yr = typed->Yr;
    d.Mth = typed->Mth;
    d.Day = typed->Day;
    d.Count = typed->Count;
    return d;
}

// Expects parts read with FullDateForm: Count is not looked at here, so a shorter date would go to
// the calendar with whatever Mth and Day hold. The reason for a refusal is worked out only after
// completion has failed.
TDateAnswer CompleteTypedDate(const DateParts& d, bool lunar, bool leap, std::string_view option)
{
    const TEnteredDate date{d.Yr, d.Mth, d.Day, lunar, leap};
    if (const auto a = CompleteEnteredDate(date)) return *a;
    throw UsageError(std::string(option) + ": " + EnteredDateProblem(date));
}

// Tries a period name, then a clock time, then a bare number, which is refused either way but
// earns a more helpful message.
std::uint8_t ParseHour(std::string_view text, std::string_view option, std::string_view itemOption)
{
    if (const auto item = ParsePeriodName(text)) return static_cast<std::uint8_t>(*item);
    // A colon with bad numbers around it, such as 25:00, does not throw here; it falls through to
    // the general message at the end.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const auto hh = SmallNumber(text.substr(0, colon), 1, 2);
        const auto mm = SmallNumber(text.substr(colon + 1), 2, 2);
        if (hh && mm && *hh <= 23 && *mm <= 59) return static_cast<std::uint8_t>(PeriodOfClockHour(*hh));
    }
    if (const auto n = SmallNumber(text, 1, 2); n && *n <= 23) {
        const std::string clock = "for the clock time write " + TwoDigits(*n) + ":00 (the " +
                                  std::string(PeriodName(PeriodOfClockHour(*n))) + " period)";
        // Only 1..13 can be meant as a period number. For 8 the message offers 08:00, which lies
        // in 辰, and the 8th period, 未; 0 and 14..23 can only be clock hours, so they get the clock
        // reading alone.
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

// Letter case is ignored for the English words; the Chinese ones must match exactly.
Gender ParseGender(std::string_view text, std::string_view option)
{
    if (EqualsIgnoringCase(text, "female") || EqualsIgnoringCase(text, "f") || text == "女") return Gender::Female;
    if (EqualsIgnoringCase(text, "male") || EqualsIgnoringCase(text, "m") || text == "男") return Gender::Male;
    throw UsageError(std::string(option) + " " + Quoted(text) +
                     " is not valid: give male or female (also m, f, 男, 女)");
}

Plate ParsePlate(std::string_view text)
{
    if (EqualsIgnoringCase(text, "earth")) return Plate::Earth;
    if (EqualsIgnoringCase(text, "heaven")) return Plate::Heaven;
    throw UsageError("--plate " + Quoted(text) + " is not valid: give heaven or earth");
}

ChartKind ParseChartKind(std::string_view text)
{
    if (const auto kind = ChartKindByName(text)) return *kind;
    throw UsageError("--type " + Quoted(text) + " is not valid: give natal, decade, year, month, day or hour");
}

// Numbers below the natal type give an empty name. There is no upper check, so the caller must not
// pass a number beyond the last type.
std::string_view ChartTypeName(int pType) { return pType >= PTypeNatal ? ChartTypeOf(pType).Name : ""; }

// A new format needs a line here, its name in the message, and its word in the --format lists of
// OptionWords, which are written out separately.
OutputFormat ParseOutputFormat(std::string_view text)
{
    if (EqualsIgnoringCase(text, "text")) return OutputFormat::Text;
    if (EqualsIgnoringCase(text, "json")) return OutputFormat::Json;
    if (EqualsIgnoringCase(text, "html")) return OutputFormat::Html;
    if (EqualsIgnoringCase(text, "png")) return OutputFormat::Png;
    if (EqualsIgnoringCase(text, "svg")) return OutputFormat::Svg;
    if (EqualsIgnoringCase(text, "pdf")) return OutputFormat::Pdf;
    if (EqualsIgnoringCase(text, "sheet")) return OutputFormat::Sheet;
    throw UsageError("--format " + Quoted(text) + " is not valid: give text, json, html, sheet, png, svg or pdf");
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
    // The whole text must be consumed, so "4x" is refused. from_chars takes no leading space or
    // plus sign, no minus sign for an unsigned type, and reports an overflowing number as an
    // error.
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

// The accepted names come from ScriptNames, but the message spells them out, so a change to the
// table has to be repeated there.
TScript ParseScript(std::string_view text)
{
    for (const TScriptName& n : ScriptNames)
        if (EqualsIgnoringCase(text, n.Name)) return n.Script;
    throw UsageError("--script " + Quoted(text) + " is not valid: give traditional or simplified");
}

}  // namespace ziwei::cli
