/*
 * Sizes a tag's box from its font's pixel size, widening the text's box only sideways.
 */
#include "render/chart_picture.h"

namespace ziwei {

double TagBoxPad(const QFont& font) { return font.pixelSize() * 0.22; }

QRectF ItemBox(const TPictureItem& item)
{
    if (!item.Fill.isValid()) return item.Rect;
    const double pad = TagBoxPad(item.Font);
    return item.Rect.adjusted(-pad, 0, pad, 0);
}

}  // namespace ziwei
