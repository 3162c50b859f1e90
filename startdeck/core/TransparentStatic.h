// A text of a page drawn straight over the page's skin: no background of its own, its
// colour chosen by the page, its alignment and wrapping taken from its static style.
#pragma once
#include "startdeck/core/xSkinButton.h"

#include <cstdint>
#include <string>

namespace Startdeck {

class CTransparentStatic {
public:
    // Static styles as the templates give them.
    static constexpr uint32_t kStyleCenter = 0x1;
    static constexpr uint32_t kStyleRight = 0x2;
    static constexpr uint32_t kStyleLowBits = 0x0C;
    static constexpr uint32_t kStyleNoPrefix = 0x80;
    static constexpr uint32_t kStyleCenterImage = 0x200;
    static constexpr uint32_t kStyleEndEllipsis = 0x4000;
    static constexpr uint32_t kStylePathEllipsis = 0x8000;
    static constexpr uint32_t kStyleEllipsisMask = 0xC000;
    // Text-drawing flags.
    static constexpr uint32_t kDrawCenter = 0x1;
    static constexpr uint32_t kDrawRight = 0x2;
    static constexpr uint32_t kDrawVCenter = 0x4;
    static constexpr uint32_t kDrawWordBreak = 0x10;
    static constexpr uint32_t kDrawSingleLine = 0x20;
    static constexpr uint32_t kDrawNoPrefix = 0x800;
    static constexpr uint32_t kDrawPathEllipsis = 0x4000;
    static constexpr uint32_t kDrawEndEllipsis = 0x8000;
    static constexpr uint32_t kDrawWordEllipsis = 0x40000;

    using Rect = CxSkinButton::Rect;

    // The text-drawing flags a static of this style paints with.
    static uint32_t TextFormat(uint32_t style);

    void Create(int id, const Rect& rect, uint32_t style, bool visible)
    {
        m_iId = id;
        m_rect = rect;
        m_uiStyle = style;
        m_bVisible = visible;
    }
    void SetWindowText(std::string text) { m_text = std::move(text); }
    void SetTextColor(uint32_t colour) { m_uiColour = colour; }
    void Show(bool on) { m_bVisible = on; }

    int Id() const { return m_iId; }
    const Rect& WindowRect() const { return m_rect; }
    const std::string& Text() const { return m_text; }
    uint32_t TextColour() const { return m_uiColour; }
    uint32_t Format() const { return TextFormat(m_uiStyle); }
    bool IsVisible() const { return m_bVisible; }

private:
    int m_iId = 0;
    Rect m_rect;
    uint32_t m_uiStyle = 0;
    bool m_bVisible = true;
    std::string m_text;
    uint32_t m_uiColour = 0; // black until the page says otherwise
};

} // namespace Startdeck
