// A bike's two handlebar levers: the left one turns with the clutch lever, the right one
// with the front brake, up to 30 degrees about their Y axes.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/cockpit/PoseObject.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace Physics {
class Vehicle;
}

namespace GCLib {

class LeverBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xB33715A4u;
    static constexpr float kMaxDegrees = 30.0f;

    // Binds "LEVER_L" and "LEVER_R" of the item "Levers"; false unless both are found and
    // the physics is set.
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;

    // The race binder's: the bike whose levers these are (null: none).
    void SetPhysics(Physics::Vehicle* physics) { m_pPhysics = physics; }
    const PoseObject& GetLeftLever() const { return m_LeftLever; }
    const PoseObject& GetRightLever() const { return m_RightLever; }

private:
    PoseObject m_LeftLever;
    PoseObject m_RightLever;
    Physics::Vehicle* m_pPhysics = nullptr;
};

} // namespace GCLib
