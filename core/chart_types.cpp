/*
 * Scans the chart table for a name; rows without one can never match.
 */
#include "core/chart_types.h"

#include "core/ascii.h"

namespace ziwei {

std::optional<int> ChartTypeByName(std::string_view name)
{
    for (const TChartType& t : ChartTypes)
        if (!t.Name.empty() && EqualsIgnoringCase(name, t.Name)) return t.PType;
    return std::nullopt;
}

}  // namespace ziwei
