// The world's air: its temperature (brake discs cool toward it) and a slowly wandering wind
// vector that the cloth animation samples. It pushes no vehicle and no body.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace Physics {

class Wind {
public:
    // Seeded from the clock, so that the wind differs from run to run.
    Wind();
    // Seeded with a chosen state word (tests, tools).
    explicit Wind(uint32_t randomState);

    // Moves the wind by its drift over dt seconds; once more than a second has gathered,
    // the drift is redrawn when it is too strong or too weak, then turned back toward calm
    // when the wind has grown strong, or else turned and stretched at random.
    void Advance(float dt);
    // The wind felt at a world position: the wind plus a ripple along the diagonal.
    ZUN::GVector3 SampleGust(const ZUN::GVector3& position) const;

    // State word of the wind's own random generator. Nothing replays the wind, so it keeps
    // its clock seed.
    uint32_t m_uiRandomState = 0;
    float m_fAirTemperature = 20.0f; // degrees Celsius
    // Constants kept with the record; no physics reads them.
    float m_afConstants[4] = {22.0f, 60.0f, 1022.0f, 0.9f};
    ZUN::GVector3 m_vWind;  // m/s, world frame
    ZUN::GVector3 m_vDrift; // rate of change of the wind (y always 0)
    float m_fElapsed = 0.0f;

private:
    void DrawDrift();
};

} // namespace Physics
