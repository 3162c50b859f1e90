/*
 * Adds the ghost list, the upload button and the active ghost to the single-stage menu. Each
 * refresh fills them after the base ticker, and the upload event later picks its dialog from the
 * list that the last refresh left in m_phantoms.
 */
#include "game/menu/controllers/RaceMenuTimeAttackController.h"

#include <cstring>

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/GhostUploadOffer.h"

ZUN_METADATA_DEFINE(RaceMenuTimeAttackController::UploadButtonStatus, "ButtonStatus")
{
    c.Member("Show", &RaceMenuTimeAttackController::UploadButtonStatus::Show);
}

ZUN_METADATA_DEFINE(RaceMenuTimeAttackController::PhantomStatus, "PhantomStatus")
{
    c.Member("SelectedPhantom", &RaceMenuTimeAttackController::PhantomStatus::SelectedPhantom);
}

RaceMenuTimeAttackController::RaceMenuTimeAttackController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                           IFSMTransitionHandler* target, CMacroController* owner)
    : RaceMenuSingleStageController(page, registry, target, owner), m_names(registry)
{
    m_names.Publish("Controller.PhantomList", &m_phantoms);
    m_names.Publish("Controller.UploadButton", &m_button);
    m_names.Publish("Controller.Upload", &m_upload);
    m_names.Publish("Controller.PhantomStatus", &m_status);
}

void RaceMenuTimeAttackController::FillTicker()
{
    RaceMenuSingleStageController::FillTicker();
    const IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this);
    const IPlayerChoices* choices = GetChoices();
    // Without the ghost module both ghost slots are listed empty.
    if (choices)
        DataView::PhantomDataList::Fill(m_phantoms, choices->GetRallyKey(), ghosts ? ghosts->GetGhost(0) : nullptr,
                                        ghosts ? ghosts->GetGhost(1) : nullptr, true);
    // Without the ghost module the upload record and the selected entry keep their earlier values.
    if (ghosts) {
        DataView::UploadData::FillFromPhantom(m_upload, ghosts->GetGhost(0));
        const uint32_t active = ghosts->FirstVisibleSlot();
        // List entries count from 1, with 0 for none: slot 0 becomes entry 1, slot 1 becomes entry
        // 2, and kNoSlot falls through to 0.
        m_status.SelectedPhantom = active == 0 ? 1 : active == 1 ? 2 : 0;
    }
    // Comes after the list is filled, because the decision is made from m_phantoms.
    GhostUploadOffer::Decide(m_phantoms, FrontEnd::GetModule<IPlayerCustomDataModule>(*this), choices, m_button.Show);
}

void RaceMenuTimeAttackController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (name && std::strcmp(name, "UPLOAD_GHOST") == 0) {
        // A null dialog name means there is nothing to ask, and the event then has no effect of
        // its own.
        if (const char* dialog = GhostUploadOffer::DialogFor(m_phantoms)) HandleEventFromDescriptor(dialog);
    } else if (name && std::strcmp(name, "UPLOAD_CONFIRMED") == 0) {
        FireLabel("UPLOAD_CONFIRMED");
    }
    // Reached for the upload events too; the base compares names and has no branch for them, so
    // they are not acted on twice. It also does the null check for the name.
    RaceMenuSingleStageController::HandleEvent(name, value);
}
