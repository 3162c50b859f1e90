// The caller-owned answer of a dialog request: the answer id and value, written by the
// dispatcher from any thread under the object's own lock, with listeners told after.
#pragma once
#include <mutex>

#include "game/dialogs/MessageDispatcher.h"

class DialogEventsObserver {
public:
    virtual ~DialogEventsObserver() = default;
    virtual void OnDialogEvent() = 0;
};

class AsyncMessageResponse : public IMessageDispatcher::IMessageResponse {
public:
    static constexpr size_t kMaxListeners = 8;

    AsyncMessageResponse() = default;
    AsyncMessageResponse(const AsyncMessageResponse&) = delete;
    AsyncMessageResponse& operator=(const AsyncMessageResponse&) = delete;

    void SetResponse(const ZUN::CObjectId& id, const ZUN::GVariant& value) override;
    ZUN::CObjectId GetResponseId() const override;
    ZUN::GVariant GetResponseValue() const override;
    void Reset() override;

    // False when the listener is there already or there is no room.
    bool Subscribe(DialogEventsObserver* listener);
    void Unsubscribe(DialogEventsObserver* listener);

private:
    mutable std::mutex m_lock;
    // A response never posted holds the empty id.
    ZUN::CObjectId m_id;
    ZUN::GVariant m_value;
    DialogEventsObserver* m_listeners[kMaxListeners] = {};
    size_t m_listenerCount = 0;
};
