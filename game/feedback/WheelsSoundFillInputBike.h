// The wheels of a bike for its sound input: the surface always the wheel's own, no splash,
// and the front wheel's rolling value 0.
#pragma once
#include "game/audio/VehicleSoundInput.h"
#include "game/feedback/IWheelsSoundFillInput.h"

namespace Physics {
class Vehicle;
}

class WheelsSoundFillInputBike : public IWheelsSoundFillInput {
public:
    WheelsSoundFillInputBike(Physics::Vehicle* physics, IVehicleSoundInput* input, int wheelCount);
    void Fill() override;
    int GetWheelCount() const { return m_wheelCount; }

private:
    Physics::Vehicle* m_pPhysics;
    IVehicleSoundInput* m_pInput;
    int m_wheelCount;
    VehicleSound::Wheel m_record;
};
