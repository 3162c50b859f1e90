/*
 * Drives the steps through a cursor: RunNextStep places the current step in a hook's slot or hands
 * it to the worker, and a step that finishes sets the sync step's flag either way. The first hook
 * reads that flag and calls OnSyncStepFinished, which moves the cursor and starts the next step. A
 * step returning false stays in its slot or is queued again. AttachThreadManager must come before
 * Restart, which does nothing without a sync step.
 */
#include "game3d/resources/WorkSequence.h"

#include "libs/genericlib/Memory.h"
#include "platform/engine/Threads.h"

namespace WorkSequence {

namespace {

// Runs one worker step with its data; false (run again) goes back as a failed work.
class StepWork : public WorkWP<StepWorkParam, Sequence> {
public:
    uint64_t GetTypeId() const override { return Sequence::kStepWorkId; }

protected:
    bool DoWork() override { return m_params.pStep && m_params.pStep->Run(m_params.pData); }
};

} // namespace

// The slot is emptied on completion so the next frame does not run the step again; an unfinished
// step stays placed.
void Sequence::SyncStep::RunSlot(int slot)
{
    SequenceStep* step = m_apSlots[slot];
    if (!step) return;
    // A step that fails is done too: the sequence sees the mark when it is told.
    if (step->Run(m_pData) || (m_pData && m_pData->IsFailed())) {
        m_apSlots[slot] = nullptr;
        m_bStepFinished = true;
    }
}

void Sequence::SyncStep::FirstHook()
{
    RunSlot(0);
    if (!m_bStepFinished) return;
    // Cleared before the observers are told, since they start the next step, which may set the
    // flag again during the call.
    m_bStepFinished = false;
    for (size_t i = 0; i < m_observers.Count(); ++i) m_observers[i]->OnSyncStepFinished();
}

Sequence::Sequence() : m_stepDone(this, &Sequence::OnStepDone)
{
    if (WorksRegistry* registry = WorksRegistry::GetInstance())
        registry->RegisterCreator(kStepWorkId, []() -> WorkBase* { return MemNew<StepWork>(); });
}

Sequence::~Sequence() { DetachSyncStep(); }

void Sequence::Destroy()
{
    DetachSyncStep();
    m_steps.Destroy();
    m_pData = nullptr;
    m_pCompletion = nullptr;
    m_cursor = 0;
}

void Sequence::AttachThreadManager(ZUN::CThreadManager* manager)
{
    if (m_pSyncStep || !manager) return;
    SyncStep* sync = MemNew<SyncStep>();
    if (!sync) return;
    sync->CopyIdentityFrom(*manager);
    sync->AddObserver(this);
    if (!manager->Add(sync)) {
        // The manager did not take it, so it is freed here.
        MemDeleteObject(sync);
        return;
    }
    m_pSyncStep = sync;
    m_pManager = manager;
}

void Sequence::DetachSyncStep()
{
    if (!m_pSyncStep) return;
    m_pManager->Remove(m_pSyncStep);
    m_pSyncStep = nullptr;
    m_pManager = nullptr;
}

void Sequence::Restart()
{
    if (!m_pSyncStep) return;
    m_pSyncStep->SetData(m_pData);
    m_cursor = 0;
    RunNextStep();
}

void Sequence::OnSyncStepFinished()
{
    if (m_pData && m_pData->IsFailed()) {
        Fail();
        return;
    }
    ++m_cursor;
    RunNextStep();
}

void Sequence::Finish()
{
    // The data is detached before the callback, so the completion can set new data and restart
    // without losing it afterwards.
    SequenceData* data = m_pData;
    m_pData = nullptr;
    m_pSyncStep->SetData(nullptr);
    if (m_pCompletion) (*m_pCompletion)(data);
}

void Sequence::Fail()
{
    if (m_pData) m_pData->SetFailed();
    // With the cursor at the end, GetCurrentIndex reads as finished.
    m_cursor = m_steps.Count();
    Finish();
}

void Sequence::RunNextStep()
{
    if (!m_pSyncStep) return;
    if (m_cursor >= m_steps.Count()) {
        Finish();
        return;
    }
    SequenceStep* step = m_steps[m_cursor];
    const int kind = step ? step->GetKind() : -1;
    if (kind >= SequenceStep::kFirstHook && kind <= SequenceStep::kThirdHook) {
        m_pSyncStep->PlaceStep(kind, step);
        return;
    }
    if (kind != SequenceStep::kWorker) {
        Fail();
        return;
    }
    WorkingThread* worker = m_pWorker ? m_pWorker : &WorkingThread::GetInstance();
    if (worker->IsStarted() && worker->GetThreadId() == ZUN::GetCurrentThreadId()) {
        // Already on the worker: run it here; an unfinished step is queued again rather
        // than run in a loop here.
        if (step->Run(m_pData)) {
            OnStepDone(0, WorkingThread::eWorkSucceeded);
            return;
        }
        if (m_pData && m_pData->IsFailed()) {
            Fail();
            return;
        }
    }
    m_param = StepWorkParam{step, m_pData};
    const WorkingThread::WorkRequest<StepWorkParam, Sequence> request{kStepWorkId, this, &m_param, 0, &m_stepDone};
    if (worker->AddWork(request) == WorkingThread::kInvalidWorkId) Fail();
}

void Sequence::OnStepDone(unsigned int, WorkingThread::eWorkResult result)
{
    if (m_pData && m_pData->IsFailed()) {
        Fail();
        return;
    }
    // A failed work without the failure mark only means the step returned false, so the same index
    // runs again.
    if (result == WorkingThread::eWorkFailed) {
        RunNextStep();
        return;
    }
    // The cursor is not moved here; the next first hook does that.
    if (m_pSyncStep) m_pSyncStep->MarkStepFinished();
}

} // namespace WorkSequence
