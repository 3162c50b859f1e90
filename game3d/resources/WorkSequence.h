// Runs an ordered list of steps one after the other, each at one of the engine's three
// per-frame hooks or on the worker thread. A step is called again until it says it has
// finished; after the last one the sequence hands its data to a completion callback. The
// race construction and the menus' and textures' construction run on it.
//
// A step that cannot go on marks the data failed (SequenceData::SetFailed); the sequence
// then stops and hands the data on at once, as it does when a worker step cannot be queued
// or a step has a kind it does not know.
#pragma once
#include <cstdint>

#include "game3d/resources/WorkingThread.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/ThreadManager.h"

namespace WorkSequence {

class SequenceData {
public:
    virtual ~SequenceData() = default;
    bool IsFailed() const { return m_bFailed; }
    void SetFailed() { m_bFailed = true; }
    void ClearFailed() { m_bFailed = false; }

private:
    bool m_bFailed = false;
};

class SequenceStep {
public:
    // Where the step runs: the first, second or third hook, or the worker thread.
    enum Kind : int { kFirstHook = 0, kSecondHook = 1, kThirdHook = 2, kWorker = 3 };

    explicit SequenceStep(int kind) : m_iKind(kind) {}
    virtual ~SequenceStep() = default;
    // True when finished; false to be called again.
    virtual bool Run(SequenceData* data) = 0;
    int GetKind() const { return m_iKind; }

protected:
    int m_iKind;
};

class SyncObserver {
public:
    virtual void OnSyncStepFinished() = 0;
    virtual ~SyncObserver() = default;
};

struct StepWorkParam {
    SequenceStep* pStep = nullptr;
    SequenceData* pData = nullptr;
};

class Sequence : public SyncObserver {
public:
    static constexpr uint64_t kStepWorkId = 0xBA26915D39B9168Dull;

    // The hooks' side: runs the step placed in each hook's slot and, at the first hook,
    // tells the observers that a step has finished.
    class SyncStep : public ZUN::ThreadSync {
    public:
        void PlaceStep(int slot, SequenceStep* step) { m_apSlots[slot] = step; }
        void SetData(SequenceData* data) { m_pData = data; }
        void MarkStepFinished() { m_bStepFinished = true; }
        bool AddObserver(SyncObserver* observer) { return m_observers.PushBack(observer) != nullptr; }

    protected:
        void FirstHook() override;
        void SecondHook() override { RunSlot(1); }
        bool ThirdHook() override
        {
            RunSlot(2);
            return m_bResult;
        }

    private:
        void RunSlot(int slot);

        bool m_bResult = false;
        SequenceStep* m_apSlots[3] = {};
        ZUN::CGrowableArray<SyncObserver*> m_observers;
        SequenceData* m_pData = nullptr;
        bool m_bStepFinished = false;
    };

    using Completion = ZUN::GFunctor1<SequenceData*>;

    Sequence();
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    // Takes its sync step out of the thread manager.
    ~Sequence() override;

    void OnSyncStepFinished() override;
    // Once: makes the sync step and adds it to the manager. Later calls do nothing.
    void AttachThreadManager(ZUN::CThreadManager* manager);
    // Takes the sync step out of the manager (which frees it).
    void DetachSyncStep();
    // Back to a new sequence's state: detached, no steps (their storage freed), no data and
    // no completion. The steps themselves belong to the owner.
    void Destroy();
    // Starts at the first step with the data given (attached sequences only).
    void Restart();
    void RunNextStep();
    void OnStepDone(unsigned int workId, WorkingThread::eWorkResult result);

    // The owner fills the list; the sequence does not free the steps.
    bool AddStep(SequenceStep* step) { return m_steps.PushBack(step) != nullptr; }
    size_t GetStepCount() const { return m_steps.Count(); }
    SequenceStep* GetStep(size_t i) const { return i < m_steps.Count() ? m_steps[i] : nullptr; }
    void SetData(SequenceData* data) { m_pData = data; }
    SequenceData* GetData() const { return m_pData; }
    void SetCompletion(Completion* completion) { m_pCompletion = completion; }
    // The worker that runs worker steps (the program's by default).
    void SetWorker(WorkingThread* worker) { m_pWorker = worker; }
    bool IsAttached() const { return m_pSyncStep != nullptr; }
    // The index of the current step (the step count once finished).
    size_t GetCurrentIndex() const { return m_cursor; }

private:
    void Finish();
    void Fail();

    size_t m_cursor = 0;
    ZUN::CGrowableArray<SequenceStep*> m_steps;
    SyncStep* m_pSyncStep = nullptr;
    SequenceData* m_pData = nullptr;
    ZUN::GFunctor2C<Sequence, unsigned int, WorkingThread::eWorkResult> m_stepDone;
    Completion* m_pCompletion = nullptr;
    WorkingThread* m_pWorker = nullptr;
    ZUN::CThreadManager* m_pManager = nullptr;
    StepWorkParam m_param;
};

} // namespace WorkSequence
