// The launcher's button: painted from bitmaps, shaped by a mask, with hover and pushed
// images and its caption drawn over them. It is a push button, a check box or a radio
// button, the last two with their checking done here as painted buttons lose the system's.
#pragma once
#include "startdeck/art/LauncherBitmaps.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Startdeck {

class CxSkinButton {
public:
    enum Kind { Push = 0, CheckBox = 2, Radio = 4 };
    // Button styles as the templates give them.
    static constexpr uint32_t kAutoCheckBox = 3;
    static constexpr uint32_t kAutoRadioButton = 9;
    // Text format flags.
    static constexpr uint16_t kTextLeft = 0;
    static constexpr uint16_t kTextCenter = 1;

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
        bool operator==(const Rect&) const = default;
    };

    // Fixes the kind from the button style (low 16 bits).
    void Subclass(uint32_t style);
    Kind GetKind() const { return m_kind; }

    // Bitmap ids, 0 for none; a disabled id of 0 takes the normal one. With a mask the
    // window takes the mask's shape, and in draw mode 0 its size.
    void SetSkin(int normal, int down, int over, int disabled, int focus, int mask, int drawMode, bool border,
                 int focusMargin, uint16_t textFormat);

    uint32_t SetTextColor(uint32_t colour);
    uint32_t SetDisabledTextColor(uint32_t colour);
    void SetHoverTextColor(uint32_t colour) { m_uiHoverColour = colour; }
    void SetTextOffsetX(int16_t x) { m_iTextOffsetX = x; }
    void SetTextOffsetY(int16_t y) { m_iTextOffsetY = y; }
    void SetCaption(std::string text) { m_caption = std::move(text); }
    const std::string& Caption() const { return m_caption; }
    void Move(int x, int y, int width, int height) { m_rect = {x, y, x + width, y + height}; }
    const Rect& WindowRect() const { return m_rect; }
    void Enable(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetFocus(bool on) { m_bFocused = on; }
    void Show(bool on) { m_bVisible = on; }
    bool IsVisible() const { return m_bVisible; }

    // The other members of this button's group (radio buttons clear them when checked).
    void SetGroup(std::vector<CxSkinButton*> group) { m_group = std::move(group); }

    // Mouse and keys, `over` telling whether the cursor is on the button.
    void OnLButtonDown();
    // True when the release completes a click (pressed on the button and released on it).
    bool OnLButtonUp(bool over);
    void OnMouseMove(bool over);
    void OnMouseLeave();
    void OnKillFocus();
    void OnSpace();

    // The pushed state, as the press shows it.
    void SetState(bool pushed) { m_bPushed = pushed; }
    bool IsPushed() const { return m_bPushed; }
    void SetCheck(bool checked);
    bool GetCheck() const { return m_bChecked; }
    // Another member of the group was checked.
    void OnUncheck() { m_bChecked = false; }
    bool IsHovering() const { return m_bHovering; }

    // What a paint shows now: the bitmap (0 for a plain button-face fill), the text colour
    // and the rectangle the caption is drawn into (button coordinates).
    int CurrentBitmap() const;
    uint32_t CurrentTextColour() const;
    Rect TextRect() const;
    uint16_t TextFormat() const { return m_uiTextFormat; }
    int DrawMode() const { return m_iDrawMode; }
    int MaskBitmap() const { return m_iMask; }
    // The window's shape in button coordinates: one-pixel-high runs; empty for a rectangle.
    const std::vector<Rect>& Region() const { return m_region; }

    // Whether a point of the parent's client area falls on the button's shape.
    bool HitTest(int x, int y) const;

    // A bitmap's pixels (0x00BBGGRR, rows top to bottom).
    struct Image {
        const std::vector<uint32_t>* pixels = nullptr;
        int width = 0, height = 0;
        uint32_t At(int x, int y) const { return (*pixels)[size_t(y) * size_t(width) + size_t(x)]; }
        bool Valid() const { return pixels && width > 0 && height > 0 && pixels->size() >= size_t(width) * size_t(height); }
    };
    // Draws the image over `canvas` (w x h, holding what lies under the button) by draw mode:
    // stretched (1), from its origin at natural size (0) or tiled (2); with a mask its black
    // pixels show the image and its white ones the canvas as it was.
    static void DrawBitmap(std::vector<uint32_t>& canvas, int w, int h, const Image& image, const Image* mask,
                           int drawMode);
    static void TileBitmap(std::vector<uint32_t>& canvas, int w, int h, const Image& image);

    // The runs of pixels that differ from the key colour, row by row (0x00BBGGRR pixels,
    // rows top to bottom).
    static std::vector<Rect> BuildRegionFromMask(const std::vector<uint32_t>& pixels, int width, int height,
                                                 uint32_t key);

private:
    Kind m_kind = Push;
    bool m_bChecked = false;
    bool m_bHovering = false;
    bool m_bPressing = false;
    bool m_bPushed = false;
    bool m_bCapture = false;
    bool m_bEnabled = true;
    bool m_bFocused = false;
    bool m_bVisible = true;
    int m_iNormal = 0, m_iDown = 0, m_iOver = 0, m_iDisabled = 0, m_iFocus = 0, m_iMask = 0;
    int m_iDrawMode = 1;
    bool m_bBorder = false;
    int m_iFocusMargin = 0;
    int16_t m_iTextOffsetX = 0;
    int16_t m_iTextOffsetY = 0;
    uint16_t m_uiTextFormat = kTextCenter;
    uint32_t m_uiTextColour = 0;
    uint32_t m_uiHoverColour = 0;
    uint32_t m_uiDisabledColour = 0;
    bool m_bDisabledColour = false;
    Rect m_rect;
    std::vector<Rect> m_region;
    std::string m_caption;
    std::vector<CxSkinButton*> m_group;
};

} // namespace Startdeck
