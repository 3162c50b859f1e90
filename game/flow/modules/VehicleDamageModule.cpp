/*
 * Joins a damage record, which it does not own, to the car now built, and answers questions about
 * damage and repair from that record. BindRecord and BindVehicle may come in either order:
 * whichever comes second makes the connection, through a VehicleDamageLinks object that lives as
 * long as the car is bound. Transfers to and from the car need both sides, while repairs and
 * queries need the record alone. The averages combine the record's current levels with the
 * configuration's lists of parts, and those lists decide which elements count.
 */
#include "game/flow/modules/VehicleDamageModule.h"

#include <algorithm>

#include "game/flow/modules/VehicleDamageLinks.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"

VehicleDamageModule::VehicleDamageModule() = default;

// The record is not touched: a game mode's configuration, which owns it, goes before the
// mode's module. The race lets go of its car (BindVehicle with null) before the car goes.
VehicleDamageModule::~VehicleDamageModule() = default;

void VehicleDamageModule::BindRecord(GameData::VehicleDamages* record)
{
    if (record == m_pRecord) return;
    // The old record is cut off while m_pRecord still points to it; after the assignment it could
    // no longer be reached and would keep its connection to this car's links.
    if (m_pRecord && m_pLinks) VehicleDamageLinks::Disconnect(*m_pRecord);
    m_pRecord = record;
    if (m_pRecord && m_pLinks) m_pLinks->Connect(*m_pRecord);
}

const DB::VehicleDamageConfig* VehicleDamageModule::GetDamageConfig() const
{
    return m_pConfig ? m_pConfig : DB::GetDamageConfig();
}

void VehicleDamageModule::BindVehicle(CXR_BaseVehicle* vehicle)
{
    // The record was given the links object's own address, so it must be cut off before reset()
    // destroys that object. Binding the same car again is no shortcut here: its links are rebuilt
    // from the components it has at that moment.
    if (m_pRecord && m_pLinks) VehicleDamageLinks::Disconnect(*m_pRecord);
    m_pLinks.reset();
    m_pVehicle = vehicle;
    if (!vehicle) return;
    m_pLinks = std::make_unique<VehicleDamageLinks>(*vehicle);
    if (m_pRecord) m_pLinks->Connect(*m_pRecord);
}

void VehicleDamageModule::ApplyToVehicle()
{
    if (m_pRecord && m_pLinks) m_pRecord->ApplyToVehicle();
}

bool VehicleDamageModule::HasGroupDamage(const ZUN::CObjectId& group) const
{
    return m_pRecord && m_pRecord->HasStartDamage(group);
}

bool VehicleDamageModule::HasAnyDamage() const { return m_pRecord && m_pRecord->HasAnyStartDamage(); }

float VehicleDamageModule::GetGroupRepairTime(const ZUN::CObjectId& group) const
{
    return m_pRecord ? m_pRecord->RepairTime(group) : 0.0f;
}

bool VehicleDamageModule::IsGroupRepaired(const ZUN::CObjectId& group) const
{
    return !m_pRecord || m_pRecord->IsRepaired(group);
}

void VehicleDamageModule::AutoRepair()
{
    if (m_pRecord) m_pRecord->AutoRepair();
}

void VehicleDamageModule::ToggleRepair(const ZUN::CObjectId& group)
{
    if (m_pRecord) m_pRecord->RepairOne(group);
}

bool VehicleDamageModule::IsRepairRefused() const { return m_pRecord && m_pRecord->IsRepairRefused(); }

void VehicleDamageModule::ReadFromVehicle()
{
    if (m_pRecord && m_pLinks) m_pRecord->ReadFromVehicle();
}

void VehicleDamageModule::Commit()
{
    if (m_pRecord) m_pRecord->CommitCurrent();
}

float VehicleDamageModule::GroupAverage(const ZUN::CObjectId& group) const
{
    const DB::VehicleDamageConfig* config = GetDamageConfig();
    const DB::VehicleDamage* const* found = config ? config->m_aDamages.Get(group) : nullptr;
    if (!m_pRecord || !found || !*found) return 0.0f;
    // Counts the parts found in both the configuration and the record, and is the divisor at the
    // end. With one part that follows its damage at 0.5, another that does not at 0.2, and a third
    // unknown, the sum is 0.5 + 1 and the result 1.5 / 2 = 0.75.
    int32_t known = 0;
    float sum = 0.0f;
    for (const ZUN::CObjectId& zone : (*found)->m_aRepairComponents) {
        const DB::VehicleRepairComponent* const* part = config->m_aRepairComponents.Get(zone);
        // An empty id is never looked up; it becomes -1 and is skipped like an element the record
        // lacks.
        const int32_t at = zone.IsEmpty() ? -1 : m_pRecord->FindElement(zone);
        if (!part || !*part || at < 0) continue;
        ++known;
        const float level = m_pRecord->GetCurrentLevel(size_t(at));
        if ((*part)->m_bStatusDependsOnDamage)
            sum += level;
        else if (level > 0.0f)
            sum += 1.0f;
    }
    // A group none of whose parts is known shows undamaged rather than dividing by nothing.
    return known ? sum / float(known) : 0.0f;
}

void VehicleDamageModule::ResetRepairs()
{
    if (m_pRecord) m_pRecord->RestoreStart();
}

float VehicleDamageModule::GetTimeLimit() const { return m_pRecord ? m_pRecord->GetAvailableServiceTime() : 0.0f; }

float VehicleDamageModule::GetPenaltyTime() const { return m_pRecord ? m_pRecord->m_fPenaltyTime : 0.0f; }

float VehicleDamageModule::GetAreaCondition(const ZUN::CObjectId& area) const
{
    const DB::VehicleDamageConfig* config = GetDamageConfig();
    const DB::VehicleDamageArea* const* found = config ? config->m_aDamageAreas.Get(area) : nullptr;
    // The check for an empty list also guards the division at the end.
    if (!found || !*found || (*found)->m_aVehicleDamages.Empty()) return 0.0f;
    float sum = 0.0f;
    for (const DB::VehicleDamageArea::SDamageEntry& entry : (*found)->m_aVehicleDamages) sum += GroupAverage(entry.ID);
    // The divisor is the number of entries, not of known groups: a group that GroupAverage cannot
    // judge adds 0 and still lowers the mean, so 0.6 beside an unknown group gives 0.3.
    return sum / float((*found)->m_aVehicleDamages.Count());
}

float VehicleDamageModule::GetIconAreaCondition(const ZUN::CObjectId& icon) const
{
    const DB::VehicleDamageConfig* config = GetDamageConfig();
    const DB::VehicleDamageConfig::GraphicalConditionBinding* const* found =
        config ? config->m_aGraphicalConditionBinding.Get(icon) : nullptr;
    if (!m_pRecord || !found || !*found) return 0.0f;
    int32_t known = 0;
    float sum = 0.0f;
    for (const ZUN::CObjectId& part : (*found)->m_aRepairComponents) {
        const int32_t at = part.IsEmpty() ? -1 : m_pRecord->FindElement(part);
        if (at < 0) continue;
        ++known;
        // Adds the plain level whatever m_bStatusDependsOnDamage says, so the same parts can give
        // another value here than in GroupAverage.
        sum += m_pRecord->GetCurrentLevel(size_t(at));
    }
    return known ? sum / float(known) : 0.0f;
}

void VehicleDamageModule::ClearAll()
{
    if (m_pRecord) m_pRecord->ResetAll();
}

PublisherHelper<GameData::VehicleDamages::DamageObserver>* VehicleDamageModule::GetObservers() const
{
    // This points into the bound record itself, and BindRecord moves no subscriptions, so a
    // listener has to subscribe again after the record changes.
    return m_pRecord ? &m_pRecord->GetObservers() : nullptr;
}

void VehicleDamageModule::UpdateDamages()
{
    if (m_pRecord) m_pRecord->ReadLevelsFromRace();
}

float VehicleDamageModule::GetDamage(const char* partName) const
{
    if (!m_pRecord || !partName || !*partName) return 0.0f;
    const ZUN::CObjectId id(partName);
    // A damage of the configuration (a part of the HUD's damage picture) is as damaged as
    // the most damaged of its repair parts.
    const DB::VehicleDamageConfig* config = GetDamageConfig();
    // Damages are tried before elements, so an id that names both gives the damage's value. A
    // damage none of whose parts is in the record returns 0 and does not fall through to the
    // element lookup.
    if (const DB::VehicleDamage* const* damage = config ? config->m_aDamages.Get(id) : nullptr; damage && *damage) {
        float highest = 0.0f;
        for (const ZUN::CObjectId& element : (*damage)->m_aRepairComponents) {
            const int32_t at = element.IsEmpty() ? -1 : m_pRecord->FindElement(element);
            if (at >= 0) highest = std::max(highest, m_pRecord->GetCurrentLevel(size_t(at)));
        }
        return highest;
    }
    const int32_t at = m_pRecord->FindElement(id);
    return at >= 0 ? m_pRecord->GetCurrentLevel(size_t(at)) : 0.0f;
}
