// The world's dirt, scratch and tone-mapping values, damage alpha and shadow intensity copied
// into the car's materials (chosen by the items' tags), each only when it changed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/DynamicParamRegistration.h"
#include "platform/engine/Math.h"

namespace GCLib {

class DynamicParamValuesBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x278FF407u;
    static constexpr size_t kParameterCount = 11;
    static const uint32_t kParameterIds[kParameterCount];

    DynamicParamValuesBehaviour() { Reset(); }
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // Nothing is written; the next Update writes parameters 0 to 9 again.
    void Reset() override;

    const DynamicParams::HandleList& GetHandles(size_t j) const { return m_lists[j]; }

private:
    void Write(size_t j);

    MaterialStore* m_pStore = nullptr;
    DynamicParams::HandleList m_lists[kParameterCount];
    uint32_t m_colours[3] = {};
    ZUN::GVector2 m_pairs[6];
    ZUN::GVector4 m_damageAlpha;
    int32_t m_iShadow = 0;
    bool m_bWrittenOnce = false;
};

} // namespace GCLib
