// The locked status of core requests.
#include "libs/savesystem/OperationStatus.h"

namespace SaveSystem {

// Drops both callbacks as well as the status, so a request has to set its callbacks after this
// call; ones set earlier are gone.
void OperationStatus::Reset()
{
    std::lock_guard guard(m_lock);
    m_bAbort = false;
    m_eStatus = kResultIdle;
    m_itemCallback = nullptr;
    m_completionCallback = nullptr;
}

void OperationStatus::SetStatus(EResult status)
{
    std::lock_guard guard(m_lock);
    m_eStatus = status;
}

EResult OperationStatus::GetStatus() const
{
    std::lock_guard guard(m_lock);
    return m_eStatus;
}

void OperationStatus::SetAbort(bool abort)
{
    std::lock_guard guard(m_lock);
    m_bAbort = abort;
}

bool OperationStatus::IsAbortRequested() const
{
    std::lock_guard guard(m_lock);
    return m_bAbort;
}

void OperationStatus::SetCompletionCallback(Callback callback)
{
    std::lock_guard guard(m_lock);
    m_completionCallback = std::move(callback);
}

void OperationStatus::SetItemCallback(ItemCallback callback)
{
    std::lock_guard guard(m_lock);
    m_itemCallback = std::move(callback);
}

// The stored status is what the callback receives, so SetStatus has to come first. The mutex is
// recursive, which lets the callback call GetStatus or SetAbort on this same object.
void OperationStatus::NotifyCompletion()
{
    std::lock_guard guard(m_lock);
    if (m_completionCallback) m_completionCallback(m_eStatus);
}

void OperationStatus::NotifyItem()
{
    // Held during the callback, so other threads' setters wait until it returns.
    std::lock_guard guard(m_lock);
    if (m_itemCallback) m_itemCallback();
}

} // namespace SaveSystem
