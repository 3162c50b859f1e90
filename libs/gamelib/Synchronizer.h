// Carries the states of an online race's shared objects: the local ones go out in message
// 141 (id, 20-bit send step, then key and state of each object written); each object is due
// for each other present participant a sixth of a second after its last entry went there,
// and the destinations waiting longest are served first while the frame's byte budget
// lasts. A received message's entries go to their replicas, each only from the machine that
// owns it; the host's send steps set the client's clock.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/gamelib/SynchronizableScheduler.h"
#include "libs/network/messages/MessageListener.h"

class NetRaceMng;
class Synchronizable;

class Synchronizer : public NET::MessageListener {
public:
    static constexpr uint8_t kMessageId = 141;
    // The bytes a second the messages may take when the session gives no allowance of its
    // own (no match maker with a network behind it).
    static constexpr int32_t kDefaultSendRate = 32000;
    // The longest frame whose allowance is granted.
    static constexpr float kLongestAllowedFrame = 1.0f / 30.0f;

    explicit Synchronizer(NET::MessageDispatcher& dispatcher);
    ~Synchronizer() override;

    // Binds to the manager and registers message 141.
    void Init(NetRaceMng* manager);
    // Owned from here on.
    void Register(Synchronizable* object);
    void Clear();
    // Every object's PreUpdate (before the race's step) or PostUpdate (after it), in
    // registration order, at the manager's race tick (0 without one).
    void PreUpdate(float dt);
    void PostUpdate(float dt);
    // One frame's sending: the local objects due for each other present participant are
    // queued, then the destinations served (one message each, everything the local objects
    // write) while the frame's allowance lasts.
    void SendUpdates(float dt);
    void SetSendRate(int32_t bytesPerSecond) { m_iSendRate = bytesPerSecond; }
    const SynchronizableScheduler& GetScheduler() const { return m_scheduler; }
    void OnSyncMessage(NET::BitStream& stream, uint64_t sender);

    Synchronizable* Find(const uint8_t key[16]) const;
    const std::vector<Synchronizable*>& GetObjects() const { return m_aObjects; }
    // Entries refused: unknown key, an object the sender does not own, a malformed state.
    uint32_t GetRefusedCount() const { return m_uiRefused; }
    uint32_t GetSentCount() const { return m_uiSent; }

private:
    NetRaceMng* m_pManager = nullptr;
    std::vector<Synchronizable*> m_aObjects;
    SynchronizableScheduler m_scheduler;
    bool m_bScheduling = false;
    int32_t m_iSendRate = kDefaultSendRate;
    uint32_t m_uiRefused = 0;
    uint32_t m_uiSent = 0;
};
