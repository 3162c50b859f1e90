// The driver's animations: besides the crew's reactions, the steering wheel turned by
// the steering angle, the body leaning with the car's sideways speed, the handbrake pulled
// and held, and the gear lever moved at each change of gear.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/vehicle/CrewAnimationsBehaviour.h"

namespace GCLib {

class CrewDriverBehaviour : public CrewAnimationsBehaviour {
public:
    static constexpr uint32_t kClassId = 0xB6312F3Fu;
    enum { kShiftNone = 0, kShiftUp = 1, kShiftDown = 2 };

    // The base set-up, then every reaction idle whatever the list gave.
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override { ResetAnimations(); }
    bool LoadAnimations() override { return LoadAndBuildOnce(); }
    void ResetAnimations() override;

    // 1: the gear-stick animations; another mode plays the sequential lever's.
    void SetGearMode(int32_t mode) { m_GearMode = mode; }
    int32_t GetGearShift() const { return m_GearShift; }
    bool IsHandbrakePlaying() const { return m_bHandbrakePlaying; }
    const SecondOrderFollower& GetLeanFilter() const { return m_LeanFilter; }

private:
    void Lean(const CockpitBehaviourInput& input);
    // False when the steering is strong enough to cancel the handbrake.
    bool Steer(const CockpitBehaviourInput& input);
    void HandbrakeStep(const CockpitBehaviourInput& input, float dt);
    void GearStep(const CockpitBehaviourInput& input, float dt);

    int32_t m_GearMode = 1;
    int32_t m_GearShift = kShiftNone;
    int32_t m_LastGear = 0;
    bool m_bHandbrakePlaying = false;
    SecondOrderFollower m_LeanFilter{kLeanParams};
};

} // namespace GCLib
