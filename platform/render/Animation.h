// An engine animation clip: what an animator plays. The stand-in names it, says how long it
// lasts, between which times it plays and which of an animator's targets it moves, over
// which stretch of its time.
#pragma once
#include <cstdint>

#include <vector>

#include "platform/engine/Object.h"

namespace ZUN {

class CAnimation : public Object {
public:
    static constexpr uint32_t kClassAnimation = 0xA4E1A702u;

    explicit CAnimation(float length = 0.0f) : m_fLength(length) {}
    uint32_t GetClassId() const override { return kClassAnimation; }
    float GetLength() const { return m_fLength; }
    // The clip plays from its start time to its end time (0 and its length unless set).
    void SetTimeRange(float start, float end)
    {
        m_fStartTime = start;
        m_fEndTime = end;
        m_bRangeSet = true;
    }
    float GetStartTime() const { return m_bRangeSet ? m_fStartTime : 0.0f; }
    float GetEndTime() const { return m_bRangeSet ? m_fEndTime : m_fLength; }
    // Turns the clip into one that adds its motion to the pose instead of replacing it.
    void ConvertToDeltaAnimation() { m_bDelta = true; }
    bool IsDeltaAnimation() const { return m_bDelta; }
    void SetId(uint64_t id) { m_id = id; }
    uint64_t GetId() const { return m_id; }

    // The part of the clip that moves one target of the animator.
    struct AnimTrack {
        int targetIndex;
        float startTime;
        float endTime;
    };
    void AddTrack(int targetIndex, float startTime, float endTime) { m_tracks.push_back({targetIndex, startTime, endTime}); }
    // Null when the clip does not move that target.
    const AnimTrack* FindAnimTrackByTargetIndex(int targetIndex) const
    {
        for (const AnimTrack& t : m_tracks)
            if (t.targetIndex == targetIndex) return &t;
        return nullptr;
    }

private:
    float m_fLength;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
    bool m_bRangeSet = false;
    bool m_bDelta = false;
    uint64_t m_id = 0;
    std::vector<AnimTrack> m_tracks;
};

} // namespace ZUN
