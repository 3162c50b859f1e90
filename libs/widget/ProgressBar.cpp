// Progress bars: range, value, and the two ways of showing it.
#include "libs/widget/ProgressBar.h"

#include <cstdio>

#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"

namespace Widgets {

ProgressBar::ProgressBar(const char* name) : Widget(name)
{
    char text[32];
    for (int32_t i = 1; i <= kSteps; ++i) {
        std::snprintf(text, sizeof text, "%s%0*u", "MOV_barra_", 2, unsigned(i));
        m_aRange[size_t(i - 1)] = std::make_unique<CXR_ZMovieInterface>(text);
        std::snprintf(text, sizeof text, "%s%0*u", "MOV_bar_", 1, unsigned(i));
        m_aSteps[size_t(i - 1)] = std::make_unique<CXR_ZMovieInterface>(text);
        LinkMovieObjectChain(m_aRange[size_t(i - 1)].get());
        LinkMovieObjectChain(m_aSteps[size_t(i - 1)].get());
    }
    m_oSlider.SetClipFlag(true);
}

ProgressBar::~ProgressBar()
{
    ReleaseObject();
    // The step objects leave the chain before they go.
    for (int32_t i = kSteps; i-- > 0;) {
        m_aSteps[size_t(i)].reset();
        m_aRange[size_t(i)].reset();
    }
}

bool ProgressBar::OnOffer(CXR_ZPlacedObj* object)
{
    if (!m_oSlider.Attach(object)) return false;
    ShowValueAsClip();
    return true;
}

void ProgressBar::SetRange(uint32_t minimum, uint32_t maximum)
{
    m_uiMinimum = minimum;
    m_uiMaximum = maximum;
    if (m_uiValue > m_uiMaximum) m_uiValue = m_uiMaximum;
    if (m_uiValue < m_uiMinimum) m_uiValue = m_uiMinimum;
    if (m_iMode == kModeSteps)
        for (int32_t i = 1; i <= kSteps; ++i) GetRangeFrame(i).SetVisible(uint32_t(i) == m_uiMaximum);
}

void ProgressBar::SetValue(uint32_t value)
{
    if (value == m_uiValue) return;
    m_uiValue = value;
    if (m_iMode == kModeClip) ShowValueAsClip();
    else if (m_iMode == kModeSteps) ShowValueAsSteps();
}

void ProgressBar::ShowValueAsClip()
{
    if (!m_oSlider.IsBound() || m_uiValue == kNoValue) return;
    // A bar whose maximum is 0 shows nothing of its slider rather than dividing by zero.
    const float fraction = m_uiMaximum == 0 ? 0.0f : float(m_uiValue) / float(m_uiMaximum);
    m_oSlider.SetPercentage(fraction, 1.0f);
}

void ProgressBar::ShowValueAsSteps()
{
    for (int32_t i = 1; i <= kSteps; ++i) GetStepMark(i).SetVisible(uint32_t(i) == m_uiValue);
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
    uint32_t v = 0;
    if (DataView::TryGetValue(model, &v)) SetValue(v);
    return false;
}

bool ProgressBar::OnRangeData(DataView::IModel* model)
{
    ZUN::GVector2 v;
    if (DataView::TryGetValue(model, &v)) SetRangeVector(v);
    return false;
}

void ProgressBar::SetRangeVector(const ZUN::GVector2& range)
{
    // Out of the unsigned range (or not a number) is held at its ends rather than converted
    // with undefined results.
    auto whole = [](float f) -> uint32_t {
        if (!(f > 0.0f)) return 0;
        if (f >= 4294967040.0f) return 4294967040u;
        return uint32_t(f);
    };
    SetRange(whole(range.x), whole(range.y));
}

} // namespace Widgets
