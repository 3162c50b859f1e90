// One glyph of a UI font: its quad, where it sits in the font's page texture and its size.
// Text layouts copy glyphs and move their quads; the font's own glyphs are never changed.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace ZUN {
class ITexture;
}

struct CXR_ZGlyph {
    static constexpr uint16_t kColourMarkerCode = 247;

    // Corners (0, 0), (0, h), (w, 0), (w, h); once laid out, the first is the glyph's place.
    ZUN::GVector2 m_aCorner[4];
    // Texture coordinates of the same corners.
    ZUN::GVector2 m_aTexCoord[4];
    ZUN::GVector2 m_vSize;
    ZUN::GVector2 m_vPosition; // set by a layout: where the quad's first corner goes
    ZUN::ITexture* m_pTexture = nullptr; // the font's page (the font holds the reference)
    uint16_t m_uiCode = 0;
    bool m_bColourMarker = false; // the glyph of code 247, which switches colours
    uint16_t m_uiLine = 0;        // set by a layout: the line the glyph was placed on
};
