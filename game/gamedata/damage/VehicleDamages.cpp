// The damage a car carries: its layout from the damage configuration, and its reflection.
#include "game/gamedata/damage/VehicleDamages.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "platform/engine/Log.h"

namespace GameData {

VehicleDamages::VehicleDamages() : VehicleDamages(DB::GetDamageConfig()) {}

VehicleDamages::VehicleDamages(const DB::VehicleDamageConfig* config) { Layout(config); }

// Runs once, from the constructor, because the PushBack calls append: a second run would double
// every element. The config pointer is kept without ownership and read again by the repair, budget
// and area methods, so the configuration has to outlive the record.
void VehicleDamages::Layout(const DB::VehicleDamageConfig* config)
{
    m_pConfig = config;
    m_aRepairComponents.Reserve(kComponentRoom);
    m_aComponentState.Reserve(kComponentRoom);
    m_aComponentRepairs.Reserve(kComponentRoom);
    m_aInitialDamages.Reserve(kComponentRoom);
    m_aDirtComponents.Reserve(kMaxDirtComponents);
    m_aDirtLevel.Resize(kDirtLevels);
    m_aCurrentDirt.Resize(kDirtLevels);
    m_aDirtState.Resize(kDirtLevels);
    m_aDeformationLevel.Resize(kDeformationLevels);
    m_aDeformationBase.Resize(kDeformationLevels);
    if (config) {
        for (const auto& component : config->m_aRepairComponents) {
            // A null entry gets no slot, so a slot number is not the entry's position in the
            // configuration; FindElement translates ids. The pushes below stay together because
            // slot i must mean the same component in every array.
            if (!component.value) continue;
            m_aInitialDamages.PushBack(0.0f);
            m_aCurrentDamages.PushBack(0.0f);
            m_aPreviousDamages.PushBack(0.0f);
            m_aComponentState.PushBack(0);
            m_aComponentRepairs.PushBack(0);
            m_aRepairComponents.PushBack(component.value->m_oKey);
        }
        for (const auto& damage : config->m_aDamages)
            if (damage.value) m_DamageMap.InsertOrAssign(damage.value->m_oKey, damage.value->m_aRepairComponents);
        for (size_t i = 0; i < config->m_aDirtComponents.Count(); ++i) {
            // With ten configured components, indexes 0 to 7 are stored and index 8 reports and
            // ends the loop. The dirt tables have a fixed size of two values for each of eight
            // components.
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
    for (float& level : m_aCurrentDirt) level = 0.0f;
    for (int32_t& state : m_aDirtState) state = 0;
    for (auto* vectors : {&m_aDeformationLevel, &m_aDeformationBase})
        for (ZUN::GVector3& v : *vectors) v = ZUN::GVector3();
}

namespace {

// "DeformableSkeleton" names the body's deformation as a repairable element.
const ZUN::CObjectId kDeformableSkeleton("DeformableSkeleton");
const ZUN::CObjectId kShortCircuit("Short circuit");
// The unit of the penalty rate: CanAfford, Repair and Unrepair all count overrun in these steps,
// so they have to keep sharing it.
constexpr float kHalfMinute = 30.0f;

// Whole half minutes in a positive number of seconds.
float HalfMinutes(float seconds) { return std::trunc(seconds / kHalfMinute); }

} // namespace

// Linear search; with a duplicated id the first slot wins. Callers must test for -1 before they
// cast the result to size_t.
int32_t VehicleDamages::FindElement(const ZUN::CObjectId& element) const
{
    for (size_t i = 0; i < m_aRepairComponents.Count(); ++i)
        if (m_aRepairComponents[i].IsEqual(element)) return int32_t(i);
    return -1;
}

const ZUN::CGrowableArray<ZUN::CObjectId>* VehicleDamages::ElementsOf(const ZUN::CObjectId& damage) const
{
    return m_DamageMap.Get(damage);
}

bool VehicleDamages::IsExcluded(const ZUN::CObjectId& element) const
{
    for (const ZUN::CObjectId& id : m_aExcluded)
        if (id.IsEqual(element)) return true;
    return false;
}

// The exclusion list is fetched only here, and AreaDamage uses the stored one. Connecting null
// keeps the list of the last component.
void VehicleDamages::ConnectDamageComponent(IDamageElements* component)
{
    m_pDamageComponent = component;
    if (component) m_aExcluded = component->GetExcludedElements();
}

void VehicleDamages::ResetBudget()
{
    m_fPenaltyTime = 0.0f;
    m_fAvailableServiceTime = m_pConfig ? m_pConfig->m_uiInitialAvailableTime : 0.0f;
    m_bRepairRefused = false;
}

void VehicleDamages::ResetAll()
{
    ResetBudget();
    for (size_t i = 0; i < m_aRepairComponents.Count(); ++i) {
        if (m_aRepairComponents[i].IsEmpty()) continue;
        m_aInitialDamages[i] = 0.0f;
        m_aCurrentDamages[i] = 0.0f;
        m_aPreviousDamages[i] = 0.0f;
    }
    ClearValues();
    // Sent last, so an observer that reads the record finds the budget and levels already reset.
    m_Observers.NotifyAll(&DamageObserver::OnDamagesReset);
}

// The overrun is cut to whole half minutes. With 20 s left, a 75 s repair overruns by 55 s and
// costs one penalty step, while an overrun below 30 s costs none. Without a configuration only the
// time left counts.
bool VehicleDamages::CanAfford(float seconds, bool allowPenalty) const
{
    const float left = m_fAvailableServiceTime - seconds;
    if (left >= 0.0f) return true;
    if (!allowPenalty || !m_pConfig) return false;
    const float penalty = m_fPenaltyTime + m_pConfig->m_fPenaltySecondsPerHalfMinute * HalfMinutes(-left);
    return m_pConfig->m_fMaxPenaltyTime >= penalty;
}

// Reads the stage-start levels, not the current ones, so the result is the same before and after
// the repair; Repair and Unrepair depend on that. A known damage whose parts are all undamaged
// still yields its minimum time, which is why callers check HasStartDamage or IsRepaired first.
float VehicleDamages::RepairTime(const ZUN::CObjectId& key) const
{
    const DB::VehicleDamage* const* found = m_pConfig ? m_pConfig->m_aDamages.Get(key) : nullptr;
    if (!found || !*found) return 0.0f;
    const DB::VehicleDamage& damage = **found;
    float sum = 0.0f;
    for (const ZUN::CObjectId& id : damage.m_aRepairComponents) {
        const DB::VehicleRepairComponent* const* component = m_pConfig->m_aRepairComponents.Get(id);
        if (!component || !*component) continue;
        const int32_t element = FindElement(id);
        const float level = element >= 0 ? m_aInitialDamages[size_t(element)] : 0.0f;
        if (!(level > 0.0f)) continue;
        const float time = float((*component)->m_uiRepairTime);
        // A part at level 0.5 with a time of 120 s adds 60 s if its time follows the damage;
        // otherwise any level above zero adds the full 120 s.
        sum += (*component)->m_bTimeDependsOnDamage ? level * time : time;
    }
    const float time = std::max(sum, damage.m_fMinRepairTime);
    // A step of zero or less has no multiples: the time stays as it is.
    const float step = damage.m_fRepairTimeStep;
    if (!(step > 0.0f)) return time;
    // Rounds to the nearest step, halves upward: 105 s with a step of 30 is 3.5 steps, so 4 steps
    // or 120 s.
    return std::round(time / step) * step;
}

// The exact comparison with zero works because Repair stores exactly 0. An unknown damage counts
// as repaired, and elements without a slot are ignored.
bool VehicleDamages::IsRepaired(const ZUN::CObjectId& damage) const
{
    const ZUN::CGrowableArray<ZUN::CObjectId>* elements = ElementsOf(damage);
    if (!elements) return true;
    for (const ZUN::CObjectId& id : *elements) {
        const int32_t i = id.IsEmpty() ? -1 : FindElement(id);
        if (i >= 0 && m_aCurrentDamages[size_t(i)] != 0.0f) return false;
    }
    return true;
}

bool VehicleDamages::HasStartDamage(const ZUN::CObjectId& damage) const
{
    const ZUN::CGrowableArray<ZUN::CObjectId>* elements = ElementsOf(damage);
    if (!elements) return false;
    for (const ZUN::CObjectId& id : *elements) {
        const int32_t i = id.IsEmpty() ? -1 : FindElement(id);
        if (i >= 0 && m_aInitialDamages[size_t(i)] > 0.0f) return true;
    }
    return false;
}

// Gives 0 when there is nothing to rank, which leaves AutoRepair a single pass.
uint32_t VehicleDamages::MaxRepairPriority() const
{
    uint32_t highest = 0;
    if (m_pConfig)
        for (const auto& damage : m_pConfig->m_aDamages)
            if (damage.value) highest = std::max(highest, damage.value->m_uiRepairPriority);
    return highest;
}

// Only the current levels and the working deformation are cleared; the stage-start values stay,
// since RepairTime below and a later Unrepair need them. RepairOne and AutoRepair ask CanAfford
// before they call this.
void VehicleDamages::Repair(const ZUN::CObjectId& damage)
{
    const ZUN::CGrowableArray<ZUN::CObjectId>* elements = ElementsOf(damage);
    if (!elements || !m_pConfig) return;
    std::vector<std::pair<ZUN::CObjectId, float>> queued;
    for (const ZUN::CObjectId& id : *elements) {
        if (id.IsEmpty()) continue;
        if (id.IsEqual(kDeformableSkeleton))
            for (ZUN::GVector3& v : m_aDeformationBase) v = ZUN::GVector3();
        const int32_t i = FindElement(id);
        if (i < 0) continue;
        m_aCurrentDamages[size_t(i)] = 0.0f;
        if (m_pDamageComponent) queued.emplace_back(id, 0.0f);
    }
    if (m_pDamageComponent && !queued.empty()) m_pDamageComponent->SetDamageLevels(queued);

    const float time = RepairTime(damage);
    const float left = m_fAvailableServiceTime - time;
    if (left >= 0.0f) {
        m_fAvailableServiceTime = left;
        return;
    }
    // Must stay the same formula as in CanAfford. With 20 s left, a 95 s repair and a rate of 10,
    // the overrun of 75 s makes two steps: the penalty grows by 20 and the time left becomes 0, so
    // the next repair is all overrun.
    const float penalty = m_fPenaltyTime + m_pConfig->m_fPenaltySecondsPerHalfMinute * HalfMinutes(-left);
    if (penalty > m_pConfig->m_fMaxPenaltyTime) return;
    m_fPenaltyTime = penalty;
    m_fAvailableServiceTime = 0.0f;
}

void VehicleDamages::Unrepair(const ZUN::CObjectId& damage)
{
    const ZUN::CGrowableArray<ZUN::CObjectId>* elements = ElementsOf(damage);
    if (!elements || !m_pConfig) return;
    std::vector<std::pair<ZUN::CObjectId, float>> queued;
    for (const ZUN::CObjectId& id : *elements) {
        if (id.IsEmpty()) continue;
        if (id.IsEqual(kDeformableSkeleton)) {
            // The working deformation is restored as a whole from the stage-start table and then
            // written to the skeleton.
            m_aDeformationBase = m_aDeformationLevel;
            if (m_pSkeleton) m_pSkeleton->SetDeformation(m_aDeformationBase);
        }
        const int32_t i = FindElement(id);
        if (i < 0) continue;
        m_aCurrentDamages[size_t(i)] = m_aInitialDamages[size_t(i)];
        if (m_pDamageComponent) queued.emplace_back(id, m_aInitialDamages[size_t(i)]);
    }
    if (m_pDamageComponent && !queued.empty()) m_pDamageComponent->SetDamageLevels(queued);

    // The time charged depends on the stage-start levels only: the same value comes back.
    const float time = RepairTime(damage);
    if (m_fPenaltyTime > 0.0f) {
        const float perHalfMinute = m_pConfig->m_fPenaltySecondsPerHalfMinute;
        // The refund pays off penalty first and turns the remainder into time. A 90 s repair with
        // 30 s left at a rate of 10 left a penalty of 20 and no time; undoing it takes off three
        // steps, giving -10, so the penalty becomes 0 and one step, 30 s, returns.
        const float rest = m_fPenaltyTime - HalfMinutes(time) * perHalfMinute;
        m_fPenaltyTime = rest > 0.0f ? rest : 0.0f;
        if (rest < 0.0f) m_fAvailableServiceTime += (-rest / perHalfMinute) * kHalfMinute;
    } else {
        m_fAvailableServiceTime += time;
    }
}

// Works as a toggle on the current levels. Each call sets the refusal flag afresh, so it describes
// the latest choice only; a refused repair changes no level and no budget.
void VehicleDamages::RepairOne(const ZUN::CObjectId& damage)
{
    if (IsRepaired(damage)) {
        m_bRepairRefused = false;
        // Nothing was damaged, so nothing was charged: there is no time to give back.
        if (HasStartDamage(damage)) Unrepair(damage);
        return;
    }
    if (!CanAfford(RepairTime(damage), true)) {
        m_bRepairRefused = true;
        return;
    }
    m_bRepairRefused = false;
    Repair(damage);
}

void VehicleDamages::AutoRepair()
{
    if (!m_pConfig) return;
    const uint32_t highest = MaxRepairPriority();
    for (uint32_t priority = 0; priority <= highest; ++priority) {
        for (const auto& entry : m_pConfig->m_aDamages) {
            const DB::VehicleDamage* damage = entry.value;
            if (!damage || damage->m_uiRepairPriority != priority) continue;
            const ZUN::CObjectId& key = entry.key;
            // A repair that does not fit is passed over, not a reason to stop: with 60 s left, a
            // 90 s repair is skipped and a later one of 45 s is still made.
            if (HasStartDamage(key) && !IsRepaired(key) && CanAfford(RepairTime(key), false)) Repair(key);
        }
        if (!(m_fAvailableServiceTime > 0.0f)) break;
    }
}

// The working values are copied from the stage-start ones that ApplyToVehicle writes, so record
// and car agree afterwards. A copied record needs this too, as assignment leaves its current
// levels alone.
void VehicleDamages::RestoreStart()
{
    m_aCurrentDamages = m_aInitialDamages;
    m_aDeformationBase = m_aDeformationLevel;
    ApplyToVehicle();
    ResetBudget();
}

// Damage levels are not read here, only set aside for CommitPrevious; ReadLevelsFromRace fetches
// them. The smaller count bounds each loop, so with 40 bones the entries from 40 on keep their
// values.
void VehicleDamages::ReadFromVehicle()
{
    m_aPreviousDamages = m_aCurrentDamages;
    if (m_pDirtData)
        for (size_t i = 0; i < m_aCurrentDirt.Count() && i < m_pDirtData->GetDirtCount(); ++i)
            m_aCurrentDirt[i] = m_pDirtData->GetDirtLevel(i);
    if (m_pSkeleton)
        for (size_t i = 0; i < m_aDeformationBase.Count() && i < m_pSkeleton->GetBoneCount(); ++i)
            m_aDeformationBase[i] = m_pSkeleton->GetBoneDeformation(i);
}

// Sends the stage-start values, not the current ones, so uncommitted repairs do not reach the car
// through this call.
void VehicleDamages::ApplyToVehicle() const
{
    if (m_pDamageComponent) {
        std::vector<std::pair<ZUN::CObjectId, float>> levels;
        for (size_t i = 0; i < m_aRepairComponents.Count(); ++i)
            if (!m_aRepairComponents[i].IsEmpty()) levels.emplace_back(m_aRepairComponents[i], m_aInitialDamages[i]);
        m_pDamageComponent->SetDamageLevels(levels);
    }
    if (m_pDirtOwner && m_pDirtData)
        for (size_t i = 0; i < m_aDirtLevel.Count(); ++i) m_pDirtOwner->SetDirtLevel(i, m_aDirtLevel[i]);
    if (m_pSkeleton) m_pSkeleton->SetDeformation(m_aDeformationLevel);
}

// The weight is added for each part, so a damage with three counted parts weighs three times its
// importance. Excluded parts and ids the configuration lacks enter neither sum.
float VehicleDamages::AreaDamage(const ZUN::CObjectId& key) const
{
    const DB::VehicleDamageArea* const* area = m_pConfig ? m_pConfig->m_aDamageAreas.Get(key) : nullptr;
    if (!area || !*area) return 0.0f;
    float total = 0.0f;
    float sum = 0.0f;
    for (const DB::VehicleDamageArea::SDamageEntry& entry : (*area)->m_aVehicleDamages) {
        const DB::VehicleDamage* const* damage = m_pConfig->m_aDamages.Get(entry.ID);
        if (!damage || !*damage) continue;
        for (const ZUN::CObjectId& id : (*damage)->m_aRepairComponents) {
            const DB::VehicleRepairComponent* const* component = m_pConfig->m_aRepairComponents.Get(id);
            if (!component || !*component || IsExcluded(id)) continue;
            const float weight = float(entry.Importance) / 100.0f;
            total += weight;
            const int32_t i = FindElement(id);
            float level = i >= 0 ? m_aCurrentDamages[size_t(i)] : 0.0f;
            // A scratch shows: any damage counts at least as 5 %.
            if (level > 0.0f && level < 0.05f) level = 0.05f;
            // Example with two parts: importance 60 at level 0.5, following the damage, adds 0.3;
            // importance 40 at level 0.2, not following it, adds its full 0.4. The share is 0.7 of
            // a total of 1.
            if ((*component)->m_bStatusDependsOnDamage) sum += level * weight;
            else if (level > 0.0f) sum += weight;
        }
    }
    // An area whose counted parts weigh nothing shows no damage.
    if (total == 0.0f) return 0.0f;
    const float share = std::min(sum / total, 0.98f);
    return share > 0.0f ? share : 0.0f;
}

void VehicleDamages::CommitCurrent()
{
    m_aInitialDamages = m_aCurrentDamages;
    m_aDirtLevel = m_aCurrentDirt;
    m_aDeformationLevel = m_aDeformationBase;
}

// Takes the levels set aside by the last ReadFromVehicle, but the dirt and deformation as they
// stand now. The current levels are overwritten too, so later repairs start from the same values.
void VehicleDamages::CommitPrevious()
{
    m_aInitialDamages = m_aPreviousDamages;
    m_aCurrentDamages = m_aPreviousDamages;
    m_aDirtLevel = m_aCurrentDirt;
    m_aDeformationLevel = m_aDeformationBase;
}

// Looks only at components that some damage names, whereas HasDamage scans every slot.
bool VehicleDamages::HasAnyStartDamage() const
{
    for (const auto& damage : m_DamageMap)
        for (const ZUN::CObjectId& id : damage.value) {
            const int32_t i = FindElement(id);
            if (i >= 0 && m_aInitialDamages[size_t(i)] > 0.0f) return true;
        }
    return false;
}

// Each level is compared with the one from the previous read, so a slow rise spread over many
// reads can stay below the threshold and go unannounced.
void VehicleDamages::ReadLevelsFromRace()
{
    if (!m_pDamageComponent) return;
    const float threshold = m_pConfig ? m_pConfig->m_fDamageBlinkThreshold : 0.0f;
    for (size_t i = 0; i < m_aRepairComponents.Count(); ++i) {
        const ZUN::CObjectId& id = m_aRepairComponents[i];
        if (id.IsEmpty()) continue;
        const float level = m_pDamageComponent->GetDamageLevel(id);
        if (id.IsEqual(kShortCircuit) && level != m_aCurrentDamages[i])
            m_Observers.NotifyAll(&DamageObserver::OnShortCircuit, level);
        const float rise = level - m_aCurrentDamages[i];
        // With a threshold of 0.1, going from 0.30 to 0.45 is announced and from 0.30 to 0.35 is
        // not. The second test keeps unchanged levels quiet when the threshold is 0.
        if (rise >= threshold && rise > 0.0f) m_Observers.NotifyAll(&DamageObserver::OnDamageRise, id, rise);
        // Stored after the notices, so an observer asking for the current level during one still
        // gets the old value.
        m_aCurrentDamages[i] = level;
    }
}

} // namespace GameData

// The same four values that assignment copies; current levels, working deformation and time left
// are not among them.
ZUN_METADATA_DEFINE(GameData::VehicleDamages, "GameData::VehicleDamages")
{
    using R = GameData::VehicleDamages;
    c.Member("PenaltyTime", &R::m_fPenaltyTime);
    c.Member("InitialDamages", &R::m_aInitialDamages);
    c.Member("DirtLevel", &R::m_aDirtLevel);
    c.Member("DeformationLevel", &R::m_aDeformationLevel);
}
