// The damage a car carries: its layout from the damage configuration, and its reflection.
#include "game/gamedata/damage/VehicleDamages.h"

#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "platform/engine/Log.h"

namespace GameData {

VehicleDamages::VehicleDamages() : VehicleDamages(DB::GetDamageConfig()) {}

VehicleDamages::VehicleDamages(const DB::VehicleDamageConfig* config) { Layout(config); }

void VehicleDamages::Layout(const DB::VehicleDamageConfig* config)
{
    m_pConfig = config;
    m_aRepairComponents.Reserve(kComponentRoom);
    m_aComponentState.Reserve(kComponentRoom);
    m_aComponentRepairs.Reserve(kComponentRoom);
    m_aInitialDamages.Reserve(kComponentRoom);
    m_aDirtComponents.Reserve(kMaxDirtComponents);
    m_aDirtLevel.Resize(kDirtLevels);
    m_aDirtState.Resize(kDirtLevels);
    m_aDeformationLevel.Resize(kDeformationLevels);
    m_aDeformationBase.Resize(kDeformationLevels);
    if (config) {
        for (const auto& component : config->m_aRepairComponents) {
            if (!component.value) continue;
            m_aInitialDamages.PushBack(0.0f);
            m_aComponentState.PushBack(0);
            m_aComponentRepairs.PushBack(0);
            m_aRepairComponents.PushBack(component.value->m_oKey);
        }
        for (const auto& damage : config->m_aDamages)
            if (damage.value) m_DamageMap.InsertOrAssign(damage.value->m_oKey, damage.value->m_aRepairComponents);
        for (size_t i = 0; i < config->m_aDirtComponents.Count(); ++i) {
            if (i >= kMaxDirtComponents) {
                ZUN::AssertFailed("GameData::VehicleDamages", "more than 8 dirt components: the first 8 are kept");
                break;
            }
            m_aDirtComponents.PushBack(config->m_aDirtComponents[i]);
        }
    }
    ClearValues();
    m_fPenaltyTime = 0.0f;
    m_fAvailableServiceTime = config ? config->m_uiInitialAvailableTime : 0.0f;
}

void VehicleDamages::ClearValues()
{
    for (float& level : m_aDirtLevel) level = 0.0f;
    for (int32_t& state : m_aDirtState) state = 0;
    for (auto* vectors : {&m_aDeformationLevel, &m_aDeformationBase})
        for (ZUN::GVector3& v : *vectors) v = ZUN::GVector3();
}

} // namespace GameData

ZUN_METADATA_DEFINE(GameData::VehicleDamages, "GameData::VehicleDamages")
{
    using R = GameData::VehicleDamages;
    c.Member("PenaltyTime", &R::m_fPenaltyTime);
    c.Member("InitialDamages", &R::m_aInitialDamages);
    c.Member("DirtLevel", &R::m_aDirtLevel);
    c.Member("DeformationLevel", &R::m_aDeformationLevel);
}
