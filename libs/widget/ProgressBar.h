// A bar showing a value within a range: the slider picture cut to value / maximum, or one of
// ten step marks; in step mode the range frame matching the maximum shows too.
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include <array>
#include <cstdint>
#include <memory>

#include "libs/plixplayer/MovieInterface.h"
#include "libs/widget/ClippedImage.h"

namespace Widgets {

class ProgressBar : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kProgressBarTypeDescriptor;
    static constexpr uint32_t kNoValue = 999999;
    static constexpr int32_t kSteps = 10;
    enum : int32_t { kModeClip = 0, kModeSteps = 1 };

    explicit ProgressBar(const char* name);
    ~ProgressBar() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The slider, whose cut is drawn again when it binds.
    bool OnOffer(CXR_ZPlacedObj* object) override;
    // The widget's five, then "Value" and "Range".
    void RegisterDataProperties() override;

    // The value is kept inside the range (a bar without a value takes the maximum).
    void SetRange(uint32_t minimum, uint32_t maximum);
    void SetValue(uint32_t value);
    // (minimum, maximum) as floats, each truncated (negative ones count as 0).
    void SetRangeVector(const ZUN::GVector2& range);
    void SetMode(int32_t mode) { m_iMode = mode; }
    void SetSliderName(const char* name) { m_oSlider.SetName(name); }
    void ShowValueAsClip();
    void ShowValueAsSteps();

    uint32_t GetMinimum() const { return m_uiMinimum; }
    uint32_t GetMaximum() const { return m_uiMaximum; }
    uint32_t GetValue() const { return m_uiValue; }
    int32_t GetMode() const { return m_iMode; }
    ClippedImage& GetSlider() { return m_oSlider; }
    // 1 ... 10.
    CXR_ZMovieInterface& GetRangeFrame(int32_t i) { return *m_aRange[size_t(i - 1)]; }
    CXR_ZMovieInterface& GetStepMark(int32_t i) { return *m_aSteps[size_t(i - 1)]; }

private:
    bool OnValueData(DataView::IModel* model);
    bool OnRangeData(DataView::IModel* model);

    uint32_t m_uiMinimum = 0;
    uint32_t m_uiMaximum = 1;
    uint32_t m_uiValue = kNoValue;
    std::array<std::unique_ptr<CXR_ZMovieInterface>, kSteps> m_aRange;
    std::array<std::unique_ptr<CXR_ZMovieInterface>, kSteps> m_aSteps;
    ClippedImage m_oSlider{"IMG_slider", false, ClippedImage::kHorizontal};
    int32_t m_iMode = kModeClip;
};

} // namespace Widgets
