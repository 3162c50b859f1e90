/*
 * Records the player's drive and plays loaded ghosts beside it, both timed by the race clock. Init
 * makes the ghosts and loads the slots, OnRaceBegin marks the start clock, OnFixedStep captures
 * frames and OnFrame poses the ghosts between two recorded frames. OnRaceFinished may keep the run
 * as the best one, and OnRaceDestroyed takes the ghosts out. m_loaded and m_config.slots share
 * their indices. The register holds plain pointers to ghosts owned here, so a ghost has to leave
 * it before being destroyed.
 */
#include "game/phantom/PhantomManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/phantom/PhantomStateFactory.h"
#include "platform/engine/VectorOutputStream.h"

// The ghosts leave their register while they still exist. The current register is reset only if it
// is the manager's own, which is about to go; another one stays current.
PhantomManager::~PhantomManager()
{
    OnRaceDestroyed();
    if (PhantomsRegister::GetCurrent() == &m_ownRegister) PhantomsRegister::SetCurrent(nullptr);
}

void PhantomManager::Setup(int32_t kind, const Player& player, bool copyPlayerCar)
{
    m_iKind = kind;
    m_player = player;
    m_bCopy = copyPlayerCar;
    m_recording.clear();
    m_started.clear();
    // Only the manager's own register is emptied: a race's holds the race's other ghosts.
    m_ownRegister.Clear();
    PhantomsRegister::SetCurrent(m_pRegister);
}

// Unlike Setup, this keeps the kind and the copy choice, and withdraws the manager's own register
// if it is the current one.
void PhantomManager::Clear()
{
    m_player = Player();
    m_recording.clear();
    m_started.clear();
    m_ownRegister.Clear();
    if (PhantomsRegister::GetCurrent() == &m_ownRegister) PhantomsRegister::SetCurrent(nullptr);
}

// A slot started twice is listed once, at the place of its first start.
void PhantomManager::StartSlot(int32_t slot)
{
    if (std::find(m_started.begin(), m_started.end(), slot) == m_started.end()) m_started.push_back(slot);
}

// The register gets a plain pointer while the caller receives ownership; moving the unique_ptr
// does not move the object, so that pointer stays valid. The ghost starts inactive.
std::unique_ptr<PhantomObject> PhantomManager::CreateGhost(CVehicleCfg* config, const ParticipantId& participant)
{
    SinglePlayerGhostStateFactory factory;
    auto ghost = std::make_unique<PhantomObject>(&factory);
    ghost->SetConfig(config);
    ghost->SetParticipant(participant);
    ghost->SetActive(false);
    m_pRegister->Add(ghost.get());
    return ghost;
}

void PhantomManager::Init(const Config& config)
{
    m_config = config;
    // Fixed steps per recorded frame, rounded down: rate 30 gives 2, 20 gives 3 and 45 gives 1. A
    // rate of 0 or above 60 falls back to 2, which also keeps the later divisions away from zero.
    m_iStepDivisor = config.rate > 0 && config.rate <= 60 ? int32_t(60 / config.rate) : 2;
    // Done before m_pRegister can change and before the assignment below destroys the old ghost;
    // later, the register would be left with a dangling pointer.
    if (m_pRecordingGhost) m_pRegister->Remove(m_pRecordingGhost.get());
    // The ghosts go into the race's register when it has one (those of an earlier race leave
    // the register they were in first).
    PhantomsRegister* ghosts = config.ghosts ? config.ghosts : &m_ownRegister;
    if (ghosts != m_pRegister) {
        // UnloadSlot removes from m_pRegister, so this has to run before the switch to the new
        // register.
        for (size_t i = 0; i < m_loaded.size(); ++i) UnloadSlot(i);
        m_pRegister = ghosts;
    }
    PhantomsRegister::SetCurrent(m_pRegister);
    m_pRecordingGhost = CreateGhost(config.playerConfig, config.playerParticipant);
    CAbsVehicleResults cleared;
    cleared.Clear();
    // A best lap not above 0 means there is no best run yet: OnRaceFinished then takes the first
    // full run whatever its duration.
    cleared.fBestLap = -1.0f;
    m_pRecordingGhost->SetResults(cleared);
    // Needed when the register stayed the same; after a switch the ghosts are already gone and
    // this does nothing.
    for (size_t i = 0; i < m_loaded.size(); ++i) UnloadSlot(i);
    m_loaded.clear();
    m_loaded.resize(config.slots.size());
    m_loadError.clear();
    for (size_t i = 0; i < config.slots.size(); ++i) LoadSlot(i);
    m_iStepsSinceFrame = 0;
    m_iStepsToFrame = 0;
    const uint32_t room = m_config.rate * Recording::kSecondsOfRoom;
    for (Recording* r : {m_pLive.get(), m_pBest.get(), m_pSpare.get()}) r->SetCapacity(room);
    m_pLive->BindVehicle(config.playerVehicle, config.playerResults);
}

void PhantomManager::LoadSlot(size_t index)
{
    if (index >= m_config.slots.size() || index >= m_loaded.size()) return;
    const PhantomSlot* slot = m_config.slots[index];
    // A slot without a car or stream leaves its entry empty but in place, so the indices still
    // match; the loops over m_loaded skip entries without a ghost.
    if (!slot || !slot->config || !slot->stream) return;
    Loaded& entry = m_loaded[index];
    entry.ghost = CreateGhost(slot->config, slot->participant);
    entry.recording = std::make_unique<Recording>();
    entry.recording->SetCapacity(m_config.rate * Recording::kSecondsOfRoom);
    std::string error;
    // After a failed read the ghost stays registered, without results or trail. m_loadError holds
    // one reason, so a later slot's failure replaces it.
    if (!entry.recording->ReadFrom(*slot->stream, error)) {
        m_loadError = error;
    } else {
        entry.ghost->SetResults(entry.recording->GetResults());
        if (slot->drawTrail) {
            entry.trail = std::make_unique<PhantomSplineBuilder>(GetPhantomSplineConfig());
            entry.trail->Build(*entry.recording, m_config.terrain);
            entry.ghost->AttachTrail(entry.trail.get());
        }
    }
    entry.ghost->SetActive(slot->visible);
}

// The ghost goes before the trail it was given a plain pointer to. The recording stays until the
// next load, so the ghost, not the recording, tells whether a slot is loaded.
void PhantomManager::UnloadSlot(size_t index)
{
    if (index >= m_loaded.size() || !m_loaded[index].ghost) return;
    m_pRegister->Remove(m_loaded[index].ghost.get());
    m_loaded[index].ghost.reset();
    m_loaded[index].trail.reset();
}

// A null slot empties the place: the old ghost goes and LoadSlot returns early.
void PhantomManager::ReplaceSlot(size_t index, PhantomSlot* slot)
{
    if (index >= m_config.slots.size() || index >= m_loaded.size()) return;
    UnloadSlot(index);
    m_config.slots[index] = slot;
    LoadSlot(index);
}

// At 60 steps a second, 29.9995 steps count as 30 and 29.99 as 29. Without a race, or with the
// clock before the start, the answer is 0.
int64_t PhantomManager::StepsSinceStart() const
{
    if (!m_config.race) return 0;
    const float step = m_config.race->GetStepLength();
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(step > 0.0f)) return 0;
    // A clock summed from float steps lands a hair below a whole step now and then; that
    // hair is not a step less.
    const double e = std::floor(double(m_config.race->GetRaceClock() - m_fStartClock) / double(step) + 1e-3);
    return e > 0.0 ? int64_t(e) : 0;
}

void PhantomManager::OnRaceBegin()
{
    if (IsStartMode()) return;
    m_bRecording = true;
    m_iStepsSinceFrame = 0;
    m_pLive->StartWriting(m_config.rate, true);
    // Frame numbers in OnFixedStep and OnFrame count from this mark, so recording and playback
    // share one start.
    m_fStartClock = m_config.race ? m_config.race->GetRaceClock() : 0.0f;
    for (Loaded& entry : m_loaded) {
        if (!entry.ghost || !entry.recording) continue;
        entry.recording->Rewind(true);
        // Slots that are not visible are switched on here too; OnFrame switches their ghosts off
        // again.
        entry.ghost->SetActive(true);
        // An empty recording has no stored frame to take a pose from.
        if (entry.recording->GetCount() == 0) continue;
        const SinglePlayerGhostState& pose = entry.recording->Current();
        float reference = 0.0f;
        if (m_config.race) m_config.race->FindNearestMarkerDistance(pose.position, reference);
        entry.ghost->SetPose(pose.position, pose.rotation);
        entry.ghost->PlaceOnTrack(m_config.trackSpline, pose.position, reference);
    }
}

// A frame is captured on the last of its steps: with a divisor of 2, step 0 leaves 1 to go and
// step 1 leaves 0 and captures, then step 3, and so on. With a divisor of 1 each step captures.
void PhantomManager::OnFixedStep()
{
    if (IsStartMode()) return;
    const int64_t e = StepsSinceStart();
    const int64_t frame = e / m_iStepDivisor;
    m_iStepsToFrame = m_iStepDivisor - int32_t(e % m_iStepDivisor) - 1;
    // Moves the cursor only to a frame already stored; for a new one it stays where it is.
    if (frame < int64_t(m_pLive->GetCount())) m_pLive->Seek(uint32_t(frame));
    if (m_iStepsToFrame == 0) {
        if (m_pLive->IsWriting()) m_pLive->CaptureFrame();
        m_iStepsToFrame = m_iStepDivisor;
    }
    --m_iStepsToFrame;
    ++m_iStepsSinceFrame;
}

void PhantomManager::OnFrame()
{
    if (m_bRecording && !IsStartMode()) {
        const int64_t e = StepsSinceStart();
        const int64_t frame = e / m_iStepDivisor;
        // The fraction is how far the clock is into the current frame: step 7 with a divisor of 2
        // is frame 3 and x = 0.5, halfway towards frame 4.
        const float g = float(e) / float(m_iStepDivisor);
        const float x = g - std::floor(g);
        for (size_t i = 0; i < m_loaded.size(); ++i) {
            Loaded& entry = m_loaded[i];
            if (!entry.ghost) continue;
            const PhantomSlot* slot = i < m_config.slots.size() ? m_config.slots[i] : nullptr;
            if (!slot || !slot->visible || !entry.recording || !entry.recording->IsPlaying()) {
                entry.ghost->SetActive(false);
                continue;
            }
            Recording& r = *entry.recording;
            if (frame >= int64_t(r.GetCount())) {
                // Past the run's end the ghost stays where its last frame left it.
                r.Seek(r.GetCount() - 1);
            } else {
                r.Seek(uint32_t(frame));
            }
            // Copied because the cursor moves on before the blend; `b` can stay a reference, as it
            // is used before any further move.
            const SinglePlayerGhostState a = r.Current();
            r.NextFrame();
            const SinglePlayerGhostState& b = r.Current();
            entry.ghost->GetState().Blend(x, a, b);
            entry.ghost->UpdateProgress();
        }
    }
    m_iStepsSinceFrame = 0;
}

void PhantomManager::OnRaceFinished()
{
    if (IsStartMode()) return;
    // Playback ends with the recording flag below; the live recording takes the final results.
    m_pLive->StopWriting();
    const CAbsVehicleResults& run = m_pLive->GetResults();
    if (m_config.keepBestGhost && run.fRealDistanceFromEnd == 0.0f && m_pRecordingGhost) {
        const CAbsVehicleResults& best = m_pRecordingGhost->GetResults();
        // Only a run with exactly 0 distance left gets here. It wins over a missing best, over one
        // that used fast forward, or by being strictly shorter: 94 s replaces 95 s, while an equal
        // time keeps the old one.
        if (best.fBestLap <= 0.0f || best.bFastForwardUsed || m_pBest->GetDuration() > m_pLive->GetDuration())
            TakeBestGhost();
    }
    m_bRecording = false;
}

void PhantomManager::TakeBestGhost()
{
    // From here on the finished run is in m_pBest, which is why the results and the stored bytes
    // below are taken from there.
    m_pLive->Swap(*m_pBest);
    m_pRecordingGhost->SetResults(m_pBest->GetResults());
    ++m_uiBestTaken;
    ZUN::VectorOutputStream stored;
    // If the write fails, m_recording keeps its earlier bytes. Observers are told afterwards, so
    // they find the new ones when it worked.
    if (m_pBest->WriteTo(stored)) m_recording = std::move(stored.GetBytes());
    m_replayObservers.NotifyAll(&PhantomReplayControllerObserver::OnBestGhostTaken);
    if (m_config.publishRecording) {
        PhantomReplacement replaced;
        replaced.from = ParticipantId(ZUN::CObjectId("__Recording_Phantom__"));
        replaced.to = ParticipantId(ZUN::CObjectId("__Loaded_Phantom0__"));
        replaced.vehicleModel = m_config.playerVehicleId;
        m_pRegister->NotifyReplaced(replaced);
    }
}

// The ghosts are removed while m_pRegister is still the register they were added to; only then
// does it fall back to the manager's own. A second call, such as the destructor's, finds nothing
// left to remove.
void PhantomManager::OnRaceDestroyed()
{
    if (m_pRecordingGhost) {
        m_pRegister->Remove(m_pRecordingGhost.get());
        m_pRecordingGhost.reset();
    }
    for (size_t i = 0; i < m_loaded.size(); ++i) UnloadSlot(i);
    m_loaded.clear();
    m_bRecording = false;
    // A race's register goes with the race.
    m_pRegister = &m_ownRegister;
}
