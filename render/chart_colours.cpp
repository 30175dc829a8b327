/*
 * Unpacks the stored ARGB values into QColor, pulling an out-of-range layer to the table's nearest
 * end.
 */
#include "render/chart_colours.h"

#include <algorithm>
#include <cstddef>

namespace ziwei {

QColor LayerColour(int layer)
{
    return QColor::fromRgba(LayerColours[static_cast<std::size_t>(std::clamp(layer, 0, LayerCount))]);
}

QColor PartnerColour() { return QColor::fromRgba(PartnerFill); }

}  // namespace ziwei
