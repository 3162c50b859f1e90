/*
 * Answers the two events the box pages share and returns false for others, so the caller can
 * handle those itself.
 */
#include "game/menu/controllers/BoxPageEvents.h"

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/menu/controllers/ControllerFrame.h"

namespace FrontEnd {

bool HandleBoxPageEvent(ViewController& controller, const char* name)
{
    if (EventIs(name, "EVENT_SWAP")) {
        if (auto* box = ExistingDataView<DataView::BoxRally3dDataView>()) {
            box->PlayBoxAnimation.Set(true);
            box->CommitChanges();
        }
        // The event counts as handled even when no box exists.
        return true;
    }
    if (EventIs(name, "BACK")) {
        FireLabel(controller, "BACK");
        return true;
    }
    return false;
}

} // namespace FrontEnd
