/*
 * Steps a gamma value through controller events and moves an indicator along a bar to the fraction
 * the controller publishes. OnShow finds the bar's parts, and Measure is tried there and on each
 * update until the start, the end and the indicator all have their movie objects. That single
 * measurement fixes the rest position and the length from which later positions are computed.
 * Input works without it, but incoming data moves nothing until it is done.
 */
#include "game/menu/views/GammaCorrectionView.h"

#include <cmath>

#include "game/menu/views/RegistryPathReader.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/widget/Switch.h"
#include "libs/widget/Widget.h"

namespace {

// Null when the widget is missing, has no object yet, or its object is not a navigation object.
CXR_ZNavigationObj* ButtonOf(const Widgets::Widget* widget)
{
    return widget ? dynamic_cast<CXR_ZNavigationObj*>(widget->GetObject()) : nullptr;
}

void ShowState(const Widgets::Widget* widget, uint8_t state)
{
    CXR_ZNavigationObj* button = ButtonOf(widget);
    if (!button) return;
    // Back to focused only when it is enabled.
    if (state == CXR_ZNavigationObj::kFocused && button->GetState() == CXR_ZNavigationObj::kDisabled) return;
    button->SetState(state);
}

} // namespace

GammaCorrectionView::GammaCorrectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

void GammaCorrectionView::OnShow()
{
    View::OnShow();
    Widgets::Widget* bar = FindWidget("MOV_bar_gamma");
    if (!bar) return;
    m_pStart = bar->FindChild("MOV_start");
    m_pEnd = bar->FindChild("MOV_end");
    m_pIndicator = bar->FindChild("IMG_indicator");
    m_pNext = bar->FindChild("BTN_next");
    m_pPrev = bar->FindChild("BTN_prev");
    Measure();
}

void GammaCorrectionView::Update(float dt)
{
    View::Update(dt);
    Measure();
}

void GammaCorrectionView::Measure()
{
    // Measured once, when the movie has placed the marks and the indicator: the indicator
    // moves away from its rest afterwards.
    if (m_bReady || !m_pStart || !m_pEnd || !m_pIndicator) return;
    // The widgets can exist before their movie objects do. Returning without setting the ready
    // flag makes the next update try again.
    if (!m_pStart->GetObject() || !m_pEnd->GetObject() || !m_pIndicator->GetObject()) return;
    float sx = 0, sy = 0, ex = 0, ey = 0;
    m_pStart->GetPosition(&sx, &sy);
    m_pEnd->GetPosition(&ex, &ey);
    m_pIndicator->GetPosition(&m_fRestX, &m_fRestY);
    // Straight-line distance between the marks. With marks at (100, 50) and (300, 50) the length
    // is 200; an indicator resting at x = 100 then goes to 150 for a fraction of 0.25.
    m_fLength = std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
    m_bReady = true;
    // The ready flag is set before the request, because ReceiveData ignores the fraction on an
    // unmeasured page.
    SendEventToController("REFRESH", ValuelessVariant());
}

bool GammaCorrectionView::OnInputPress(const SInputMessage& message)
{
    // Left and right end here and do not reach the base view; other codes do.
    if (Widgets::IsLeftCode(message.code)) {
        SendEventToController("GAMMA_-", ValuelessVariant());
        ShowState(m_pPrev, CXR_ZNavigationObj::kPressed);
        return false;
    }
    if (Widgets::IsRightCode(message.code)) {
        SendEventToController("GAMMA_+", ValuelessVariant());
        ShowState(m_pNext, CXR_ZNavigationObj::kPressed);
        return false;
    }
    return View::OnInputPress(message);
}

bool GammaCorrectionView::OnInputRelease(const SInputMessage& message)
{
    if (Widgets::IsLeftCode(message.code)) {
        ShowState(m_pPrev, CXR_ZNavigationObj::kFocused);
        return false;
    }
    if (Widgets::IsRightCode(message.code)) {
        ShowState(m_pNext, CXR_ZNavigationObj::kFocused);
        return false;
    }
    return View::OnInputRelease(message);
}

void GammaCorrectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    // Before the measurement the rest position and the length are zero, so the indicator would be
    // put at the origin.
    if (m_bReady && m_pIndicator) {
        FrontEnd::RegistryPathReader read(context);
        const float fraction = read.ResolveRegistryPathFloat("Controller/CurrentGammaPercentage");
        const float x = IndicatorX(fraction);
        m_pIndicator->SetPosition(&x, &m_fRestY);
    }
    View::ReceiveData(context);
}
