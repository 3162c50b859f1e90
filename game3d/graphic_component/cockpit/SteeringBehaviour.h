// Turns the steering wheel in the cockpit: every frame, the objects of its item rotate by
// the change of the steering angle since the previous frame, about one of six fixed axes
// (the class the configuration names chooses the axis and its sense).
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace GCLib {

class SteeringBehaviour : public GraphicBehaviourInterface {
public:
    // The id every axis answers; the configuration names one of kAxisClassIds.
    static constexpr uint32_t kClassId = 0x846F630Du;
    // Axis codes 0..5: Z, Y, X, then the same three turning the other way.
    static constexpr uint32_t kAxisClassIds[6] = {0x846F630Du, 0x13D793AEu, 0xE4A864AEu,
                                                  0x311EC13Du, 0x3CD4203Du, 0x48897F3Du};

    explicit SteeringBehaviour(int axisCode = 0) : m_iAxisCode(axisCode) {}
    uint32_t GetClassId() const override { return kClassId; }
    // Only with a cockpit input: each object of the first item turned by the change.
    void Update(BehaviourInput* input) override;
    int GetAxisCode() const { return m_iAxisCode; }

private:
    float m_fLastAngle = 0.0f;
    int m_iAxisCode = 0;
};

} // namespace GCLib
