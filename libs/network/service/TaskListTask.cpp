// The task list's steps: started and followed on the main thread, the current step's task
// stepped on "GSThread" while the list is queued.
#include "libs/network/service/TaskListTask.h"

#include "libs/network/service/GS_System.h"

namespace NET {

using GameSpy::GS_TaskLock;

TaskListTask::TaskListTask()
{
    // No countdown: a list runs as long as its steps take.
    SetTimeout(0);
}

TaskListTask::~TaskListTask()
{
    DeleteProvider(m_pProvider);
    m_pProvider = nullptr;
    m_stepTask.Release();
}

void TaskListTask::DeleteProvider(TaskListProvider* provider)
{
    if (!provider) return;
    void* block = ObjectBlock(provider);
    provider->~TaskListProvider();
    LockedHeapFree(block);
}

void TaskListTask::Run(TaskListProvider* provider)
{
    DeleteProvider(m_pProvider);
    m_pProvider = provider;
    m_bStopped = false;
    SetStepTask(SharedHandle<GSTask>());
    m_aStepNames.clear();
    m_iListState = TaskListState_StartStep;
    if (m_pProvider) m_pProvider->FillStepNames(m_aStepNames);
    m_uiStepCount = m_aStepNames.size();
    Start();
    // Nothing to run would otherwise wait forever for a step that never comes.
    if (m_aStepNames.empty()) {
        GS_TaskLock lock(*this);
        Finish(OnlineTaskResult(0, GSTaskCode_Failed));
    }
}

std::string TaskListTask::GetCurrentStep() const { return m_aStepNames.empty() ? std::string() : m_aStepNames.front(); }

int32_t TaskListTask::GetProgress()
{
    if (m_iListState == TaskListState_Done) return 100;
    if (m_uiStepCount == 0) return 0;
    return int32_t((m_uiStepCount - m_aStepNames.size()) * 100 / m_uiStepCount);
}

SharedHandle<GSTask> TaskListTask::GetStepTask()
{
    GS_TaskLock lock(*this);
    return m_stepTask;
}

void TaskListTask::SetStepTask(const SharedHandle<GSTask>& task)
{
    GS_TaskLock lock(*this);
    m_stepTask = task;
}

void TaskListTask::Complete()
{
    GSTask::Complete();
    const int32_t own = GetState();
    if (own == GSTaskState_Failed && m_iListState != TaskListState_Failed) m_iListState = TaskListState_Failed;
    if (own == GSTaskState_Cancelled && m_iListState != TaskListState_Cancelled) Cancel();
    if (m_bStopped) return;

    SharedHandle<GSTask> step = GetStepTask();
    if (step) step->Complete();

    if (m_iListState == TaskListState_StartStep) {
        SharedHandle<GSTask> started;
        const int32_t decision = m_pProvider ? m_pProvider->StartStep(GetCurrentStep().c_str(), started) : TaskListDecision_Cancel;
        OnStepStarted(decision, started);
        return;
    }
    if (m_iListState != TaskListState_StepRunning) return;

    const std::string name = GetCurrentStep();
    m_pProvider->OnStepUpdate(name.c_str());
    const int32_t state = step ? step->GetState() : GSTaskState_Failed;
    // The step's reply may land on "GSThread" after the step's own report above, or the
    // provider may have ended the step just now: an ended step reports first (a search puts
    // its records into its target there), so the provider never reads a step that has not
    // told what it found. Reporting twice is harmless: a task reports its end once.
    if (step && state >= GSTaskState_Succeeded) step->Complete();
    switch (state) {
    case GSTaskState_Succeeded:
        m_pProvider->OnStepDone(name.c_str(), step);
        SetStepTask(SharedHandle<GSTask>());
        NextStep();
        break;
    case GSTaskState_Failed:
        CheckStepFailed();
        break;
    case GSTaskState_Cancelled:
        CheckStepCancelled();
        break;
    default:
        break;
    }
}

void TaskListTask::OnStepStarted(int32_t decision, const SharedHandle<GSTask>& step)
{
    if (decision != TaskListDecision_TaskStarted || !step) SetStepTask(step);
    switch (decision) {
    case TaskListDecision_NoTask:
        NextStep();
        break;
    case TaskListDecision_TaskStarted: {
        if (!step) {
            // A provider that claims a task without giving one would leave the list waiting
            // on nothing.
            GS_TaskLock lock(*this);
            Finish(OnlineTaskResult(0, GSTaskCode_Failed));
            m_iListState = TaskListState_Failed;
            break;
        }
        m_iListState = TaskListState_StepRunning;
        // Queued (and so given its id) before the list's service step can see it: that
        // step sends the task's request at once, and the reply finds the task by that id.
        if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance())
            system->AddTask(SharedHandle<GameSpy::IGS_Task>(step));
        SetStepTask(step);
        break;
    }
    case TaskListDecision_Stop:
        m_bStopped = true;
        Cancel();
        break;
    case TaskListDecision_Cancel:
        Cancel();
        break;
    default:
        // Asked again on the next frame.
        break;
    }
}

void TaskListTask::NextStep()
{
    if (!m_aStepNames.empty()) m_aStepNames.erase(m_aStepNames.begin());
    if (!m_aStepNames.empty()) {
        m_iListState = TaskListState_StartStep;
        return;
    }
    m_iListState = TaskListState_Done;
    GS_TaskLock lock(*this);
    Finish(OnlineTaskResult(0, GSTaskCode_Success));
}

void TaskListTask::CheckStepFailed()
{
    SharedHandle<GSTask> step = GetStepTask();
    if (!step || step->GetState() != GSTaskState_Failed) return;
    const OnlineTaskResult result = step->GetResult();
    {
        GS_TaskLock lock(*this);
        Finish(result);
    }
    m_pProvider->OnFailed(GetResult());
    SetStepTask(SharedHandle<GSTask>());
    m_iListState = TaskListState_Failed;
}

// A step's task that ends cancelled (the service ended it, or its request was called off)
// will never succeed: the list ends cancelled with it instead of waiting for ever.
void TaskListTask::CheckStepCancelled()
{
    SharedHandle<GSTask> step = GetStepTask();
    if (!step || step->GetState() != GSTaskState_Cancelled) return;
    {
        GS_TaskLock lock(*this);
        Finish(OnlineTaskResult(0, GSTaskCode_Cancelled));
    }
    SetStepTask(SharedHandle<GSTask>());
    m_iListState = TaskListState_Cancelled;
}

int32_t TaskListTask::Update()
{
    // A share of the step's task for the service step: the main thread may let go of its
    // own at the same time.
    SharedHandle<GSTask> step = GetStepTask();
    if (step) step->Update();
    return GSTask::Update();
}

bool TaskListTask::CanRelease() { return GSTask::CanRelease() && (!m_pProvider || m_pProvider->CanFinish()); }

void TaskListTask::Cancel()
{
    GSTask::Cancel();
    m_iListState = TaskListState_Cancelled;
    SharedHandle<GSTask> step = GetStepTask();
    if (step) step->Cancel();
}

} // namespace NET
