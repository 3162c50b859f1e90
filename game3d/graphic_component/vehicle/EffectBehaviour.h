// Feeds a car's wheel shadows: every frame each tyre's contact with the ground goes to the
// car's wheel-occlusion object, which draws the darkening under it.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/vehicle/WheelsBehaviourInterface.h"

class CWheelOcclusion;

namespace GCLib {

class EffectBehaviour : public WheelsBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x096B07C9u;

    // Finds the component's "WheelOcclusion" object; without one the behaviour does nothing.
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // Hides the occlusion.
    void Reset() override;

    CWheelOcclusion* GetWheelOcclusion() const { return m_pWheelOcclusion; }

private:
    CWheelOcclusion* m_pWheelOcclusion = nullptr;
};

} // namespace GCLib
