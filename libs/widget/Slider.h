// A label switch that also fills a horizontal bar ("IMG_barra" under its root) in
// proportion to its value.
#pragma once

#include "libs/widget/LabelSwitch.h"

namespace Widgets {

class ClippedImage;

class Slider : public LabelSwitch {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kSliderTypeDescriptor;
    static constexpr const char* kBarName = "IMG_barra";

    Slider(const char* name, View* owner) : LabelSwitch(name, owner) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The switch's show, then the bar: clipped horizontally only, shown as "ShowSlider" says.
    void OnShow() override;
    // The switch's refresh, then the bar filled to value / last index. A list whose last
    // index is 0 or below fills nothing (the fraction would not be a number).
    void Refresh() override;
    void SetShowSlider(bool show);
    bool IsSliderShown() const { return m_bShowSlider; }
    ClippedImage* GetBar() const { return m_pBar; }
    // The fraction the bar shows for the value: value / last, 0 without a usable last.
    static float FillFraction(int32_t value, int32_t last);

private:
    ClippedImage* m_pBar = nullptr;
    bool m_bShowSlider = true;
};

} // namespace Widgets
