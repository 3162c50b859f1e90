// One object whose state the machines of an online race share: the machine that owns it
// writes its state into the vehicle-state message, the others read it into their replica.
#pragma once
#include <cstdint>

#include "libs/gamelib/NetRaceResults.h"
#include "libs/gamelib/SynchronizableScheduler.h"

class Synchronizable {
public:
    explicit Synchronizable(const NetParticipantKey& key, bool local) : m_key(key), m_bLocal(local)
    {
        for (float& interval : m_afInterval) interval = kResendDelay;
    }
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
    // request back and sets the countdown to that destination's interval.
    static constexpr float kResendDelay = 1.0f / 6.0f;
    // A peer farther from the object hears of it less often: the squared distances below
    // which each interval holds, the last interval beyond them all.
    static constexpr int kIntervalBands = 6;
    static constexpr float kIntervalBounds[kIntervalBands - 1] = {100.0f, 22500.0f, 40000.0f, 160000.0f, 640000.0f};
    static constexpr float kIntervals[kIntervalBands] = {1.0f / 6.0f, 1.0f / 6.0f, 0.25f, 0.25f, 0.25f, 1.0f / 3.0f};
    // The interval of the band a squared distance falls in (the farthest for one that is
    // not a number).
    static float IntervalForSquaredDistance(float squaredDistance)
    {
        for (int i = 0; i < kIntervalBands - 1; ++i)
            if (squaredDistance < kIntervalBounds[i]) return kIntervals[i];
        return kIntervals[kIntervalBands - 1];
    }
    // The owner's object is told how far (squared, metres) the peer's car at a destination
    // is from it, once a frame before the sending; the interval towards that peer follows.
    virtual void SetPeerInterval(int destination, float squaredDistance)
    {
        SetInterval(destination, IntervalForSquaredDistance(squaredDistance));
    }
    float GetPeerInterval(int destination) const
    {
        return destination >= 0 && destination < kDestinations ? m_afInterval[destination] : kResendDelay;
    }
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
        SetResendDelay(destination, m_afInterval[destination]);
    }

    const NetParticipantKey& GetKey() const { return m_key; }
    // The machine that simulates the object.
    uint64_t GetOwnerId() const { return m_key.id; }
    bool IsLocal() const { return m_bLocal; }

protected:
    static constexpr int kDestinations = SynchronizableScheduler::kDestinations;
    void SetInterval(int destination, float seconds)
    {
        if (destination >= 0 && destination < kDestinations) m_afInterval[destination] = seconds;
    }

private:
    NetParticipantKey m_key;
    bool m_bLocal;
    float m_afCountdown[kDestinations] = {};
    bool m_abPending[kDestinations] = {};
    float m_afInterval[kDestinations];
};
