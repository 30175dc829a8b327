// Persons of the people book as JSON: the objects that `people list --format
// json`, `people show --format json` and `people export` write, one per line,
// and that `people import` reads back.
//
//   {"id":3,"name":"王小明","gender":"male",
//    "birth":{"calendar":"lunar","date":"2023-02-01","leap":true,"hourItem":13},
//    "notes":"…","created":"2024-02-10T10:30:00Z","changed":"2024-03-01T08:15:00Z"}
//
// A birth given as a clock time has "clock" in place of "hourItem":
//   "clock":{"time":"12:30","place":"北京","zone":"Asia/Shanghai","longitude":116.41,
//            "solarTime":"none","dst":"on"}
// A member that is empty is left out: "leap" unless true, empty notes, the
// place when zone and longitude were given directly, and "dst" unless chosen.
#pragma once

#include <string>
#include <string_view>

#include "cli/json_writer.h"
#include "store/people_book.h"

namespace ziwei::cli {

// Writes one person; without `withNotes` the notes member is left out.
void WritePersonJson(JsonWriter& w, const store::TPerson& p, bool withNotes);

// Reads one person object; throws UsageError saying which member is wrong
// (never quoting the notes). "id", "notes", "created" and "changed" may be
// left out: a new id, no notes, the time of the import.
store::TPerson ReadPersonJson(std::string_view line);

}  // namespace ziwei::cli
