// A sound placed in the world: the device hears it from the listener, at its position and
// velocity. Velocity reaches the device once in four calls by default.
#pragma once
#include "libs/soundlib/Sound.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CXSound3D;
}

class CXR_Sound3D : public CXR_Sound {
public:
    CXR_Sound3D();
    ~CXR_Sound3D() override;
    void Update(uint32_t elapsedMs, bool force) override;
    bool IsPlaying() const override;

    void SetPos(const ZUN::GVector3& value);
    void SetVel(const ZUN::GVector3& value);
    void SetMaxDist(float distance);
    void SetMinDist(float distance);
    float GetMaxDist() const;
    float GetMinDist() const;
    const ZUN::GVector3& GetPos() const { return position; }
    const ZUN::GVector3& GetVel() const { return velocity; }

private:
    ZUN::CXSound3D* engineSound3D = nullptr;
    ZUN::GVector3 position;
    ZUN::GVector3 velocity;
    int velocitySkip = 3;
    int velocityCounter = 0;
};
