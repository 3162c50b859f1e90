// A car's motion-blurred wheels: the blur blend of each corner's wheel materials grows from
// 0 at spin speed 20 to 1 at 65, on the wheel variant that suits the track surface.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

namespace GCLib {

class BlurWheelBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x3F59DC20u;
    static constexpr uint32_t kBlurParameter = 0x3815BDB0u;
    static constexpr float kBlurStartSpeed = 20.0f;
    static constexpr float kBlurFullSpeed = 65.0f;

    struct WheelEntry {
        uint64_t wheelId = 0;
        std::vector<int32_t> materials;
    };

    BlurWheelBehaviour();
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;

    // Collects, per corner, the materials with a blur parameter of the variant item's objects
    // tagged with the corner's axle and side; a missing item leaves the entries as they were.
    void BindSurfaceVariant(uint32_t index);
    // 0 up to the start speed, 1 from the full speed, linear between; either direction.
    static float BlurBlend(float spinSpeed);

    const WheelEntry& GetWheelEntry(size_t corner) const { return m_Wheels[corner]; }

private:
    WheelEntry m_Wheels[4];
};

} // namespace GCLib
