// Why an entered birth or target gives no chart, in the window's language:
// the core decides what is wrong and names the fault; these texts say it to
// the user with what they typed.
#pragma once

#include <string>

#include "core/birth_time.h"
#include "core/moment.h"
#include "core/places.h"

namespace ziwei {

// Why a clock time at a place gives no period, naming the place, zone or
// longitude typed where the fault lies in them.
std::string BirthTimeFaultText(BirthTimeFault fault, const TClockEntry& entry);

// Why a birth (or with `target`, a chart's target) was refused by the step
// that fills the request.
std::string MomentRefusalText(const TMomentRefusal& refusal, const TMoment& moment, bool target);

// A town as a list of towns shows it: "台北 Taipei, Taiwan  (Asia/Taipei,
// 121.532°E)", the Chinese name first where known.
std::string PlaceListText(const TPlace& p);

}  // namespace ziwei
