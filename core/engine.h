// The chart computation: one pass over a chart request that fills a chart model.
#pragma once

#include <stdexcept>
#include <string>

#include "core/chart_model.h"
#include "core/request.h"

namespace ziwei {

// Raised when a request cannot be computed; what() says why, in words a user
// can act on.
class ChartRequestError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Why the request cannot be computed for its plate, chart type and rule
// choices; empty when it can.
std::string RequestProblem(const TChartRequest& req);

// The request as the engine charts it: `req` itself, or under the "next
// day" reading of late 子 a late-子 birth moved to the next day's early 子
// (which may begin the next lunar year). Throws ChartRequestError when
// RequestProblem(req) is not empty.
TChartRequest ChartedRequest(const TChartRequest& req);

// Resets `chart` and computes the whole chart of `req` into it, under the rule
// choices `req.Rules`.
// Throws ChartRequestError (leaving `chart` untouched) when RequestProblem(req)
// is not empty.
void ComputeChart(const TChartRequest& req, TChart& chart);

}  // namespace ziwei
