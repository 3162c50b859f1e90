// Reflection of a participant's configuration.
#include "libs/gamelib/VehicleCfg.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(CVehicleCfg, "CVehicleCfg")
{
    c.Member("DriverName", &CVehicleCfg::DriverName);
    c.Member("Results", &CVehicleCfg::Results);
    c.Member("ParticipantHash", &CVehicleCfg::ParticipantHash);
    c.Member("Pilot", &CVehicleCfg::Pilot);
    c.Member("Team", &CVehicleCfg::Team);
    c.Member("Vehicle", &CVehicleCfg::Vehicle);
    c.Member("Flags", &CVehicleCfg::Flags);
    c.Member("CodriverIsMan", &CVehicleCfg::CodriverIsMan);
}

void CVehicleCfg::Construct()
{
    DriverName.clear();
    m_wsDisplayName.clear();
    Results.Clear();
    ParticipantHash = ParticipantId();
    Pilot = Team = Vehicle = m_oSecondVehicle = ZUN::CObjectId();
    Flags = 0;
    CodriverIsMan = true;
    m_customTexts.clear();
}
