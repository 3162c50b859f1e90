/*
 * The boot-phase states and CheckInviteState do their work in OnEnter and fire their label there,
 * without waiting for an update. The controller is looked up once, at construction, from the
 * owner.
 */
#include "game/flow/director/InitPhaseStates.h"

#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"

InitPhasePreIntro::InitPhasePreIntro(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_pController(GameFlow::ResolveController<CInitPhaseMacroController>(owner))
{
}

void InitPhasePreIntro::OnEnter() { GameFlow::FireLabel(*this, "INIT_PHASE_PRE_INTRO"); }

InitPhasePreLegals::InitPhasePreLegals(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_pController(GameFlow::ResolveController<CInitPhaseMacroController>(owner))
{
}

void InitPhasePreLegals::OnEnter()
{
    // Returns with the game-data work at most queued, so the label can fire while the database
    // still loads; InitPhasePostIntro waits for it. The label also fires when the achievement wait
    // abandons the loading.
    if (m_pController) m_pController->StartInitialLoading();
    GameFlow::FireLabel(*this, "INIT_PHASE_PRE_LEGALS");
}

InitPhasePostLegals::InitPhasePostLegals(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner), m_pController(GameFlow::ResolveController<CInitPhaseMacroController>(owner))
{
}

void InitPhasePostLegals::OnEnter() { GameFlow::FireLabel(*this, "INIT_PHASE_POST_LEGALS"); }

void CheckInviteState::OnEnter() { GameFlow::FireLabel(*this, "PROCEED"); }

void Trigger3dState::SetTrigger(const char* trigger)
{
    // A refused text keeps the earlier trigger: "A" followed by "" leaves "A" set.
    if (!trigger || !*trigger) return;
    m_oTrigger = ZUN::CObjectId(trigger);
    m_bHasTrigger = true;
}

void Trigger3dState::OnEnter()
{
    ProceedState::OnEnter();
    if (!m_bHasTrigger) return;
    // Without a sequence module the trigger is dropped.
    if (ISequenceModule* sequences = GameFlow::FindModule<ISequenceModule>(*this)) sequences->OnSequenceEvent(m_oTrigger);
}
