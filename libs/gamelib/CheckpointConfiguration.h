// The checkpoint gates of a race's course: how many gates the course has and, for the first
// ten, where each stands along its lane and how far its two posts stand either side of the
// racing line. A gate past the tenth, or one the track leaves without a checkpoint value,
// has no entry: the race hides it.
#pragma once
#include <cstdint>

class CheckpointConfiguration {
public:
    static constexpr int kMaxEntries = 10;

    struct Entry {
        // Metres along the lane: from its start, or back from its end for the to segment's
        // gates (which the lane meets in the reverse order).
        float fValue = 0.0f;
        bool bFromEnd = false;
        // Metres from the racing line to the left and the right post.
        float fGfxDeltaLeft = 0.0f;
        float fGfxDeltaRight = 0.0f;
    };

    void Clear();
    uint8_t GetGateCount() const { return m_gateCount; }
    void SetGateCount(uint8_t count) { m_gateCount = count; }
    // Null for a gate past the count or the first ten, or one without an entry.
    const Entry* GetEntry(int gate) const;
    // False (nothing kept) for a gate that can have no entry.
    bool SetEntry(int gate, const Entry& entry);
    void RemoveEntry(int gate);

    // The gates of a lane from its two segments' checkpoints (value, right and left post
    // offsets of checkpoints 0 and 1 of each): the from segment's first and second, then the
    // to segment's second and first counted back from the lane's end, whose posts face the
    // other way (left and right swapped). A checkpoint whose value is 0 or less is no gate
    // the race shows.
    struct SegmentCheckpoint {
        float fValue = 0.0f;
        float fGfxDeltaRight = 0.0f;
        float fGfxDeltaLeft = 0.0f;
    };
    void BuildLane(const SegmentCheckpoint from[2], const SegmentCheckpoint to[2]);

private:
    uint8_t m_gateCount = 0;
    bool m_hasEntry[kMaxEntries] = {};
    Entry m_entries[kMaxEntries];
};
