// A picture shown only in part: a fraction of it along one or both axes (a gauge, a bar's
// slider).
#pragma once
#include <cstdint>

#include "libs/widget/Image.h"

namespace Widgets {

class ClippedImage : public Image {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kClippedImageTypeDescriptor;
    // Axis flags: 2 clips horizontally with the first fraction, 1 vertically with the
    // second, 3 both.
    static constexpr uint8_t kClipVertical = 1;
    static constexpr uint8_t kClipHorizontal = 2;

    // Flags 0 clip nothing: the picture is shown whole (an Image would do).
    ClippedImage(const char* name, uint8_t stretchDirection, uint8_t axisFlags);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "Percentage" and "StretchDirection" besides the widget's.
    void RegisterDataProperties() override;

    // Horizontal and vertical fill fractions (1 = the whole picture).
    void SetPercentage(float horizontal, float vertical);
    void SetPercentageVector(const ZUN::GVector2& fractions) { SetPercentage(fractions.x, fractions.y); }
    // Non-zero: the vertical fill starts from the other edge (the descriptor's "DirectionY").
    void SetStretchDirection(bool fromOtherEdge) { m_uiStretchDirection = fromOtherEdge ? 1 : 0; }
    // "Y" 1, "X" 2, "XY" or "YX" 3; other texts change nothing.
    void SetStretchAxes(const ZUN::TString& text);
    void SetAxisFlags(uint8_t flags) { m_uiAxisFlags = flags; }
    void SetClipFlag(uint8_t flag) { m_uiClipFlags |= flag; }

    float GetHorizontalFraction() const { return m_afPercentage[0]; }
    float GetVerticalFraction() const { return m_afPercentage[1]; }
    uint8_t GetStretchDirection() const { return m_uiStretchDirection; }
    uint8_t GetAxisFlags() const { return m_uiAxisFlags; }
    uint8_t GetClipFlags() const { return m_uiClipFlags; }
    // The fractions the drawing applies: 1 on an axis its flags do not clip.
    float GetShownHorizontal() const { return (m_uiAxisFlags & kClipHorizontal) ? m_afPercentage[0] : 1.0f; }
    float GetShownVertical() const { return (m_uiAxisFlags & kClipVertical) ? m_afPercentage[1] : 1.0f; }

private:
    bool OnPercentageData(DataView::IModel* model);
    bool OnStretchData(DataView::IModel* model);

    float m_afPercentage[2] = {1.0f, 1.0f};
    float m_afClipRect[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    uint8_t m_uiStretchDirection;
    uint8_t m_uiAxisFlags;
    uint8_t m_uiClipFlags = 0;
};

} // namespace Widgets
