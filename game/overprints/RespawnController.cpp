/*
 * Turns the race's pit box event into one page refresh with the flag raised. Construction observes
 * the race and registers the object by name; destruction undoes both.
 */
#include "game/overprints/RespawnController.h"

#include "game/overprints/RaceObserver.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/MetadataRegistryContext.h"

ZUN_METADATA_DEFINE(RespawnController, "RespawnController")
{
    c.Member("PlayRespawnAnimation", &RespawnController::PlayRespawnAnimation);
}

RespawnController::RespawnController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    HudRace::Observe(this);
    if (registry) m_bPublished = registry->InsertObject(kRegistryName, this) != nullptr;
}

RespawnController::~RespawnController()
{
    // The name is released only if this object's own insert succeeded.
    if (m_bPublished && GetRegistry()) GetRegistry()->Unregister(kRegistryName);
    HudRace::Leave(this);
}

void RespawnController::OnNotify(IObject* sender, int32_t event, uintptr_t)
{
    if (event != RaceEvent_PitBox || !HudRace::FromRace(sender)) return;
    PlayRespawnAnimation = true;
    // The flag drops right after this call, so a refresh sent at another time finds it false.
    SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    PlayRespawnAnimation = false;
}
