/*
 * Keeps the gates in a fixed table with a flag per slot, and can fill it from a lane's two
 * segments.
 */
#include "libs/gamelib/CheckpointConfiguration.h"

void CheckpointConfiguration::Clear() { *this = CheckpointConfiguration(); }

const CheckpointConfiguration::Entry* CheckpointConfiguration::GetEntry(int gate) const
{
    // SetEntry does not look at the gate count, so entries may be stored before the count is set;
    // they stay hidden until it covers them.
    if (gate < 0 || gate >= kMaxEntries || gate >= int(m_gateCount) || !m_hasEntry[gate]) return nullptr;
    return &m_entries[gate];
}

bool CheckpointConfiguration::SetEntry(int gate, const Entry& entry)
{
    if (gate < 0 || gate >= kMaxEntries) return false;
    m_entries[gate] = entry;
    m_hasEntry[gate] = true;
    return true;
}

void CheckpointConfiguration::RemoveEntry(int gate)
{
    if (gate >= 0 && gate < kMaxEntries) m_hasEntry[gate] = false;
}

void CheckpointConfiguration::BuildLane(const SegmentCheckpoint from[2], const SegmentCheckpoint to[2])
{
    Clear();
    m_gateCount = 4;
    const SegmentCheckpoint* order[4] = {&from[0], &from[1], &to[1], &to[0]};
    for (int gate = 0; gate < 4; ++gate) {
        const SegmentCheckpoint& c = *order[gate];
        // A skipped gate keeps its number and the count stays 4: without a value in from[1], gate
        // 1 has no entry and to[1] is still gate 2.
        if (!(c.fValue > 0.0f)) continue;
        const bool back = gate >= 2;
        Entry e;
        e.fValue = c.fValue;
        e.bFromEnd = back;
        e.fGfxDeltaLeft = back ? c.fGfxDeltaRight : c.fGfxDeltaLeft;
        e.fGfxDeltaRight = back ? c.fGfxDeltaLeft : c.fGfxDeltaRight;
        SetEntry(gate, e);
    }
}
