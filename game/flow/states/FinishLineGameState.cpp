#include "game/flow/states/FinishLineGameState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/states/GameFlowAccess.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace {

// The race world draws (a race without a world counts as drawing).
bool RaceRenders()
{
    const RenderLib::Base3dWorld* world = RaceMacroController::WorldOf(CurrentRace.Get());
    return !world || (world->GetEnabled() & ZUN::kWorldRender);
}

} // namespace

FinishLineGameState::FinishLineGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : LayeredViewState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
    Overprints::SetRestoreMark(false);
}

FinishLineGameState::~FinishLineGameState() { Unsubscribe(); }

void FinishLineGameState::Enter()
{
    if (!m_bSubscribed && m_pRace && m_pRace->AddObserver(this)) m_bSubscribed = true;
    if (Overprints::GetShowCount() > 0 && !Overprints::IsRestoreMarkSet() && RaceRenders()) {
        Overprints::IncrementOnlineModalCount(false);
        Overprints::SetRestoreMark(true);
    }
    LayeredViewState::Enter();
}

void FinishLineGameState::Exit()
{
    Unsubscribe();
    LayeredViewState::Exit();
}

void FinishLineGameState::FinishExit()
{
    LayeredViewState::FinishExit();
    if (m_pRace) m_pRace->OnRaceOver();
    // The HUD this state hid stays hidden: what follows the finish line is the end-race page,
    // the replay and the results over the finished race, which the HUD must not cover. The
    // restore mark stays set, so a restarted stage's running state shows it again (and a new
    // race's view starts it afresh).
}

void FinishLineGameState::Unsubscribe()
{
    if (m_bSubscribed && m_pRace) m_pRace->RemoveObserver(this);
    m_bSubscribed = false;
}

void FinishLineGameState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!m_pRace || source != static_cast<IObject*>(m_pRace)) return;
    if (event == RaceMacroController::kEventResultsIn) GameFlow::FireLabel(*this, "FINISHED");
    else if (event == RaceMacroController::kEventControllerGone) {
        m_pRace = nullptr;
        m_bSubscribed = false;
    }
}
