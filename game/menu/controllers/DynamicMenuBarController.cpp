/*
 * Fills a menu bar from the button list named by the page's parameter and turns a chosen item into
 * the label its row holds. Two kinds of data view can back the bar; the plain one is tried first
 * and the other serves only when the plain one doesn't exist.
 */
#include "game/menu/controllers/DynamicMenuBarController.h"

#include <string_view>

#include "fsm/LayerManager.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/PageFactory.h"

namespace {

using Widgets::DataView::DynamicMenuBarDataView;
using Widgets::DataView::DynamicMenuBarNewDataView;

// A null name matches nothing, and a name shorter than the prefix simply compares unequal.
bool StartsWith(const char* name, std::string_view prefix)
{
    return name && std::string_view(name).substr(0, prefix.size()) == prefix;
}

// The response of item `index`, when it may be chosen.
template <typename TView>
const char* ChosenResponse(TView& view, int32_t index)
{
    if (index < 0 || size_t(index) >= view.Buttons.GetCount()) return nullptr;
    const auto& item = view.Buttons.Row(size_t(index));
    const char* response = item.Response.Get();
    const int32_t state = item.State.Get();
    const bool blocked = state == CXR_ZOMultiStateObject::kDisabled || state == CXR_ZOMultiStateObject::kLocked;
    // Null covers a bad index, a missing or empty response and a disabled or locked item alike, so
    // the caller fires nothing in those cases.
    return response && *response && !blocked ? response : nullptr;
}

} // namespace

void DynamicMenuBarController::RefreshMenuBar()
{
    ZUN::GVariant value;
    if (!GetParameter("DynMenuBarButtonList", value)) return;
    ZUN::CObjectId list;
    // The list may be given as a ready object id or as text from which the id is built; other
    // types leave the bar as it is.
    if (value.GetType() == ZUN::GVariant::kObjectId) list = ZUN::CObjectId::FromHash(value.GetObjectId());
    else if (value.IsText()) list = ZUN::CObjectId(value.GetString());
    else return;
    if (auto* plain = FrontEnd::ExistingDataView<DynamicMenuBarDataView>()) {
        // Committed only when the list could be filled.
        if (FrontEnd::FillButtonList(plain->Buttons, list)) plain->CommitChanges();
    } else if (auto* marked = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>()) {
        if (FrontEnd::FillButtonList(marked->Buttons, list)) marked->CommitChanges();
    }
}

void DynamicMenuBarController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // Matching by prefix lets names with a suffix through as well.
    if (StartsWith(name, "UPDATE_SELECTED_BUTTON")) {
        // Focus is tracked for the plain view alone; with the other kind the event ends here.
        auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
        if (!bar) return;
        bar->CurrentFocus.Set(value.GetInt());
        bar->CurrentFocus.SetChanged(true);
        FrontEnd::PostLayerMessage(*this, "MENU_BAR_FOCUS_CHANGED", "*");
        bar->CommitChanges();
        return;
    }
    if (!StartsWith(name, "MenuBarItemSelected")) return;
    const char* response = nullptr;
    if (auto* plain = FrontEnd::ExistingDataView<DynamicMenuBarDataView>()) response = ChosenResponse(*plain, value.GetInt());
    else if (auto* marked = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>())
        response = ChosenResponse(*marked, value.GetInt());
    if (response) FrontEnd::FireLabel(*this, response);
}
