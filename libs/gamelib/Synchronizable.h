// One object whose state the machines of an online race share: the machine that owns it
// writes its state into the vehicle-state message, the others read it into their replica.
#pragma once
#include <cstdint>

#include "libs/gamelib/NetRaceResults.h"
#include "libs/gamelib/SynchronizableScheduler.h"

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

    // Each destination's clock: the countdown falls by the frame time, and once it is below
    // 0 the object is queued for that destination (once); the entry going there takes the
    // request back and sets the countdown to the resend delay.
    static constexpr float kResendDelay = 1.0f / 6.0f;
    void UpdatePriority(float dt, int destination, SynchronizableScheduler& scheduler, uint32_t now)
    {
        if (destination < 0 || destination >= kDestinations) return;
        m_afCountdown[destination] -= dt;
        if (!m_abPending[destination] && m_afCountdown[destination] < 0.0f &&
            scheduler.AddRequest(destination, m_key, now))
            m_abPending[destination] = true;
    }
    bool IsDue(int destination) const { return m_afCountdown[destination] < 0.0f; }
    bool IsPending(int destination) const { return m_abPending[destination]; }
    void SetResendDelay(int destination, float seconds)
    {
        m_afCountdown[destination] = seconds;
        m_abPending[destination] = false;
    }
    void OnSent(int destination, SynchronizableScheduler& scheduler)
    {
        if (destination < 0 || destination >= kDestinations) return;
        scheduler.RemoveRequest(destination, m_key);
        SetResendDelay(destination, kResendDelay);
    }

    const NetParticipantKey& GetKey() const { return m_key; }
    // The machine that simulates the object.
    uint64_t GetOwnerId() const { return m_key.id; }
    bool IsLocal() const { return m_bLocal; }

private:
    static constexpr int kDestinations = SynchronizableScheduler::kDestinations;
    NetParticipantKey m_key;
    bool m_bLocal;
    float m_afCountdown[kDestinations] = {};
    bool m_abPending[kDestinations] = {};
};
