// Brake torque from the pedals, and the disc temperature.
#include "libs/physics/Brake.h"

#include <algorithm>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Wheel.h"

namespace Physics {

namespace {

constexpr float kHeatTransfer = 95.0f;   // W per m² and degree, in still air
constexpr float kSpecificHeat = 880.0f;  // J per kg and degree

} // namespace

// "dissipationMultiplier" is the fourth key though it is stored last.
ZUN_METADATA_DEFINE(Brake::Properties, "Physics::Brake::Properties")
{
    using P = Brake::Properties;
    c.Member("discSurface", &P::discSurface);
    c.Member("discMass", &P::discMass);
    c.Member("discHeatingPercentage", &P::discHeatingPercentage);
    c.Member("dissipationMultiplier", &P::dissipationMultiplier);
    c.Member("optimalDiscTemperature", &P::optimalDiscTemperature);
    c.Member("damageStartDiscTemperature", &P::damageStartDiscTemperature);
    c.Member("maxDiscTemperature", &P::maxDiscTemperature);
    c.Member("brakeForce", &P::brakeForce);
    c.Member("parkingBrakeForce", &P::parkingBrakeForce);
}

ZUN_METADATA_DEFINE(Brake::Backupable, "Physics::Brake::Backupable")
{
    c.Member("temperature", &Brake::Backupable::temperature);
}

// Only its wheel creates a brake.
ZUN_METADATA_DEFINE(Brake, "Physics::Brake")
{
    c.NoInstancer();
    c.Member("m_sData", &Brake::m_sData);
}

void Brake::ResetTemperature(World& world) { m_sData.temperature = world.GetWind().m_fAirTemperature; }

void Brake::SetPedals(float service, float parking)
{
    if (!m_wheel) return;
    m_torqueFactor = 1.0f;
    const float b = std::clamp(service, 0.0f, 1.0f);
    const float h = std::clamp(parking, 0.0f, 1.0f);
    m_parkingBrakeDominant = h > b;
    m_pedal = m_parkingBrakeDominant ? h : b;
    const float force = m_parkingBrakeDominant ? m_brakeProperties.parkingBrakeForce : m_brakeProperties.brakeForce;
    m_torque = m_wheel->m_fWheelRadius * m_pedal * force;
}

void Brake::UpdateTemperature(float dt, float airflow, float airTemperature)
{
    const Properties& p = m_brakeProperties;
    const float rotation = m_wheel ? m_wheel->m_sData.fRotSpeed : 0.0f;
    float& t = m_sData.temperature;
    // Signed: braking a wheel that turns backwards takes heat away.
    const float heating = rotation * m_torque * p.discHeatingPercentage;
    const float cooling = (t - airTemperature) * (1.0f + 0.2f * airflow) * kHeatTransfer * p.discSurface *
                          p.dissipationMultiplier;
    t += (heating - cooling) * dt / (p.discMass * kSpecificHeat);
}

float Brake::GetGlow() const
{
    const Properties& p = m_brakeProperties;
    return std::clamp((m_sData.temperature - p.optimalDiscTemperature) /
                          (p.maxDiscTemperature - p.optimalDiscTemperature),
                      0.0f, 1.0f);
}

} // namespace Physics
