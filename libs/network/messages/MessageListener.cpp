// Receivers of typed messages and their registrations.
#include "libs/network/messages/MessageListener.h"

#include "libs/network/messages/MessageDispatcher.h"

namespace NET {

MessageListener::MessageListener() : m_Dispatcher(MessageDispatcher::Instance()) {}

MessageListener::MessageListener(MessageDispatcher& dispatcher) : m_Dispatcher(dispatcher) {}

// The dispatcher is held by reference and must outlive the listener. The derived part is already
// destroyed when this runs, so no message may be dispatched to the listener while it is being torn
// down.
MessageListener::~MessageListener() { m_Dispatcher.UnregisterListener(this); }

void MessageListener::OnUnhandledMessage(uint8_t, const uint8_t*, uint32_t, CNetPlayerBase*) {}

bool MessageListener::RegisterExecutor(uint8_t id, std::unique_ptr<IMsgExecutor> executor)
{
    return m_Dispatcher.Register(id, this, std::move(executor));
}

} // namespace NET
