// A bar of a page: a value between a minimum and a maximum, drawn either by clipping its
// slider picture ("IMG_slider") or by showing one of its ten step marks ("MOV_bar_1" ...),
// over ten step frames ("MOV_barra_01" ...).
#pragma once
#include <cstdint>

#include "libs/plixplayer/MovieInterface.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class ProgressBar : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kProgressBarTypeDescriptor;
    static constexpr uint32_t kNoValue = 999999;
    static constexpr int kSteps = 10;
    // Modes: clip the slider, or show one step mark.
    static constexpr int32_t kModeSlider = 0;
    static constexpr int32_t kModeSteps = 1;

    // A step frame or mark: a plain binding named after its place.
    class Step : public CXR_ZMovieInterface {
    public:
        void Name(const char* name) { SetBindingName(name); }
    };

    explicit ProgressBar(const char* name);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "Value" and "Range" besides the widget's.
    void RegisterDataProperties() override;

    // Stores the range, then clamps the value to the maximum and afterwards to the minimum
    // (a bar without a value takes the maximum); in step mode the frame of the maximum's
    // index is the one shown.
    void SetRange(uint32_t minimum, uint32_t maximum);
    // The descriptor's "Range": each component truncated to an integer.
    void SetRangeVector(const ZUN::GVector2& range);
    // Nothing for the value it has; else stored and drawn by the mode.
    void SetValue(uint32_t value);
    void SetMode(int32_t mode) { m_iMode = mode; }
    // The movie object name of the slider.
    void SetSliderName(const char* name) { m_oSlider.SetName(name); }

    uint32_t GetMinimum() const { return m_uiMin; }
    uint32_t GetMaximum() const { return m_uiMax; }
    uint32_t GetValue() const { return m_uiValue; }
    int32_t GetMode() const { return m_iMode; }
    ClippedImage& GetSlider() { return m_oSlider; }
    CXR_ZMovieInterface& GetStepFrame(int i) { return m_aFrames[i]; }
    CXR_ZMovieInterface& GetStepMark(int i) { return m_aMarks[i]; }

private:
    void Redraw();
    bool OnValueData(DataView::IModel* model);
    bool OnRangeData(DataView::IModel* model);

    uint32_t m_uiMin = 0;
    uint32_t m_uiMax = 1;
    uint32_t m_uiValue = kNoValue;
    Step m_aFrames[kSteps];
    Step m_aMarks[kSteps];
    ClippedImage m_oSlider;
    int32_t m_iMode = kModeSlider;
};

} // namespace Widgets
