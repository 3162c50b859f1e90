/*
 * Carries the driving aids of one vehicle through a raw-data frame. Bind picks the vehicle, Write
 * stores its current settings, and Read parses a frame into m_oSettings. Outside a seek the result
 * is applied at once; during one, EndCatchUp applies the last frame read, so a long stretch
 * changes the vehicle a single time.
 */
#include "game/race/replay/RealismSettingsReplay.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::RealismSettingsReplay, "Replay::RealismSettingsReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("RealismSettingsReplay"));
    c.Getter("RealismSettingsReplayClassID", &Replay::RealismSettingsReplay::GetClassId);
}

namespace Replay {

uint64_t RealismSettingsReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("RealismSettingsReplay");
    return s_id;
}

void RealismSettingsReplay::Bind(CAbsRace* race)
{
    CXR_BaseVehicleManager* manager = race ? race->GetVehicleManager() : nullptr;
    CXR_BaseVehicle* human = manager ? manager->GetLocalHumanVehicle() : nullptr;
    m_pVehicle = human ? human->GetPhysicsComponent() : nullptr;
}

void RealismSettingsReplay::Write(NET::BitStream& stream)
{
    if (m_pVehicle) m_pVehicle->GetCurrentSettings().Write(stream);
}

bool RealismSettingsReplay::Read(NET::BitStream& stream, bool catchUp)
{
    if (!m_pVehicle) return false;
    // Parsed into a local first: a frame that fails halfway leaves the last good settings in place
    // for EndCatchUp.
    Physics::RealismSettings read;
    if (!read.Read(stream)) return false;
    m_oSettings = read;
    m_bHasSettings = true;
    if (!catchUp) Apply();
    return true;
}

void RealismSettingsReplay::EndCatchUp()
{
    // Until a frame has been read, m_oSettings holds defaults, which must not reach the vehicle.
    if (m_bHasSettings) Apply();
}

void RealismSettingsReplay::Apply()
{
    if (!m_pVehicle) return;
    // What a frame does not carry stays as the live vehicle has it.
    const Physics::RealismSettings& live = m_pVehicle->GetCurrentSettings();
    m_oSettings.m_firstId = live.m_firstId;
    m_oSettings.m_secondId = live.m_secondId;
    m_oSettings.m_firstFlag = live.m_firstFlag;
    m_oSettings.m_secondFlag = live.m_secondFlag;
    m_pVehicle->ApplyRealismSettings(m_oSettings);
}

} // namespace Replay
