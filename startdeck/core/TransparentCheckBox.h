// A check box of a page drawn over the page's skin: its text in its own colour on no
// background, and a number its owner keeps in it.
#pragma once
#include "startdeck/core/TransparentStatic.h"

#include <cstdint>
#include <string>

namespace Startdeck {

class CTransparentCheckBox {
public:
    using Rect = CTransparentStatic::Rect;

    void Create(int id, const Rect& rect, bool visible)
    {
        m_iId = id;
        m_rect = rect;
        m_bVisible = visible;
    }
    void SetWindowText(std::string text) { m_text = std::move(text); }
    void SetTextColor(uint32_t colour) { m_uiColour = colour; }
    void SetCheck(bool on) { m_bChecked = on; }
    void Enable(bool on) { m_bEnabled = on; }
    void Show(bool on) { m_bVisible = on; }
    void SetTag(int32_t tag) { m_iTag = tag; }

    int Id() const { return m_iId; }
    const Rect& WindowRect() const { return m_rect; }
    const std::string& Text() const { return m_text; }
    uint32_t TextColour() const { return m_uiColour; }
    bool GetCheck() const { return m_bChecked; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    int32_t Tag() const { return m_iTag; }
    bool HitTest(int x, int y) const
    {
        return m_bVisible && m_bEnabled && m_rect.Contains(x, y);
    }

private:
    int m_iId = 0;
    Rect m_rect;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    std::string m_text;
    uint32_t m_uiColour = 0;
    int32_t m_iTag = 9;
};

} // namespace Startdeck
