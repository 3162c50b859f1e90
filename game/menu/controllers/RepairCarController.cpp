/*
 * Shows the car's damage by area and lets the player choose repairs, with the damage module
 * holding the actual state. Each repair event changes the module first, then Rebuild copies its
 * state into m_Damages afresh and the page is refreshed. Choices stay provisional until
 * "CONFIRM_REPAIR" commits them; opening the page resets them. Without the damage module the page
 * still opens, with empty lists and zero times.
 */
#include "game/menu/controllers/RepairCarController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Database.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/progression/UnlockableMng.h"

ZUN_METADATA_DEFINE(RepairCarController, "RepairCarController")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Damages", &RepairCarController::m_Damages);
    c.Member("PlayerIndex", &RepairCarController::m_iPlayerIndex);
    c.Member("DriverName", &RepairCarController::m_DriverName);
}

RepairCarController::RepairCarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // The damage module is filed under its interface's name, which it carries beside IModule.
    if (CMacroController* macro = GetOwner())
        m_pDamage = dynamic_cast<IVehicleDamages*>(macro->GetModule(ZUN::kIVehicleDamagesTypeDescriptor));
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        int32_t slot = 0;
        if (choices->GetNumPlayers() > 1) {
            slot = choices->GetCurrentSlot();
            // The index is set only with several players and counts from 1: slot 0 gives 1, slot 1
            // gives 2.
            m_iPlayerIndex = slot + 1;
        }
        if (const DB::IPilot* driver = DB::FindPilot(choices->GetPilotKey(slot))) m_DriverName = driver->GetCompleteName();
    }
    // Must come before Rebuild, or the first report would still show repairs from before the
    // reset.
    if (m_pDamage) m_pDamage->ResetRepairs();
    Rebuild();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void RepairCarController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "MANUAL_REPAIR")) {
        if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("ENTERED_MANUAL_REPAIR", true);
        return;
    }
    if (EventIs(name, "BACK")) {
        FireLabel("BACK");
        return;
    }
    if (EventIs(name, "CONFIRM_REPAIR")) {
        // The choices become final; the page keeps the report it shows, and the flow leaves it.
        if (m_pDamage) m_pDamage->Commit();
        FireLabel("CONFIRM_REPAIR");
        return;
    }
    // The events above work without the damage module; those below all need it.
    if (!m_pDamage) return;
    if (EventIs(name, "DO_MANUAL_REPAIR"))
        m_pDamage->ToggleRepair(ZUN::CObjectId::FromHash(value.GetObjectId()));
    else if (EventIs(name, "REPAIR_RESET"))
        m_pDamage->ResetRepairs();
    else if (EventIs(name, "AUTO_REPAIR"))
        m_pDamage->AutoRepair();
    else
        return;
    // Reached only after one of the three repair events; an unknown one has returned and costs no
    // rebuild.
    Rebuild();
    FrontEnd::RefreshPage(*this);
}

void RepairCarController::Rebuild()
{
    // The lists are emptied before the configuration is looked up, so a missing one leaves no old
    // entries behind.
    m_Damages.Areas.Area.Destroy();
    m_Damages.OverallConditions.Condition.Clear();
    m_Damages.IconAreaConditions.Condition.Clear();
    const DB::VehicleDamageConfig* config = m_pDamage ? m_pDamage->GetDamageConfig() : nullptr;
    // The configuration can only come from m_pDamage, so past this check the module is known to be
    // present and is used without further tests.
    if (!config) {
        m_Damages.TimeLimit = 0.0f;
        m_Damages.PenaltyTime = 0.0f;
        m_Damages.PenaltyLimitReached = false;
        return;
    }
    for (const auto& entry : config->m_aDamageAreas) {
        const DB::VehicleDamageArea* area = entry.value;
        if (!area) continue;
        DataView::CarDamageArea listed;
        listed.Key = area->m_szName;
        for (const DB::VehicleDamageArea::SDamageEntry& damageEntry : area->m_aVehicleDamages) {
            // Get yields a pointer to the stored pointer: null when the ID is not listed, and
            // possibly pointing to a null entry, hence the two checks before the names are read.
            const DB::VehicleDamage* const* found = config->m_aDamages.Get(damageEntry.ID);
            // A damage the configuration does not list is skipped.
            if (!found || !*found || !m_pDamage->HasGroupDamage(damageEntry.ID)) continue;
            // Only damages the car really has count towards the limit, as the others were skipped
            // above. Reaching it ends this area's list, but the area itself is still added.
            if (listed.Damages.Damage.Count() >= kMaxDamagesPerArea) break;
            DataView::CarDamage damage;
            damage.Key = (*found)->m_szName;
            damage.DamageName = (*found)->m_oDamageName;
            damage.DamageDesc = (*found)->m_oDamageDescription;
            damage.Repaired = m_pDamage->IsGroupRepaired(damageEntry.ID);
            damage.TimeToRepair = m_pDamage->GetGroupRepairTime(damageEntry.ID);
            listed.Damages.Damage.PushBack(damage);
        }
        // Condition and area are added together, also for an area without damage, so both lists
        // have the same order and one index fits both.
        DataView::CarCondition condition;
        condition.Area = area->m_szName;
        condition.Status = m_pDamage->GetAreaCondition(area->m_oHash);
        m_Damages.OverallConditions.Condition.PushBack(condition);
        m_Damages.Areas.Area.PushBack(listed);
    }
    // The icons have conditions of their own, looked up by icon key and independent of the areas
    // above.
    for (const auto& entry : config->m_aGraphicalConditionBinding) {
        if (!entry.value) continue;
        DataView::CarCondition condition;
        condition.Area = entry.value->m_szIconName;
        condition.Status = m_pDamage->GetIconAreaCondition(entry.value->m_oIconKey);
        m_Damages.IconAreaConditions.Condition.PushBack(condition);
    }
    // The times are read again on each rebuild, because toggling a repair can change them.
    m_Damages.TimeLimit = m_pDamage->GetTimeLimit();
    m_Damages.PenaltyTime = m_pDamage->GetPenaltyTime();
    m_Damages.PenaltyLimitReached = m_pDamage->IsRepairRefused();
}
