// The outcome of one core request, shared by the behaviour that made it and the worker
// that runs it: the status code, the abort flag of a listing and the callbacks, all under
// one lock. The callbacks run with the lock held, on the thread that runs the request.
#pragma once
#include <functional>
#include <mutex>

#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class OperationStatus {
public:
    using Callback = std::function<void(EResult)>;
    using ItemCallback = std::function<void()>;

    void Reset();
    void SetStatus(EResult status);
    EResult GetStatus() const;
    void SetAbort(bool abort);
    bool IsAbortRequested() const;
    void SetCompletionCallback(Callback callback);
    void SetItemCallback(ItemCallback callback);
    // Calls the completion callback (when set) with the status.
    void NotifyCompletion();
    void NotifyItem();

private:
    mutable std::recursive_mutex m_lock;
    bool m_bAbort = false;
    EResult m_eStatus = kResultIdle;
    ItemCallback m_itemCallback;
    Callback m_completionCallback;
};

} // namespace SaveSystem
