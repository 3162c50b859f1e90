/*
 * Routes a message by using its first byte as an index into 256 entries. Register fills an entry
 * and takes over its executor, Dispatch hands the rest of the message to it, and
 * UnregisterListener and Clear delete the executors and empty the entries.
 */
#include "libs/network/MessageDispatcher.h"

#include "libs/genericlib/Memory.h"
#include "libs/network/BitStream.h"
#include "libs/network/MessageListener.h"
#include "libs/network/MsgExecutor.h"

namespace NET {

MessageDispatcher::~MessageDispatcher() { Clear(); }

MessageDispatcher& MessageDispatcher::Instance()
{
    static MessageDispatcher dispatcher;
    return dispatcher;
}

bool MessageDispatcher::Register(uint8_t id, MessageListener* listener, IMsgExecutor* executor)
{
    // Refusal comes before anything is written, so the existing entry and the ownership of the
    // offered executor stay unchanged.
    if (!listener || m_aEntries[id].listener) return false;
    m_aEntries[id].listener = listener;
    m_aEntries[id].executor = executor;
    // Counting up first makes the first serial 1, which keeps 0 for an empty entry.
    m_aEntries[id].serial = ++m_uiSerial;
    if (executor) executor->SetDispatcher(this);
    return true;
}

void MessageDispatcher::UnregisterListener(const MessageListener* listener)
{
    for (Entry& e : m_aEntries) {
        if (e.listener != listener) continue;
        // Executors must come from the allocator that this call returns them to.
        if (e.executor) DeleteViaAllocator(e.executor);
        e = Entry{};
    }
}

void MessageDispatcher::Dispatch(const BitStream& message, uint64_t sender)
{
    Dispatch(message.GetData(), message.GetByteLength(), sender);
}

void MessageDispatcher::Dispatch(const uint8_t* bytes, uint32_t size, uint64_t sender)
{
    if (!bytes || size == 0) return;
    const uint8_t id = bytes[0];
    Entry& e = m_aEntries[id];
    if (!e.listener) return;
    // A message of only the id byte still goes out, with size 0.
    if (e.executor)
        e.executor->Execute(id, bytes + 1, size - 1, sender);
    else
        e.listener->OnUnhandledMessage(id, bytes + 1, size - 1, sender);
}

void MessageDispatcher::Clear()
{
    for (Entry& e : m_aEntries) {
        if (e.executor) DeleteViaAllocator(e.executor);
        e = Entry{};
    }
}

} // namespace NET
