// One object whose state the machines of an online race share: the machine that owns it
// writes its state into the vehicle-state message, the others read it into their replica.
#pragma once
#include <cstdint>

#include "libs/gamelib/NetRaceResults.h"

class Synchronizable {
public:
    explicit Synchronizable(const NetParticipantKey& key, bool local) : m_key(key), m_bLocal(local) {}
    virtual ~Synchronizable() = default;

    // The owner's state after its key; false when there is nothing to send this time.
    virtual bool WriteState(NET::BitStream& stream, uint32_t tick) = 0;
    // A replica's state from the message, at the local race tick; false (the rest of the
    // message is dropped) for a short or malformed entry.
    virtual bool ReadState(NET::BitStream& stream, uint32_t tick) = 0;

    // Once a frame before the race steps and once after it, at the local race tick: a
    // replica applies what it received and shows where its car is; nothing by default.
    virtual void PreUpdate(uint32_t tick, float dt)
    {
        (void)tick;
        (void)dt;
    }
    virtual void PostUpdate(uint32_t tick, float dt)
    {
        (void)tick;
        (void)dt;
    }

    const NetParticipantKey& GetKey() const { return m_key; }
    // The machine that simulates the object.
    uint64_t GetOwnerId() const { return m_key.id; }
    bool IsLocal() const { return m_bLocal; }

private:
    NetParticipantKey m_key;
    bool m_bLocal;
};
