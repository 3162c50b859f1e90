/*
 * Polls one task of the macro controller and fires "TASK_COMPLETE" once per entry. The task's id
 * comes from the input package, Enter looks the controller up again and re-arms the poll, and
 * Update asks the controller before the base's update runs. The path is compiled only when the
 * package is read, so SetTask has to come before that.
 */
#include "game/flow/states/TaskPollingState.h"

#include <cstring>

#include "game/flow/modules/GameFlowAccess.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataPath.h"

namespace GameFlow {

void TaskPoll::ReadInputPackage(ZUN::Metadata::DataPackageClass* package)
{
    if (!package || !package->GetStorage()) return;
    const ZUN::Metadata::Class* cls = package->EnsureClass();
    MetadataPath path;
    if (!cls || !path.Construct(m_path.c_str(), cls)) return;
    MetadataObjectList found;
    if (!path.Evaluate(found, package->GetStorage()) || found.Empty()) return;
    const ZUN::Metadata::Property* member = found.GetProperty();
    const void* value = found.GetObject(0);
    // The width is checked only when the list names its property; a narrower value would make the
    // copy below read past its end.
    if (!value || (member && member->GetElementSize() < sizeof(uint32_t))) return;
    uint32_t id = 0;
    std::memcpy(&id, value, sizeof id);
    m_uiTaskId = id;
}

bool TaskPoll::Poll() const
{
    return !m_bFired && m_pController && m_pController->IsTaskComplete(m_uiTaskId);
}

} // namespace GameFlow

TaskPollingState::TaskPollingState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : SavedState(handler, name, owner)
{
    m_poll.m_pController = GameFlow::ResolveController<CMacroController>(owner);
}

void TaskPollingState::Enter()
{
    SavedState::Enter();
    m_poll.m_pController = GameFlow::ResolveController<CMacroController>(GetOwner());
    // Lets a second entry fire again; the task id is not reset and stays as last read.
    m_poll.m_bFired = false;
}

void TaskPollingState::Update()
{
    if (m_poll.Poll()) {
        OnTaskComplete();
        GameFlow::FireLabel(*this, "TASK_COMPLETE");
        // Set after firing, so HasFired is still false inside OnTaskComplete; from the next update
        // on Poll returns false without asking the controller.
        m_poll.m_bFired = true;
    }
    // The base's update still runs: it is what leaves the state once a transition took it.
    SavedState::Update();
}

TaskPollingViewState::TaskPollingViewState(IFSMTransitionHandler* handler, const char* name,
                                           CMacroController* owner)
    : ViewState(handler, name, owner)
{
    m_poll.m_pController = GameFlow::ResolveController<CMacroController>(owner);
}

void TaskPollingViewState::Enter()
{
    ViewState::Enter();
    m_poll.m_pController = GameFlow::ResolveController<CMacroController>(GetOwner());
    m_poll.m_bFired = false;
}

void TaskPollingViewState::Update()
{
    if (m_poll.Poll()) {
        OnTaskComplete();
        GameFlow::FireLabel(*this, "TASK_COMPLETE");
        m_poll.m_bFired = true;
    }
    // The base's update still runs: it is what leaves the state once a transition took it.
    ViewState::Update();
}
