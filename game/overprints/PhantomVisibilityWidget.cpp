/*
 * Drives the text and the icon from one flag, and sets both to "on" at construction.
 */
#include "game/overprints/PhantomVisibilityWidget.h"

PhantomVisibilityWidget::PhantomVisibilityWidget(const char* name) : Widgets::Widget(name) { SetState(true); }

void PhantomVisibilityWidget::SetState(bool on)
{
    m_bOn = on;
    m_oLabel.SetTextById(on ? "GHOST_ON_OVERPRINT" : "GHOST_OFF_OVERPRINT", 0);
    m_oBitmap.SetTextureByName(on ? "ghost_on" : "ghost_off");
}

bool PhantomVisibilityWidget::OnOffer(CXR_ZPlacedObj* object)
{
    // The first call to accept the object ends the chain.
    return m_oLabel.Attach(object) || m_oLabel.Offer(object) || m_oBitmap.Attach(object) || m_oBitmap.Offer(object);
}
