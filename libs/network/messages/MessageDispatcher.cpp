// The process's message dispatcher.
#include "libs/network/messages/MessageDispatcher.h"

#include "libs/network/base/BitStream.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/network/messages/MsgExecutor.h"

namespace NET {

MessageDispatcher& MessageDispatcher::Instance()
{
    static MessageDispatcher s_Dispatcher;
    return s_Dispatcher;
}

MessageDispatcher::~MessageDispatcher() { Clear(); }

// A null listener is refused because Dispatch calls it directly when there is no executor. On a
// duplicate id the executor passed in is destroyed on return. The serial rises only on success and
// starts at 1, which leaves 0 to mean not filed.
bool MessageDispatcher::Register(uint8_t id, MessageListener* listener, std::unique_ptr<IMsgExecutor> executor)
{
    if (!listener) return false;
    auto [it, inserted] = m_aRegistrations.try_emplace(id);
    if (!inserted) return false;
    it->second.listener = listener;
    it->second.executor = std::move(executor);
    it->second.serial = ++m_uiSerial;
    // The executor needs this pointer for CountRefused to reach this dispatcher's counter.
    if (it->second.executor) it->second.executor->SetDispatcher(this);
    return true;
}

void MessageDispatcher::UnregisterListener(const MessageListener* listener)
{
    for (auto it = m_aRegistrations.begin(); it != m_aRegistrations.end();) {
        if (it->second.listener == listener)
            it = m_aRegistrations.erase(it);
        else
            ++it;
    }
}

const MessageListener* MessageDispatcher::GetListener(uint8_t id) const
{
    auto it = m_aRegistrations.find(id);
    return it == m_aRegistrations.end() ? nullptr : it->second.listener;
}

uint32_t MessageDispatcher::GetRegistrationSerial(uint8_t id) const
{
    auto it = m_aRegistrations.find(id);
    return it == m_aRegistrations.end() ? 0 : it->second.serial;
}

// For the bytes 70, 1, 2 the handler gets id 70 and a payload of two bytes. A message of one byte
// is valid and has a payload of length 0.
void MessageDispatcher::Dispatch(const uint8_t* message, uint32_t length, CNetPlayerBase* sender)
{
    if (!message || length == 0) return;
    const uint8_t id = message[0];
    auto it = m_aRegistrations.find(id);
    if (it == m_aRegistrations.end()) return;
    if (it->second.executor)
        it->second.executor->Execute(id, message + 1, length - 1, sender);
    else
        it->second.listener->OnUnhandledMessage(id, message + 1, length - 1, sender);
}

// With the aligned cursor at byte 3 of 10, a message of 7 bytes is dispatched. The cursor is
// aligned but not moved past the message.
void MessageDispatcher::Dispatch(BitStream& stream, CNetPlayerBase* sender)
{
    stream.AlignForRead();
    const uint32_t start = stream.GetCursorByte();
    const uint32_t end = stream.GetByteLength();
    if (end <= start || !stream.GetData()) return;
    Dispatch(stream.GetData() + start, end - start, sender);
}

// An executor that was never registered has no dispatcher, so its refusals are not counted.
void IMsgExecutor::CountRefused()
{
    if (m_pDispatcher) m_pDispatcher->CountRefused();
}

void MessageDispatcher::Clear() { m_aRegistrations.clear(); }

} // namespace NET
