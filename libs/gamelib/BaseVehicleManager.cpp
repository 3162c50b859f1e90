// Building, stepping and asking the race's vehicles.
#include "libs/gamelib/BaseVehicleManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "game/components/MotionFeedbackComponent.h"
#include "game/race/animators/ClothManager.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/RaceGraphicsBuilder.h"
#include "libs/gamelib/ISoundInputProvider.h"
#include "libs/gamelib/SoundInputBuilder.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/Log.h"

namespace {
const ZUN::LogContext s_managerLog("/GAME/RACE");
// Widths of the count-down's step and trackside clock (seconds of a day) in a replay status.
constexpr uint32_t kCountdownStepBits = 5;
// 18 bits hold values up to 262143, above the 86400 seconds of a day, and the 5-bit step holds 0
// to 31. WriteReplayStatus and ParseReplayStatus share both widths, so a change here alters the
// frame layout on both sides at once.
constexpr uint32_t kCountdownClockBits = 18;
// Room for every vehicle of a race and more.
constexpr size_t kSimulatedVehicles = 40;
} // namespace

// The simulation is owned through a raw pointer and freed in the destructor. Methods such as
// StepPhysics test it for null before use, so new code that touches it should do the same.
CXR_BaseVehicleManager::CXR_BaseVehicleManager() : m_poSimulation(MemNew<PhysicsSimulation>(kSimulatedVehicles)) {}

CXR_BaseVehicleManager::~CXR_BaseVehicleManager()
{
    // The graphics give their inputs back to the vehicles' components first.
    MemDeleteObject(m_pGraphics);
    // DestroyVehicles hands the graphics an empty list when the pointer is set, so it must be null
    // here or the call would reach the deleted object.
    m_pGraphics = nullptr;
    // Releases the race sounds as well. They were set up with a spline taken from the play
    // manager, so this runs before the play manager is deleted.
    DestroyVehicles();
    MemDeleteObject(m_poTrackDirt);
    MemDeleteObject(m_poPlayManager);
    MemDeleteObject(m_poSimulation);
    // The next race reads the vehicles' settings files again.
    VehicleDataCache::DeleteInstance();
}

// Compares the simulation's list with the vehicles' physics components, by pointer and in order,
// and refills it only on a difference. StepPhysics calls it before each step, so components that
// were replaced or removed since the last one are not stepped.
void CXR_BaseVehicleManager::SyncSimulatedVehicles()
{
    if (!m_poSimulation) return;
    size_t n = 0;
    bool same = true;
    for (CXR_BaseVehicle* v : m_vehicles) {
        CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        // n counts components, not vehicles: when vehicle 1 has no physics, the component of
        // vehicle 2 is compared with simulation entry 1.
        if (!p) continue;
        if (m_poSimulation->GetVehicle(n) != p) same = false;
        ++n;
    }
    // The count matters as well as the pointers: when the simulation holds extra entries at its
    // end, the first n match and only the count shows the difference.
    if (same && n == m_poSimulation->GetVehicleCount()) return;
    m_poSimulation->ClearVehicles();
    for (CXR_BaseVehicle* v : m_vehicles)
        if (CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr) m_poSimulation->AddVehicle(p);
}

// Takes the vehicles out of everything that points at them, then frees them. SetVehicles runs it
// before building a new set and the destructor runs it at the end; with an empty list it does no
// harm to either.
void CXR_BaseVehicleManager::DestroyVehicles()
{
    if (m_pGraphics && m_vehicles.Count()) m_pGraphics->TakeVehicles(nullptr, 0);
    m_oAIManager.SetVehicles(nullptr, 0);
    m_bAIStarted = false;
    // Both sound calls empty component slots on the vehicles, so they have to run while the
    // vehicles still exist.
    DestroySoundInputs();
    ReleaseRaceSounds();
    // The index is unsigned, so the test and the decrement are one expression: it runs from
    // Count() - 1 down to 0 and stops at once when the list is empty.
    for (size_t i = m_vehicles.Count(); i-- > 0;) MemDeleteObject(m_vehicles[i]);
    m_vehicles.Destroy();
}

// May run again for another race: the play manager, cloth animator and graphics are made only
// while absent, whereas the race pointer and the start order are replaced each time.
void CXR_BaseVehicleManager::Init(CAbsRace* race, int participants)
{
    m_pRace = race;
    if (!m_poPlayManager) m_poPlayManager = MemNew<CXR_PlayManager>(1);
    if (m_poPlayManager) m_poPlayManager->SetRace(race);
    // The tapes, nets and wires between the track's poles, when the game data gave their
    // kinds; they hang once the race makes its track objects (CRace::LoadCollidableObjects).
    if (m_poSimulation && !m_poSimulation->GetClothAnimator() && PhysicsAnimators::GetClothDictionary())
        m_poSimulation->SetClothAnimator(std::make_unique<PhysicsAnimators::ClothManager>());
    // The race's graphics, once, from the installed builder.
    if (!m_pGraphics)
        if (RaceConstruction::RaceGraphicsBuilder* builder = RaceConstruction::RaceGraphicsBuilder::GetInstalled())
            m_pGraphics = builder->Create(participants);
    // The order differs on purpose from race to race and no replay carries it: the seed is
    // the performance clock in microseconds.
    ShuffleStartOrder(participants, uint32_t(PerformanceClock::NowMicroseconds()));
}

// Starts from the identity order 0..n-1 and only exchanges entries, so the result stays a
// permutation with each participant in it once. The order follows entirely from the seed, which is
// a local copy that each draw advances; a negative count is taken as 0.
void CXR_BaseVehicleManager::ShuffleStartOrder(int participants, uint32_t seed)
{
    const int n = participants > 0 ? participants : 0;
    m_startOrder.Resize(size_t(n));
    for (int i = 0; i < n; ++i) m_startOrder[size_t(i)] = i;
    // With no participants there is nothing to exchange.
    if (n == 0) return;
    // The number of swaps is itself drawn: a draw of 0.25 gives 25 swaps, and one below 0.01 gives
    // none, leaving the participants in order.
    const int swaps = int(RandomUnitFloat(&seed) * 100.0f);
    for (int k = 0; k < swaps; ++k) {
        const float r1 = RandomUnitFloat(&seed);
        const float r2 = RandomUnitFloat(&seed);
        // With n = 7, a is int(r1 * 3.5), so 0 to 3, and b is int(r2 * 3.5 + 3), so 3 to 6. For an
        // odd count the middle index belongs to both ranges and can be swapped with itself, which
        // changes nothing.
        const int a = int(r1 * float(n) * 0.5f);
        const int b = int(r2 * float(n) * 0.5f + float(n / 2));
        // The bounds test covers a draw of exactly 1.0: with n = 4 it would make b equal to 4, one
        // past the end.
        if (a < n && b < n) std::swap(m_startOrder[size_t(a)], m_startOrder[size_t(b)]);
    }
}

// Builds the whole set anew: old vehicles go, each new one is created, set up from its
// configuration and given its physics, and only a complete set is handed to the play manager, the
// computer drivers and the graphics. A false return part of the way leaves that handover undone.
bool CXR_BaseVehicleManager::SetVehicles(const CAbsRaceSettings& settings, const char* componentsFile)
{
    const int n = settings.NumVehicles;
    // Checked before anything is destroyed, so a refused count leaves the present vehicles and the
    // last build error as they were.
    if (n < 0 || n > kMaxRaceVehicles || size_t(n) > settings.Partecipant.Count()) return false;
    DestroyVehicles();
    m_buildError.clear();
    if (!m_vehicles.Resize(size_t(n))) return false;
    for (int i = 0; i < n; ++i) {
        CXR_BaseVehicle* v = MemNew<CXR_BaseVehicle>(componentsFile);
        m_vehicles[size_t(i)] = v;
        if (!v) return false;
        CVehicleCfg* cfg = settings.Partecipant[size_t(i)];
        // A participant without a configuration still gets a vehicle, which keeps the vehicle
        // index equal to the participant index, but it is not set up and does not join the
        // simulation here.
        if (!cfg) continue;
        // Every car of the race gathers dirt; its parts come from the track's dirt at the start.
        v->Setup(&cfg->Results, *cfg, settings.WetCondition, true);
        if (!ConfigurePhysics(*v, *cfg, i)) return false;
        if (CXR_PlayComponent* play = v->GetPlayComponent()) play->m_iVehicleIndex = i;
    }
    SyncPlayVehicles();
    if (m_pGraphics) m_pGraphics->TakeVehicles(m_vehicles.Count() ? &m_vehicles[0] : nullptr, m_vehicles.Count());
    return true;
}

// Runs for one vehicle after its Setup. A vehicle without a physics component counts as success,
// and the false return is kept for a catalogue car that cannot be built.
bool CXR_BaseVehicleManager::ConfigurePhysics(CXR_BaseVehicle& v, const CVehicleCfg& cfg, int index)
{
    CXR_PhysicsComponent* p = v.GetPhysicsComponent();
    if (!p) return true;
    p->Index = index;
    p->SetConfig(&cfg);
    // A car of the vehicle catalogue is built from its settings folders; one the catalogue
    // does not hold has no physics of its own to build.
    if (p->GetVehicleProperties() && !p->BuildFromCatalogue(!v.LocalHuman)) {
        m_buildError = "vehicle " + std::to_string(index) + " (" + std::string(p->GetSettingsCar()) +
                       ") cannot be built: " + p->GetBuildError();
        s_managerLog.Log(1, "VehicleManager: %s", m_buildError.c_str());
        return false;
    }
    // Reached only after a successful build, so a refused car never enters the simulation.
    if (m_poSimulation) {
        m_poSimulation->AddVehicle(p);
        // With several local players the last one configured holds the focus for now; StartRace
        // later gives it to the first one in the list.
        if (v.LocalHuman) m_poSimulation->SetFocusVehicle(p);
    }
    p->ApplyRealismSettings(nullptr);
    return true;
}

// The order carries the work: driver bits first, then the rebuild of the physics that depends on
// who drives, then the dirt parts on the new wheels, then the vehicles' own reset, the sound
// inputs and the simulation's list. Vehicles must have been made by SetVehicles.
void CXR_BaseVehicleManager::StartRace(bool restart)
{
    for (CXR_BaseVehicle* v : m_vehicles) {
        CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        if (!p) continue;
        // Bits from the last run are dropped before the new ones are set; otherwise a car that
        // changed hands would carry both the player and the AI bit, and a finished one would start
        // as finished.
        p->ClearStateBits(CXR_PhysicsComponent::kStatePlayerDriven | CXR_PhysicsComponent::kStateAIDriven |
                          CXR_PhysicsComponent::kStateFinished | CXR_PhysicsComponent::kStateRemote);
        p->SetStateBits(v->LocalHuman ? CXR_PhysicsComponent::kStatePlayerDriven
                                      : CXR_PhysicsComponent::kStateAIDriven);
        // The remote bit is added to the player or AI bit, it does not replace it.
        if (v->Remote) p->SetStateBits(CXR_PhysicsComponent::kStateRemote);
        // A new run builds the car again from the set of whoever drives it now.
        if (p->HasSettingsFiles() && !p->ResetForRun())
            s_managerLog.Log(1, "VehicleManager: vehicle %d cannot be built: %s", p->Index, p->GetBuildError());
    }
    // The dirty parts watch the wheels of the physics just built.
    ShareTrackDirt();
    for (CXR_BaseVehicle* v : m_vehicles) {
        if (!v) continue;
        v->ResetForRaceStart();
        // The motion seat starts again from this race's start.
        if (auto* motion = dynamic_cast<MotionFeedbackComponent*>(v->GetMotionFeedbackComponent()))
            motion->InitForRace(m_pRace);
    }
    StartSoundInputs();
    // The list is brought up to date before the focus is set, so the focus goes to a component the
    // simulation holds.
    SyncSimulatedVehicles();
    if (CXR_BaseVehicle* local = GetLocalHumanVehicle(); local && m_poSimulation)
        m_poSimulation->SetFocusVehicle(local->GetPhysicsComponent());
    // Only the manager's first start enters here. No method sets m_bStarted back to false, so a
    // new set of vehicles does not set up the graphics or reset the physics world again.
    if (!m_bStarted) {
        if (m_pGraphics) m_pGraphics->SetUp();
        ++m_iPhysicsStarts;
        if (m_poSimulation) m_poSimulation->ResetWorld();
    }
    // Cleared on every start, first or later; PostPhysicsStep then adds each step's length to it.
    m_fAccumulatedTime = 0.0f;
    m_bStarted = true;
    // The race's damage settings weigh on the player's own car.
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    CXR_BaseVehicle* local = GetLocalHumanVehicle();
    // Without a local player, a damage component or settings, the multipliers stay as they are and
    // other cars are not touched.
    if (DamageComponent* damage = local ? local->GetDamageComponent() : nullptr; damage && settings) {
        damage->SetPerformanceDamagesMultiplier(settings->DamageMultiplier);
        damage->SetGraphicsMultiplier(settings->GraphicalDamageMultiplier);
        damage->SetImpulseMultiplier(settings->DamageImpulseMultiplier);
        damage->SetWreckMultiplier(settings->m_fWreckDamageMultiplier);
    }
}

// The file is read once per manager, but the parts are made at each call, because StartRace may
// just have rebuilt the wheels they watch.
void CXR_BaseVehicleManager::ShareTrackDirt()
{
    // The flag is raised before the read, so a refused file is not tried again at the next start
    // and m_sTrackDirtError keeps the first reason.
    if (!m_bTrackDirtRead) {
        m_bTrackDirtRead = true;
        const Physics::World* world = m_poSimulation ? m_poSimulation->GetWorld() : nullptr;
        const CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
        m_poTrackDirt = MemNew<DirtProperties>();
        const std::string refused =
            m_poTrackDirt && catalog ? m_poTrackDirt->Load(m_sTrackDirtFile.c_str(), *catalog,
                                                           world ? world->GetWorldData() : nullptr)
                                     : std::string("no memory for the track's dirt");
        // Load answers with an empty string on success and with the reason otherwise.
        if (!refused.empty()) {
            m_sTrackDirtError = "\"" + m_sTrackDirtFile + "\": " + refused;
            s_managerLog.Log(1, "VehicleManager: the track's dirt %s; the cars stay clean", m_sTrackDirtError.c_str());
            MemDeleteObject(m_poTrackDirt);
            // The null pointer is what makes this and later starts return below without giving any
            // car dirt parts.
            m_poTrackDirt = nullptr;
        }
    }
    if (!m_poTrackDirt) return;
    for (CXR_BaseVehicle* v : m_vehicles)
        if (DirtComponent* dirt = v ? v->GetDirtComponent() : nullptr) dirt->CreateParts(*m_poTrackDirt);
}

// Needs the cars' sounds in place, so SetupRaceSounds has to come before the start: a car whose
// sound slot is empty gets no input.
void CXR_BaseVehicleManager::StartSoundInputs()
{
    const size_t n = m_vehicles.Count();
    // The inputs are matched to the vehicles by index, so a different count discards them all. The
    // new entries are set to null by hand because the loop below reads null as not made yet.
    if (m_soundInputs.Count() != n) {
        DestroySoundInputs();
        if (!m_soundInputs.Resize(n)) return;
        for (size_t i = 0; i < n; ++i) m_soundInputs[i] = nullptr;
    }
    RaceConstruction::SoundInputBuilder* builder = RaceConstruction::SoundInputBuilder::GetInstalled();
    for (size_t i = 0; i < n; ++i) {
        CXR_BaseVehicle* v = m_vehicles[i];
        if (!v) continue;
        // An input that already exists is kept on a restart and only attached again below.
        if (!m_soundInputs[i] && builder && !v->Remote && v->GetComponent(CXR_BaseVehicle::kSlotSound)) {
            m_soundInputs[i] = builder->Create(v);
            v->PutComponent<ISoundInputProvider*, 0>(CXR_BaseVehicle::kSlotSoundInput, m_soundInputs[i]);
        }
        if (m_soundInputs[i]) m_soundInputs[i]->Attach();
    }
}

void CXR_BaseVehicleManager::DestroySoundInputs()
{
    for (size_t i = 0; i < m_soundInputs.Count(); ++i) {
        if (!m_soundInputs[i]) continue;
        // The vehicle's slot is emptied before its input is freed, so no vehicle keeps a pointer
        // to a deleted input. The index is tested because the two lists can differ in length.
        if (i < m_vehicles.Count() && m_vehicles[i])
            m_vehicles[i]->PutComponent<ISoundInputProvider*, 0>(CXR_BaseVehicle::kSlotSoundInput, nullptr);
        MemDeleteObject(m_soundInputs[i]);
    }
    m_soundInputs.Destroy();
}

// Stores the builder as the sign that the sounds are set up, and so that ReleaseRaceSounds gives
// them back to the same builder even if another has been installed since.
void CXR_BaseVehicleManager::SetupRaceSounds(const char* environmentScript)
{
    if (m_pSoundBuilder) return;
    RaceConstruction::SoundInputBuilder* builder = RaceConstruction::SoundInputBuilder::GetInstalled();
    // Nothing is stored on this path, so a later call can still succeed once there is a builder
    // and at least one vehicle.
    if (!builder || m_vehicles.Count() == 0) return;
    m_pSoundBuilder = builder;
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    const CXR_SampledSpline* spline = m_poPlayManager ? m_poPlayManager->GetTrackSpline(0) : nullptr;
    builder->SetupRaceSounds(m_vehicles.Data(), m_vehicles.Count(), environmentScript, spline,
                             settings && settings->WetCondition);
    if (m_pRace) m_pSoundListener = builder->CreateListener(m_pRace);
}

// The cars' sound slots are emptied before the builder frees the sounds, so no vehicle points at a
// freed one. The builder pointer is cleared last, which lets SetupRaceSounds run again for the
// next set of vehicles.
void CXR_BaseVehicleManager::ReleaseRaceSounds()
{
    if (!m_pSoundBuilder) return;
    MemDeleteObject(m_pSoundListener);
    m_pSoundListener = nullptr;
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v) v->PutComponent<CXR_SoundComponent*, 0>(CXR_BaseVehicle::kSlotSound, nullptr);
    m_pSoundBuilder->ReleaseRaceSounds();
    m_pSoundBuilder = nullptr;
}

// Runs in two full passes instead of one per car, so the first car's sound input already follows
// the frame update of the last car.
void CXR_BaseVehicleManager::UpdateSoundInputs(float dt)
{
    // The bushes first: the sound inputs hear what the cars bent this frame.
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v) v->UpdateFrame(dt);
    for (ISoundInputProvider* input : m_soundInputs)
        if (input) input->Update(dt);
}

void CXR_BaseVehicleManager::UpdateListener()
{
    if (m_pSoundListener) m_pSoundListener->Update(0.0f);
}

// Null also before the first StartSoundInputs, since the list is then empty.
ISoundInputProvider* CXR_BaseVehicleManager::GetSoundInput(int index) const
{
    return index >= 0 && size_t(index) < m_soundInputs.Count() ? m_soundInputs[size_t(index)] : nullptr;
}

void CXR_BaseVehicleManager::PrepareCodrivers(const char* pacenoteFile)
{
    for (CXR_BaseVehicle* v : m_vehicles)
        if (VehicleCodriver* codriver = v ? v->GetCodriver() : nullptr) codriver->PrepareForStart(pacenoteFile);
}

void CXR_BaseVehicleManager::PrepareReverb(const char* presetFile)
{
    // A failed load is tried again at the next start; until one succeeds no car is handed the
    // controller.
    if (!m_oReverb.IsLoaded()) m_oReverb.LoadPresets(presetFile);
    if (!m_oReverb.IsLoaded()) return;
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v && v->LocalHuman && !v->Remote) v->SetReverbController(&m_oReverb);
}

void CXR_BaseVehicleManager::SyncPlayVehicles()
{
    if (m_poPlayManager) m_poPlayManager->SetVehicles(m_vehicles.Data(), GetVehicleCount(), GetVehicleCount());
    m_oAIManager.SetRace(m_pRace);
    m_oAIManager.SetVehicles(m_vehicles.Data(), GetVehicleCount());
    // A new set of vehicles stops the computer drivers: PrePhysicsUpdate passes them over until
    // StartAI runs again.
    m_bAIStarted = false;
}

void CXR_BaseVehicleManager::StartAI()
{
    const CXR_SampledSpline* lines[CXR_PlayManager::kSplineCount] = {};
    int count = 0;
    for (int i = 0; m_poPlayManager && i < CXR_PlayManager::kSplineCount; ++i) {
        const CXR_SampledSpline* s = m_poPlayManager->GetTrackSpline(i);
        // Stops at the first missing or empty spline, so the lines passed on have no gaps: if
        // splines 0 and 1 have samples and 2 is empty, count is 2 and spline 3 is not looked at.
        // With no spline 0, the drivers start with no lines and a null racing line.
        if (!s || s->GetSampleCount() == 0) break;
        lines[count++] = s;
    }
    m_oAIManager.StartRace(lines, count, count ? lines[0] : nullptr, &m_oAITrackData);
    m_bAIStarted = true;
    m_oAIManager.ResetAll();
}

// First part of the step: the play rules, then the computer drivers, then the clearing of inputs,
// all before StepPhysics moves the cars.
void CXR_BaseVehicleManager::PrePhysicsUpdate(float dt)
{
    // The play rules judge where the vehicles stand before this step moves them.
    if (m_poPlayManager) {
        m_poPlayManager->UpdateGaps(dt);
        m_poPlayManager->Update(dt, m_pRace ? m_pRace->GetRaceClock() : 0.0f);
    }
    if (m_bAIStarted) {
        m_oAIManager.UpdateFollowers();
        m_oAIManager.Update(m_pRace ? m_pRace->GetRaceClock() : 0.0f, dt);
    }
    // A human vehicle whose controls are off drives with an empty input record.
    for (CXR_BaseVehicle* v : m_vehicles) {
        CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        // Only player-driven cars are cleared, so the inputs just written by the computer drivers
        // stay for the cars they drive. Coming last, the clearing also has the final word before
        // physics.
        if (p && !v->ControlsEnabled && p->IsPlayerDriven()) p->ClearDriverInput();
    }
}

void CXR_BaseVehicleManager::StepPhysics(float dt)
{
    if (!m_poSimulation) return;
    SyncSimulatedVehicles();
    // The step length is set only when it differs from the one in use; the exact comparison is
    // enough because a fixed step passes the same value each time.
    if (m_poSimulation->GetTimeStep() != dt) m_poSimulation->SetTimeStep(dt);
    m_poSimulation->Step();
}

// The check covers all vehicles in its own loop before any PostPhysicsUpdate runs, so no car's
// update can meet another car's state that is not finite.
void CXR_BaseVehicleManager::PostPhysicsStep(float dt)
{
    // Before the damage, the co-driver, the computer drivers or the race read a car: one
    // whose state the step left without a number is put back, or its run ends.
    for (int i = 0; i < GetVehicleCount(); ++i) {
        CXR_BaseVehicle* v = GetVehicle(i);
        CXR_PhysicsComponent* physics = v ? v->GetPhysicsComponent() : nullptr;
        if (physics && !physics->PutBackIfNotFinite() && m_pRace) m_pRace->FinishVehicleByIndex(i);
    }
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v) v->PostPhysicsUpdate(dt);
    m_fAccumulatedTime += dt;
}

void CXR_BaseVehicleManager::EstimateUnfinishedTimes()
{
    CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    if (!settings) return;
    const int n = GetVehicleCount();
    auto cfgOf = [&](int i) -> CVehicleCfg* {
        // The settings may list fewer participants than there are vehicles; such a vehicle has no
        // result to fill and is passed over.
        return size_t(i) < settings->Partecipant.Count() ? settings->Partecipant[size_t(i)] : nullptr;
    };
    // The humans' clock is the one the others are measured against; the last human's wins.
    float reference = m_fAccumulatedTime;
    for (int i = 0; i < n; ++i)
        if (CVehicleCfg* cfg = cfgOf(i); cfg && cfg->IsHuman()) reference = cfg->Results.fRaceTime;

    // Without a play manager the length is 0, so laps added below are counted but add no time.
    const float lapLength = m_poPlayManager ? m_poPlayManager->GetLapLength() : 0.0f;
    for (int i = 0; i < n; ++i) {
        CXR_BaseVehicle* v = GetVehicle(i);
        CVehicleCfg* cfg = cfgOf(i);
        CXR_PlayComponent* play = v ? v->GetPlayComponent() : nullptr;
        if (!play || !cfg) continue;
        CAbsVehicleResults& r = cfg->Results;
        // The race is known to exist here, as the settings came from it. The test below is written
        // as not greater than zero so that a speed that is not a number is passed over too,
        // instead of spreading through the division.
        const float speed = play->GetCurrentSpeed() * m_pRace->GetSpeedScale();
        const CXR_PhysicsComponent* physics = v->GetPhysicsComponent();
        // A result already booked is final: that of a car over the line here, and that of a car
        // raced on another machine, whose own machine sent it, while the car shown here for it
        // may still be rolling on.
        if (!(speed > 0.0f) || (physics && physics->IsRaceFinished()) || r.bWreck || r.bFinish) continue;

        // The histories hold 16 laps; later laps are counted and timed but not kept.
        auto keepLap = [&r]() {
            // Also refuses a negative lap, which would index before the array.
            if (r.iLap < 0 || r.iLap >= int32_t(std::size(r.fLapTimeHistory))) return;
            r.fLapTimeHistory[r.iLap] = r.fLapTime;
            r.fLapRaceTimeHistory[r.iLap] = r.fRaceTime;
        };
        // A car already past the line has a negative distance, which counts as 0. With 1000 to go
        // at speed 50, toGo is 20.
        const float toGo = std::fmax(0.0f, play->GetDistanceToFinish()) / speed;
        // The race time is rebuilt from the reference, while the lap time adds to what the car has
        // driven: reference 300, lap time 40 and toGo 20 give 320 and 60.
        r.fRaceTime = reference + toGo;
        r.fLapTime += toGo;
        // Booked before iLap rises, since the lap being completed is stored under its present
        // number.
        keepLap();
        if (r.iLap < 2) r.fBestLap = r.fLapTime;
        ++r.iLap;
        // Out of the timing as a vehicle that crossed the line: the clock runs on past the
        // end, and the estimate is the result the race books.
        r.bFinish = true;
        r.bOut = true;
        if (!settings->m_bNoLapCompletion) {
            // Each remaining lap takes the lap length at the same speed. Going on from 320 with
            // iLap 2, NumLaps 4, length 5000 and speed 50, two laps of 100 are added, ending at
            // 520 with iLap 4.
            while (r.iLap < settings->NumLaps) {
                r.fLapTime = lapLength / speed;
                r.fRaceTime += r.fLapTime;
                keepLap();
                ++r.iLap;
            }
        }
        if (m_poPlayManager) m_poPlayManager->RecordFinish(r.iPos, v);
        // Comes last, so whoever is notified finds the finished result in place.
        m_pRace->NotifyVehicleFinished(i);
    }
}

void CXR_BaseVehicleManager::UpdateForceFeedback(int index, ZUN::CInputManager* input, int controller, float dt)
{
    CXR_BaseVehicle* v = GetVehicle(index);
    if (CXR_PlayComponent* play = v ? v->GetPlayComponent() : nullptr) play->UpdateRumble(input, controller, dt);
}

void CXR_BaseVehicleManager::StopForceFeedback(int index, ZUN::CInputManager* input, int controller, float dt)
{
    CXR_BaseVehicle* v = GetVehicle(index);
    if (CXR_PlayComponent* play = v ? v->GetPlayComponent() : nullptr) play->StopRumble(input, controller, dt);
}

void CXR_BaseVehicleManager::AddRaceListener(IObject* race)
{
    for (size_t i = m_vehicles.Count(); i-- > 0;) {
        CXR_PhysicsComponent* p = m_vehicles[i] ? m_vehicles[i]->GetPhysicsComponent() : nullptr;
        if (p) p->AddObserver(race);
    }
}

// Vehicles without physics do not hold the race up; they are left out of the question.
bool CXR_BaseVehicleManager::AllFinished() const
{
    for (const CXR_BaseVehicle* v : m_vehicles) {
        const CXR_PhysicsComponent* p = v ? v->GetPhysicsComponent() : nullptr;
        if (p && !p->IsRaceFinished()) return false;
    }
    return true;
}

// Gives the first local player in the list; callers must expect null in a race without one.
CXR_BaseVehicle* CXR_BaseVehicleManager::GetLocalHumanVehicle() const
{
    for (CXR_BaseVehicle* v : m_vehicles)
        if (v && v->LocalHuman) return v;
    return nullptr;
}

// The record has no header or participant count: ParseReplayStatus must read the same fields in
// the same order and widths, and take the count from its own race.
void CXR_BaseVehicleManager::WriteReplayStatus(NET::BitStream& stream) const
{
    RaceFlow* flow = m_pRace ? m_pRace->GetRaceFlow() : nullptr;
    const int type = m_pRace ? m_pRace->GetCurrentStateType() : 0;
    float remaining = 0.0f;
    int step = 0;
    uint32_t clock = 0;
    // The flow is asked for its count-down only in state types 1 and 2. When it has no moment to
    // give, the frame carries the state id instead, so one of the two forms is always written.
    const bool counting = flow && (type == 1 || type == 2) && flow->GetCountdownMoment(remaining, step, clock);
    stream.WriteBool(counting);
    if (counting) {
        stream.WriteUInt32Bits(uint32_t(step), kCountdownStepBits);
        stream.WriteFloat(remaining);
        stream.WriteUInt32Bits(clock, kCountdownClockBits);
    } else {
        stream.WriteInt64(int64_t(flow ? flow->GetCurrentStateId() : 0));
    }
    stream.WriteFloat(m_fAccumulatedTime);
    stream.WriteFloat(m_pRace ? m_pRace->GetRaceClock() : 0.0f);
    stream.WriteInt32(m_pRace ? m_pRace->GetStepCount() : 0);
    const int participants = m_pRace ? m_pRace->GetNumVehicles() : 0;
    for (int i = 0; i < participants; ++i) {
        const VData* v = m_pRace->GetVData(i);
        // A participant without results is written as zeros, so the record keeps its length and
        // those after it stay in place.
        const CAbsVehicleResults* r = v ? v->results : nullptr;
        stream.WriteFloat(r ? r->fRaceTime : 0.0f);
        stream.WriteFloat(r ? r->fLapTime : 0.0f);
        stream.WriteFloat(r ? r->fBestLap : 0.0f);
        // Signed byte, range -128 to 127: lap -1 travels as 255, and the reader's cast to int8_t
        // makes it -1 again.
        stream.WriteByte(uint8_t(int8_t(r ? r->iLap : 0)));
    }
}

// Nothing is applied unless the whole record parsed, so a short record cannot leave the race half
// restored.
bool CXR_BaseVehicleManager::ReadReplayStatus(NET::BitStream& stream)
{
    CXR_StatusData status;
    return ParseReplayStatus(stream, status) && ApplyReplayStatus(status);
}

bool CXR_BaseVehicleManager::ParseReplayStatus(NET::BitStream& stream, CXR_StatusData& status) const
{
    // Filled as a local copy and assigned to the caller's status only at the end, which keeps that
    // status untouched on refusal.
    CXR_StatusData d;
    d.bCountingDown = stream.ReadBool();
    if (d.bCountingDown) {
        d.iCountdownStep = int32_t(stream.ReadUInt32Bits(kCountdownStepBits));
        d.fCountdownRemaining = stream.ReadFloat();
        d.uCountdownClock = stream.ReadUInt32Bits(kCountdownClockBits);
    } else {
        d.uStateId = uint64_t(stream.ReadInt64());
    }
    d.fAccumulatedTime = stream.ReadFloat();
    d.fRaceTime = stream.ReadFloat();
    d.fFrameCounter = stream.ReadInt32();
    // Capped at kMaxRaceVehicles because it bounds the index into aTimes below. Without a race no
    // participants are read.
    d.iParticipants = m_pRace ? std::min(m_pRace->GetNumVehicles(), kMaxRaceVehicles) : 0;
    bool finite = std::isfinite(d.fCountdownRemaining) && std::isfinite(d.fAccumulatedTime) &&
                  std::isfinite(d.fRaceTime) && d.fFrameCounter >= 0;
    for (int i = 0; i < d.iParticipants; ++i) {
        CXR_StatusData::Times& t = d.aTimes[i];
        t.fRaceTime = stream.ReadFloat();
        t.fLapTime = stream.ReadFloat();
        t.fBestLap = stream.ReadFloat();
        t.iLap = int8_t(stream.ReadByte());
        finite = finite && std::isfinite(t.fRaceTime) && std::isfinite(t.fLapTime) && std::isfinite(t.fBestLap);
    }
    // The stream is asked once, after all the reads; whatever came out of a stream that ran short
    // is dropped with the local copy.
    if (stream.ReadFailed() || !finite) return false;
    status = d;
    return true;
}

bool CXR_BaseVehicleManager::ApplyReplayStatus(const CXR_StatusData& status)
{
    // The flow goes first: the only part that can still refuse.
    if (RaceFlow* flow = m_pRace ? m_pRace->GetRaceFlow() : nullptr) {
        if (status.bCountingDown
                ? !flow->RestoreCountdownMoment(status.fCountdownRemaining, status.iCountdownStep,
                                                status.uCountdownClock)
                : !flow->RestoreStateById(status.uStateId))
            return false;
    } else if (status.bCountingDown || status.uStateId != 0) {
        // Without a flow only the form written without one is accepted: no count-down and state id
        // 0.
        return false;
    }
    m_fAccumulatedTime = status.fAccumulatedTime;
    if (m_pRace) m_pRace->RestoreRaceClock(status.fRaceTime, status.fFrameCounter);
    // A replay watched after the race's end shows the cars as they were; their results stay
    // the driven ones (a rewind during the race takes the frame's times back with it).
    const int participants = m_pRace && !m_pRace->AreResultsFinal()
                                 ? std::min({m_pRace->GetNumVehicles(), status.iParticipants, kMaxRaceVehicles})
                                 : 0;
    // The status may have been parsed when the race had another number of participants, so the
    // smaller count sets the limit; when the results are final it is 0 and the loop is skipped.
    for (int i = 0; i < participants; ++i) {
        const VData* v = m_pRace->GetVData(i);
        if (CAbsVehicleResults* r = v ? v->results : nullptr) {
            r->fRaceTime = status.aTimes[i].fRaceTime;
            r->fLapTime = status.aTimes[i].fLapTime;
            r->fBestLap = status.aTimes[i].fBestLap;
            r->iLap = status.aTimes[i].iLap;
        }
    }
    return true;
}
