/*
 * Shows the player's current set-up without changing it and turns the page's button events into
 * transition labels of the same name. The "StartEntry" parameter decides both whether the start
 * button is active and whether a "START" event is let through.
 */
#include "game/menu/controllers/CarSettingsController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/Button.h"
#include "libs/widget/View.h"
#include "libs/db/Database.h"
#include "libs/db/progression/UnlockableMng.h"

CarSettingsController::CarSettingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                             IFSMTransitionHandler* target, CMacroController* owner)
    : CarSettingsPage(page, registry, target, owner)
{
    // Sent from the constructor, so it counts once for each page object and not again on every
    // activation.
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(kEnteredEvent, true);
}

bool CarSettingsController::HasStartEntry() const
{
    ZUN::GVariant entry;
    // A missing parameter reads as false, which leaves the page without a start.
    return GetParameter("StartEntry", entry) && entry.GetBool();
}

void CarSettingsController::OnActivate()
{
    m_ViewConf = DataView::CarSettingsViewConfiguration();
    // The stage's start is offered where the set-up leads to a race; from a race menu, which
    // has a start of its own, the page only goes back.
    if (Widgets::View* page = GetPage())
        if (auto* start = dynamic_cast<Widgets::Button*>(page->FindWidget("BTN_start"))) {
            if (HasStartEntry()) start->Activate();
            else start->DeactivateButton();
        }
    // Without a choices module the rows are not filled, but the navigation bar is still updated.
    if (const IPlayerChoices* choices = GetChoices()) Fill(&choices->GetPreset(), nullptr);
    UpdateNavBar();
}

void CarSettingsController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    using FrontEnd::EventIs;
    // Events not named here are dropped, so a new button needs its name added before it can leave
    // the page.
    if (EventIs(name, "VIEW_DISPLAYED"))
        UpdateNavBar();
    else if (EventIs(name, "ADVANCED") || EventIs(name, "PRESETS") || EventIs(name, "SHOWROOM") || EventIs(name, "BACK"))
        FireLabel(name);
    else if (EventIs(name, "START") && HasStartEntry())
        FireLabel(name);
}

void CarSettingsController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message.EqualsName("MENU_BAR_FOCUS_CHANGED")) UpdateNavBar();
}
