// An engine animator: plays its animations on the objects it drives, advanced by the world
// that owns it, or by hand with a blend weight and a time per animation. The stand-in keeps
// how far it was advanced, whether it plays, each animation's weight and time and how
// often it was updated by hand; while it plays, each advance places the targets its clips'
// keyed tracks move.
#pragma once
#include <cstddef>
#include <cstdint>

#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/Animation.h"
#include "platform/render/Object3d.h"

namespace ZUN {

class CAnimator : public Object {
public:
    static constexpr uint32_t kClassAnimator = 0xA4E1A701u;

    uint32_t GetClassId() const override { return kClassAnimator; }
    // 1 starts playing, 0 stops.
    virtual void Play(int on) { m_bPlaying = on != 0; }
    bool IsPlaying() const { return m_bPlaying; }
    // How a play runs: 0 once forwards, 1 looping, 2 once backwards. Starting clears a pause.
    enum PlayMode : int { kPlayOnce = 0, kPlayLoop = 1, kPlayReverse = 2 };
    void PlayInMode(int mode)
    {
        m_iPlayMode = mode;
        m_bPaused = false;
        Play(1);
    }
    int GetPlayMode() const { return m_iPlayMode; }
    // The mode the next play runs in, without starting it.
    void SetPlayMode(int mode) { m_iPlayMode = mode; }
    // Holds the time where it is; playing again goes on from there.
    void Pause() { m_bPaused = true; }
    bool IsPaused() const { return m_bPaused; }
    void Stop()
    {
        m_bPaused = false;
        Play(0);
    }
    // How fast the animator's time runs against the world's (1 by default).
    void SetTimeFactor(float factor) { m_fTimeFactor = factor; }
    float GetTimeFactor() const { return m_fTimeFactor; }
    void SetTime(float time) { m_fTime = time; }
    // Advances by `time` seconds; while playing (not paused) its targets are posed.
    virtual void Update(float time)
    {
        m_fTime += time;
        ++m_updates;
        if (m_bPlaying && !m_bPaused) PoseTargets();
    }
    // Places each target that a keyed track of the played clips moves, at the clip's time
    // now: the time the clip was added at plus the animator's time (times its factor), from
    // the clip's start time; in loop mode round and round its start to end, once through held
    // at the end, in reverse from the end back to the start. The number of targets placed.
    int PoseTargets();
    // Targets placed so far.
    uint32_t GetPoseCount() const { return m_poses; }
    // Where a clip played from `elapsed` seconds stands in its time in the given mode.
    static float ClipTime(const CAnimation& clip, float elapsed, int mode);
    float GetTime() const { return m_fTime; }
    uint32_t GetUpdateCount() const { return m_updates; }

    // The animator does not own its animations.
    void AddAnimation(CAnimation* animation) { m_anims.push_back({animation, 0.0f, 0.0f}); }
    int GetAnimationsNumber() const { return static_cast<int>(m_anims.size()); }
    CAnimation* GetAnimation(int i) const { return Valid(i) ? m_anims[size_t(i)].animation : nullptr; }
    void SetAnimBlendingFactor(int i, float weight)
    {
        if (!Valid(i)) return;
        m_anims[size_t(i)].weight = weight;
        m_anims[size_t(i)].weighted = true;
    }
    // Whether the animation's blend was set since it was added (a poser plays one never
    // set at full weight).
    bool HasAnimBlendingFactor(int i) const { return Valid(i) && m_anims[size_t(i)].weighted; }
    void SetAnimTime(int i, float time)
    {
        if (Valid(i)) m_anims[size_t(i)].time = time;
    }
    // Adds the animation to play from the given time.
    void AddAnimation(CAnimation* animation, float time) { m_anims.push_back({animation, 0.0f, time}); }
    // Position of the animation among those played, or -1.
    int FindAnimation(const CAnimation* animation) const
    {
        for (size_t i = 0; i < m_anims.size(); ++i)
            if (m_anims[i].animation == animation) return static_cast<int>(i);
        return -1;
    }
    // Takes the animation out (every time it was added); the others keep their order.
    void RemoveAnimation(const CAnimation* animation)
    {
        for (size_t i = m_anims.size(); i-- > 0;)
            if (m_anims[i].animation == animation) m_anims.erase(m_anims.begin() + static_cast<ptrdiff_t>(i));
    }
    void RemoveAllAnimation() { m_anims.clear(); }
    float GetAnimBlendingFactor(int i) const { return Valid(i) ? m_anims[size_t(i)].weight : 0.0f; }
    float GetAnimTime(int i) const { return Valid(i) ? m_anims[size_t(i)].time : 0.0f; }
    // Poses the driven objects from the weights and times set by hand (the stand-in asks
    // its poser, when one is set, to place them for the first animation's time).
    void ManualUpdate()
    {
        ++m_manualUpdates;
        if (m_poser) m_poser(*this, GetAnimTime(0), m_poserUser);
    }
    uint32_t GetManualUpdateCount() const { return m_manualUpdates; }
    using Poser = void (*)(CAnimator& animator, float time, void* user);
    void SetPoser(Poser poser, void* user)
    {
        m_poser = poser;
        m_poserUser = user;
    }

    void SetId(uint64_t id) { m_id = id; }
    uint64_t GetId() const { return m_id; }
    // The objects the animator moves, held while it holds them: a world the resources' cache
    // builds again frees the objects it had, while an animator handed to another world's list
    // (a crew member's, in the race's world) still names them.
    void AddTarget(CObject3d* target) { m_targets.push_back(target); }
    // A target's id: what finds its namesake in a world holding objects of the same names.
    uint64_t GetTargetId(int i) const
    {
        const CObject3d* target = GetTarget(i);
        return target ? target->GetId() : 0;
    }
    int GetTargets() const { return static_cast<int>(m_targets.size()); }
    CObject3d* GetTarget(int i) const { return i >= 0 && size_t(i) < m_targets.size() ? m_targets[size_t(i)].Get() : nullptr; }

private:
    struct Played {
        CAnimation* animation;
        float weight;
        float time;
        bool weighted = false;
    };
    bool Valid(int i) const { return i >= 0 && size_t(i) < m_anims.size(); }

    std::vector<Played> m_anims;
    uint32_t m_manualUpdates = 0;
    Poser m_poser = nullptr;
    void* m_poserUser = nullptr;
    uint64_t m_id = 0;
    std::vector<TRef<CObject3d>> m_targets;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    int m_iPlayMode = kPlayOnce;
    float m_fTimeFactor = 1.0f;
    float m_fTime = 0.0f;
    uint32_t m_updates = 0;
    uint32_t m_poses = 0;
};

} // namespace ZUN
