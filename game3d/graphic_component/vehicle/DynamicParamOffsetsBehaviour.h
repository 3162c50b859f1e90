// The world's tone-mapping offset pair added to each material's own pair on change.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/DynamicParamRegistration.h"
#include "platform/engine/Math.h"

namespace GCLib {

class DynamicParamOffsetsBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x96CBE72Eu;
    // The id DynamicParamBehaviour uses for its tone entries and DynamicParamValuesBehaviour for
    // lists 3 to 5; those replace the pair, while this class adds to it.
    static constexpr uint32_t kParameterId = 0x7C227760u;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override { m_last = ZUN::GVector2{}; }

    const DynamicParams::HandleList& GetHandles() const { return m_list; }

private:
    // Borrowed from the owner in Initialize; while it is null, Update does nothing.
    MaterialStore* m_pStore = nullptr;
    DynamicParams::HandleList m_list;
    // The offset last applied, not a resulting sum, which differs from material to material.
    ZUN::GVector2 m_last;
};

} // namespace GCLib
