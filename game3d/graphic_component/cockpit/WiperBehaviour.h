// Turns the two windscreen wiper blades about their vertical axis to the angles the race
// graphics manager writes into the cockpit or vehicle input from the wiper sweeps.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "platform/engine/Math.h"

namespace GCLib {

class BufferController;

class WiperBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x6C22159Eu;

    WiperBehaviour() = default;
    uint32_t GetClassId() const override { return kClassId; }
    // The "Wipers" item's "LEFT" and "RIGHT" blades and their rest poses.
    bool Initialize(GraphicComponentInterface* owner) override;
    void Update(BehaviourInput* input) override;
    // The blades back to rest.
    void Reset() override;

private:
    BufferController* m_pLeftController = nullptr;
    ZUN::GMatrix m_mLeftRest = ZUN::GMatrix::IDENTITY;
    BufferController* m_pRightController = nullptr;
    ZUN::GMatrix m_mRightRest = ZUN::GMatrix::IDENTITY;
};

} // namespace GCLib
