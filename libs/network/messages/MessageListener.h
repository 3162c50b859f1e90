// A receiver of typed messages: it files, in its constructor, one executor per message id it
// handles, and its registrations end with it.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/network/messages/MsgExecutor.h"

namespace NET {

class MessageDispatcher;

class MessageListener {
public:
    // Files with the process's dispatcher, or with the one given (a test that runs two
    // machines in one process gives each its own).
    MessageListener();
    explicit MessageListener(MessageDispatcher& dispatcher);
    virtual ~MessageListener();
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;

    // A message whose id this listener filed without an executor.
    virtual void OnUnhandledMessage(uint8_t id, const uint8_t* payload, uint32_t size, CNetPlayerBase* sender);

    // Files the executor for the id; false when the id is filed already (the first one stays
    // and the offered executor is deleted).
    bool RegisterExecutor(uint8_t id, std::unique_ptr<IMsgExecutor> executor);
    MessageDispatcher& GetDispatcher() const { return m_Dispatcher; }

    // Short forms: the executor kind follows from the handler's form.
    template <class R>
    bool Listen(uint8_t id, void (R::*handler)())
    {
        return RegisterExecutor(id, MsgExecutor<R, NullSerializer>::Make(static_cast<R*>(this), handler));
    }
    template <class R>
    bool Listen(uint8_t id, void (R::*handler)(uint64_t))
    {
        return RegisterExecutor(id, MsgExecutor<R, NullSerializer>::Make(static_cast<R*>(this), handler));
    }
    template <class R>
    bool Listen(uint8_t id, void (R::*handler)(BitStream&, uint64_t))
    {
        return RegisterExecutor(id, MsgExecutor<R, NullSerializer>::Make(static_cast<R*>(this), handler));
    }
    // A serialised payload (kinds 6 and 7).
    template <class R, class P>
    bool ListenStruct(uint8_t id, void (R::*handler)(P*))
    {
        return RegisterExecutor(id, MsgExecutor<R, P>::Make(static_cast<R*>(this), handler));
    }
    template <class R, class P>
    bool ListenStruct(uint8_t id, void (R::*handler)(P*, uint64_t))
    {
        return RegisterExecutor(id, MsgExecutor<R, P>::Make(static_cast<R*>(this), handler));
    }
    // A fixed record read in place (kinds 4 and 5).
    template <class R, class S>
    bool ListenCast(uint8_t id, void (R::*handler)(const S*))
    {
        return RegisterExecutor(id, CastMsgExecutor<R, S>::Make(static_cast<R*>(this), handler));
    }
    template <class R, class S>
    bool ListenCast(uint8_t id, void (R::*handler)(const S*, uint64_t))
    {
        return RegisterExecutor(id, CastMsgExecutor<R, S>::Make(static_cast<R*>(this), handler));
    }

protected:
    MessageDispatcher& m_Dispatcher;
};

} // namespace NET
