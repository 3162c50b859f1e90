// How a transparent static lays its text out.
#include "startdeck/core/TransparentStatic.h"

namespace Startdeck {

uint32_t CTransparentStatic::TextFormat(uint32_t style)
{
    uint32_t format = 0;
    if (style & kStyleRight) format |= kDrawRight;
    if (style & kStyleCenter) format |= kDrawCenter;
    if (style & kStyleCenterImage) format |= kDrawVCenter | kDrawSingleLine;
    if (style & kStyleNoPrefix) format |= kDrawNoPrefix;
    if (style & kStyleEllipsisMask) format |= kDrawWordEllipsis;
    if (style & kStyleEndEllipsis) format |= kDrawEndEllipsis;
    if (style & kStylePathEllipsis) format |= kDrawPathEllipsis;
    // Only a plain text without ellipsis or single-line centring wraps at words.
    if (!(style & (kStyleEllipsisMask | kStyleCenterImage | kStyleLowBits))) format |= kDrawWordBreak;
    return format;
}

} // namespace Startdeck
