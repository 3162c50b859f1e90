// Fuzz entry for the engine's state readers, as a replay or a peer feeds them. The first
// byte picks the form (bit 0: compact) and whether the engine has a turbo charger (bit 1);
// the rest is the record. A record is either refused, leaving the engine as it was, or
// taken with its gear, mapping and blocked gear within the gearbox and every value finite;
// the engine then runs a few steps on it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/network/base/BitStream.h"
#include "libs/physics/Engine.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const bool compact = data[0] & 1;
    Physics::Engine::Properties properties;
    properties.hasTurbo = (data[0] & 2) != 0;
    Physics::Engine engine;
    Require(engine.SetProperties(properties));
    const Physics::Engine::SBackupable before = engine.m_sData;

    NET::BitStream stream(data + 1, uint32_t(size - 1));
    const bool taken = compact ? engine.ReadCompactState(stream) : engine.ReadState(stream);
    const Physics::Engine::SBackupable& d = engine.m_sData;
    if (!taken) {
        Require(std::memcmp(&d.fRps, &before.fRps, 6 * sizeof(float)) == 0);
        Require(d.iGear == before.iGear && d.currentMapping == before.currentMapping &&
                d.blockedGear == before.blockedGear && d.switchedOff == before.switchedOff);
        return 0;
    }
    Require(d.iGear >= 0 && d.iGear <= properties.iNumGears + 1);
    Require(d.currentMapping < Physics::Engine::kMappingCount);
    Require(d.blockedGear == 0 || (d.blockedGear > 2 && d.blockedGear <= properties.iNumGears));
    Require(std::isfinite(d.fRps) && std::isfinite(d.clutch) && std::isfinite(d.fShiftTime) &&
            std::isfinite(d.fTorque) && std::isfinite(d.fTorqueEfficiency) &&
            std::isfinite(d.gearboxSynchronizerDamage));
    if (Physics::TurboCharger* turbo = engine.GetTurboCharger())
        Require(std::isfinite(turbo->GetTurbineRpm()) && std::isfinite(turbo->GetEfficiency()));

    float momentum = 10.0f;
    for (int i = 0; i < 4; ++i) {
        engine.SetThrottle(i & 1 ? 0.0f : 1.0f);
        engine.ComputeTorque();
        engine.Step(1.0f / 60.0f);
        momentum = engine.CoupleDrivetrain(momentum, 2.0f);
        engine.CheckBackfire(1.0f / 60.0f);
        engine.RequestGear(i, false);
    }
    return 0;
}
