/*
 * Holds what the co-driver and the race report until the voice can take it, then writes it as
 * requests. Notifications and the arrival and finish setters only store a copy and raise a pending
 * flag; Step, run each frame, turns those flags and its own timers into writes on the shared
 * CodriverVoiceInput. For each kind, MayWrite checks the handled flag and Said clears it, so one
 * request is out at a time. Attach has to run first, as it reads the thresholds and subscribes to
 * the co-driver.
 */
#include "game/codriver/CodriverVoiceInputProvider.h"

#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/CodriverVoicePlayer.h"
#include "game/audio/SoundComponent.h"
#include "game/codriver/CodriverComponent.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"

namespace {
const ZUN::CObjectId kGenericCrash("GenericCrash");
const ZUN::CObjectId kFlyingOutScream("FlyingOutScream");
using Kind = CodriverVoiceInput::EKind;
} // namespace

CodriverVoiceInputProvider::CodriverVoiceInputProvider(CXR_BaseVehicle* vehicle, CXR_SoundComponent* sound)
    : m_pVehicle(vehicle), m_pSound(sound)
{
}

// Ends the subscription so that the co-driver cannot notify a destroyed listener.
CodriverVoiceInputProvider::~CodriverVoiceInputProvider() { m_codriverLink.Detach(); }

CodriverVoiceInput* CodriverVoiceInputProvider::Input() const
{
    return m_pSound ? m_pSound->GetCodriverVoiceInput() : nullptr;
}

void CodriverVoiceInputProvider::Attach()
{
    m_fGapTimer = m_fImpulse = m_fStandingTimer = m_fWrongWayTimer = m_fWrongWayNextTimer = 0.0f;
    m_bWrongWaySaid = m_bArrivalSaid = m_bFinishSaid = m_bStartSaid = false;
    const CodriverVoicePlayer* player = m_pSound ? m_pSound->GetCodriverVoicePlayer() : nullptr;
    // Without a voice player every threshold is -1, which switches the waits off: a gap timer of
    // -1 is not below a minimum gap of -1, so Step goes on to the comments.
    auto threshold = [&](int which) { return player ? player->GetThreshold(which) : -1.0f; };
    m_fStandingPeriod = threshold(CodriverVoicePlayer::kStandingCarPause);
    m_fCollisionThreshold = threshold(CodriverVoicePlayer::kCrashIntensity);
    m_fMinimumGap = threshold(CodriverVoicePlayer::kCrashPause);
    m_fWrongWayFirst = threshold(CodriverVoicePlayer::kWrongWayFirstPause);
    m_fWrongWayNext = threshold(CodriverVoicePlayer::kWrongWayPause);
    // A car without this kind of co-driver component is simply not subscribed; the comments Step
    // derives from collisions, speed and direction still work.
    auto* codriver = m_pVehicle ? dynamic_cast<CodriverComponent*>(m_pVehicle->GetCodriverComponent()) : nullptr;
    if (codriver) codriver->Subscribe(m_codriverLink);
    // The first comment may come as soon as the collision threshold's value allows.
    m_fGapTimer = m_fCollisionThreshold;
    m_bDamage = m_bPacenotes = m_bSplit = m_bRace = false;
    m_pacenotes = CodriverPacenotesNotification();
}

// The kind selects the case and the cast confirms the type, so a notification whose type does not
// match its kind is ignored. Each is copied, because it is written only in a later Step.
void CodriverVoiceInputProvider::OnCodriverNotification(const CodriverNotification& notification)
{
    switch (notification.GetKind()) {
    case CodriverNotification::kDamages:
        if (const auto* n = dynamic_cast<const CodriverDamagesNotification*>(&notification)) {
            m_damage = *n;
            m_bDamage = true;
        }
        break;
    // Pace notes are the one kind that accumulates: with 6 waiting and 4 arriving, the first 2 are
    // added and the other 2 are dropped at the limit of 8.
    case CodriverNotification::kPacenotes:
        if (const auto* n = dynamic_cast<const CodriverPacenotesNotification*>(&notification)) {
            // Calls passed while earlier ones still wait join them, up to the block's size:
            // none passed is lost for having come close behind another.
            if (!m_bPacenotes) m_pacenotes = *n;
            else
                for (uint32_t i = 0; i < n->NoteCount && m_pacenotes.NoteCount < CodriverPacenotesNotification::kMaxNotes; ++i)
                    m_pacenotes.Notes[m_pacenotes.NoteCount++] = n->Notes[i];
            m_bPacenotes = true;
        }
        break;
    case CodriverNotification::kSplitTime:
        if (const auto* n = dynamic_cast<const CodriverSplitTimeNotification*>(&notification)) {
            m_split = *n;
            m_bSplit = true;
        }
        break;
    case CodriverNotification::kRace:
        if (const auto* n = dynamic_cast<const CodriverRaceNotification*>(&notification)) {
            m_race = *n;
            m_bRace = true;
        }
        break;
    default: break;
    }
}

// Only stored here; a second call before Step has written it replaces the first.
void CodriverVoiceInputProvider::SetStageArrival(const VoiceStageArrivalRequest& request)
{
    m_arrival = request;
    m_bArrival = true;
}

void CodriverVoiceInputProvider::SetStageFinish(const VoiceStageFinishRequest& request)
{
    m_finish = request;
    m_bFinish = true;
}

// At the initial phase of -1 the rally standing is refused and every other kind is allowed. Phase
// 8 still lets the arrival through but not the split times or the finish.
bool CodriverVoiceInputProvider::PhaseAllows(int kind) const
{
    switch (kind) {
    case Kind::kRallyChampionship: return m_iPhase >= 2 && m_iPhase <= 5;
    case Kind::kSplitTime:
    case Kind::kStageFinish: return m_iPhase != 7 && m_iPhase != 8;
    case Kind::kStageArrival: return m_iPhase != 7;
    default: return true;
    }
}

bool CodriverVoiceInputProvider::MayWrite(int kind) const
{
    const CodriverVoiceInput* input = Input();
    // Input() returns null without a sound component, so testing input first also protects the use
    // of m_pSound.
    return input && m_pSound->HasCodriverMessage(kind) && input->IsHandled(kind);
}

// Call it only after MayWrite has returned true, since Input() is not checked here. It blocks the
// kind until its handled flag is set again.
void CodriverVoiceInputProvider::Said(int kind) { Input()->SetHandled(kind, false); }

// Without a current race the clock counts as stopped, which holds back pace notes, the start call
// and the standing-car and wrong-way comments.
CodriverVoiceInputProvider::RaceState CodriverVoiceInputProvider::ReadRace() const
{
    RaceState state;
    if (CAbsRace* race = CurrentRace.Get()) {
        state.ClockRunning = race->IsClockRunning();
        state.AllFinished = race->HasEnded();
        state.OverSent = race->IsOverSent();
        state.Paused = race->IsPaused();
    }
    state.PacenotesGated = InClosingStretch();
    if (const CAbsVehicleResults* results = m_pVehicle ? m_pVehicle->GetResults() : nullptr)
        state.VehicleFinished = results->bFinish;
    return state;
}

bool CodriverVoiceInputProvider::InClosingStretch() const
{
    CAbsRace* race = CurrentRace.Get();
    const CXR_PlayComponent* play = m_pVehicle ? m_pVehicle->GetPlayComponent() : nullptr;
    const CAbsVehicleResults* results = m_pVehicle ? m_pVehicle->GetResults() : nullptr;
    if (!race || !play || !results || !race->GetSettings() || !play->GetSpline()) return false;
    // In a race of 3 laps the last one has iLap 2. With a closing stretch of 0, no lap distance of
    // zero or more is below it, so the gate stays open.
    return play->GetSpline()->IsClosed() && results->iLap + 1 == race->GetSettings()->NumLaps &&
           play->GetLapDistance() < m_fClosingStretch;
}

CodriverVoiceInputProvider::CarState CodriverVoiceInputProvider::ReadCar() const
{
    CarState car;
    if (!m_pVehicle) return car;
    if (const CXR_PhysicsComponent* physics = m_pVehicle->GetPhysicsComponent()) car.Speed = physics->GetSpeed();
    const CXR_PlayComponent* play = m_pVehicle->GetPlayComponent();
    if (play) car.WrongWayCounter = play->GetWrongWayCounter();
    const CXR_PhysicsComponent* physics = m_pVehicle->GetPhysicsComponent();
    const CXR_SplineInfo* sample = play ? play->GetCurrentSample() : nullptr;
    // The sample may be null here, when the car has no play component or no current sample.
    if (physics) car.Airborne = CXR_PhysicsComponent::IsFallingOff(*physics, sample);
    return car;
}

void CodriverVoiceInputProvider::Step(float dt, const RaceState& race, const CarState& car)
{
    CodriverVoiceInput* input = Input();
    if (!input) return;
    // A paused race is heard through the voice's replay limiters, as a replay is.
    input->SetReplay(m_bReplay || race.Paused);

    // Counting stops just past twice the gap: with a gap of 4 the timer halts a little above 8,
    // still enough to pass the test below.
    if (m_fGapTimer <= 2.0f * m_fMinimumGap) m_fGapTimer += dt;
    const bool running = race.ClockRunning && !race.AllFinished && !race.OverSent;
    // The stage's calls are no comments: a call point passed within a comment's gap is
    // written as any other, so that a touch never costs the driver the next corner.
    if (m_bPacenotes && running && !race.VehicleFinished && !race.PacenotesGated && MayWrite(Kind::kPacenote)) {
        VoicePacenoteRequest block;
        m_pacenotes.FillRequest(block);
        input->SetPacenoteRequest(block);
        Said(Kind::kPacenote);
        m_bPacenotes = false;
    }
    // Comments keep a least gap between them; what would come within it is forgotten.
    if (m_fGapTimer < m_fMinimumGap) {
        // Only the impulse is dropped. Pending damage, race, split, arrival and finish requests
        // keep their flags and are tried again after the gap. The standing-car and wrong-way
        // timers further down do not advance meanwhile.
        m_fImpulse = 0.0f;
        return;
    }

    // 0: a crash, only for a real collision that reaches the threshold; else a scream when
    // the car flies off below the road.
    if (m_pSound->HasCodriverMessage(Kind::kCrash)) {
        if (MayWrite(Kind::kCrash)) {
            VoiceEventRequest crash;
            crash.Active = 1;
            // The test against 0 matters when the threshold is 0 or -1: an impulse of 0 would
            // reach it in every frame without a collision.
            if (m_fImpulse > 0.0f && m_fImpulse >= m_fCollisionThreshold) crash.Id = kGenericCrash;
            else if (car.Airborne) crash.Id = kFlyingOutScream;
            else crash.Active = 0;
            if (crash.Active) {
                input->SetCrashRequest(crash);
                Said(Kind::kCrash);
                // Starts a new gap from the next Step on; the kinds below can still be written in
                // this one.
                m_fGapTimer = 0.0f;
            }
        }
        // Cleared even when the voice could not take the request, so an old collision is not
        // announced late or added to the next frame's.
        m_fImpulse = 0.0f;
    }
    if (m_bDamage && MayWrite(Kind::kDamage)) {
        VoiceDamageRequest block;
        m_damage.FillRequest(block);
        input->SetDamageRequest(block);
        Said(Kind::kDamage);
        m_bDamage = false;
    }
    if (m_bRace && MayWrite(Kind::kRallyChampionship)) {
        if (PhaseAllows(Kind::kRallyChampionship)) {
            VoiceEventRequest block;
            m_race.FillRequest(block);
            input->SetRallyChampionshipRequest(block);
            Said(Kind::kRallyChampionship);
        }
        // Cleared outside the phase test: a standing refused by the phase is dropped, while one
        // the voice cannot take yet waits. Split times work the same way.
        m_bRace = false;
    }
    if (m_bSplit && MayWrite(Kind::kSplitTime)) {
        if (PhaseAllows(Kind::kSplitTime)) {
            VoiceEventRequest block;
            m_split.FillRequest(block);
            input->SetSplitTimeRequest(block);
            Said(Kind::kSplitTime);
        }
        m_bSplit = false;
    }
    if (m_bArrival && !m_bArrivalSaid && MayWrite(Kind::kStageArrival)) {
        // Set before the phase is asked, so a refusal also uses up the single arrival comment
        // until Attach clears the flag. The finish below follows the same rule.
        m_bArrivalSaid = true;
        if (PhaseAllows(Kind::kStageArrival)) {
            input->SetStageArrivalRequest(m_arrival);
            Said(Kind::kStageArrival);
        }
        m_bArrival = false;
    }
    if (m_bFinish && !m_bFinishSaid && MayWrite(Kind::kStageFinish)) {
        m_bFinishSaid = true;
        if (PhaseAllows(Kind::kStageFinish)) {
            input->SetStageFinishRequest(m_finish);
            Said(Kind::kStageFinish);
        }
        m_bFinish = false;
    }
    if (m_pSound->HasCodriverMessage(Kind::kStandingCar) && running && !race.VehicleFinished) {
        if (car.Speed <= 3.0f) {
            // With a period of 10 the timer runs on to just above 20 while the voice is busy, so
            // the comment goes out as soon as the kind is free. One frame above 3 m/s starts the
            // wait again.
            if (m_fStandingTimer <= 2.0f * m_fStandingPeriod) m_fStandingTimer += dt;
            if (m_fStandingTimer >= m_fStandingPeriod && MayWrite(Kind::kStandingCar)) {
                m_fStandingTimer = 0.0f;
                input->SetStandingCarRequest(1);
                Said(Kind::kStandingCar);
            }
        } else {
            m_fStandingTimer = 0.0f;
        }
    }
    // Tried in each Step that gets this far until the voice accepts it, then not again before the
    // next Attach.
    if (!m_bStartSaid && race.ClockRunning && MayWrite(Kind::kStart)) {
        m_bStartSaid = true;
        input->SetStartRequest(1);
        Said(Kind::kStart);
    }
    if (m_pSound->HasCodriverMessage(Kind::kWrongWay)) {
        if (race.ClockRunning && car.WrongWayCounter > 3 && car.Speed >= 0.1f) {
            // The first comment and the repeats have separate timers and delays. With delays of 2
            // and 5 seconds, the first comes after 2 seconds the wrong way and the next 5 seconds
            // later.
            float& timer = m_bWrongWaySaid ? m_fWrongWayNextTimer : m_fWrongWayTimer;
            const float due = m_bWrongWaySaid ? m_fWrongWayNext : m_fWrongWayFirst;
            if (timer <= 2.0f * due) timer += dt;
            if (timer >= due && MayWrite(Kind::kWrongWay)) {
                m_fWrongWayTimer = m_fWrongWayNextTimer = 0.0f;
                m_bWrongWaySaid = true;
                input->SetWrongWayRequest(1);
                Said(Kind::kWrongWay);
            }
        } else {
            // A counter of 3 or less, a car below 0.1 m/s or a stopped clock ends the episode, so
            // the next one begins with the first delay again.
            m_fWrongWayTimer = m_fWrongWayNextTimer = 0.0f;
            m_bWrongWaySaid = false;
        }
    }
}
