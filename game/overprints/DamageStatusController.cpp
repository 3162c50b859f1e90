#include "game/overprints/DamageStatusController.h"

#include "game/components/DamageComponent.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/overprints/RaceObserver.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/gamelib/RaceEvents.h"

DamageStatusController::DamageStatusController() { HudRace::Observe(this); }

DamageStatusController::~DamageStatusController()
{
    HudRace::Leave(this);
    subscriber.Detach();
}

void DamageStatusController::Update(float)
{
    if (refreshPending) Refresh();
}

void DamageStatusController::OnNotify(IObject* sender, int32_t event, uintptr_t state)
{
    if (event != RaceEvent_StateChanged || !HudRace::FromRace(sender) || !target) return;
    if (state == 1 || state == 5) {
        DamageComponent* damage = target->GetDamageComponent();
        if (damage && !subscriber.GetPublisher()) {
            subscriber.SetListener(this);
            subscriber.SetPublisher(&damage->GetObservers());
        }
    }
    if (state == 1 || state == 2) Refresh();
}

void DamageStatusController::Refresh()
{
    refreshPending = false;
    if (!damageSource) return;
    damageSource->UpdateDamages();
    parts.clear();
    if (const DB::VehicleDamageConfig* config = DB::GetDamageConfig())
        for (size_t i = 0; i < config->m_aDamages.Count(); ++i) {
            const DB::VehicleDamage* part = config->m_aDamages[i].value;
            const char* name = part ? part->m_szName : "";
            parts.emplace_back(name, damageSource->GetDamage(name));
        }
    if (!widget) return;
    for (const auto& [name, damage] : parts) widget->SetPartDamage(ZUN::CObjectId(name.c_str()).Get64(), damage);
}
