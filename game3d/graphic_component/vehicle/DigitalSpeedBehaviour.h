// The cockpit's speed read-out: three digits in km/h, or in mph when the race shows
// imperial units; they flicker with a short circuit.
#pragma once

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/ItemSwitch.h"

namespace GCLib {

class DigitalSpeedBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x5363D506u;
    static constexpr int kPlaces = 3;

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override { m_Flicker.Clear(); }

    // The whole number shown for a speed in m/s.
    static int32_t Reading(float metresPerSecond, bool imperial);
    // Whether the current race shows imperial units (false without a race).
    static bool RaceUsesImperialUnits();

private:
    ItemSwitch m_Number;
    ItemSwitch m_Digits[kPlaces][10];
    GraphicItem* m_pNumberItem = nullptr;
    ReadoutFlicker m_Flicker;
};

} // namespace GCLib
