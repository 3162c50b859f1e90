// The world's multipliers of material properties (diffuse and specular level, reflectivity,
// Fresnel terms, damage mask hardness) applied to each material's own value on change.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/DynamicParamRegistration.h"
#include "platform/engine/Math.h"

namespace GCLib {

class DynamicParamMultipliersBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x5C371480u;
    static constexpr size_t kParameterCount = 6;
    static const uint32_t kParameterIds[kParameterCount];

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // Back to 1 and every material to its own value at once.
    void Reset() override;

    const DynamicParams::HandleList& GetHandles(size_t k) const { return m_lists[k]; }

private:
    void Write(size_t k);

    MaterialStore* m_pStore = nullptr;
    DynamicParams::HandleList m_lists[kParameterCount];
    float m_factors[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    ZUN::GVector4 m_vector = ZUN::GVector4::UNIT;
};

} // namespace GCLib
