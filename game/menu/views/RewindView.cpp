/*
 * Slides a pointer and a button along a bar by the fraction the controller publishes. OnShow finds
 * the clips, ReceiveData keeps a pointer to the fraction, and Update passes its value to
 * SlidePointer each frame. The first SlidePointer call that finds the clips placed measures the
 * bar, and GetPointerShare relies on that measurement.
 */
#include "game/menu/views/RewindView.h"

#include <cmath>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/Widget.h"

void RewindView::OnShow()
{
    Widgets::View::OnShow();
    Widgets::Widget* bar = FindWidget("MOV_replay_bar");
    if (!bar) return;
    m_pButton = bar->FindChild("MOV_BTN_extra2");
    Widgets::Widget* timebar = bar->FindChild("MOV_timebar");
    if (!timebar) return;
    m_pStart = timebar->FindChild("MOV_start");
    m_pEnd = timebar->FindChild("MOV_end");
    m_pPointer = timebar->FindChild("IMG_pointer");
}

void RewindView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (!m_pPercentage) {
        const MetadataQuery page(context);
        MetadataQuery found;
        if (page.Select(kPercentageQuery, found) && found.GetCount() > 0)
            m_pPercentage = static_cast<const float*>(found.GetItem(0));
    }
    Widgets::View::ReceiveData(context);
}

void RewindView::Update(float dt)
{
    Widgets::View::Update(dt);
    SlidePointer(m_pPercentage ? *m_pPercentage : 0.0f);
}

float RewindView::GetPointerShare() const
{
    // Written as a negated comparison so that a length that is not a number is turned away along
    // with zero.
    if (!m_bMeasured || !(m_fLength > 0.0f) || !m_pPointer) return -1.0f;
    float x = 0.0f, y = 0.0f;
    m_pPointer->GetPosition(&x, &y);
    return (x - m_fStartX) / m_fLength;
}

void RewindView::SlidePointer(float fraction)
{
    if (!m_pStart || !m_pEnd) return;
    if (!m_bMeasured) {
        if (m_pStart->GetObject() && m_pEnd->GetObject()) {
            float endX = 0.0f, endY = 0.0f;
            m_pStart->GetPosition(&m_fStartX, &m_fStartY);
            m_pEnd->GetPosition(&endX, &endY);
            // The straight distance between the ends: 30 across and 40 down give 50.
            m_fLength = std::hypot(endX - m_fStartX, endY - m_fStartY);
        }
        // Without a placed pointer the bar stays unmeasured, and the button does not move either.
        if (!m_pPointer || !m_pPointer->GetObject() || !m_pStart->GetObject() || !m_pEnd->GetObject()) return;
        m_bMeasured = true;
        // Where the movie placed the pointer: its override moves it from there.
        const float none = 0.0f;
        m_pPointer->SetPosition(&none, &none);
        m_pPointer->GetPosition(&m_fPointerX, &m_fPointerY);
    }
    // With the start at 100, the pointer resting at 90 and a length of 200, a fraction of 0.5
    // gives x = 100 and an offset of 110: the pointer lands at 200, the button 100 from its rest.
    const float x = m_fLength * fraction;
    // The pointer on the bar's start line, x right of its start.
    const float pointerX = m_fStartX + x - m_fPointerX, pointerY = m_fStartY - m_fPointerY;
    m_pPointer->SetPosition(&pointerX, &pointerY);
    // The button x right of where it rests.
    const float still = 0.0f;
    if (m_pButton && m_pButton->GetObject()) m_pButton->SetPosition(&x, &still);
}
