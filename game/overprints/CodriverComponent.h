// The car's co-driver: publishes what its controllers decide to say to its listeners, in
// the order they subscribed. For now only the publishing side.
#pragma once
#include "game/overprints/CodriverListener.h"
#include "libs/genericlib/Publisher.h"

class CodriverNotification;

class CodriverComponent {
public:
    CodriverComponent() = default;
    CodriverComponent(const CodriverComponent&) = delete;
    CodriverComponent& operator=(const CodriverComponent&) = delete;

    // Attaches the link to this co-driver, detaching it from any previous one first.
    void Subscribe(SubscriberHelper<CodriverListener>& link) { link.SetPublisher(&m_listeners); }
    Publisher<CodriverListener>& GetPublisher() { return m_listeners; }
    // Tells every listener, in subscription order.
    void Publish(const CodriverNotification& notification);

private:
    PublisherHelper<CodriverListener> m_listeners{8};
};
