#include "cli/date_command.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"
#include "cli/stop_signals.h"
#include "core/calendar.h"

namespace ziwei::cli {

namespace {

// Every stem and branch name (from index 1) is one CJK character, three bytes of UTF-8.
constexpr std::size_t NameBytes = 3;
static_assert(std::all_of(GonName.begin() + 1, GonName.end(),
                          [](std::string_view n) { return n.size() == NameBytes; }));
static_assert(std::all_of(JiName.begin() + 1, JiName.end(), [](std::string_view n) { return n.size() == NameBytes; }));

bool Before(const TGCDate& a, const TGCDate& b) { return std::tie(a.Yr, a.Mth, a.Day) < std::tie(b.Yr, b.Mth, b.Day); }

TDateAnswer GregorianOption(const std::string& text, std::string_view option)
{
    return CompleteTypedDate(ParseDateParts(text, option, FullDateForm), false, false, option);
}

}  // namespace

void AddDateOptions(CLI::App& app, DateOptions& o)
{
    auto* date = app.add_option("DATE", o.Date, "the date Y-M-D (Gregorian; lunar with --lunar)")->type_name("");
    auto* lunar =
        app.add_flag("--lunar", o.Lunar, "DATE is lunar (the year is the lunar year number)")->disable_flag_override();
    auto* leap = app.add_flag("--leap", o.Leap, "the lunar month of DATE is the leap month")->disable_flag_override();
    auto* from = app.add_option("--from", o.From, "first Gregorian date of a range")->type_name("DATE");
    auto* to = app.add_option("--to", o.To, "last Gregorian date of the range (inclusive)")->type_name("DATE");
    for (CLI::Option* range : {from, to}) {
        range->excludes(date);
        range->excludes(lunar);
        range->excludes(leap);
    }
}

namespace {

// The longest date line: {"gregorian":"2103-12-31","lunar":{"year":2103,
// "month":12,"leap":false,"day":30},"yearPillar":"癸亥","dayPillar":"癸亥",
// "weekday":6} and its line feed, 135 bytes.
constexpr std::size_t MaxDateLineBytes = 192;

// The numbers 00 to 99 as two digits each.
constexpr auto TwoDigits = [] {
    std::array<char, 200> t{};
    for (std::size_t i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Lays out the JSON line of one date at `p`, which has room for
// MaxDateLineBytes, from its constant pieces and the values; returns its end.
// Every piece has a size known here, so each is copied by a few moves,
// without a call: a calendar range is tens of thousands of these lines.
char* WriteDateLine(char* p, const TDateAnswer& a)
{
    const auto put = [&]<std::size_t N>(const char(&piece)[N]) {
        std::memcpy(p, piece, N - 1);
        p += N - 1;
    };
    const auto putTwoDigits = [&](unsigned v) {
        std::memcpy(p, &TwoDigits[2 * (v % 100)], 2);
        p += 2;
    };
    // Months, days and weekdays: one or two digits.
    const auto putNumber = [&](unsigned v) {
        if (v >= 10) {
            putTwoDigits(v);
            return;
        }
        *p++ = static_cast<char>('0' + v);
    };
    // A stem (1..10) and a branch (1..12), as a completed date has them.
    const auto putPillar = [&](std::uint8_t gon, std::uint8_t ji) {
        std::memcpy(p, GonName[gon <= 10 ? gon : 1].data(), NameBytes);
        std::memcpy(p + NameBytes, JiName[ji <= 12 ? ji : 1].data(), NameBytes);
        p += 2 * NameBytes;
    };
    // Years: four digits throughout the calendar's range.
    const auto putYear = [&](unsigned v) {
        putTwoDigits(v / 100);
        putTwoDigits(v);
    };
    put("{\"gregorian\":\"");
    putYear(a.GC.Yr);
    *p++ = '-';
    putTwoDigits(a.GC.Mth);
    *p++ = '-';
    putTwoDigits(a.GC.Day);
    put("\",\"lunar\":{\"year\":");
    putYear(a.LC.Yr);
    put(",\"month\":");
    putNumber(a.LC.Mth);
    if (a.LC.Leap) put(",\"leap\":true,\"day\":");
    else put(",\"leap\":false,\"day\":");
    putNumber(a.LC.Day);
    put("},\"yearPillar\":\"");
    putPillar(a.YrGon, a.YrJi);
    put("\",\"dayPillar\":\"");
    putPillar(a.DayGon, a.DayJi);
    put("\",\"weekday\":");
    putNumber(a.WeekDay);
    put("}\n");
    return p;
}

}  // namespace

void AppendDateLine(std::string& out, const TDateAnswer& a)
{
    char line[MaxDateLineBytes];
    out.append(line, static_cast<std::size_t>(WriteDateLine(line, a) - line));
}

void RunDateCommand(const CLI::App& app, const DateOptions& o, StdoutSink& out)
{
    const bool range = app.count("--from") > 0 || app.count("--to") > 0;
    if (!range) {
        if (app.count("DATE") == 0)
            throw UsageError("missing DATE: give a date Y-M-D, or a range --from Y-M-D --to Y-M-D");
        if (o.Leap && !o.Lunar) throw UsageError("--leap marks a lunar leap month and needs --lunar");
        const TDateAnswer a = CompleteTypedDate(ParseDateParts(o.Date, "date", FullDateForm), o.Lunar, o.Leap, "date");
        AppendDateLine(out.Buffer(), a);
        out.Flush();
        return;
    }
    if (app.count("--from") == 0) throw UsageError("missing --from: a range needs both --from Y-M-D and --to Y-M-D");
    if (app.count("--to") == 0) throw UsageError("missing --to: a range needs both --from Y-M-D and --to Y-M-D");
    const TGCDate first = GregorianOption(o.From, "--from").GC;
    const TGCDate last = GregorianOption(o.To, "--to").GC;
    if (Before(last, first))
        throw UsageError("--from " + GregorianText(first) + " lies after --to " + GregorianText(last) +
                         ": give --from on or before --to");
    const StopOnSignals stopOnSignals;
    // The lines are laid out in a block of their own and written from there,
    // a block at a time.
    out.Flush();
    std::array<char, StdoutSink::BlockSize> block;
    char* end = block.data();
    for (TDateAnswer day = *CompleteGregorianDate(first);; day = NextDateAnswer(day)) {
        end = WriteDateLine(end, day);
        const bool lastDay = day.GC == last;
        if (lastDay || static_cast<std::size_t>(block.data() + block.size() - end) < MaxDateLineBytes) {
            WriteStdout(std::string_view(block.data(), static_cast<std::size_t>(end - block.data())));
            end = block.data();
        }
        if (lastDay) break;
    }
}

}  // namespace ziwei::cli
