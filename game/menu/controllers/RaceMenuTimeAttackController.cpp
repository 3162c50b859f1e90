#include "game/menu/controllers/RaceMenuTimeAttackController.h"

#include <cstring>

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/menu/controllers/ControllerFrame.h"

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
    if (ghosts) {
        DataView::UploadData::FillFromPhantom(m_upload, ghosts->GetGhost(0));
        const uint32_t active = ghosts->FirstVisibleSlot();
        m_status.SelectedPhantom = active == 0 ? 1 : active == 1 ? 2 : 0;
    }
    const IPlayerCustomDataModule* custom = FrontEnd::GetModule<IPlayerCustomDataModule>(*this);
    // The stage is the chosen one: without the choices there is nothing to compare.
    if (!custom || !choices || m_phantoms.Phantoms.Count() < 2) return;
    const DataView::PhantomData& own = m_phantoms.Phantoms[1];
    const double stored = custom->GetTrackTime(choices->GetTrackKey());
    m_button.Show = own.ContainsData && stored - double(own.RaceTime) >= 0.001;
}

void RaceMenuTimeAttackController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (name && std::strcmp(name, "UPLOAD_GHOST") == 0) {
        if (m_phantoms.Phantoms.Count() >= 2)
            HandleEventFromDescriptor(m_phantoms.Phantoms[1].RaceTime >= kSlowestUpload ? "UPLOAD_TOO_SLOW"
                                                                                          : "UPLOAD_CONFIRM");
    } else if (name && std::strcmp(name, "UPLOAD_CONFIRMED") == 0) {
        FireLabel("UPLOAD_CONFIRMED");
    }
    RaceMenuSingleStageController::HandleEvent(name, value);
}
