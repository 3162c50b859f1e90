// The race's rules: clock, laps, best laps, splits, time limit and extra time, pause,
// finishing and the end, told to listeners as race events.
#include "libs/gamelib/AbsRace.h"

#include "libs/gamelib/IRaceViewManager.h"

#include <atomic>
#include <cmath>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/Log.h"

CurrentRacePointer CurrentRace;

namespace {
// A wreck recorded in a participant's results is told to the race that runs.
const bool s_wreckEventsReachTheRace = (CAbsVehicleResults::SetRaceEventSender([](int32_t code) {
                                            // CurrentRace is looked up when the wreck is told, not
                                            // when the sender is registered, so one registration
                                            // at program start serves whichever race is then
                                            // current, and nothing is sent between races.
                                            if (CurrentRace) CurrentRace->Notify(code, 0);
                                        }),
                                        true);
} // namespace

namespace {

const ZUN::LogContext s_raceLog("/GAME/RACE");

// The race clock moves once per schedule cycle (the post-physics updater runs it).
float StepTime() { return GetRaceCycleLength(); }

// Columns follow PhaseSwitch: frame, telemetry, listener, scheduled updates, frame clock. The
// constructor gives this row to each phase, and the rows differ by phase once Start has called
// ResetPhaseFlags.
const bool kConstructedRow[5] = {true, true, true, true, false};

constexpr const char* kSettingsName = "Race.Settings";
constexpr const char* kSpecialOpponentName = "Physics.Vehicles.SpecialOpponent";

// Names are dropped by name, whichever object stands under them, so callers first check that this
// race holds settings. A race whose Init failed then leaves the registry as it is.
void UnpublishRace()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    if (!registry) return;
    for (const char* name : {kSpecialOpponentName, kSettingsName, "Race.Track", "Race.TrackDEBUG", "Race.FSM"})
        registry->Unregister(name);
}

} // namespace

CAbsRace::CAbsRace() : m_szComponentsFile(kComponentsConfigurationFile)
{
    // A new race leaves no race current and does not make itself the current one; its creator has
    // to do that.
    CurrentRace = nullptr;
    for (auto& row : m_abPhaseSwitches)
        for (int s = 0; s < 5; ++s) row[s] = kConstructedRow[s];
    // The race is seen through its own cameras from the start.
    m_pViewManager = IRaceViewManager::Create();
    // m_pCameras only points into the view manager, so it has to be cleared before that manager is
    // deleted.
    if (m_pViewManager) m_pCameras = &m_pViewManager->GetCameraManager();
}

namespace {
// One count for the whole process, atomic so that it can be read from threads other than the one
// destroying a race.
std::atomic<uint32_t> s_endedRaces{0};
} // namespace

uint32_t CAbsRace::GetEndedRaceCount()
{
    return s_endedRaces.load(std::memory_order_acquire);
}

// Teardown runs from users to what they use: the cameras, then the flow, which is handed this race
// while slots and vehicles still exist, then the slots, which point at vehicles, and the vehicle
// manager last. Virtual calls made from here reach this class's versions, as derived parts are
// already gone.
CAbsRace::~CAbsRace()
{
    s_endedRaces.fetch_add(1, std::memory_order_acq_rel);
    // The cameras follow the race's vehicles: they go first.
    if (m_pCameras == (m_pViewManager ? &m_pViewManager->GetCameraManager() : nullptr)) m_pCameras = nullptr;
    delete m_pViewManager;
    m_pViewManager = nullptr;
    ShutdownFlow();
    if (m_pSettings) UnpublishRace();
    FreeAllVData();
    MemDeleteObject(m_pVehicleManager);
    // Another race may have become current in the meantime, so the pointer is cleared only when it
    // still names this one. The phantom register below follows the same rule.
    if (CurrentRace == this) CurrentRace = nullptr;
    if (PhantomsRegister::GetCurrent() == &m_phantoms) PhantomsRegister::SetCurrent(nullptr);
}

void CAbsRace::Release()
{
    // Observers are told before the object starts to come apart, so they can still ask the race
    // anything, its derived parts included.
    NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceDestroyed);
    IObject::Release();
}

void CAbsRace::FreeAllVData()
{
    // The whole table is walked rather than the settings' count, so this works after a half-done
    // Init and with no settings at all.
    for (VData*& v : m_apVData) {
        if (v) FreeVData(v);
        v = nullptr;
    }
}

void CAbsRace::ShutdownFlow()
{
    if (!m_pFlow) return;
    // The pointer is kept until Shutdown returns, so states that leave during it can still reach
    // the flow through the race. The check above makes a second call do nothing.
    m_pFlow->Shutdown(this);
    MemDeleteObject(m_pFlow);
    m_pFlow = nullptr;
}

// May be called again on the same race: what the earlier call built is taken down first, in the
// destructor's order. m_pSettings stays null until vehicles and slots are complete, so after a
// failure GetNumVehicles is 0 and the loops over participants do nothing.
bool CAbsRace::Init(CAbsRaceSettings* settings)
{
    ShutdownFlow();
    if (m_pSettings) UnpublishRace();
    FreeAllVData();
    MemDeleteObject(m_pVehicleManager);
    m_pVehicleManager = nullptr;
    m_pSettings = nullptr;
    m_initError.clear();
    if (!settings) {
        m_initError = "the race has no settings";
        return false;
    }
    // Slots beyond the list would have no participant record, and the slot table has 21.
    if (settings->NumVehicles < 0 || settings->NumVehicles > kMaxRaceVehicles ||
        size_t(settings->NumVehicles) > settings->Partecipant.Count()) {
        m_initError = "the race settings ask for " + std::to_string(settings->NumVehicles) + " participants and list " +
                      std::to_string(settings->Partecipant.Count()) + " (at most " +
                      std::to_string(kMaxRaceVehicles) + ")";
        s_raceLog.Log(1, "CAbsRace::Init: %s", m_initError.c_str());
        return false;
    }
    m_pVehicleManager = MemNew<CXR_BaseVehicleManager>();
    if (!m_pVehicleManager) {
        m_initError = "no memory for the race's vehicles";
        return false;
    }
    // Vehicles are made before the slots, because each slot takes the pointer of the vehicle with
    // its own index.
    m_pVehicleManager->Init(this, settings->NumVehicles);
    if (!m_pVehicleManager->SetVehicles(*settings, m_szComponentsFile)) {
        m_initError = m_pVehicleManager->GetBuildError().empty() ? "the race's vehicles cannot be made"
                                                                : m_pVehicleManager->GetBuildError();
        MemDeleteObject(m_pVehicleManager);
        m_pVehicleManager = nullptr;
        return false;
    }
    for (int i = 0; i < settings->NumVehicles; ++i) {
        CVehicleCfg* cfg = settings->Partecipant[size_t(i)];
        VData* v = cfg ? CreateVData() : nullptr;
        if (!v) {
            FreeAllVData();
            m_initError = "no memory for the race's participant slots";
            return false;
        }
        v->participant = cfg->ParticipantHash;
        // The slot points into the settings' own record, so lap times and finish flags are written
        // straight into the settings. They have to outlive the race and must not be shared by two
        // running races.
        v->results = &cfg->Results;
        v->flags = cfg->Flags;
        v->index = i;
        v->vehicle = m_pVehicleManager->GetVehicle(i);
        m_apVData[i] = v;
    }
    // Setting this gives GetNumVehicles its count, which the search for the human in Publish
    // depends on. It therefore comes after the slot loop and before Publish.
    m_pSettings = settings;
    Publish();
    // Without a builder, or without a configuration for the mode, the race runs no flow.
    if (RaceFlow::Builder build = RaceFlow::GetBuilder()) m_pFlow = build(*this, settings->GameMode);
    // No time limit is zero or less.
    m_fTimeLimit = settings->MaxRaceTime > 0.0f ? settings->MaxRaceTime : -1.0f;
    return true;
}

void CAbsRace::Publish()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    if (!registry) return;
    registry->InsertObject(kSettingsName, m_pSettings);
    // The first vehicle that is not the first local human's; none with fewer than two.
    if (!m_pVehicleManager || m_pVehicleManager->GetVehicleCount() < 2) return;
    // With the first local human in slot 0 the opponent is vehicle 1; with that human in slot 2 it
    // is vehicle 0. Without a local human the first vehicle present is taken.
    const VData* human = GetHumanVData(0);
    const CXR_BaseVehicle* humanVehicle = human ? human->vehicle : nullptr;
    for (int i = 0; i < m_pVehicleManager->GetVehicleCount(); ++i) {
        CXR_BaseVehicle* v = m_pVehicleManager->GetVehicle(i);
        if (v && v != humanVehicle) {
            registry->InsertObject(kSpecialOpponentName, v);
            return;
        }
    }
}

// The order matters: the time limit is set before ResetResults, which writes it into the race
// times, and the vehicles are started before it, as it then corrects their driver bits. A limit or
// lap count set by hand before the start is replaced by that of the settings. The clock stays
// stopped until BeginRace.
void CAbsRace::Start(int restart)
{
    m_bStartWasRestart = restart != 0;
    m_bPaused = false;
    m_iPhase = kPhaseRunning;
    m_bExtraTimeRunning = false;
    m_bClockRunning = false;
    if (m_pSettings) {
        m_fTimeLimit = m_pSettings->MaxRaceTime > 0.0f ? m_pSettings->MaxRaceTime : -1.0f;
        // Without a lap-target time the laps to run are the settings' laps; with one they are
        // fixed once the target time has passed.
        m_iLapsToRun = m_pSettings->m_fLapTargetTime == 0.0f ? m_pSettings->NumLaps : -1;
    }
    ResetPhaseFlags();
    if (m_pVehicleManager) m_pVehicleManager->StartRace(restart != 0);
    ResetResults();
}

bool CAbsRace::AddCallback(int list, ZUN::GFunctor* callback)
{
    if (list < 0 || list > 1 || !callback) return false;
    std::vector<ZUN::GFunctor*>& callbacks = m_callbacks[list];
    for (ZUN::GFunctor* c : callbacks)
        if (c == callback) return false;
    callbacks.push_back(callback);
    return true;
}

void CAbsRace::RemoveCallback(ZUN::GFunctor* callback)
{
    // Each list is walked from the back, so an erase does not shift entries that are still to be
    // compared.
    for (std::vector<ZUN::GFunctor*>& callbacks : m_callbacks)
        for (size_t i = callbacks.size(); i-- > 0;)
            if (callbacks[i] == callback) callbacks.erase(callbacks.begin() + ptrdiff_t(i));
}

void CAbsRace::CallCallbacks(int list)
{
    if (list < 0 || list > 1) return;
    // A copy: a callback may remove itself or add another while they run.
    const std::vector<ZUN::GFunctor*> callbacks = m_callbacks[list];
    // Because the copy is walked, a callback taken out by an earlier one in the same run is still
    // called, and one added during it waits for the next. A functor must therefore not be
    // destroyed while the list runs.
    for (ZUN::GFunctor* c : callbacks) c->Call();
}

void CAbsRace::Update(int a, float dt, float simulated)
{
    if (m_bFrozen) StopControllerFeedback();
    else UpdateControllerFeedback();
    NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceFrame);
    UpdateVisuals(dt, simulated);
    if (m_abPhaseSwitches[m_iPhase][kSwitchListener]) UpdateListener();
    if (m_pFlow) m_pFlow->Update(dt);
    if (m_pVehicleManager) m_pVehicleManager->UpdateSoundInputs(dt);
    if (RaceConstruction::RaceGraphics* graphics = m_pVehicleManager ? m_pVehicleManager->GetRaceGraphics() : nullptr)
        graphics->Update(dt, simulated);
    m_oOverprint3D.Update(dt);
    // The phase is read afresh here, since the flow may have changed it earlier in the frame. In
    // the table of ResetPhaseFlags this switch is on only for the race-over phase, whose scheduled
    // updates are off. Turning both on for one phase would let the clock be driven from two
    // places.
    if (m_abPhaseSwitches[m_iPhase][kSwitchFrameClock]) {
        CheckTimeLimit();
        CheckLapTarget();
        StepRaceClock();
    }
}

void CAbsRace::UpdateVisuals(float dt, float simulated)
{
    (void)simulated;
    if (!m_abPhaseSwitches[m_iPhase][kSwitchFrame]) return;
    // Cameras another manager was given in place of the race's own are that one's owner's.
    if (!m_pViewManager || m_pCameras != &m_pViewManager->GetCameraManager() || !m_pViewManager->IsLoaded()) return;
    m_pViewManager->UpdateRaceCameras(dt);
    OnViewUpdated(m_pViewManager->GetEye(), m_pViewManager->GetTarget());
}

void CAbsRace::UpdateListener()
{
    if (m_pVehicleManager) m_pVehicleManager->UpdateListener();
}

int CAbsRace::OnObjectEvent(IObject* sender, int code, uintptr_t data)
{
    // The sender is matched by the address of a slot's physics component. A null sender is ruled
    // out first, as it would otherwise match a vehicle that has no such component.
    for (int i = 0; sender && i < GetNumVehicles(); ++i) {
        VData* v = m_apVData[i];
        if (v && v->vehicle && v->vehicle->GetPhysicsComponent() == sender) return HandleVehicleEvent(v, code, data);
    }
    return -1;
}

void CAbsRace::StepVehiclesPhysics(float subStep)
{
    if (m_pVehicleManager) m_pVehicleManager->StepPhysics(subStep);
}

void CAbsRace::VehiclesPrePhysicsUpdate(float cycle)
{
    if (m_pVehicleManager) m_pVehicleManager->PrePhysicsUpdate(cycle);
}

void CAbsRace::VehiclesPostPhysicsStep(float cycle)
{
    if (m_pVehicleManager) m_pVehicleManager->PostPhysicsStep(cycle);
    // The race keeps its own sum as well, for CheckLapTarget to fall back on when there is neither
    // a local human nor a vehicle manager.
    m_fVehiclesTime += cycle;
}

int CAbsRace::GetNumVehicles() const { return m_pSettings ? m_pSettings->NumVehicles : 0; }

VData* CAbsRace::CreateVData() { return MemNew<VData>(); }

void CAbsRace::FreeVData(VData* v) { MemDeleteObject(v); }

VData* CAbsRace::GetVData(int index) const
{
    return index >= 0 && index < kMaxRaceVehicles ? m_apVData[index] : nullptr;
}

VData* CAbsRace::GetHumanVData(int n) const
{
    for (int i = 0; i < GetNumVehicles(); ++i) {
        VData* v = m_apVData[i];
        // The count goes down only at local humans, because the decrement is reached last in the
        // condition. With n = 1 the first human brings it to 0 and the second is returned; a
        // negative n finds nobody.
        if (v && v->IsLocalHuman() && n-- == 0) return v;
    }
    return nullptr;
}

bool CAbsRace::CopyHumanRandomSeed(uint32_t& seed) const
{
    const VData* human = GetHumanVData(0);
    CXR_PhysicsComponent* physics = human && human->vehicle ? human->vehicle->GetPhysicsComponent() : nullptr;
    // On failure the caller's seed is left untouched.
    if (!physics) return false;
    seed = *physics->GetRandSeedAddress();
    return true;
}

bool CAbsRace::IsOnline() const { return m_pSettings && m_pSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnline); }

bool CAbsRace::IsLapRace() const { return m_pSettings && m_pSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeLaps); }

int CAbsRace::GetTimingMode() const
{
    if (!IsLapRace()) return 0;
    // The settings are used unchecked because IsLapRace has just answered true, which here implies
    // they exist. An override of IsLapRace has to keep that promise.
    return m_pSettings->Ghost ? 3 : 1;
}

float CAbsRace::GetTimeLeft() const
{
    if (m_fTimeLimit < 0.0f) return -1.0f;
    // Held at zero for display once the clock passes the limit, as it does during extra time: a
    // limit of 300 s with the clock at 310 s gives 0. The race times in the results are not held
    // and would read -10.
    return std::fmax(0.0f, m_fTimeLimit - m_fRaceClock);
}

void CAbsRace::NotifyCountdownStarted() { NotifyObservers(&RaceLifeCycleEventsObserver::OnCountdownStarted); }

void CAbsRace::NotifyVehicleFinished(int index)
{
    Notify(RaceEvent_VehicleFinished, uintptr_t(GetVData(index)));
}

void CAbsRace::FixedStep()
{
    for (int i = 0; i < GetNumVehicles(); ++i) StepVehicle(i);
}

int CAbsRace::GetSchedulerSlotIndex() const
{
    const UpdateScheduler* scheduler = m_pScheduler ? m_pScheduler : UpdateScheduler::GetInstance();
    return scheduler ? scheduler->GetSlotIndex(*this) : 0;
}

bool CAbsRace::UpdateAnimators()
{
    if (PhysicsSimulation* simulation = m_pVehicleManager ? m_pVehicleManager->GetPhysicsSimulation() : nullptr)
        simulation->UpdateAnimators(GetRaceStepLength());
    return true;
}

bool CAbsRace::RunScheduledUpdates()
{
    if (!m_abPhaseSwitches[m_iPhase][kSwitchScheduled]) return true;
    UpdateScheduler* scheduler = m_pScheduler ? m_pScheduler : UpdateScheduler::GetInstance();
    // Without any scheduler the tick is still advanced, so whoever reads it sees the steps go by.
    if (scheduler) scheduler->RunStep(*this);
    else ++m_uiSchedulerTick;
    return true;
}

int CAbsRace::HandleVehicleEvent(VData* v, int code, uintptr_t data)
{
    if (!v) return -1;
    switch (code) {
    case 100:
        // Places are refreshed before the lap is handled, so listeners to the lap's events find
        // the current order.
        UpdatePositions();
        OnLapPassed(v, int(data));
        return 0;
    case 101:
    // For example, data 0x10002 splits into the value 2 and the flag 1, while plain 2 carries the
    // flag 0.
    case 105: {
        // The data word carries the new value in its low half and the went-back flag above.
        RaceCounterEvent record{v, int32_t(data & 0xFFFF), int32_t(data >> 16)};
        // The record lives on this function's stack, so a listener has to copy what it wants to
        // keep before it returns.
        Notify(code == 101 ? RaceEvent_LapCounterChanged : RaceEvent_SectorCounterChanged, uintptr_t(&record));
        return 0;
    }
    case 102: EndRaceNow(); return 0;
    case 103: UpdatePositions(); return 0;
    case 104: StorePartialTime(v, int(data)); return 0;
    case 110: Notify(RaceEvent_Relayed110, uintptr_t(v)); return 0;
    case 111: Notify(RaceEvent_Overtake, uintptr_t(v)); return 0;
    case 115: Notify(RaceEvent_Relayed115, uintptr_t(v)); return 0;
    case 116: Notify(RaceEvent_Relayed116, uintptr_t(v)); return 0;
    default: return -1;
    }
}

// iLap counts laps completed. In a lap race the first crossing only opens lap 0 and zeroes its
// time; the next, with lap = 1, stores history entry 0 and raises iLap to 1. A crossing whose
// number equals iLap completes nothing and restarts the lap time. Otherwise iLap grows by one,
// whatever number the event carried.
void CAbsRace::OnLapPassed(VData* v, int lap)
{
    Notify(RaceEvent_LineCrossed, uintptr_t(v));
    CAbsVehicleResults& r = *v->results;
    if (!v->started || lap == r.iLap) {
        v->started = true;
        if (IsLapRace()) {
            r.fLapTime = 0.0f;
            CheckVehicleFinished(v);
        }
        return;
    }
    // The histories hold 16 laps. Later laps are still counted and timed, but leave no entry.
    if (r.iLap >= 0 && r.iLap < 16) {
        r.fLapTimeHistory[r.iLap] = r.fLapTime;
        r.fLapRaceTimeHistory[r.iLap] = r.fRaceTime;
    }
    ++r.iLap;
    r.fPrevLapTime = r.fLapTime;
    r.fPrevRaceTime = r.fRaceTime;
    r.fLapTime = 0.0f;

    const bool onlineLaps = m_pSettings && m_pSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnlineLaps);
    // The lap must be strictly faster than the best one. The backup is written along with it, as
    // that is what ResetResults restores when best laps are kept over a restart. In an online laps
    // race a remote participant's best lap is not taken from the time measured here.
    if (r.fPrevLapTime < r.fBestLap && !v->noBestLap) {
        if (!(v->IsRemote() && onlineLaps)) r.fBestLap = r.fBestLapBackup = r.fPrevLapTime;
        if (v->IsLocalHuman()) {
            // The event carries the race clock in whole seconds, cut off rather than rounded: 83.7
            // becomes 83.
            Notify(RaceEvent_PersonalBestLap, uintptr_t(int32_t(m_fRaceClock)));
            const float record = m_pSettings ? m_pSettings->BestLapTime : -1.0f;
            if (record <= -1.0f || record > r.fBestLap) {
                bool beaten = false;
                for (int i = 0; i < GetNumVehicles(); ++i) {
                    const VData* o = m_apVData[i];
                    // An equal time held by someone else is enough to deny the record. With a
                    // stored record of 62.0 and a new best of 61.5, the event goes out only if no
                    // other participant has 61.5 or less.
                    if (o && o != v && o->results->fBestLap <= r.fBestLap) beaten = true;
                }
                if (!beaten) Notify(RaceEvent_LapRecord, uintptr_t(v));
            }
        }
        for (int k = 0; k < 4; ++k) r.fBestPartialTime[k] = r.fPartialLapTime[k];
    }
    // The exemption set by ResetResults covers one counted lap; from the next lap on, best laps
    // are taken.
    v->noBestLap = false;

    // The lap that finishes the vehicle is told as VehicleFinished inside this call, and
    // LapCompleted is not sent for it.
    if (CheckVehicleFinished(v)) return;
    if (IsOnline() && onlineLaps) {
        if (v->IsRemote()) return;
        Notify(RaceEvent_LapCompleted, uintptr_t(v));
        Notify(RaceEvent_OnlineLapCompleted, 0);
        return;
    }
    Notify(RaceEvent_LapCompleted, uintptr_t(v));
}

void CAbsRace::StorePartialTime(VData* v, int index)
{
    if (!v || index < 0 || index > 3) return;
    // Both clocks are recorded as they stand. Under a time limit the race time counts down, so the
    // stored race split is then the time left and not the time driven.
    v->results->fPartialLapTime[index] = v->results->fLapTime;
    v->results->fPartialRaceTime[index] = v->results->fRaceTime;
    RacePartialEvent record{v, index};
    Notify(RaceEvent_PartialTime, uintptr_t(&record));
}

bool CAbsRace::IsVehicleRaceFinished(const VData& v) const
{
    const CXR_PhysicsComponent* p = v.vehicle ? v.vehicle->GetPhysicsComponent() : nullptr;
    // Where there is a physics component its state alone decides, and the result flags are not
    // looked at. That is why FinishVehicleByIndex sets the state bit besides the flags.
    if (p) return p->IsRaceFinished();
    return v.results->bFinish || v.results->bOut;
}

// A lap count of zero or less means the distance is still open, so nobody can finish. With 3 laps
// to run a vehicle finishes when iLap becomes 3, or earlier if it reports the end of the course.
// Setting bOut as well makes StepRaceClock stop its times.
bool CAbsRace::CheckVehicleFinished(VData* v)
{
    if (m_iLapsToRun <= 0) return false;
    CAbsVehicleResults& r = *v->results;
    if (r.iLap != m_iLapsToRun && !HasVehicleReachedEnd(*v)) return false;
    r.bFinish = true;
    r.bOut = true;
    // The play rules count the vehicle finished at the next free place: it stops being
    // judged and keeps its place ahead of those still running.
    if (CXR_PlayManager* play = m_pVehicleManager ? m_pVehicleManager->GetPlayManager() : nullptr; play && v->vehicle) {
        // Places count from 0: with two others already finished this vehicle is recorded at place
        // 2. It leaves itself out, since its own flag is already set.
        int place = 0;
        for (int i = 0; i < GetNumVehicles(); ++i)
            if (const VData* o = m_apVData[i]; o && o != v && o->results->bFinish) ++place;
        play->RecordFinish(place, v->vehicle);
    }
    CommitPlayResults(*v, true);
    Notify(RaceEvent_VehicleFinished, uintptr_t(v));
    bool othersRunning = false;
    for (int i = 0; i < GetNumVehicles(); ++i) {
        const VData* o = m_apVData[i];
        if (!o) continue;
        // If the vehicle just finished need not finish, the race stays open while anyone is short
        // of the lap count. Otherwise it stays open only for other vehicles that have to finish
        // and have not.
        if (v->NeedNotFinish()) {
            if (o->results->iLap < m_iLapsToRun) othersRunning = true;
        } else if (o != v && !IsVehicleRaceFinished(*o) && !o->NeedNotFinish()) {
            othersRunning = true;
        }
    }
    // Only the flag is set here. The end itself comes from StepRaceClock, so the rest of this
    // crossing is handled before the race closes.
    if (!othersRunning) m_bAllFinished = true;
    return true;
}

bool CAbsRace::CheckAllFinished()
{
    for (int i = 0; i < GetNumVehicles(); ++i) {
        const VData* v = m_apVData[i];
        if (v && !v->NeedNotFinish() && !IsVehicleRaceFinished(*v)) return false;
    }
    return true;
}

void CAbsRace::FinishVehicleByIndex(int index)
{
    VData* v = GetVData(index);
    // A vehicle already finished or out keeps its result, so finishing all of them after some have
    // crossed the line does not disturb those.
    if (!v || v->results->bFinish || v->results->bOut) return;
    v->results->bFinish = true;
    v->results->bOut = true;
    // One last step is added to the times here, because StepRaceClock passes over a vehicle once
    // bOut is set.
    UpdateVehicleTime(v, StepTime());
    Notify(RaceEvent_VehicleFinished, uintptr_t(v));
    if (v->vehicle && v->vehicle->GetPhysicsComponent())
        v->vehicle->GetPhysicsComponent()->SetStateBits(CXR_PhysicsComponent::kStateFinished);
    CommitPlayResults(*v, true);
}

void CAbsRace::CommitPlayResults(VData& v, bool finished)
{
    CXR_PlayComponent* play = v.vehicle ? v.vehicle->GetPlayComponent() : nullptr;
    if (!play) return;
    // The challenge is settled first, so that the results are committed after that verdict.
    if (finished) play->FailChallengeAtFinish();
    play->CommitResults();
}

void CAbsRace::FinishAll()
{
    // This question also sends the race-over event if it is still owed. In that phase nobody is
    // finished by force.
    if (IsOver()) return;
    for (int i = 0; i < GetNumVehicles(); ++i) FinishVehicleByIndex(i);
    StopExtraTime();
    m_bAllFinished = true;
}

bool CAbsRace::IsOver()
{
    if (m_iPhase != kPhaseOver) return false;
    if (!m_bOverSent) {
        // Marked before the event goes out, so a listener that calls IsOver again does not send it
        // a second time.
        m_bOverSent = true;
        Notify(RaceEvent_RaceOver, 0);
    }
    return true;
}

void CAbsRace::UpdateVehicleTime(VData* v, float dt)
{
    CAbsVehicleResults& r = *v->results;
    // With a limit the race time is the time left and dt does not enter into it: limit 300 and
    // clock 12.5 give 287.5. The clock must therefore be moved before this is called. The lap time
    // counts up in both cases.
    if (HasTimeLimit()) r.fRaceTime = m_fTimeLimit - m_fRaceClock;
    else r.fRaceTime += dt;
    r.fLapTime += dt;
    if (const CXR_PhysicsComponent* p = v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr)
        r.fDistanceRun = p->GetDistanceDriven();
}

// While extra time runs the first condition still holds at each call, but StartExtraTime then
// answers true and nobody is finished early. StepExtraTime follows in the same call, so the call
// that starts extra time also takes its first step off.
void CAbsRace::CheckTimeLimit()
{
    if (HasTimeLimit() && m_fRaceClock >= m_fTimeLimit && !m_bAllFinished) {
        if (IsOver()) return;
        if (!StartExtraTime()) FinishAll();
    }
    StepExtraTime();
}

// True means the race goes on for now; false tells CheckTimeLimit to finish everyone at once. A
// negative setting means no extra time, and none is started when everybody who must finish has
// done so. A setting of 0 starts it, and the StepExtraTime that follows ends it as soon as the
// clock runs.
bool CAbsRace::StartExtraTime()
{
    if (!m_pSettings || m_pSettings->MaxRaceExtraTime < 0.0f) return false;
    if (m_bExtraTimeRunning || m_bAllFinished) return true;
    m_fExtraTimeLeft = m_pSettings->MaxRaceExtraTime;
    if (CheckAllFinished()) return false;
    // The event carries whole seconds, rounded down: 30.5 is told as 30.
    Notify(RaceEvent_ExtraTimeStarted, uintptr_t(int32_t(std::floor(m_pSettings->MaxRaceExtraTime))));
    m_bExtraTimeRunning = true;
    return true;
}

void CAbsRace::StepExtraTime()
{
    // Extra time stands still while the race clock is stopped.
    if (!m_bExtraTimeRunning || !m_bClockRunning) return;
    m_fExtraTimeLeft -= StepTime();
    if (m_fExtraTimeLeft > 0.0f) return;
    for (int i = 0; i < GetNumVehicles(); ++i) FinishVehicleByIndex(i);
    StopExtraTime();
    m_bAllFinished = MayEndWhenAllFinished();
}

void CAbsRace::StopExtraTime()
{
    const bool wasRunning = m_bExtraTimeRunning;
    m_bExtraTimeRunning = false;
    if (wasRunning) Notify(RaceEvent_ExtraTimeStopped, 0);
}

int CAbsRace::GetHighestProgress() const
{
    int best = -1;
    for (int i = 0; i < GetNumVehicles(); ++i)
        if (const VData* v = m_apVData[i]; v && v->results->iLap > best) best = v->results->iLap;
    return best;
}

void CAbsRace::CheckLapTarget()
{
    // Under a time limit the race time counts down, so it could not be compared with a target that
    // is reached by counting up.
    if (HasTimeLimit() || !m_pSettings) return;
    const VData* human = GetHumanVData(0);
    const float reference =
        human ? human->results->fRaceTime
              : (m_pVehicleManager ? m_pVehicleManager->GetAccumulatedTime() : m_fVehiclesTime);
    if (m_iLapsToRun < 0 && reference > m_pSettings->m_fLapTargetTime) {
        // The leader completes the lap it is on and then runs NumLaps more. With the leader at
        // iLap 12 and NumLaps 1 the count becomes 12 + 1 + 1 = 14. No longer negative, it is not
        // worked out again until the next start.
        m_iLapsToRun = GetHighestProgress() + 1 + m_pSettings->NumLaps;
        Notify(RaceEvent_LapsFixed, uintptr_t(m_iLapsToRun));
    }
}

void CAbsRace::StepRaceClock()
{
    if (m_bClockRunning && !m_bTimingFrozen) {
        const float dt = StepTime();
        m_fRaceClock += dt;
        const bool lapSync = m_pSettings && m_pSettings->LapSync;
        for (int i = 0; i < GetNumVehicles(); ++i) {
            VData* v = m_apVData[i];
            // Vehicles that are out keep their times. With LapSync, one that has not yet crossed
            // the line collects none either.
            if (!v || v->results->bOut || (lapSync && !v->started)) continue;
            UpdateVehicleTime(v, dt);
        }
        NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceStep);
        // Checked after the step's times and observers, so the final step is counted in full.
        // m_bEndPending, armed by ResetResults and cleared by EndRace, lets the race end only once
        // per start from here.
        if (m_bAllFinished && m_bEndPending &&
            (!m_bEndWaitsForVehicles || !m_pVehicleManager || m_pVehicleManager->AllFinished()))
            EndRace(1);
    }
    // Steps are counted even while the clock is stopped or frozen, so this number times the step
    // length is not the race time.
    ++m_iStepCount;
}

void CAbsRace::EndRace(int mode)
{
    // Whoever is still running gets the result it was heading for before anyone hears of
    // the end.
    if (m_pVehicleManager) m_pVehicleManager->EstimateUnfinishedTimes();
    // The play rules' distances and statistics of those still running.
    for (int i = 0; i < GetNumVehicles(); ++i)
        if (VData* v = m_apVData[i]; v && !v->results->bFinish) CommitPlayResults(*v, false);
    // All flags are settled before the first event, so a listener that asks the race already finds
    // it ended with final results.
    m_bAllFinished = true;
    m_bExtraTimeRunning = false;
    m_bEndPending = false;
    m_bResultsFinal = true;
    Notify(RaceEvent_RaceEnded, 0);
    Notify(RaceEvent_RaceEnded2, 0);
    Notify(RaceEvent_RaceEnded3, 0);
    Notify(RaceEvent_RaceEndedLast, 0);
    NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceFinished);
}

// Pauses without telling anyone: no event, no OnPaused, and in the default table a phase with
// every switch off. A later SetPaused(true) finds the race already paused and changes nothing,
// while SetPaused(false) resumes it with the usual event.
bool CAbsRace::ForcePause()
{
    m_bPaused = true;
    m_iPhase = kPhaseForcedPause;
    return true;
}

void CAbsRace::SetPaused(bool on, int reason)
{
    if (on == m_bPaused) return;
    m_bPaused = on;
    if (on) {
        // Sent before the phase changes, so listeners see IsPaused true together with the old
        // phase. OnPaused runs after it and sees the new one.
        Notify(RaceEvent_Paused, 0);
        // A reason from 0 to 3 is itself the phase to enter, so 2 pauses into the race-over phase.
        // Any other value, such as -1, gives the ordinary paused phase.
        m_iPhase = (reason >= 0 && reason <= 3) ? reason : kPhasePaused;
        OnPaused();
    } else {
        Notify(RaceEvent_Resumed, 0);
        m_iPhase = kPhaseRunning;
        OnResumed();
    }
}

void CAbsRace::UpdateControllerFeedback()
{
    if (!m_pVehicleManager) return;
    const float cycle = GetRaceCycleLength();
    for (int i = 0; i < GetNumVehicles(); ++i)
        if (const VData* v = m_apVData[i]; v && v->controller >= 0)
            m_pVehicleManager->UpdateForceFeedback(i, m_pInputManager, v->controller, cycle);
}

void CAbsRace::StopControllerFeedback()
{
    if (!m_pVehicleManager) return;
    for (int i = 0; i < GetNumVehicles(); ++i)
        if (const VData* v = m_apVData[i]; v && v->controller >= 0)
            m_pVehicleManager->StopForceFeedback(i, m_pInputManager, v->controller, 0.0f);
}

// Mode 2 switches a group on and 1 switches it off. Racing gives 2 and 1, a pause in phase 1 gives
// 1 and 2, and a pause in any other phase leaves both at 1, as does force.
void CAbsRace::GraphicsModes(bool force, bool paused, int phase, int32_t* raceMode, int32_t* pauseMode)
{
    *raceMode = force || paused || phase == kPhaseOver ? 1 : 2;
    *pauseMode = !force && paused && phase == kPhasePaused ? 2 : 1;
}

void CAbsRace::SetGraphicsMode(bool force)
{
    RaceConstruction::RaceGraphics* graphics = m_pVehicleManager ? m_pVehicleManager->GetRaceGraphics() : nullptr;
    if (!graphics) return;
    int32_t race = 1, pause = 1;
    GraphicsModes(force, m_bPaused, m_iPhase, &race, &pause);
    graphics->SetGraphicsMode(race, pause);
}

void CAbsRace::OnPaused() { NotifyObservers(&RaceLifeCycleEventsObserver::OnRacePaused); }

void CAbsRace::OnResumed() { NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceResumed); }

void CAbsRace::Restart(bool restartFlow)
{
    // Told before Start, so observers can still read the results of the run that is being given
    // up.
    NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceRestart);
    Start(1);
    if (restartFlow) RestartFlow();
}

void CAbsRace::RestartFlow()
{
    if (m_pFlow) m_pFlow->Restart();
    NotifyObservers(&RaceLifeCycleEventsObserver::OnFlowRestarted);
    // Without a race state machine the current state type is 0.
    Notify(RaceEvent_StateChanged, uintptr_t(GetCurrentStateType()));
}

void CAbsRace::ChangeRaceState(const ZUN::CObjectId& id)
{
    if (m_pFlow) m_pFlow->ChangeStateById(id);
    Notify(RaceEvent_StateChanged, uintptr_t(GetCurrentStateType()));
}

void CAbsRace::PrePhysicsUpdate()
{
    if (m_pFlow) m_pFlow->PrePhysicsUpdate(RaceStepContext{GetPhysicsSubStep(), this});
    OnPrePhysics();
}

void CAbsRace::BeginRace()
{
    // Only the clock and the running times are set below; laps, histories and finish flags stay as
    // ResetResults left them. To run again after an end the race has to go through Start, which
    // clears this flag.
    if (m_bResultsFinal) return;
    m_bClockRunning = true;
    m_fRaceClock = 0.0f;
    for (int i = 0; i < GetNumVehicles(); ++i) {
        if (VData* v = m_apVData[i]) {
            v->results->fRaceTime = HasTimeLimit() ? m_fTimeLimit : 0.0f;
            v->results->fLapTime = 0.0f;
        }
    }
    NotifyObservers(&RaceLifeCycleEventsObserver::OnRaceBegin);
}

void CAbsRace::ResetResults()
{
    const bool lapRace = IsLapRace();
    const bool noFirstBest = m_pSettings && m_pSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeNoFirstBestLap) &&
                             (int32_t(m_pSettings->eStartType) & 2);
    for (int i = 0; i < GetNumVehicles(); ++i) {
        VData* v = m_apVData[i];
        if (!v) continue;
        CAbsVehicleResults& r = *v->results;
        // Outside lap races there is no opening crossing to wait for, so the vehicle counts as
        // started at once.
        v->started = !lapRace;
        v->noBestLap = noFirstBest;
        r.iPos = r.iLap = 0;
        r.fPrevRaceTime = r.fLapTime = r.fPrevLapTime = r.fPenaltyTime = 0.0f;
        r.fRaceTime = HasTimeLimit() ? m_fTimeLimit : 0.0f;
        // With m_bKeepBestLap the backup survives, and the next line gives it back as the best lap
        // in a lap race. Without it, or in any other kind of race, the best lap goes back to
        // kNoRaceTime.
        if (!m_bKeepBestLap) r.fBestLapBackup = kNoRaceTime;
        r.fBestLap = lapRace ? r.fBestLapBackup : kNoRaceTime;
        for (int k = 0; k < 4; ++k) {
            r.fPartialRaceTime[k] = r.fPartialLapTime[k] = 0.0f;
            r.fBestPartialTime[k] = kNoRaceTime;
        }
        for (int k = 0; k < 16; ++k) r.fLapTimeHistory[k] = r.fLapRaceTimeHistory[k] = 0.0f;
        r.bFinish = r.bOut = false;
        // A player-driven vehicle is not also driven by the AI.
        if (CXR_PhysicsComponent* p = v->vehicle ? v->vehicle->GetPhysicsComponent() : nullptr)
            if (p->GetState() & CXR_PhysicsComponent::kStatePlayerDriven)
                p->ClearStateBits(CXR_PhysicsComponent::kStateAIDriven);
    }
    m_fRaceClock = 0.0f;
    m_iStepCount = 0;
    m_uiSchedulerTick = 0;
    m_fVehiclesTime = 0.0f;
    m_bAllFinished = m_bOverSent = m_bExtraTimeRunning = m_bClockRunning = false;
    // Arms the end again, which StepRaceClock requires before it closes the race.
    m_bEndPending = true;
    m_bResultsFinal = false;
    // Comes last, so that an override ranks the vehicles on cleared results.
    UpdatePositions();
}

// Rows are the phases, columns the PhaseSwitch values. Running has everything but the frame clock,
// paused keeps only the frame's visuals, race over only the frame clock, and forced pause nothing.
// Start calls this each time, so changes made to the table by hand last until the next start.
void CAbsRace::ResetPhaseFlags()
{
    static const bool kRows[4][5] = {
        {true, true, true, true, false},
        {true, false, false, false, false},
        {false, false, false, false, true},
        {false, false, false, false, false},
    };
    for (int p = 0; p < 4; ++p)
        for (int s = 0; s < 5; ++s) m_abPhaseSwitches[p][s] = kRows[p][s];
}
