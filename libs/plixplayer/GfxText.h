// The text renderers of edit texts: a text is laid out once into positioned copies of its
// font's glyphs and then drawn every frame as textured quads into the current UI layer.
// The layout itself is shared with the widgets that measure texts.
#pragma once
#include <cstdint>

#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/Glyph.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

class CXR_ZEditText;
class CXR_ZFont;
class CXR_ZPlacedObj;
namespace UI {
class MT_Renderer;
}

class CXR_ZGfxText {
public:
    // Alignment codes: vertical 1 centred, 4 bottom, other values (3) top; horizontal 0 left,
    // 1 centred, 2 right, other values left.
    enum : int32_t { kVCentre = 1, kVTop = 3, kVBottom = 4 };
    enum : int32_t { kHLeft = 0, kHCentre = 1, kHRight = 2 };
    // What one layout holds at most; a longer text stops there and is reported.
    static constexpr uint32_t kMaxGlyphs = 2048;
    static constexpr uint32_t kMaxLines = 256;
    static constexpr char16_t kColourMarker = 247;

    virtual ~CXR_ZGfxText() = default;
    virtual void Init(CXR_ZEditText* owner) { m_pOwner = owner; }
    virtual void SetText(const char16_t* text, int32_t verticalCode) = 0;
    virtual void Draw(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, bool applyColour,
                      const CXR_ZColorTransform& colour, const uint32_t* drawArgument) = 0;
    virtual void Reset() {}
    virtual void Release() {}
    virtual void GetBounds(CXR_ZRect* out) const = 0;
    virtual bool Overflows(const CXR_ZPlacedObj* placed) const { return m_bOverflow; }
    virtual bool IsSameText(const char16_t* text) const { return true; }

    CXR_ZEditText* GetOwner() const { return m_pOwner; }

    // Lays `text` out in `box`. With no glyph array it only measures. True when the text
    // fits the box's width at scale 1; a text past kMaxGlyphs or kMaxLines is cut there,
    // answers false and sets `truncated`. `size` multiplies the font's glyphs, advances and
    // line height (an edit text's GetTextSize: its lines as tall as its page says).
    static bool LayoutText(const char16_t* text, const CXR_ZRect& box, const CXR_ZFont* font, int32_t verticalCode,
                           int32_t horizontalCode, CXR_ZRect* outBounds, CXR_ZGlyph* glyphs, uint32_t* outCount,
                           float condensing, float* outScale, bool* truncated = nullptr, float size = 1.0f);

    // What a font's glyphs are multiplied by to draw its lines `height` tall: the height over
    // the font's line height (its space's); 1 without a height, a font or a space. Edit texts
    // and static text records alike take their size from it.
    static float SizeForHeight(const CXR_ZFont* font, uint16_t height);

    // A packed colour through a colour transform.
    static uint32_t ApplyColour(uint32_t argb, const CXR_ZColorTransform& t);

protected:
    CXR_ZEditText* m_pOwner = nullptr;
    bool m_bOverflow = false;
};
