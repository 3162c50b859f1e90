// The world's air: its temperature (brake discs cool toward it) and a slowly wandering wind
// vector that the cloth animation samples. It pushes no vehicle and no body.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace Physics {

class Wind {
public:
    Wind();

    // State word of the wind's own random generator, seeded from the clock so that the
    // wind differs from run to run; nothing replays it.
    uint32_t m_uiRandomState = 0;
    float m_fAirTemperature = 20.0f; // degrees Celsius
    // Constants kept with the record; no physics reads them.
    float m_afConstants[4] = {22.0f, 60.0f, 1022.0f, 0.9f};
    ZUN::GVector3 m_vWind;  // m/s, world frame
    ZUN::GVector3 m_vDrift; // rate of change of the wind (y always 0)
    float m_fElapsed = 0.0f;
};

} // namespace Physics
