/*
 * Polls the race controller each update without using the base's fired flag, which is why the
 * label repeats. A missing race controller counts as a finished task.
 */
#include "game/flow/states/WaitBeforeRace.h"

#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/GameFlowAccess.h"

WaitBeforeRace::WaitBeforeRace(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : TaskPollingState(handler, name, owner), m_pRace(GameFlow::ResolveController<RaceMacroController>(owner))
{
    // The path is fixed; a "Task" property is not used.
    SetTask("TaskID_Meta");
}

void WaitBeforeRace::Enter()
{
    TaskPollingState::Enter();
    m_pRace = GameFlow::ResolveController<RaceMacroController>(GetOwner());
}

void WaitBeforeRace::Update()
{
    const uint32_t task = GetTaskId();
    if (task == 0 || !m_pRace || m_pRace->IsTaskComplete(task)) {
        OnTaskComplete();
        GameFlow::FireLabel(*this, "START_RACE");
    }
    // Goes past TaskPollingState's update, which would fire "TASK_COMPLETE" as well.
    SavedState::Update();
}
