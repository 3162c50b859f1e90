/*
 * Ties the pause page to the race that owns it. The constructor finds the race, registers cheats
 * that act on it and shows the pause camera; the destructor takes both back. In between,
 * HandleEvent turns the page's events into flow labels, and for retiring or leaving it first tells
 * the race how it ends. Without a race the page can still resume, restart and open its options,
 * but retiring and leaving do nothing.
 */
#include "game/menu/controllers/PauseDialogController.h"

#include "game/flow/machine/IPauseDialogHost.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/MainMenuController.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"

ZUN_METADATA_DEFINE(PauseDialogController, "PauseDialogController")
{
    c.Member("RallyBigLogo", &PauseDialogController::m_szRallyBigLogo);
}

PauseDialogController::PauseDialogController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                             IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // Filled before publishing, so the page finds the logo set when it first reads the controller.
    FillLogo();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // The cast gives null when the owner is not a pause host. The later steps test this pointer,
    // which the page uses but does not own.
    m_pRace = dynamic_cast<IPauseDialogHost*>(FrontEnd::GetCheckedOwner(*this, ZUN::kRaceMacroControllerTypeDescriptor));
    if (!m_pRace) return;
    // The cheats capture this local copy and not the controller, so they depend only on the race
    // being alive.
    IPauseDialogHost* race = m_pRace;
    // The order must match kCheatNames, since one index picks the function, the name and the
    // number it is registered under. A table with fewer entries than kCheatCount would be filled
    // up with null pointers that the loop would still register.
    void (IPauseDialogHost::*const cheats[kCheatCount])() = {&IPauseDialogHost::CheatWinStage,
                                                             &IPauseDialogHost::CheatLoseStage,
                                                             &IPauseDialogHost::CheatWinRally,
                                                             &IPauseDialogHost::CheatWinChampionship};
    for (int32_t number = 0; number < kCheatCount; ++number) {
        auto cheat = cheats[number];
        CheatManager::GetInstance().Register(
            CheatAction(number, kCheatNames[number], [race, cheat](int32_t) { (race->*cheat)(); }, nullptr, 0));
    }
    m_pRace->ShowPauseCamera();
}

PauseDialogController::~PauseDialogController()
{
    // Without a race the constructor registered no cheats and showed no camera, so there is
    // nothing to take back.
    if (!m_pRace) return;
    m_pRace->HidePauseCamera();
    // The registered functions hold the race's pointer, so they are removed with the page and
    // cannot be called through it later.
    for (int32_t number = 0; number < kCheatCount; ++number) CheatManager::GetInstance().Unregister(number);
}

void PauseDialogController::FillLogo()
{
    m_szRallyBigLogo = DataViewFiller().RaceRallyBigLogo(FrontEnd::GetModule<IPlayerChoices>(*this));
}

void PauseDialogController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    // The page's own BACK is swallowed here: the label of that name fires only for RESUME.
    if (EventIs(name, "BACK")) return;
    if (EventIs(name, "RESUME")) {
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    if (EventIs(name, "OPTIONS") || EventIs(name, "PHOTO_MODE")) {
        // The event's name serves directly as the label.
        FrontEnd::FireLabel(*this, name);
        return;
    }
    if (EventIs(name, "CONFIRM_RETIRE")) {
        if (!m_pRace) return;
        // The race learns the kind of exit before the label fires, because the flow may act on the
        // label at once.
        m_pRace->SetExitRetired();
        FrontEnd::FireLabel(*this, "RETIRE_CONFIRMED");
    } else if (EventIs(name, "CONFIRM_RESTART")) {
        FrontEnd::FireLabel(*this, "RESTART_CONFIRMED");
    } else if (EventIs(name, "CONFIRM_LEAVE_RACE") || EventIs(name, "CONFIRM_LEAVE_RACE_TO_MAIN")) {
        if (!m_pRace) return;
        // Both events end in the same label, so the exit kind set on the race is the only thing
        // that tells them apart.
        if (EventIs(name, "CONFIRM_LEAVE_RACE")) m_pRace->SetExitForced();
        else m_pRace->SetExitForcedToMain();
        FrontEnd::FireLabel(*this, "LEAVE_RACE_CONFIRMED");
    } else if (EventIs(name, "CONFIRM_BACK_TO_MENU")) {
        FrontEnd::FireLabel(*this, "BACK_TO_MENU_CONFIRMED");
    } else if (EventIs(name, "DESCRIPTION_CHANGED_REQUEST")) {
        PostLongDescription(value);
    }
}

void PauseDialogController::PostLongDescription(const ZUN::GVariant& value)
{
    TextLib::TextEntry text;
    // A value that cannot be read as a description posts nothing.
    if (!FrontEnd::ReadDescriptionValue(value, text)) return;
    // The nav bar reads the text while the message is handled, before the call returns.
    ZUN::CXR_MetadataRegistryContext context;
    context.Insert("LongDescription", &text, ZUN::Metadata::ClassOf<TextLib::TextEntry>::Get(), 0);
    FrontEnd::PostLayerMessage(*this, "DESCRIPTION_CHANGED", "NavBarLayer", &context, "LongDescription");
    // The context holds the address of a local, so the entry is taken out before that text goes
    // out of scope.
    context.Unregister("LongDescription");
}
