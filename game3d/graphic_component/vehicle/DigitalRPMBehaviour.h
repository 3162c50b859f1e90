// The cockpit's engine-speed read-out: a bar of LEDs lit in proportion between the gauge's
// floor and top, and five digits of the engine speed; both flicker with a short circuit.
#pragma once
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/ItemSwitch.h"

namespace GCLib {

class DigitalRPMBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xDC6CB069u;
    static constexpr int kPlaces = 5;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    size_t GetLedCount() const { return m_Leds.size(); }
    size_t GetLedsInUse() const { return m_LedsInUse; }
    ReadoutFlicker& GetLedFlicker() { return m_LedFlicker; }

private:
    void ScanItems();

    std::vector<ItemSwitch> m_Leds;
    size_t m_LedsInUse = 0;
    GraphicItem* m_pNumberItem = nullptr;
    ItemSwitch m_Number;
    ReadoutFlicker m_LedFlicker;
    ReadoutFlicker m_NumberFlicker;
    ItemSwitch m_Digits[kPlaces][10];
};

} // namespace GCLib
