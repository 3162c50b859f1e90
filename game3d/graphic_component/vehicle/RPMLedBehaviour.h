// The cockpit's shift LEDs: as many of up to twelve LEDs lit as the shift-light ratio asks,
// and the shift light once all are; they flicker with a short circuit.
#pragma once

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/ItemSwitch.h"

namespace GCLib {

class RPMLedBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x470E8C28u;
    static constexpr uint32_t kMaxLeds = 12;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override { m_Flicker.Clear(); }

    // LEDs lit for a ratio: (count + 1) x ratio truncated, at most the count; a ratio that
    // makes no positive product lights none.
    static uint32_t LitCount(uint32_t count, float ratio);
    uint32_t GetLedCount() const { return m_uiLedCount; }

private:
    ItemSwitch m_All;
    uint32_t m_uiLedCount = 0;
    ItemSwitch m_Leds[kMaxLeds];
    ItemSwitch m_ShiftLight;
    ReadoutFlicker m_Flicker;
};

} // namespace GCLib
