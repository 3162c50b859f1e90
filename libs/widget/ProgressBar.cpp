// A bar of a page.
#include "libs/widget/ProgressBar.h"

#include <cmath>
#include <cstdio>

#include "libs/plixplayer/Plugin.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

ProgressBar::ProgressBar(const char* name)
    : Widget(name), m_oSlider(CXR_ZPlugin::kUnusedInterface, 1, 3)
{
    for (int i = 0; i < kSteps; ++i) {
        char frame[32], mark[32];
        std::snprintf(frame, sizeof frame, "MOV_barra_%02d", i + 1);
        std::snprintf(mark, sizeof mark, "MOV_bar_%d", i + 1);
        m_aFrames[i].Name(frame);
        m_aMarks[i].Name(mark);
        LinkMovieObjectChain(&m_aFrames[i]);
        LinkMovieObjectChain(&m_aMarks[i]);
    }
    m_oSlider.SetName("IMG_slider");
    m_oSlider.SetStretchDirection(false);
    m_oSlider.SetAxisFlags(ClippedImage::kClipHorizontal);
    m_oSlider.SetClipFlag(2);
    LinkMovieObjectChain(&m_oSlider);
}

void ProgressBar::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<ProgressBar>;
    AddDataRequester(ZUN::CObjectId("Value"), std::make_unique<Functor>(this, &ProgressBar::OnValueData));
    AddDataRequester(ZUN::CObjectId("Range"), std::make_unique<Functor>(this, &ProgressBar::OnRangeData));
}

bool ProgressBar::OnValueData(DataView::IModel* model)
{
    int32_t value = 0;
    if (DataView::TryGetValue(model, &value)) SetValue(uint32_t(value));
    return false;
}

bool ProgressBar::OnRangeData(DataView::IModel* model)
{
    ZUN::GVector2 range{};
    if (DataView::TryGetValue(model, &range)) SetRangeVector(range);
    return false;
}

void ProgressBar::SetRange(uint32_t minimum, uint32_t maximum)
{
    m_uiMin = minimum;
    m_uiMax = maximum;
    if (m_uiValue > m_uiMax) m_uiValue = m_uiMax;
    if (m_uiValue < m_uiMin) m_uiValue = m_uiMin;
    if (m_iMode == kModeSteps)
        for (int i = 0; i < kSteps; ++i) m_aFrames[i].SetVisible(uint32_t(i + 1) == m_uiMax);
}

void ProgressBar::SetRangeVector(const ZUN::GVector2& range)
{
    // Truncated toward zero; negative and unrepresentable components read as 0.
    auto whole = [](float f) -> uint32_t { return std::isfinite(f) && f > 0.0f && f < 4294967040.0f ? uint32_t(f) : 0; };
    SetRange(whole(range.x), whole(range.y));
}

void ProgressBar::SetValue(uint32_t value)
{
    if (value == m_uiValue) return;
    m_uiValue = value;
    Redraw();
}

void ProgressBar::Redraw()
{
    if (m_iMode == kModeSteps) {
        for (int i = 0; i < kSteps; ++i) m_aMarks[i].SetVisible(uint32_t(i + 1) == m_uiValue);
        return;
    }
    if (m_uiValue == kNoValue || !m_oSlider.IsBound()) return;
    // A bar of maximum 0 is empty rather than divided by zero.
    const float fraction = m_uiMax ? float(m_uiValue) / float(m_uiMax) : 0.0f;
    m_oSlider.SetPercentage(fraction, 1.0f);
}

} // namespace Widgets
