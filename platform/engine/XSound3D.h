// A voice placed in the world: the engine's 3D sound, heard from the listener's place.
#pragma once
#include "platform/engine/Sound.h"

namespace ZUN {

class CXSound3D : public ISound {
public:
    void SetPosition(float x, float y, float z);
    void SetVelocity(float x, float y, float z);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    float GetMinDistance() const { return m_minDistance; }
    float GetMaxDistance() const { return m_maxDistance; }
    const float* GetPosition() const { return m_position; }
    const float* GetVelocity() const { return m_velocity; }

private:
    friend class CSoundManager;
    using ISound::ISound;

    float m_position[3] = {};
    float m_velocity[3] = {};
    float m_minDistance = 1.0f;
    float m_maxDistance = 100.0f;
};

} // namespace ZUN
