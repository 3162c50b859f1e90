// The skinned button's states and what it paints.
#include "startdeck/core/xSkinButton.h"

#include <algorithm>

namespace Startdeck {

namespace {
// An id without a known bitmap becomes 0, so the rest of the class only has to test for 0, and
// SetSkin can dereference the mask's size once m_iMask is non-zero.
int Known(int id) { return id != 0 && LauncherBitmapSize(id) ? id : 0; }
} // namespace

void CxSkinButton::Subclass(uint32_t style)
{
    const uint32_t s = style & 0xFFFF;
    // Both bits of the check box value must be set. A radio style of 9 gives 9 & 3 = 1, so it
    // falls through to the next test.
    if ((s & kAutoCheckBox) == kAutoCheckBox) m_kind = CheckBox;
    else if ((s & kAutoRadioButton) == kAutoRadioButton) m_kind = Radio;
    else m_kind = Push;
    if (m_kind == Push) m_bChecked = false;
}

void CxSkinButton::SetSkin(int normal, int down, int over, int disabled, int focus, int mask, int drawMode,
                           bool border, int focusMargin, uint16_t textFormat)
{
    m_iNormal = Known(normal);
    m_iDown = Known(down);
    m_iOver = Known(over);
    m_iFocus = Known(focus);
    // The fallback to the normal image happens before the lookup: a non-zero disabled id that has
    // no bitmap ends as 0, not as the normal image.
    m_iDisabled = Known(disabled != 0 ? disabled : normal);
    m_iDrawMode = std::clamp(drawMode, 0, 2);
    m_bBorder = border;
    m_iFocusMargin = std::max(focusMargin, 0);
    m_iMask = Known(mask);
    // Must be emptied first, as a skin without a mask would otherwise keep the previous skin's
    // shape.
    m_region.clear();
    if (m_iMask != 0) {
        const BitmapSize size = *LauncherBitmapSize(m_iMask);
        // White is the key colour, so white mask pixels lie outside the shape and any other colour
        // lies inside.
        m_region = BuildRegionFromMask(LauncherBitmapPixels(m_iMask), size.width, size.height, Rgb(255, 255, 255));
        if (m_iDrawMode == 0) Move(m_rect.left, m_rect.top, size.width, size.height);
    }
    m_uiTextFormat = textFormat;
}

uint32_t CxSkinButton::SetTextColor(uint32_t colour)
{
    const uint32_t old = m_uiTextColour;
    m_uiTextColour = colour;
    return old;
}

uint32_t CxSkinButton::SetDisabledTextColor(uint32_t colour)
{
    const uint32_t old = m_uiDisabledColour;
    m_uiDisabledColour = colour;
    // Compared with the text colour of this moment. When both are equal the flag is off, and
    // disabled text then follows later SetTextColor calls.
    m_bDisabledColour = colour != m_uiTextColour;
    return old;
}

void CxSkinButton::OnLButtonDown()
{
    // Hover stays off for the whole press, because OnMouseMove returns early until the button is
    // released.
    m_bHovering = false;
    m_bPushed = true;
    m_bCapture = true;
    m_bPressing = true;
}

bool CxSkinButton::OnLButtonUp(bool over)
{
    // Worked out before the flags below are cleared. If OnKillFocus has dropped the capture
    // meanwhile, the release is no click.
    const bool clicked = m_bCapture && over && m_bEnabled;
    if (clicked && m_kind == CheckBox) SetCheck(!m_bChecked);
    else if (clicked && m_kind == Radio) SetCheck(true);
    m_bPressing = false;
    m_bPushed = false;
    m_bCapture = false;
    return clicked;
}

void CxSkinButton::OnMouseMove(bool over)
{
    if (m_bPressing && m_bCapture) {
        m_bPushed = over; // dragged off shows released, back on pushed again
        return;
    }
    if (!m_bHovering && over) m_bHovering = true;
}

void CxSkinButton::OnMouseLeave() { m_bHovering = false; }

void CxSkinButton::OnKillFocus()
{
    m_bFocused = false;
    if (!m_bCapture) return;
    m_bCapture = false;
    m_bPressing = false;
    m_bPushed = false;
}

void CxSkinButton::OnSpace()
{
    if (m_kind == CheckBox) SetCheck(!m_bChecked);
    else if (m_kind == Radio) SetCheck(true);
}

void CxSkinButton::SetCheck(bool checked)
{
    m_bChecked = m_kind != Push && checked;
    // The others are cleared through OnUncheck, which only resets their flag, so the calls don't
    // cascade. The group may contain this button itself, and unchecking a radio button leaves the
    // others alone.
    if (m_kind == Radio && m_bChecked)
        for (CxSkinButton* other : m_group)
            if (other != this) other->OnUncheck();
}

int CxSkinButton::CurrentBitmap() const
{
    if (!m_bEnabled) return m_iDisabled;
    if (m_bPushed || m_bChecked) return m_iDown;
    // Without a normal image, the hover and focus images are not used either.
    if (m_iNormal == 0) return 0;
    if (m_bHovering && m_iOver != 0) return m_iOver;
    if (m_bFocused && m_iFocus != 0) return m_iFocus;
    return m_iNormal;
}

uint32_t CxSkinButton::CurrentTextColour() const
{
    if (!m_bEnabled) return m_bDisabledColour ? m_uiDisabledColour : m_uiTextColour;
    // Repeats the conditions under which CurrentBitmap picks the hover image, so the two must be
    // changed together.
    if (!m_bPushed && !m_bChecked && m_iNormal != 0 && m_bHovering && m_iOver != 0) return m_uiHoverColour;
    return m_uiTextColour;
}

CxSkinButton::Rect CxSkinButton::TextRect() const
{
    // A positive vertical offset moves the text up, and the horizontal one shifts only the left
    // edge. For a 100 x 30 button with margin 3 and offsets 0 and 2, this gives left 5, top -2,
    // right 95, bottom 28.
    Rect t{m_iFocusMargin + m_iTextOffsetX + 2, -m_iTextOffsetY, m_rect.Width() - m_iFocusMargin - 2,
           m_rect.Height() - m_iTextOffsetY};
    if (m_bEnabled && (m_bPushed || m_bChecked)) {
        ++t.left;
        ++t.right;
        ++t.top;
        ++t.bottom;
    }
    return t;
}

bool CxSkinButton::HitTest(int x, int y) const
{
    if (!m_rect.Contains(x, y)) return false;
    if (m_region.empty()) return true;
    // The region is kept in button coordinates, so the parent's point is shifted first.
    const int bx = x - m_rect.left, by = y - m_rect.top;
    return std::any_of(m_region.begin(), m_region.end(),
                       [&](const Rect& r) { return r.Contains(bx, by); });
}

void CxSkinButton::TileBitmap(std::vector<uint32_t>& canvas, int w, int h, const Image& image)
{
    if (!image.Valid() || canvas.size() < size_t(w) * size_t(h)) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) canvas[size_t(y) * size_t(w) + size_t(x)] = image.At(x % image.width, y % image.height);
}

void CxSkinButton::DrawBitmap(std::vector<uint32_t>& canvas, int w, int h, const Image& image, const Image* mask,
                              int drawMode)
{
    // The size checks also protect the divisions by w and h in the stretched mode.
    if (!image.Valid() || w <= 0 || h <= 0 || canvas.size() < size_t(w) * size_t(h)) return;
    if (drawMode == 2) {
        TileBitmap(canvas, w, h, image);
        return;
    }
    // The source pixel of a target pixel, or none where a natural-size copy does not reach.
    auto source = [&](const Image& from, int x, int y, uint32_t& out) {
        int sx = x, sy = y;
        if (drawMode == 1) {
            // The 64-bit product can't overflow, and x < w keeps the result inside the image: a
            // 10-pixel image on a width of 25 maps x = 24 to 240 / 25 = 9.
            sx = int(int64_t(x) * from.width / w);
            sy = int(int64_t(y) * from.height / h);
        }
        if (sx >= from.width || sy >= from.height) return false;
        out = from.At(sx, sy);
        return true;
    };
    const bool masked = mask && mask->Valid();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& target = canvas[size_t(y) * size_t(w) + size_t(x)];
            uint32_t img = 0, m = 0;
            if (!source(image, x, y, img)) continue;
            if (!masked) {
                target = img;
                continue;
            }
            // Image XOR, mask AND, image XOR: the image under black, the old pixel under white.
            if (!source(*mask, x, y, m)) m = 0xFFFFFF;
            // With m = 0 only img remains; with m = 0xFFFFFF the two XORs cancel and the old pixel
            // returns. Other mask colours choose bit by bit, and the top byte is cleared.
            target = (((target ^ img) & m) ^ img) & 0xFFFFFF;
        }
}

std::vector<CxSkinButton::Rect> CxSkinButton::BuildRegionFromMask(const std::vector<uint32_t>& pixels, int width,
                                                                  int height, uint32_t key)
{
    std::vector<Rect> runs;
    // An empty result, from here or from a mask entirely in the key colour, makes HitTest accept
    // the full rectangle.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return runs;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
        int x = 0;
        while (x < width) {
            while (x < width && row[x] == key) ++x;
            const int start = x;
            while (x < width && row[x] != key) ++x;
            // Key pixels at the end of a row leave x equal to start, so no empty run is stored. A
            // row of key, other, other, key gives one run from 1 to 3, right edge excluded.
            if (x > start) runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

} // namespace Startdeck
