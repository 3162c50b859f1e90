// The gameplay side of a race vehicle: where it is along the track, how fast it goes, what
// it still has to drive, and its rumble and force feedback. The track following, the play
// elements and the feedback effects fill this in; what stands is what the vehicle manager
// reads and forwards.
#pragma once
#include <cstdint>

#include "game/components/GameObjectComponent.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CInputManager;
}

class CXR_PlayComponent : public GameObjectComponent {
public:
    const uint64_t* GetClassId() const override;

    // The controller's rumble (or the wheel's force feedback) for this step, and the same
    // switched off while the race stands still. Silent until the feedback effects exist.
    virtual void UpdateRumble(ZUN::CInputManager* input, int controller, float dt) {}
    virtual void StopRumble(ZUN::CInputManager* input, int controller, float dt) {}

    // The vehicle's speed along the track as the last step measured it.
    float GetCurrentSpeed() const { return m_fCurrentSpeed; }
    void SetCurrentSpeed(float speed) { m_fCurrentSpeed = speed; }
    // What is left of the race's whole distance; never below 0 once the progress is known.
    float GetDistanceToFinish() const { return m_fDistanceToFinish; }
    void SetDistanceToFinish(float distance) { m_fDistanceToFinish = distance; }

    // The vehicle's index in the race (-1 until the vehicle manager numbers it).
    int32_t m_iVehicleIndex = -1;
    // The first point of the stage's starting grid (the same for every vehicle).
    ZUN::GVector3 m_vGridPosition{0.0f, 0.0f, 0.0f};

    ZUN_METADATA_DECLARE(CXR_PlayComponent);

private:
    float m_fCurrentSpeed = 0.0f;
    float m_fDistanceToFinish = 0.0f;
};
