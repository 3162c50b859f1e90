// An engine animator: plays its animations on the objects it drives, advanced by the world
// that owns it. The stand-in keeps how far it was advanced and whether it plays.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"

namespace ZUN {

class CAnimator : public Object {
public:
    static constexpr uint32_t kClassAnimator = 0xA4E1A701u;

    uint32_t GetClassId() const override { return kClassAnimator; }
    // 1 starts playing, 0 stops.
    virtual void Play(int on) { m_bPlaying = on != 0; }
    bool IsPlaying() const { return m_bPlaying; }
    // Advances by `time` seconds.
    virtual void Update(float time)
    {
        m_fTime += time;
        ++m_updates;
    }
    float GetTime() const { return m_fTime; }
    uint32_t GetUpdateCount() const { return m_updates; }

private:
    bool m_bPlaying = false;
    float m_fTime = 0.0f;
    uint32_t m_updates = 0;
};

} // namespace ZUN
