// The value grammars of ziwei-cli: dates, hours, genders and the names of
// plates, chart types, formats and encodings. Every parser either returns a
// valid value or throws UsageError with one line saying what is wrong and what
// would be valid.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/chart_files.h"
#include "core/chart_order.h"
#include "core/date_entry.h"
#include "core/entry_words.h"

namespace ziwei::cli {

// A mistake in the command line or in the values given; the program prints
// what() on one line and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `text` with each control character written as an escape (\n, \r, \t,
// \x1C, and \u009B for the C1 controls U+0080 .. U+009F), and each byte that
// starts no UTF-8 character as \xNN, so that a value echoed in a message
// keeps the message on one line and whole (a NUL would otherwise end it) and
// can send the terminal no control sequence. The bytes in `keep` (say, a
// line feed) and all other characters are kept.
std::string Printable(std::string_view text, std::string_view keep = {});

// A date as typed: Y, Y-M or Y-M-D, not yet checked against any calendar.
struct DateParts {
    std::string Text;  // as typed (Printable), for messages
    int Yr = 0;
    int Mth = 0;
    int Day = 0;
    int Count = 0;  // how many parts were given: 1, 2 or 3
};

// The forms a date option accepts, combined with |.
inline constexpr unsigned YearForm = 1u << 1;       // Y
inline constexpr unsigned YearMonthForm = 1u << 2;  // Y-M
inline constexpr unsigned FullDateForm = 1u << 3;   // Y-M-D

// Splits `text` into a four-digit year and a one- or two-digit month and day,
// in one of the `forms` the option takes; `option` names it in messages.
DateParts ParseDateParts(std::string_view text, std::string_view option, unsigned forms);

// Completes a typed Y-M-D date in the Gregorian calendar or, with `lunar`, in
// the lunar calendar (`leap` marks the leap month), as the day dialog does.
TDateAnswer CompleteTypedDate(const DateParts& d, bool lunar, bool leap, std::string_view option);

// An hour item (1 = early 子, 2 = 丑 .. 12 = 亥, 13 = late 子) from an hour as
// people write it: a period name with or without 時 (辰, 辰時, 早子, 夜子時) or
// a clock time H:MM. A bare number is refused, since it reads as a clock hour
// as readily as a period number; the message offers both readings, the second
// through `itemOption`.
std::uint8_t ParseHour(std::string_view text, std::string_view option, std::string_view itemOption);
// An hour item given as its number 1..13.
std::uint8_t ParseHourItemNumber(std::string_view text, std::string_view option);
// A gender: female (f, 女) or male (m, 男); `option` names the option in the
// message.
Gender ParseGender(std::string_view text, std::string_view option = "--gender");
// A plate: heaven or earth.
Plate ParsePlate(std::string_view text);
// A chart kind by its name: natal, decade, year, month, day or hour.
ChartKind ParseChartKind(std::string_view text);
// The name of a heaven-plate chart type, PType 1..6.
std::string_view ChartTypeName(int pType);

// The number of batch charts computed side by side, 1..MaxBatchJobs.
inline constexpr unsigned MaxBatchJobs = 256;
unsigned ParseJobs(std::string_view text);

// Sheet: the reading sheet, UTF-8 Markdown.
enum class OutputFormat { Text, Json, Html, Png, Svg, Pdf, Sheet };
OutputFormat ParseOutputFormat(std::string_view text);
// PNG, SVG and PDF: the drawn chart, written to a file only.
constexpr bool IsPictureFormat(OutputFormat f)
{
    return f == OutputFormat::Png || f == OutputFormat::Svg || f == OutputFormat::Pdf;
}
// What a JSON chart document holds besides the request: everything, the
// fourteen texts only, or the chart's structure (values and palaces) only.
enum class JsonFields { All, Texts, Chart };
JsonFields ParseJsonFields(std::string_view text);
FileEncoding ParseEncoding(std::string_view text);
// The script of --script: traditional or simplified, in any letter case.
TScript ParseScript(std::string_view text);

}  // namespace ziwei::cli
