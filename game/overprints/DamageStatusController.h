// Tints the damage indicator from the race's vehicle-damage module: on the race's start and
// restart states, and in the frame after the car's damage component reported a change. The
// indicator shows the outline of the target's kind: a bike's for a vehicle its data builds
// on two wheels, the car's for any other.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/components/DamageDataManagement.h"
#include "game/overprints/ControllerBase.h"
#include "game/overprints/DamageStatus.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Publisher.h"

class IVehicleDamages;

class DamageStatusController : public TVehicleTargetController<DamageStatus>, public DamageObserver, public IObject {
public:
    DamageStatusController();
    ~DamageStatusController() override;

    void SetDamageSource(IVehicleDamages* source) { damageSource = source; }
    void SetTarget(CXR_BaseVehicle* vehicle) override;
    void SetWidget(DamageStatus* w) override;
    // Whether the vehicle is a bike: its physics, built from its data, has two wheels.
    static bool IsBike(const CXR_BaseVehicle* vehicle);
    // Refreshes when a refresh is pending (also while disabled).
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t state) override;
    // Joins the current race as it stands: the race's set-up restarts its flow (announcing
    // its first state) before the race's HUD is loaded, and an offline race passes its states
    // before the start without an announcement, so a HUD waiting for them would never follow
    // the car's damage. Links to the target's damage component, then takes the race's
    // current state as if announced now.
    void JoinRace();
    void Refresh();

    // The damage component's notices: a change or a reset asks for a refresh.
    void OnGlassChanged(const int&) override {}
    void OnLightChanged(const int&) override {}
    void OnCollisionDamage() override { refreshPending = true; }
    void OnScratch() override {}
    void OnDamagesReset() override { refreshPending = true; }
    void OnWrecked() override {}

    bool IsRefreshPending() const { return refreshPending; }
    bool IsLinked() const { return subscriber.GetPublisher() != nullptr; }
    const std::vector<std::pair<std::string, float>>& GetParts() const { return parts; }

private:
    // A race state change: links to the target's damage component at states 1 and 5,
    // refreshes at states 1 and 2.
    void OnRaceState(uintptr_t state);
    // Once: the target's damage component's notices reach this controller.
    void LinkToDamage();
    // The widget shows the outline of the target's kind.
    void ShowTargetsOutline();

    std::vector<std::pair<std::string, float>> parts;
    IVehicleDamages* damageSource = nullptr;
    bool refreshPending = false;
    SubscriberHelper<DamageObserver> subscriber{nullptr};
};
