// Reflection of the carried damage.
#include "game/gamedata/damage/VehicleDamages.h"

ZUN_METADATA_DEFINE(GameData::VehicleDamages, "GameData::VehicleDamages")
{
    using R = GameData::VehicleDamages;
    c.Member("PenaltyTime", &R::m_fPenaltyTime);
    c.Member("InitialDamages", &R::m_aInitialDamages);
    c.Member("DirtLevel", &R::m_aDirtLevel);
    c.Member("DeformationLevel", &R::m_aDeformationLevel);
}
