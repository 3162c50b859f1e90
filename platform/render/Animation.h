// An engine animation clip: what an animator plays. The stand-in names it, says how long it
// lasts, between which times it plays and which of an animator's targets it moves, over
// which stretch of its time; a skeleton's clip also names the bone each track moves and
// its keys.
#pragma once
#include <cstddef>
#include <cstdint>

#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/BoneKeys.h"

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
        // A track of a skeleton's clip: the name id of the bone it moves and its keys.
        uint64_t boneId = 0;
        std::vector<BoneKey> keys;
    };
    void AddTrack(int targetIndex, float startTime, float endTime) { m_tracks.push_back({targetIndex, startTime, endTime}); }
    void SetTrackBone(size_t track, uint64_t boneId, std::vector<BoneKey> keys)
    {
        if (track >= m_tracks.size()) return;
        m_tracks[track].boneId = boneId;
        m_tracks[track].keys = std::move(keys);
    }
    size_t GetTrackCount() const { return m_tracks.size(); }
    const AnimTrack& GetTrack(size_t i) const { return m_tracks[i]; }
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
