/*
 * Keeps a bar in step with a switch's value: a show looks the bar up under the root widget, and a
 * refresh turns the value into its fill.
 */
#include "libs/widget/Slider.h"

#include "libs/widget/ClippedImage.h"
#include "libs/widget/PTK_ListModel.h"

namespace Widgets {

float Slider::FillFraction(int32_t value, int32_t last)
{
    // With last 4, value 3 gives 0.75; the result is not clamped, so value 5 gives 1.25.
    if (last <= 0) return 0.0f;
    return float(value) / float(last);
}

void Slider::OnShow()
{
    Switch::OnShow();
    if (Widget* root = GetRootWidget()) {
        m_pBar = dynamic_cast<ClippedImage*>(root->FindChild(kBarName));
        if (m_pBar) {
            m_pBar->SetDirectionY(false);
            m_pBar->SetStretchDirections(ClippedImage::kHorizontal);
            m_pBar->SetVisible(m_bShowSlider);
        }
    }
    Refresh();
}

void Slider::Refresh()
{
    Switch::Refresh();
    if (!m_pBar || !GetModel()) return;
    m_pBar->SetPercentage(FillFraction(GetValue(), GetModel()->GetLast()), 1.0f);
    // The new fill shows at once, not at the bar's next frame.
    if (m_pBar->IsBound()) m_pBar->Update(0.0f);
}

void Slider::SetShowSlider(bool show)
{
    // The flag is kept even while there is no bar; OnShow applies it once one is found.
    m_bShowSlider = show;
    if (m_pBar) m_pBar->SetVisible(show);
}

} // namespace Widgets
