/*
 * Runs a menu page whose rows live in a shared bar view rather than in the controller. Activation
 * fills the bar, sets the new marks, commits, and then describes entry 0 unless a tutorial
 * supplied the list. Later events arrive in HandleAction and go to ShowEntry or Enter, which both
 * fetch the bar again and check the index against its current row count. The index kept by
 * ShowEntry links the two, since a confirm enters the entry last shown.
 */
#include "game/careerpages/CareerShopMainController.h"

#include <iterator>

#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerButtonListChoice.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using Widgets::DataView::DynamicMenuBarNewDataView;

// The goods whose new mark each of the first entries shows, in the entries' order.
constexpr int32_t kMarkedKinds[] = {ICareerUnlockableItemsModule::kCar, ICareerUnlockableItemsModule::kLivery,
                                    ICareerUnlockableItemsModule::kColor};

} // namespace

void CareerShopMainController::OnActivate()
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar) return;
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    // Without a tutorial module an empty id is passed on; an empty result here means that the page
    // uses its own list.
    const ZUN::CObjectId tutorialList =
        CareerButtonListChoice::TutorialList(tutorial, tutorial ? tutorial->GetShopButtonList() : ZUN::CObjectId());
    const bool own = tutorialList.IsEmpty();
    // The focus goes back to the first row only when the fill succeeds; otherwise the bar keeps
    // the focus it had, which is read back below.
    if (FrontEnd::FillButtonList(bar->Buttons, own ? CareerButtonListChoice::ParameterList(*this) : tutorialList)) {
        bar->InitialFocus.Set(0);
        bar->CurrentFocus.Set(0);
    }
    if (const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this)) {
        // The loop stops at the shorter of the two: with two buttons the colour mark is skipped,
        // and with five the last two rows get no mark from here.
        for (size_t i = 0; i < std::size(kMarkedKinds) && i < bar->Buttons.GetCount(); ++i)
            bar->Buttons.Row(i).NewObjectVisible.Set(unlocks->GetNewFlag(kMarkedKinds[i]));
    }
    m_iFocusedButton = bar->CurrentFocus.Get();
    bar->CommitChanges();
    // The tutorial's own list leaves the bottom bar to the tutorial.
    if (own) ShowEntry(0);
}

void CareerShopMainController::ShowEntry(int32_t index)
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(size_t(index));
    TextLib::TextEntry description;
    description.Assign(button.Description.Get());
    FrontEnd::ChangeNavBarDescription(description);
    m_iFocusedButton = index;
    // Enter repeats this test on the state, so a locked entry stays shut even when a confirm
    // arrives with its button hidden.
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", button.State.Get() != CXR_ZOMultiStateObject::kLocked);
}

void CareerShopMainController::Enter(int32_t index)
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(size_t(index));
    const char* response = button.Response.Get();
    // Each shop is a state of the flow, reached by the entry's response; a locked one is shut.
    if (response && *response && button.State.Get() != CXR_ZOMultiStateObject::kLocked)
        FrontEnd::FireLabel(*this, response);
}

void CareerShopMainController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    if (!name) return;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        ShowEntry(value.GetInt());
    } else if (EventIs(name, "MenuBarItemSelected")) {
        Enter(value.GetInt());
    } else if (EventIs(name, "CONFIRM")) {
        // The event's value is not read here; the entry comes from the last ShowEntry or, before
        // one has succeeded, from the bar's focus at activation.
        Enter(m_iFocusedButton);
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
