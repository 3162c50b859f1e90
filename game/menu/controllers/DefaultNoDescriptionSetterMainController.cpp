/*
 * Replaces the nav bar's description text on page activation, doing nothing when no bar record
 * exists.
 */
#include "game/menu/controllers/DefaultNoDescriptionSetterMainController.h"

#include "libs/widget/NavBarDataView.h"

void DefaultNoDescriptionSetterMainController::OnActivate()
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar) return;
    // The text is edited in place through GetValue(), so the field is marked changed explicitly,
    // ahead of the commit.
    bar->Description.SetChanged(true);
    bar->Description.GetValue().SetFromName("EMPTY_STRING", 0);
    bar->CommitChanges();
}
