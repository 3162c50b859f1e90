/*
 * Observes the current race for as long as the page lives and turns its respawn event into one
 * page refresh. The constructor subscribes, OnNotify raises the flag around the refresh, and the
 * destructor unsubscribes.
 */
#include "game/menu/controllers/RespawnController.h"

#include "libs/gamelib/AbsRace.h"

ZUN_METADATA_DEFINE(RespawnController, "RespawnController")
{
    c.Member("PlayRespawnAnimation", &RespawnController::m_bPlayRespawnAnimation);
}

RespawnController::RespawnController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    if (CAbsRace* race = CurrentRace.Get()) {
        m_pRace = race;
        m_pRace->AddObserver(this);
    }
    m_published.Publish(kPublishedName, this);
}

RespawnController::~RespawnController()
{
    // The race may have gone before the page: only the race still current is told.
    if (m_pRace && m_pRace == static_cast<IObject*>(CurrentRace.Get())) m_pRace->RemoveObserver(this);
}

void RespawnController::OnNotify(IObject* source, int32_t event, uintptr_t /*argument*/)
{
    if (event != kRespawnEvent || !source || source != m_pRace) return;
    // The flag is up only while the event is sent; left set, it would let a later refresh play the
    // notice again.
    m_bPlayRespawnAnimation = true;
    SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    m_bPlayRespawnAnimation = false;
}
