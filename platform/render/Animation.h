// An engine animation clip: what an animator plays. The stand-in names it, says how long it
// lasts, between which times it plays and which of an animator's targets it moves, over
// which stretch of its time; a track with keys places its target at each key's time (a
// position and a rotation), and between two keys along the straight line and the shorter
// turn from one to the other.
#pragma once
#include <cstddef>
#include <cstdint>

#include <utility>
#include <vector>

#include "platform/engine/Math.h"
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

    // Where a track places its target at a time of the clip, in the target's parent's space.
    struct AnimKey {
        float time = 0.0f;
        GVector3 position{0.0f, 0.0f, 0.0f};
        GQuaternion rotation = GQuaternion::IDENTITY;
    };
    // The part of the clip that moves one target of the animator: its keys in rising time
    // (none: the track only says when the target moves).
    struct AnimTrack {
        int targetIndex;
        float startTime;
        float endTime;
        std::vector<AnimKey> keys;
    };
    void AddTrack(int targetIndex, float startTime, float endTime, std::vector<AnimKey> keys = {})
    {
        m_tracks.push_back({targetIndex, startTime, endTime, std::move(keys)});
    }
    size_t GetTrackCount() const { return m_tracks.size(); }
    const AnimTrack& GetTrack(size_t i) const { return m_tracks[i]; }
    // The local matrix the track's keys give its target at `time` (before the first key the
    // first, after the last the last); false for a track without keys.
    static bool SampleTrack(const AnimTrack& track, float time, GMatrix& out);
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
