/*
 * Copies the damage of each configured part from the damage source to the widget. Two paths lead
 * to Refresh: race states call it directly, while the damage component's notices only set a flag
 * that Update picks up, so several notices between two updates cost one refresh. The link to the
 * damage component is made once, by JoinRace or by a race state.
 */
#include "game/overprints/DamageStatusController.h"

#include "game/components/DamageComponent.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/overprints/RaceObserver.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceEvents.h"

DamageStatusController::DamageStatusController() { HudRace::Observe(this); }

DamageStatusController::~DamageStatusController()
{
    HudRace::Leave(this);
    subscriber.Detach();
}

void DamageStatusController::SetTarget(CXR_BaseVehicle* vehicle)
{
    TVehicleTargetController<DamageStatus>::SetTarget(vehicle);
    // Target and widget may arrive in either order; each setter updates the outline, so the second
    // one completes the pair.
    ShowTargetsOutline();
}

void DamageStatusController::SetWidget(DamageStatus* w)
{
    TVehicleTargetController<DamageStatus>::SetWidget(w);
    ShowTargetsOutline();
}

bool DamageStatusController::IsBike(const CXR_BaseVehicle* vehicle)
{
    // A vehicle without physics counts as a car until a later Refresh asks again.
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    return physics && physics->GetWheelCount() == 2;
}

void DamageStatusController::ShowTargetsOutline()
{
    if (widget) widget->ShowBikeOutline(IsBike(target));
}

void DamageStatusController::Update(float)
{
    if (refreshPending) Refresh();
}

void DamageStatusController::OnNotify(IObject* sender, int32_t event, uintptr_t state)
{
    if (event != RaceEvent_StateChanged || !HudRace::FromRace(sender)) return;
    OnRaceState(state);
}

void DamageStatusController::JoinRace()
{
    const CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    // Whatever state the race is in, its first was announced before: the car's damage is
    // followed from now on.
    LinkToDamage();
    // Needed for the colours: joining at state 3, for example, links but refreshes nothing, while
    // joining at 1 or 2 also refreshes.
    OnRaceState(uintptr_t(race->GetCurrentStateType()));
}

void DamageStatusController::OnRaceState(uintptr_t state)
{
    if (!target) return;
    if (state == 1 || state == 5) LinkToDamage();
    if (state == 1 || state == 2) Refresh();
}

void DamageStatusController::LinkToDamage()
{
    DamageComponent* damage = target ? target->GetDamageComponent() : nullptr;
    // An existing link makes this a no-op, so JoinRace followed by state 1 or 5 doesn't subscribe
    // twice.
    if (!damage || subscriber.GetPublisher()) return;
    subscriber.SetListener(this);
    subscriber.SetPublisher(&damage->GetObservers());
}

void DamageStatusController::Refresh()
{
    // Cleared before the source is checked, so a request made without a source is dropped and not
    // retried every frame.
    refreshPending = false;
    // The target's physics may be built after it was handed over.
    ShowTargetsOutline();
    if (!damageSource) return;
    // The source brings its values up to date before GetDamage reads them.
    damageSource->UpdateDamages();
    parts.clear();
    if (const DB::VehicleDamageConfig* config = DB::GetDamageConfig())
        for (size_t i = 0; i < config->m_aDamages.Count(); ++i) {
            const DB::VehicleDamage* part = config->m_aDamages[i].value;
            const char* name = part ? part->m_szName : "";
            parts.emplace_back(name, damageSource->GetDamage(name));
        }
    // The parts list is already filled here, so GetParts works without a widget.
    if (!widget) return;
    // A name has an effect only if its id matches one of the widget's parts.
    for (const auto& [name, damage] : parts) widget->SetPartDamage(ZUN::CObjectId(name.c_str()).Get64(), damage);
}
