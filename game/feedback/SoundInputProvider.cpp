/*
 * Gathers a car's state between frames and pushes it into its sound input once a frame. Collision,
 * gearbox and physics-step callbacks only store what they saw; Update then sends it, together with
 * values read straight from the physics, damage and race objects. One-shot events follow a
 * handshake: a raised event flag means the input can take a new one, and sending it usually lowers
 * the flag. While a flag is down the stored value waits. The constructor looks the components up
 * once, and Attach, which may run many times, subscribes the callbacks and resets the per-run
 * state.
 */
#include "game/feedback/SoundInputProvider.h"

#include <algorithm>
#include <cmath>

#include "game/audio/CarSoundCheck.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/codriver/CodriverVoiceInputProvider.h"
#include "game/components/DamageComponent.h"
#include "game/feedback/RaceSoundListenerProvider.h"
#include "game/feedback/SoundInputCollisionObserver.h"
#include "game/feedback/WheelsSoundFillInputBike.h"
#include "game/feedback/WheelsSoundFillInputCar.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/race/animators/GrassManager.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/CurrentRacePointer.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/SfxReverbController.h"
#include "libs/genericlib/Random.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/Engine.h"
#include "libs/physics/TurboCharger.h"
#include "libs/soundlib/AudioManager.h"

namespace {
using namespace VehicleSound;

const uint64_t kDamagedGearSelector = ZUN::Hash64("Damaged Gear Selector");
const uint64_t kSnappedPiston = ZUN::Hash64("Snapped Piston");
// Six names, matching the six slots reserved for m_parts and the six-value buffer in OnStepped; a
// seventh part would be left out there until that buffer grows too.
constexpr const char* kDetachableParts[] = {"DUMMY_F_BUMPER", "DUMMY_R_BUMPER", "DUMMY_L_DOOR",
                                            "DUMMY_R_DOOR",   "DUMMY_BONNET",   "DUMMY_BOOT"};

// Trigger bytes of the sound input and the codes that clear them.
constexpr int kByteCollision = 0;
constexpr int kByteView = 3;
constexpr int kByteBackfire = 4;
constexpr int kByteBlowOff = 6;
constexpr int kByteGearGrind = 7;
constexpr int kBytePendingValue = 8;

void CopyVector(const ZUN::GVector3& v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Copies one row of a rotation matrix; SendMotion reads row 0 as side, 1 as up and 2 as forward.
void CopyRow(const ZUN::GMatrix& m, int row, float* out)
{
    out[0] = m(row, 0);
    out[1] = m(row, 1);
    out[2] = m(row, 2);
}
} // namespace

SoundInputProvider::SoundInputProvider(CXR_BaseVehicle* vehicle, int vehicleKind)
    : m_pVehicle(vehicle), m_iVehicleKind(vehicleKind)
{
    if (m_pVehicle) {
        m_pPhysics = m_pVehicle->GetPhysicsComponent();
        m_pDamage = m_pVehicle->GetDamageComponent();
        m_pAI = m_pVehicle->GetAIComponent();
        m_pSound = static_cast<CXR_SoundComponent*>(m_pVehicle->GetComponent(CXR_BaseVehicle::kSlotSound));
    }
    // The input must be known before the wheels filler and the collision observer are made below,
    // as both are handed this pointer. It stays null for a car without a sound component.
    if (m_pSound) m_pInput = m_pSound->GetSoundInput();
    // The sound's own wheel count wins over the physics' one, and 0 is passed when the car has
    // neither.
    const int wheels = m_pSound ? m_pSound->m_iWheelsNumber : (m_pPhysics ? m_pPhysics->GetWheelCount() : 0);
    if (m_iVehicleKind == kKindBike) m_pWheels = new WheelsSoundFillInputBike(m_pPhysics, m_pInput, wheels);
    else m_pWheels = new WheelsSoundFillInputCar(m_pPhysics, m_pInput, wheels);
    if (m_pSound && m_pDamage && m_pSound->HasGlassSounds()) {
        m_pCollisionObserver = new SoundInputCollisionObserver(m_pInput);
        // The link starts with no listener because the observer is made only here; Attach connects
        // it to the damage component's publisher.
        m_damageLink.SetListener(m_pCollisionObserver);
    }
    const CXR_SoundManager* manager = CXR_SoundManager::PeekInstance();
    if (m_pSound && manager && manager->IsCodriverVoiceActive() && !manager->GetCodriverVoiceScripts().empty())
        m_pCodriver = new CodriverVoiceInputProvider(m_pVehicle, m_pSound);
    m_parts.Reserve(6);
    m_parts.Clear();
}

SoundInputProvider::~SoundInputProvider()
{
    // Detached before the observer is deleted, so that the damage publisher cannot call a dead
    // listener.
    m_damageLink.Detach();
    delete m_pCollisionObserver;
    delete m_pCodriver;
    delete m_pWheels;
    m_parts.Clear();
    m_collisionLink.Detach();
    m_grassLink.Detach();
    m_gearboxLink.Detach();
    m_lifecycleLink.Detach();
}

void SoundInputProvider::Attach()
{
    // Attach runs again at restarts and respawns; the flag keeps the damage link from being
    // subscribed twice, and a failed attempt is tried again next time.
    if (m_pCollisionObserver && !m_bCollisionObserverSubscribed)
        m_bCollisionObserverSubscribed = m_damageLink.SetPublisher(&m_pDamage->GetObservers());
    m_bCollision = false;
    m_fCollisionImpulse = 0.0f;
    if (m_pPhysics) {
        m_pPhysics->SubscribeCollisions(m_collisionLink);
        m_gearboxLink.SetPublisher(&m_pPhysics->GetEngine().GetGearboxPublisher());
        // OnStepped feeds only the loose-panel value, so the step callback is subscribed only when
        // the sound has a damage part to play it.
        if (m_pSound && m_pSound->GetDamage()) m_pPhysics->SubscribeLifecycle(m_lifecycleLink);
        if (m_pSound && m_pSound->HasEngineExhaustSounds()) m_backfire.Subscribe(m_pPhysics);
        const Physics::TurboCharger* turbo = m_pPhysics->GetEngine().GetTurboCharger();
        // Kept as the divisor of the turbo ratio; 0 marks an engine without a turbo charger and
        // makes SendTurbo do nothing.
        m_fTurboMaximum = turbo ? turbo->GetProperties().m_maxRPM : 0.0f;
    }
    // The grass manager publishes through the same observer interface as the physics, so its hits
    // also arrive in OnCollision and compete there for the strongest of the frame.
    if (m_pVehicle)
        if (auto* grass = static_cast<PhysicsAnimators::GrassManager*>(m_pVehicle->GetComponent(CXR_BaseVehicle::kSlotGrass)))
            m_grassLink.SetPublisher(&grass->GetObservers());
    // With the last throttle at 0 the first frame's change cannot be negative, so a fresh start
    // never blows the turbo off.
    m_fLastEngineValue = m_fEngineValueChange = 0.0f;
    // The limits go into the input before the sound component is told to apply them.
    if (m_pPhysics && m_pInput) m_pInput->SetEngineLimits(EngineLimitsOf(m_pPhysics->GetEngine()));
    if (m_pSound) m_pSound->ApplyEngineLimits();
    if (m_pSound && m_pPhysics) ReportSoundDataAgainstCar();
    if (m_pCodriver) m_pCodriver->Attach();
    if (m_pWheels) m_pWheels->Init();
    m_bGearChanged = false;
    // The list is rebuilt at each attach, so it holds no part twice; a name the car does not have
    // is skipped.
    m_parts.Clear();
    if (m_pSound && m_pSound->GetDamage() && m_pPhysics)
        for (const char* name : kDetachableParts)
            if (Physics::DetachablePart* part = m_pPhysics->FindDetachablePart(ZUN::Hash64(name))) m_parts.PushBack(part);
    m_fPendingValue = 0.0f;
    if (!m_pCockpit && m_pVehicle) m_pCockpit = m_pVehicle->GetCockpitGraphicComponent();
}

// Needs both the sound and the physics component, which Attach checks before calling. It runs at
// each attach, so a disagreement is reported again after a restart.
void SoundInputProvider::ReportSoundDataAgainstCar() const
{
    CarSoundCheck::CarMechanics car;
    car.hasTurbo = m_pPhysics->GetEngine().GetTurboCharger() != nullptr;
    car.limits = EngineLimitsOf(m_pPhysics->GetEngine());
    for (const std::string& line : CarSoundCheck::Check(*m_pSound, car)) ReportSink::Send("car sound", line);
}

VehicleSound::EngineLimits SoundInputProvider::EngineLimitsOf(const Physics::Engine& engine)
{
    const Physics::Engine::Properties& p = engine.GetProperties();
    EngineLimits limits;
    // The factor is 60 / (2 * pi), from radians per second to rpm: a limiter at 800 gives about
    // 7639 rpm.
    limits.maxRpm = engine.m_rpsLimiter * 9.549296f;
    limits.idleRpm = p.fRpmIdle;
    limits.maxTorque = p.fMaxTorque;
    // The engine brake is a negative share of the top torque: 400 with a release factor of 0.25
    // gives -100.
    limits.minTorque = -(p.fMaxTorque * p.fReleaseThrottle);
    return limits;
}

void SoundInputProvider::OnCollision(const Physics::CollisionReport& report)
{
    // Impulses of 3, 5, 5 and 4 leave the second 5 stored. The threshold is reset only in
    // SendCollision, so the strongest hit survives any frames in which the input is not ready.
    if (report.impulse >= m_fCollisionImpulse) {
        m_fCollisionImpulse = report.impulse;
        m_collision = Collision();
        CopyVector(report.worldPoint, m_collision.position);
        CopyVector(report.velocity, m_collision.impactVelocity);
        CopyVector(report.normal, m_collision.normal);
        m_collision.intensity = report.impulse;
        m_collision.material = MaterialRef{report.material.id, report.material.index, report.material.bit};
        m_collision.pending = true;
        m_bCollision = true;
    }
    // Outside the test above: the co-driver hears of every collision, not only the strongest.
    if (m_pCodriver) m_pCodriver->OnCollision(report.impulse);
}

void SoundInputProvider::OnStepped()
{
    float values[6];
    size_t n = 0;
    // Null parts are skipped without leaving gaps, so only the first n values are filled and
    // passed on.
    for (size_t i = 0; i < m_parts.Count() && n < 6; ++i)
        if (m_parts[i]) values[n++] = std::fabs(m_parts[i]->GetSwingSpeed());
    AddLargestValue(values, n);
}

void SoundInputProvider::AddLargestValue(const float* values, size_t count)
{
    float largest = 0.0f;
    // Values that are not finite are ignored, since one NaN added to the sum would stay in it.
    for (size_t i = 0; i < count; ++i)
        if (std::isfinite(values[i])) largest = std::max(largest, values[i]);
    // The peaks of successive steps add up until SendPendingValue sends them: steps peaking at 0.2
    // and 0.3 leave 0.5 pending.
    m_fPendingValue += largest;
}

void SoundInputProvider::Update(float dt)
{
    (void)dt;
    // The Send methods use the sound and the input without testing them, so they rely on this
    // return.
    if (CXR_AudioManager::IsAudioDisabled() || !m_pSound || !m_pInput) return;
    SendCollision();
    m_pInput->SetCameraMode(RaceSoundListenerProvider::GetListenerKind(m_iCameraType));
    if (m_pPhysics) {
        SendMotion();
        // Must come before SendTurbo, which reads the throttle change worked out at the end of
        // SendEngine.
        SendEngine();
        if (m_pSound->GetTurbine()) SendTurbo();
        if (m_pWheels) m_pWheels->Fill();
        if (m_pSound->HasEngineWindSound()) m_pInput->SetWindValue(0.0f);
    }
    SendRaceState();
    SendReverb();
    if (m_pCodriver) m_pCodriver->Update(dt);
    SendPendingValue();
}

void SoundInputProvider::SendReverb()
{
    SfxReverbController* reverb = m_pVehicle ? m_pVehicle->GetReverbController() : nullptr;
    const ZUN::CObjectId* preset = reverb ? reverb->Update(m_pVehicle) : nullptr;
    // Without a reverb controller or a preset nothing is sent to the manager.
    if (!preset) return;
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) sounds->SetReverbPreset(preset->Get64());
}

void SoundInputProvider::SendCollision()
{
    // While the flag is down the stored collision is kept, and a stronger one may still replace
    // it.
    if (!m_pInput->GetEventFlags()[kByteCollision]) return;
    if (m_bCollision) {
        if (m_collision.intensity > 0.0f) {
            m_pInput->SetEventFlag(kEventCollision, false);
        } else {
            const float* v = m_collision.impactVelocity;
            m_collision.intensity = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        }
        m_pInput->SetCollisionCount(1);
        m_pInput->SetCollision(0, m_collision);
    } else {
        // A count of 0 withdraws the collision sent earlier, so it is not taken for a new one.
        m_pInput->SetCollisionCount(0);
    }
    m_bCollision = false;
    m_fCollisionImpulse = 0.0f;
}

void SoundInputProvider::SendMotion()
{
    const CIReference& body = m_pPhysics->m_oReference;
    Transform motion;
    // From m/s to km/h: 10 becomes 36.
    motion.speed = m_pPhysics->m_fSpeed * 3.6f;
    CopyVector(*body.GetSpeedAddress(), motion.velocity);
    CopyVector(body.m_vPos, motion.position);
    CopyRow(body.m_mRotation, 2, motion.forward);
    CopyRow(body.m_mRotation, 1, motion.up);
    CopyRow(body.m_mRotation, 0, motion.side);
    m_pInput->SetTransform(motion);
    VehicleFlags flags;
    const uint16_t word = uint16_t(m_pPhysics->m_uiFlags);
    // Picks five bits of the physics word and packs them in order: a word of 0x48 (bits 3 and 6)
    // sets flags 2 and 3.
    const int bits[5] = {0, 1, 3, 6, 8};
    for (int i = 0; i < 5; ++i) flags.flags[i] = (word >> bits[i]) & 1u;
    m_pInput->SetVehicleFlags(flags);
    // The cockpit's view kind: none drawn here, so the outside one.
    if (m_pInput->GetEventFlags()[kByteView]) m_pInput->SetWiperState(0);
}

// Gives 1 for a refused gear change, 2 for a worn selector and 0 for none. While the flag is down
// it repeats the event already in the input, because SendEngine rewrites the whole engine state
// each frame.
float SoundInputProvider::GearGrind()
{
    const bool* bytes = m_pInput->GetEventFlags();
    if (!bytes[kByteGearGrind]) return float(m_pInput->GetEngineState()->gearEvent);
    // The refusal is forgotten only once it can be sent, so one that comes while the flag is down
    // still grinds later.
    if (m_bGearChanged) {
        m_bGearChanged = false;
        m_pInput->SetEventFlag(kEventGearBlocked, false);
        return 1.0f;
    }
    const float level = m_pDamage ? m_pDamage->GetDamageLevel(kDamagedGearSelector) : 0.0f;
    // A selector damaged beyond 0.5 grinds only on draws above 0.7, so it is heard now and then,
    // not in every frame.
    if (level > kGearGrindLevel && RandomUnitFloat(&m_uiGrindSeed) > kGearGrindDraw) return 2.0f;
    return 0.0f;
}

void SoundInputProvider::SendEngine()
{
    const Physics::Engine& engine = m_pPhysics->GetEngine();
    // Taken as a copy because the new state starts blank, and an exhaust pop not yet taken has to
    // be carried over from the old one.
    const EngineState last = *m_pInput->GetEngineState();
    EngineState state;
    state.rpm = engine.GetSpeed() * 9.549296f;
    state.torque = std::max(engine.GetTorque(), 0.0f);
    state.load = std::clamp(std::fabs(m_pPhysics->m_fThrottle), 0.0f, 1.0f);
    state.gear = engine.GetGear();
    state.gearEvent = int32_t(GearGrind());
    state.exhaustPop = false;
    if (m_pSound->HasEngineExhaustSounds()) {
        if (m_pInput->GetEventFlags()[kByteBackfire]) {
            const bool fired = m_backfire.GetBackfire() != 0;
            // Cleared once read, so that one backfire gives one pop.
            m_backfire.SetBackfire(0);
            state.exhaustPop = fired;
            if (fired) m_pInput->SetEventFlag(kEventExhaustPop, false);
        } else {
            state.exhaustPop = last.exhaustPop;
        }
    }
    // Anti-lag is a turbo's: an engine without a turbo charger never drones, whatever its
    // sound script holds.
    state.antilag = m_pSound->IsEngineAntilagActive() && engine.GetTurboCharger() ? engine.m_antiLagIntervention : 0.0f;
    state.pistonLevel = 0.0f;
    if (m_pSound->HasEnginePistonSound() && m_pDamage && m_pDamage->GetDamageLevel(kSnappedPiston) > kBrokenEngineLevel) {
        const float maxRpm = m_pInput->GetEngineLimits()->maxRpm;
        // Follows the revs but never falls below 0.1: 3000 of 7500 rpm gives 0.4 and 300 gives
        // 0.1. A limit of 0 also gives 0.1, which avoids the division.
        state.pistonLevel = maxRpm > 0.0f ? std::clamp(state.rpm / maxRpm, 0.1f, 1.0f) : 0.1f;
    }
    m_pInput->SetEngineState(state);
    // The throttle is the value whose fall blows the turbo off.
    m_fEngineValueChange = state.load - m_fLastEngineValue;
    m_fLastEngineValue = state.load;
}

void SoundInputProvider::SendTurbo()
{
    const Physics::TurboCharger* turbo = m_pPhysics->GetEngine().GetTurboCharger();
    if (!turbo || m_fTurboMaximum == 0.0f) return;
    // Starts from the input's current block, so a blow-off already sent stays set while its flag
    // is down.
    Turbo block = *m_pInput->GetTurbo();
    block.turboRatio = turbo->GetTurbineRpm() / m_fTurboMaximum;
    if (m_pInput->GetEventFlags()[kByteBlowOff]) {
        // Both are needed: the throttle fell since the last frame, and the car is faster than 15
        // m/s.
        if (m_fEngineValueChange < 0.0f && m_pPhysics->m_fSpeed > kBlowOffSpeed) {
            m_pInput->SetEventFlag(kEventBlowOff, false);
            block.blowOff = true;
            // A turbine at half its maximum gives 0.75; from two thirds up the level is full.
            block.blowOffLevel = std::clamp(block.turboRatio * 1.5f, 0.0f, 1.0f);
        } else {
            block.blowOff = false;
        }
    }
    m_pInput->SetTurbo(block);
}

// Sent even for a car without physics. Whatever has no source, be it results, play component,
// spline or race, goes out as 0 or false.
void SoundInputProvider::SendRaceState()
{
    RaceState race;
    const CAbsVehicleResults* results = m_pVehicle ? m_pVehicle->GetResults() : nullptr;
    const CXR_PlayComponent* play = m_pVehicle ? m_pVehicle->GetPlayComponent() : nullptr;
    CAbsRace* current = CurrentRace.Get();
    race.raceCounter = results ? results->iPos : 0;
    // The car's place on its line in the measure the surroundings' sounds heard along the
    // road are placed by: the distance to the line's end, as the line's samples give it.
    race.trackDistance = play && m_pAI ? std::max(play->GetLineDistanceToEnd(), 0.0f) : 0.0f;
    race.trackLength = current && play && play->GetSpline() ? play->GetSpline()->GetLength() : 0.0f;
    race.raceValue = results ? results->fRaceTime : 0.0f;
    race.raceEvent = current ? current->IsClockRunning() : false;
    race.crowdMode = 2;
    race.spotEnabled = false;
    race.forced = false;
    m_pInput->SetRaceState(race);
}

void SoundInputProvider::SendPendingValue()
{
    // The sum keeps growing until the input is ready, and only then is it limited to 1 and
    // emptied.
    if (!m_pSound->GetDamage() || !m_pInput->GetEventFlags()[kBytePendingValue]) return;
    m_pInput->SetDamageLevel(std::clamp(m_fPendingValue, 0.0f, 1.0f));
    m_fPendingValue = 0.0f;
    m_pInput->SetEventFlag(kEventDamageLevel, false);
}
