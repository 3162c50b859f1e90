// Who gets the shared objects' states this frame. Each destination (a participant's slot)
// keeps a queue of the objects due for it with the step each was queued at; every frame the
// destinations are served in order of the summed age of their waiting requests, one
// message each, while the frame's byte budget lasts (the message that crosses it still
// goes). A destination with nothing queued ends the frame's scan.
#pragma once
#include <cstdint>

#include "libs/gamelib/NetRaceResults.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"

// One destination's queue.
class SendRequests {
public:
    struct Request {
        NetParticipantKey key;
        int32_t weight = 0;
        uint32_t step = 0;
    };
    static constexpr size_t kReserved = 16;

    void Init(int slot);
    // False, nothing queued, when the object is queued here already.
    bool Add(const NetParticipantKey& key, uint32_t now);
    // The object's request leaves the queue (the others keep their order).
    void Remove(const NetParticipantKey& key);
    // Sort value: weights plus ages; pending frames: ages (32-bit step arithmetic).
    void Recompute(uint32_t now);

    int GetSlot() const { return m_iSlot; }
    int32_t GetSortValue() const { return m_iSortValue; }
    int32_t GetPendingFrames() const { return m_iPendingFrames; }
    size_t GetCount() const { return m_requests.Count(); }
    const Request& Get(size_t i) const { return m_requests[i]; }

    // Reflected as "SendRequests" for inspection: the sort value and the pending frames.
    ZUN_METADATA_DECLARE(SendRequests);

private:
    int m_iSlot = 0;
    int32_t m_iSortValue = 0;
    int32_t m_iPendingFrames = 0;
    ZUN::CGrowableArray<Request> m_requests;
};

class SynchronizableScheduler {
public:
    static constexpr int kDestinations = 16;
    // What every message is charged beyond its own bytes.
    static constexpr int32_t kMessageOverhead = 36;

    // The first `participants` destinations take part (at most 16).
    void Init(int participants);
    // The frame's budget is `allowance` bytes (what was left is gone); the queues' ages are
    // recomputed at `now` and the destinations sorted by them, oldest first.
    void BeginFrame(uint32_t now, int32_t allowance);
    bool AddRequest(int destination, const NetParticipantKey& key, uint32_t now);
    void RemoveRequest(int destination, const NetParticipantKey& key);
    bool HasBandwidth() const { return m_iAvailableBandwidth > 0; }
    // The next destination to serve, or -1 when all were served or the next has nothing
    // queued.
    int NextDestination();
    void ConsumeBandwidth(int destination, int32_t bytes);
    void EndFrame() { m_iAvailableBandwidth = 0; }

    const SendRequests& GetRequests(int destination) const { return m_aoRequests[destination]; }
    int32_t GetAvailableBandwidth() const { return m_iAvailableBandwidth; }
    int32_t GetFrameConsumedBandwidth() const { return m_iFrameConsumedBandwidth; }
    int32_t GetFrameAvailableBandwidth() const { return m_iFrameAvailableBandwidth; }
    int32_t GetNumSentDestinations() const { return m_iNumSentDestinations; }

    // Reflected as "SynchronizableScheduler" for inspection: the budget, the 16 queues and
    // the frame's counters.
    ZUN_METADATA_DECLARE(SynchronizableScheduler);

private:
    SendRequests m_aoRequests[kDestinations];
    SendRequests* m_apActive[kDestinations] = {};
    int m_iActive = 0;
    int m_iPosition = 0;
    int m_iCurrent = -1;
    int32_t m_iAvailableBandwidth = 0;
    int32_t m_iFrameConsumedBandwidth = 0;
    int32_t m_iFrameAvailableBandwidth = 0;
    int32_t m_iNumSentDestinations = 0;
    // Shown beside the counters for inspection; nothing keeps them, they stay 0.
    uint32_t m_uiNumPendingRemotes = 0;
    uint32_t m_uiNumPendingRequests = 0;
    int32_t m_iTotalPendingFrames = 0;
};
