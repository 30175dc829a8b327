// A clock time's derivation as JSON: how the time on a clock at a place
// became the date and the two-hour period of a chart.
#pragma once

#include "cli/json_writer.h"
#include "core/birth_time.h"

namespace ziwei::cli {

// {"clockDate":"2000-01-15","clock":"00:20","place":"..","zone":"Asia/Shanghai",...}
void WriteBirthTimeJson(JsonWriter& w, const TBirthTime& t);

}  // namespace ziwei::cli
