// The base of every receiver of typed messages: it registers one executor per message id
// with a dispatcher and leaves no registration behind when it goes.
#pragma once
#include <cstdint>

#include "libs/network/MessageDispatcher.h"

namespace NET {

class IMsgExecutor;

class MessageListener {
public:
    // Bound to the process's dispatcher, or to the one given (a test that runs two machines
    // in one process gives each its own).
    MessageListener();
    explicit MessageListener(MessageDispatcher& dispatcher);
    virtual ~MessageListener();
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;

    // A message whose id was registered without an executor.
    virtual void OnUnhandledMessage(uint8_t id, const uint8_t* payload, uint32_t size, uint64_t sender) {}

    // False when the id is taken: the executor then stays the caller's (deleted here, so a
    // refused registration leaks nothing).
    bool RegisterExecutor(uint8_t id, IMsgExecutor* executor);
    MessageDispatcher& GetDispatcher() const { return *m_pDispatcher; }

private:
    MessageDispatcher* m_pDispatcher;
};

} // namespace NET
