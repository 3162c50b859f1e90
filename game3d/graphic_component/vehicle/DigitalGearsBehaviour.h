// The cockpit's gear indicator: the reverse item or the item of the gear (neutral is gear
// 0); it flickers with a short circuit.
#pragma once

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/ItemSwitch.h"

namespace GCLib {

class DigitalGearsBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x6797D782u;
    static constexpr uint32_t kGears = 10;

    DigitalGearsBehaviour() { m_Flicker.Resize(7); }
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    // Gears above 9 have no item: the indicator then shows nothing.
    void Update(BehaviourInput* input) override;
    void Reset() override { m_Flicker.Clear(); }

private:
    ItemSwitch m_All;
    ItemSwitch m_Reverse;
    ItemSwitch m_Gears[kGears];
    GraphicItem* m_pAllItem = nullptr;
    ReadoutFlicker m_Flicker;
};

} // namespace GCLib
