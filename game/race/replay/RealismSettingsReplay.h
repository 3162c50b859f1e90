// The player's driving aids in a replay frame: a replay shows the aids as they were set,
// and a rewind gives them back as they were at the frame it goes on from.
#pragma once
#include <cstdint>

#include "game/race/replay/RawDataReplay.h"
#include "libs/physics/RealismSettings.h"

namespace Physics {
class Vehicle;
}

namespace Replay {

class RealismSettingsReplay : public RawDataReplay {
public:
    uint64_t GetClassId() const override;
    // Keeps the physics of the race's local human vehicle; a race without one binds
    // nothing, and its frames are empty and change nothing.
    void Bind(CAbsRace* race) override;
    // A seek reads every frame of its stretch and applies the last at its end.
    bool BeginCatchUp() override { return true; }
    void EndCatchUp() override;
    void Write(NET::BitStream& stream) override;
    // Fills the kept record; applies it at once unless a seek is catching up.
    bool Read(NET::BitStream& stream, bool catchUp) override;

    Physics::Vehicle* GetVehicle() const { return m_pVehicle; }
    void SetVehicle(Physics::Vehicle* vehicle) { m_pVehicle = vehicle; }
    const Physics::RealismSettings& GetReadSettings() const { return m_oSettings; }
    ZUN_METADATA_DECLARE(RealismSettingsReplay);

private:
    void Apply();

    Physics::Vehicle* m_pVehicle = nullptr;
    // The settings most recently read from a frame.
    Physics::RealismSettings m_oSettings;
    bool m_bHasSettings = false;
};

} // namespace Replay
