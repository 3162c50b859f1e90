// Carries the states of an online race's shared objects: the local ones go out in message
// 141 (id, 20-bit send step, then key and state of each object written) to every other
// participant every sixth of a second; a received message's entries go to their replicas,
// each only from the machine that owns it.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/MessageListener.h"

class NetRaceMng;
class Synchronizable;

class Synchronizer : public NET::MessageListener {
public:
    static constexpr uint8_t kMessageId = 141;
    static constexpr float kSendInterval = 1.0f / 6.0f;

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
    // The local objects' states to every other present participant, once the interval has
    // passed since the last send.
    void SendUpdates(float dt);
    void OnSyncMessage(NET::BitStream& stream, uint64_t sender);

    Synchronizable* Find(const uint8_t key[16]) const;
    const std::vector<Synchronizable*>& GetObjects() const { return m_aObjects; }
    // Entries refused: unknown key, an object the sender does not own, a malformed state.
    uint32_t GetRefusedCount() const { return m_uiRefused; }
    uint32_t GetSentCount() const { return m_uiSent; }

private:
    NetRaceMng* m_pManager = nullptr;
    std::vector<Synchronizable*> m_aObjects;
    float m_fSinceSend = kSendInterval;
    uint32_t m_uiRefused = 0;
    uint32_t m_uiSent = 0;
};
