/*
 * Listens to the race macro controller from Enter to Exit and brackets the finish scene with a
 * pair of HUD calls. The restore mark, shared with GameState through Overprints, records that the
 * HUD was hidden and is still owed its return. Enter sets it and FinishExit, which runs the base
 * step first, clears it.
 */
#include "game/flow/states/FinishLineGameState.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"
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
    // A mark already set means an earlier hide is still pending, so hiding again would leave two
    // hides for one restore.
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
    if (Overprints::GetShowCount() <= 0 && Overprints::IsRestoreMarkSet()) {
        Overprints::IncrementOnlineModalCount(true);
        Overprints::SetRestoreMark(false);
    }
}

void FinishLineGameState::Unsubscribe()
{
    if (m_bSubscribed && m_pRace) m_pRace->RemoveObserver(this);
    // Cleared even without a controller, so repeated calls from Exit and the destructor do nothing
    // more.
    m_bSubscribed = false;
}

void FinishLineGameState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!m_pRace || source != static_cast<IObject*>(m_pRace)) return;
    if (event == RaceMacroController::kEventResultsIn) GameFlow::FireLabel(*this, "FINISHED");
    else if (event == RaceMacroController::kEventControllerGone) {
        // With the pointer dropped, Unsubscribe and FinishExit no longer call the departed
        // controller.
        m_pRace = nullptr;
        m_bSubscribed = false;
    }
}
