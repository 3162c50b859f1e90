// Routes the worker's completions to objects that may go before their works end. An object
// waits under its work's id and leaves when it goes; a completion for an id nobody waits
// under any more is dropped. One completion serves every object of the kind, so it outlives
// them all. Main side only (completions are dispatched on the main thread).
#pragma once
#include <cstdint>
#include <map>

#include "game3d/resources/WorkingThread.h"

template <typename Target>
class WorkCompletionRouter {
public:
    // The completion to give the worker with a work of one of the kind's objects.
    static WorkingThread::Completion* GetCompletion()
    {
        static ZUN::GFunctor2C<Router, unsigned, WorkingThread::eWorkResult> s_completion{&s_router, &Router::OnDone};
        return &s_completion;
    }
    // `target` hears `Target::OnWorkDone(id, result)` when the work `workId` ends.
    static void Wait(uint32_t workId, Target* target) { Waiting()[workId] = target; }
    // `target` hears of none of its works any more; those still queued are taken back from
    // the worker (a running one ends unheard).
    static void Leave(Target* target)
    {
        for (auto it = Waiting().begin(); it != Waiting().end();) {
            if (it->second != target) {
                ++it;
                continue;
            }
            WorkingThread::GetInstance().CancelWork(it->first);
            it = Waiting().erase(it);
        }
    }
    static bool IsWaiting(uint32_t workId) { return Waiting().count(workId) != 0; }

private:
    struct Router {
        void OnDone(unsigned workId, WorkingThread::eWorkResult result)
        {
            auto found = Waiting().find(workId);
            if (found == Waiting().end()) return;
            Target* target = found->second;
            Waiting().erase(found);
            target->OnWorkDone(workId, result);
        }
    };
    static std::map<uint32_t, Target*>& Waiting()
    {
        static std::map<uint32_t, Target*> s_waiting;
        return s_waiting;
    }
    static inline Router s_router;
};
