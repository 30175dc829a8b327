// The drawn chart's colours: the seven layers', the inks of its stars and
// small print, the tints of the Life and Body palaces, and the boxes of its
// badges and of a partner's tags.
#pragma once

#include <QColor>

#include <array>

#include "core/layer_names.h"

namespace ziwei {

// Colours of the seven layers, used by their tags and palace names: natal
// red, decade blue, minor limit violet, year green, month ochre, day near
// black, hour magenta. Chosen so that each pair stays apart for readers with
// any of the three kinds of colour blindness, and dark enough to carry white
// text; every tag also names its layer, so colour is never the only cue.
inline constexpr std::array<QRgb, LayerCount + 1> LayerColours{0xff000000, 0xff991100, 0xff3377cc, 0xff442277,
                                                               0xff005544, 0xffaa6600, 0xff111111, 0xffbb3388};

inline constexpr QRgb MainInk = 0xff1a1a1a;
inline constexpr QRgb StarInk = 0xff202020;
inline constexpr QRgb MaleficInk = 0xff6d2a1a;
inline constexpr QRgb MinorInk = 0xff454545;
inline constexpr QRgb CycleInk = 0xff5f5f5f;
inline constexpr QRgb LifeTint = 0xfffcefe8;
inline constexpr QRgb BodyTint = 0xffedf3fb;
inline constexpr QRgb BodyTagFill = 0xff37474f;
// The pale box of an inward 自化 tag, whose text takes the kind's colour.
inline constexpr QRgb InwardTagFill = 0xfff4f1ea;
// A partner's tags (合盤): a teal that none of the layers uses.
inline constexpr QRgb PartnerFill = 0xff00796b;

// The colour of a layer's tags and names (layer 1 natal .. 7 flow hour).
QColor LayerColour(int layer);

// The colour of a partner's tags.
QColor PartnerColour();

}  // namespace ziwei
