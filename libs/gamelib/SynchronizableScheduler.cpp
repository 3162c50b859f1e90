/*
 * Decides which destination is served next and keeps the running byte balance. AddRequest queues
 * an object's key for a destination; BeginFrame then recomputes the ages, sorts the active
 * destinations and restarts the walk that NextDestination makes. RemoveRequest and
 * ConsumeBandwidth record what was sent. Waiting raises a queue's sort value until its requests
 * are removed.
 */
#include "libs/gamelib/SynchronizableScheduler.h"

ZUN_METADATA_DEFINE(SendRequests, "SendRequests")
{
    c.Member("m_iSortValue", &SendRequests::m_iSortValue);
    c.Member("m_iPendingFrames", &SendRequests::m_iPendingFrames);
}

ZUN_METADATA_DEFINE(SynchronizableScheduler, "SynchronizableScheduler")
{
    using S = SynchronizableScheduler;
    c.Member("m_iAvailableBandwidth", &S::m_iAvailableBandwidth);
    c.Member("m_aoRequests", &S::m_aoRequests);
    c.Member("m_uiNumPendingRemotes", &S::m_uiNumPendingRemotes);
    c.Member("m_uiNumPendingRequests", &S::m_uiNumPendingRequests);
    c.Member("m_iTotalPendingFrames", &S::m_iTotalPendingFrames);
    c.Member("m_iFrameConsumedBandwidth", &S::m_iFrameConsumedBandwidth);
    c.Member("m_iFrameAvailableBandwidth", &S::m_iFrameAvailableBandwidth);
    c.Member("m_iNumSentDestinations", &S::m_iNumSentDestinations);
}

#include <algorithm>

void SendRequests::Init(int slot)
{
    m_iSlot = slot;
    m_requests.Clear(); // nothing of an earlier race stays queued
    if (m_requests.Capacity() < kReserved) m_requests.Reserve(kReserved);
    m_iSortValue = m_iPendingFrames = 0;
}

// False for a key already queued, which keeps its first step and so its age, and also when the
// list cannot take another entry.
bool SendRequests::Add(const NetParticipantKey& key, uint32_t now)
{
    for (size_t i = 0; i < m_requests.Count(); ++i)
        if (m_requests[i].key.Matches(key)) return false;
    Request* r = m_requests.PushBack(Request{key, 0, now});
    return r != nullptr;
}

void SendRequests::Remove(const NetParticipantKey& key)
{
    for (size_t i = 0; i < m_requests.Count(); ++i) {
        if (!m_requests[i].key.Matches(key)) continue;
        // Add lets a key in once, so the search can stop here.
        m_requests.RemoveAt(i);
        return;
    }
}

void SendRequests::Recompute(uint32_t now)
{
    m_iSortValue = 0;
    m_iPendingFrames = 0;
    for (size_t i = 0; i < m_requests.Count(); ++i) {
        // Requests queued at steps 90 and 97 are 10 and 3 old at step 100; with weight 0 both
        // totals come to 13.
        const int32_t age = int32_t(now - m_requests[i].step);
        m_iPendingFrames += age;
        m_iSortValue += m_requests[i].weight + age;
    }
}

void SynchronizableScheduler::Init(int participants)
{
    for (int i = 0; i < kDestinations; ++i) m_aoRequests[i].Init(i);
    m_iActive = std::clamp(participants, 0, kDestinations);
    for (int i = 0; i < m_iActive; ++i) m_apActive[i] = &m_aoRequests[i];
    m_iPosition = 0;
    m_iCurrent = -1;
}

void SynchronizableScheduler::BeginFrame(uint32_t now, int32_t allowance)
{
    // What was left or overspent carries over: a balance of -200 and an allowance of 500 give 300.
    m_iAvailableBandwidth += allowance;
    m_iFrameAvailableBandwidth = m_iAvailableBandwidth;
    m_iFrameConsumedBandwidth = 0;
    m_iNumSentDestinations = 0;
    for (SendRequests& r : m_aoRequests) r.Recompute(now);
    // The sort values must be fresh before this; destinations with equal values keep the order
    // they already had.
    std::stable_sort(m_apActive, m_apActive + m_iActive,
                     [](const SendRequests* a, const SendRequests* b) { return a->GetSortValue() > b->GetSortValue(); });
    m_iPosition = 0;
}

bool SynchronizableScheduler::AddRequest(int destination, const NetParticipantKey& key, uint32_t now)
{
    if (destination < 0 || destination >= kDestinations) return false;
    return m_aoRequests[destination].Add(key, now);
}

void SynchronizableScheduler::RemoveRequest(int destination, const NetParticipantKey& key)
{
    if (destination >= 0 && destination < kDestinations) m_aoRequests[destination].Remove(key);
}

int SynchronizableScheduler::NextDestination()
{
    if (m_iPosition >= m_iActive) return -1;
    SendRequests* next = m_apActive[m_iPosition];
    // An empty queue ends the walk without moving past it. The balance is not looked at here, so
    // stopping on a spent budget is up to the caller.
    if (next->GetCount() == 0) return -1;
    ++m_iPosition;
    m_iCurrent = next->GetSlot();
    return m_iCurrent;
}

void SynchronizableScheduler::ConsumeBandwidth(int destination, int32_t bytes)
{
    (void)destination;
    m_iAvailableBandwidth -= bytes;
    m_iFrameConsumedBandwidth += bytes;
    ++m_iNumSentDestinations;
}
