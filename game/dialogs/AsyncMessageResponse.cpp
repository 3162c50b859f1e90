/*
 * Holds one dialog answer, an id with its value, which is written and read under a mutex, and
 * tells the subscribed listeners after it was stored. The getters return copies, each under a lock
 * of its own. Reset empties the answer without telling the listeners.
 */
#include "game/dialogs/AsyncMessageResponse.h"

void AsyncMessageResponse::SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_id = id;
        m_value = value;
    }
    // The lock is released by now: std::mutex is not recursive, so a listener reading the answer
    // from OnDialogEvent would otherwise block on it.
    for (size_t i = 0; i < m_listenerCount; ++i) m_listeners[i]->OnDialogEvent();
}

ZUN::CObjectId AsyncMessageResponse::GetResponseId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_id;
}

ZUN::GVariant AsyncMessageResponse::GetResponseValue() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_value;
}

void AsyncMessageResponse::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_id = ZUN::CObjectId();
    m_value = ZUN::GVariant();
}

bool AsyncMessageResponse::Subscribe(DialogEventsObserver* listener)
{
    if (!listener || m_listenerCount == kMaxListeners) return false;
    for (size_t i = 0; i < m_listenerCount; ++i)
        if (m_listeners[i] == listener) return false;
    m_listeners[m_listenerCount++] = listener;
    return true;
}

void AsyncMessageResponse::Unsubscribe(DialogEventsObserver* listener)
{
    for (size_t i = 0; i < m_listenerCount; ++i) {
        if (m_listeners[i] != listener) continue;
        for (size_t j = i + 1; j < m_listenerCount; ++j) m_listeners[j - 1] = m_listeners[j];
        --m_listenerCount;
        return;
    }
}
