/*
 * Binds a listener to one dispatcher for life; the destructor removes its entries there, so the
 * dispatcher must outlive it.
 */
#include "libs/network/MessageListener.h"

#include "libs/genericlib/Memory.h"
#include "libs/network/MsgExecutor.h"

namespace NET {

// Instance() is complete before a static listener is, so it is destroyed after it.
MessageListener::MessageListener() : m_pDispatcher(&MessageDispatcher::Instance()) {}

MessageListener::MessageListener(MessageDispatcher& dispatcher) : m_pDispatcher(&dispatcher) {}

MessageListener::~MessageListener() { m_pDispatcher->UnregisterListener(this); }

bool MessageListener::RegisterExecutor(uint8_t id, IMsgExecutor* executor)
{
    if (m_pDispatcher->Register(id, this, executor)) return true;
    if (executor) DeleteViaAllocator(executor);
    return false;
}

} // namespace NET
