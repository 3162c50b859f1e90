#include "game/overprints/GaugeControllers.h"

#include <cmath>

#include "game/overprints/RaceObserver.h"
#include "libs/db/GameConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/physics/ElectronicControlUnit.h"

void NeedleController::SetTarget(CXR_BaseVehicle* vehicle)
{
    target = vehicle;
    if (!widget) return;
    float start = 0.0f, end = 0.0f;
    if (source == 0 && vehicle) {
        if (const DB::Vehicle* record = DB::FindVehicle(vehicle->m_oVehicle)) {
            start = float(record->m_Cockpit.m_iFloorAngle);
            end = float(record->m_Cockpit.m_iMaxAngle);
        }
    } else if (source == 1) {
        if (const DB::GameConfig* config = DB::GameConfig::GetCurrent()) {
            start = float(config->m_Overprint.TurboFloorAngle);
            end = float(config->m_Overprint.TurboMaxAngle);
        }
    }
    widget->SetAngles(start, end);
}

void NeedleController::Update(float)
{
    if (!widget || !target) return;
    float ratio = 0.0f;
    const CXR_PhysicsComponent* physics = target->GetPhysicsComponent();
    if (source == 0 && physics) {
        const Physics::Engine& engine = physics->GetEngine();
        const float idle = engine.GetProperties().fRpmIdle;
        const float top = engine.GetProperties().fRpmLimiter;
        if (top != idle) ratio = (engine.GetSpeed() * 9.549296f - idle) / (top - idle);
    }
    // Source 1 reads a second gauge element no vehicle of ours carries yet: 0.
    widget->SetRatio(ratio);
}

void SpeedController::SetUnits(int32_t u)
{
    units = u;
    if (widget) widget->SetUnits(u);
}

void SpeedController::Update(float)
{
    if (!enabled || !target || !widget) return;
    const CXR_PhysicsComponent* physics = target->GetPhysicsComponent();
    const float ms = physics ? physics->GetSpeed() : 0.0f;
    const float factor = units == 0 ? kKmhPerMs : units == 1 ? kMphPerMs : 0.0f;
    const int32_t speed = int32_t(ms * factor);
    if (speed == shown) return;
    shown = speed;
    widget->SetSpeed(speed);
}

void GearController::Update(float)
{
    if (!enabled || !target || !widget) return;
    const CXR_PhysicsComponent* physics = target->GetPhysicsComponent();
    if (!physics) return;
    // The engine's index counts reverse 0, neutral 1, first gear 2.
    int32_t g = physics->GetEngine().GetGear();
    if (g < 0 && !showReverse) g = 0;
    widget->SetGear(g);
}

void AutodriveController::Update(float dt)
{
    if (!enabled || !target || !widget) return;
    const CXR_AIComponent* ai = dynamic_cast<const CXR_AIComponent*>(target->GetAIComponent());
    // The computer drives the player's car up to the start and hands it back 5 s after its
    // hand-over mark.
    const float elapsed = ai && ai->DelayedHandOver ? ai->RaceTime - ai->HandOverMark : 0.0f;
    const float t = kAutodriveSeconds - elapsed;
    const CXR_PhysicsComponent* physics = target->GetPhysicsComponent();
    // The notice stands while the computer drives the car (it does whenever the player's
    // drive bit is clear).
    const bool active = !(physics && (physics->GetState() & CXR_PhysicsComponent::kStatePlayerDriven));
    bool blinkFrame = false;
    if (active || blinkAtEnd) {
        if (blinkAtEnd && t <= 0.0f && widget->IsVisible()) {
            widget->SetText(endText);
            blinkAccumulator += dt;
            blinkFrame = true;
            if (blinkAccumulator >= 1.0f) {
                blinkAccumulator = 0.0f;
                blinkFrame = false;
            }
        } else {
            widget->SetText(normalText);
            blinkAccumulator = 0.0f;
        }
        if (widget->HasNumber() && !blinkFrame) widget->SetNumber(int32_t(t) + 1);
    }
    const bool visible = active || blinkFrame;
    if (visible != widget->IsVisible()) widget->SetVisible(visible);
}

SemaphoreController::SemaphoreController() { HudRace::Observe(this); }

SemaphoreController::~SemaphoreController() { HudRace::Leave(this); }

void SemaphoreController::OnNotify(IObject* sender, int32_t event, uintptr_t argument)
{
    if (!HudRace::FromRace(sender) || !enabled || !widget || !widget->GetObject()) return;
    // Once the race has ended, a count-down is the finish replay's, played behind the pages
    // after the finish: the lights and their beeps belong to the live start and stay dark.
    // (A restart makes the results open again and the next count-down lights them.)
    const bool replayed = CurrentRace->AreResultsFinal();
    if (event == RaceEvent_CountdownStep) {
        if (!replayed && CurrentRace->GetSemaphoreState()) widget->ShowStep(int32_t(argument));
    } else if (event == RaceEvent_StateChanged) {
        if (argument == 3 && !replayed) widget->PlayLabel("FRM_finish");
        if (argument == 1) widget->ResetLights();
    }
}

void AidLightController::Update(float)
{
    if (!widget) return;
    if (!target) {
        widget->SetVisible(false);
        return;
    }
    if (!enabled) return;
    const CXR_PhysicsComponent* physics = target->GetPhysicsComponent();
    const auto* aid = physics ? dynamic_cast<const Physics::ElectronicControlUnit*>(physics->FindElement(ZUN::CObjectId(element)))
                              : nullptr;
    widget->SetVisible(aid && aid->IsIntervening());
}

void WrongWayController::Update(float)
{
    if (!enabled || !target || !widget) return;
    const CXR_PlayComponent* play = target->GetPlayComponent();
    widget->SetVisible(play && play->GetWrongWayCounter() >= kWarnFrom);
}
