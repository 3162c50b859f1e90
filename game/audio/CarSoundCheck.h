// A car's sound scripts read against the car they sound for, once its sounds are loaded: sound
// data the car can never drive (a turbo heard on a car without one, a backfire whose release
// the engine's load never falls below, loops that stop before the engine's highest speed) is
// told by file and key, so that whoever made the car hears of it instead of a silent or
// droning car.
#pragma once
#include <string>
#include <vector>

#include "game/audio/VehicleSoundInput.h"

class CXR_SoundComponent;

namespace CarSoundCheck {

// What the check needs of the car's mechanics.
struct CarMechanics {
    bool hasTurbo = false;
    // The engine's limits as the race sends them to the sounds (maximum and idle speed).
    VehicleSound::EngineLimits limits;
};

// One line for each disagreement ("FILE: KEY: why"), none when the sounds fit the car.
std::vector<std::string> Check(const CXR_SoundComponent& sound, const CarMechanics& car);

} // namespace CarSoundCheck
