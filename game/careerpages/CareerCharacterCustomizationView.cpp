/*
 * Watches the page's gender switch and turns its value changes into controller events.
 */
#include "game/careerpages/CareerCharacterCustomizationView.h"

#include "libs/widget/Switch.h"

CareerCharacterCustomizationView::CareerCharacterCustomizationView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                                   View* parent)
    : View(movie, name, parent)
{
}

CareerCharacterCustomizationView::~CareerCharacterCustomizationView()
{
    // The switch keeps this view as an observer, so the link is cut here; otherwise a later change
    // would notify a destroyed view.
    if (m_pGenderSwitch) m_pGenderSwitch->RemoveObserver(this);
}

void CareerCharacterCustomizationView::OnShow()
{
    View::OnShow();
    // OnShow may run again, so the earlier switch is let go first and the view is not registered
    // with it twice.
    if (m_pGenderSwitch) m_pGenderSwitch->RemoveObserver(this);
    m_pGenderSwitch = dynamic_cast<Widgets::Switch*>(FindPlugin("GenderSwitch"));
    if (m_pGenderSwitch) m_pGenderSwitch->AddObserver(this);
}

void CareerCharacterCustomizationView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!m_pGenderSwitch || source != static_cast<IObject*>(m_pGenderSwitch) ||
        event != Widgets::Switch::kValueChangedEvent)
        return;
    SendEventToController("CHANGE_GENDER", ZUN::GVariant::FromInt(int32_t(intptr_t(argument))));
}
