// Game events ("PHOTO_SAVED" and the like) announced to whoever listens: the achievement
// and statistics code hears them with the event's data, which is also reachable by the
// event's name in the global registry while the listeners run.
#pragma once
#include <cstddef>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/Singleton.h"

namespace dblib {

class GameEventMng : public ZUN::TSingleton<GameEventMng> {
public:
    // What a listener hears: the event's name and its data with the class describing it
    // (both null for an event without data).
    struct Event {
        const char* szName = nullptr;
        ZUN::Metadata::Class* pClass = nullptr;
        void* pData = nullptr;
    };
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnGameEvent(const Event& event) = 0;
    };

    // Listeners usually attached at once.
    static constexpr size_t kListenerReserve = 8;

    GameEventMng();
    ~GameEventMng() override;
    GameEventMng(const GameEventMng&) = delete;
    GameEventMng& operator=(const GameEventMng&) = delete;

    // Listeners attach with a SubscriberHelper of their own.
    Publisher<Listener>& GetPublisher() { return m_publisher; }

    // Tells every listener, in the order they attached. Given data is bound in the global
    // registry under the event name for the length of the call only: whatever the name
    // was bound to before is bound again afterwards (also when a listener throws).
    void NotifyEvent(const char* name, ZUN::Metadata::Class* cls, void* data);
    template <typename T>
    void NotifyEvent(const char* name, T* data)
    {
        NotifyEvent(name, ZUN::Metadata::ClassOf<T>::Get(), static_cast<void*>(data));
    }

private:
    PublisherHelper<Listener> m_publisher{kListenerReserve};
};

} // namespace dblib
