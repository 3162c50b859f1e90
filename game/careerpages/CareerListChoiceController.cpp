/*
 * Tracks the focused row and ends the page with one label for both outcomes, so only the chosen
 * flag tells them apart.
 */
#include "game/careerpages/CareerListChoiceController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

void CareerListChoiceController::StartList(int32_t focused)
{
    m_iFocused = focused;
    m_bChosen = false;
    // The focus and the flag are already reset, so a missing bar loses only the display.
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    bar->InitialFocus.Set(focused);
    bar->CurrentFocus.Set(focused);
    bar->CommitChanges();
}

void CareerListChoiceController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        const int32_t index = value.GetInt();
        // With 5 entries, 4 is taken while 5 and -1 leave the focus unchanged.
        if (index >= 0 && size_t(index) < GetEntryCount()) m_iFocused = index;
    } else if (FrontEnd::EventIs(name, "CONFIRM") || FrontEnd::EventIs(name, "MenuBarItemSelected")) {
        if (GetEntryCount() == 0) return;
        // Set before the label fires, so whatever reacts to it finds the choice made.
        m_bChosen = true;
        FrontEnd::FireLabel(*this, "BACK");
    } else if (FrontEnd::EventIs(name, "BACK")) {
        m_bChosen = false;
        FrontEnd::FireLabel(*this, "BACK");
    }
}
