// `ziwei-cli people`: the people book from the command line. Adds, lists,
// shows, changes, removes, exports and imports persons, each change in one
// transaction; `ziwei-cli chart --person ID` charts a stored person.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/clock_options.h"
#include "cli/stdout_sink.h"
#include "store/people_book.h"

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

// The option values of one people call, as typed.
struct PeopleOptions {
    std::string Db;
    std::string Id;
    std::string Name, Notes, Birth, Hour, HourItem, Gender;
    ClockOptions Clock;  // --clock, --place, --tz, --longitude, --solar-time, --dst
    bool Lunar = false, Leap = false;
    std::string Search, Sort, Format;
    std::string Output, Source;
    std::string Transformations, LeapMonth, LateZi;  // the rule options, in the order of ChartRuleTable
};

// Declares `people` and its commands on `app`, bound to `o`; returns `people`.
CLI::App* AddPeopleCommands(CLI::App& app, PeopleOptions& o);

// "ziwei-cli people list" and so on: the command that was parsed, for messages.
std::string ParsedPeopleCommand(const CLI::App& people);

// Runs the parsed people command. UsageError for mistakes in the command line
// (and an unknown id), store::StoreError when the book cannot be used;
// nothing is written to `out` and the book is unchanged then.
void RunPeopleCommand(const CLI::App& people, const PeopleOptions& o, StdoutSink& out);

// The `--db FILE` option of a command that uses the book.
void AddDbOption(CLI::App& command, std::string& db);
// The book that `command` names with --db, or the default.
store::TBookLocation BookLocationOf(const CLI::App& command, const std::string& db);

// A person's id as typed: a whole number from 1 on.
std::int64_t ParsePersonId(std::string_view text, std::string_view what);

// The stored person `id`, or UsageError naming the book when there is none.
store::TPerson FindPerson(store::PeopleBook& book, std::int64_t id);

}  // namespace ziwei::cli
