// The gameplay side of a race vehicle: where it is along the track (its lap distance,
// progress and what it still has to drive), its laps, splits and finish at the line, the
// vehicles it has still to overtake, its gameplay statistics and the wreck delay, and its
// rumble and force feedback. The play manager steps it; what happens to the vehicle goes to
// the race as vehicle events through the vehicle's physics component.
#pragma once
#include <cstdint>

#include "game/components/GameObjectComponent.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayElement.h"
#include "libs/gamelib/PlayFeedback.h"
#include "libs/gamelib/RumbleManager.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CInputManager;
}
class CAbsRace;
struct CAbsVehicleResults;
class CXR_BaseVehicle;
struct ChallengeRules;

class CXR_PlayComponent : public GameObjectComponent, public CXR_PhysicsComponent::TrackPosition {
public:
    // Vehicle events the component sends through the vehicle's physics component.
    enum : int32_t {
        kEventLap = 100,
        kEventLapCounter = 101,
        kEventRaceEnd = 102,
        kEventSector = 104,
        kEventSectorCounter = 105,
        kEventMinimumSpeedSection = 106,
        kEventSpeedTrap = 107,
        kEventOvertake = 111,
        kEventWreckRaceEnd = 112,
        kEventCheckpoint = 113,
    };
    // Why a challenge ended, as the results keep it ("eChallengeReason").
    enum ChallengeReason : uint8_t {
        kReasonOvertaken = 1,
        kReasonDamage = 2,
        kReasonSectionFailed = 4,
        kReasonAllCheckpoints = 5,
        kReasonFinished = 6,
        kReasonLateral = 7,
        kReasonWrecked = 9,
        kReasonSpeedTrapMissed = 11,
        kReasonTimeOver = 12,
        kReasonTargetReached = 13,
    };
    // Bits of the physics state word the play rules read.
    enum : uint32_t {
        kStateHuman = 0x0001,
        kStateNoRival = 0x0008,      // never a rival: no overtakes told, laps told to nobody
        kStateNoOvertakes = 0x0040,  // kept out of the overtake marking
        kStateFinished = 0x0100,
        kStateRaceEnded = 0x0200,
    };
    // A sector number that no sample carries.
    static constexpr uint8_t kNoSector = 255;
    // How long a wrecked vehicle goes on before its race ends: the player's, everyone else's.
    static constexpr float kHumanWreckDelay = 7.5f;
    static constexpr float kOtherWreckDelay = 1.0f;
    // The most vehicles a state record can name (21 bits of the vehicles-ahead mask).
    static constexpr int kMaxVehicles = 21;

    CXR_PlayComponent();
    ~CXR_PlayComponent() override;
    const uint64_t* GetClassId() const override;

    // --- Set-up (the play manager)
    // The track lines the component follows (not owned), the follower's user pointer, how
    // many vehicles race (one gap each) and where the vehicle starts. The follower starts on
    // the second line when there is one, else on the main line.
    void Init(const CXR_SampledSpline* main, void* user, int vehicleCount, const ZUN::GVector3& start,
              const CXR_SampledSpline* second);
    // The follower seated again at the position, the lap distance taken from there.
    void BindSplines(const ZUN::GVector3& position);
    // The race (not owned): its state type holds the vehicles, its settings give the laps.
    void SetRace(CAbsRace* race) { m_pRace = race; }
    CAbsRace* GetRace() const { return m_pRace; }
    // The distance value at the track's hole-shot point (its "HoleShot" marker); -1000 when
    // the track has none.
    void SetHoleShotDistance(float distance) { m_fHoleShotDistance = distance; }
    float GetHoleShotDistance() const { return m_fHoleShotDistance; }
    // The stage's finish: the distance value at its finish line.
    void SetFinishDistance(float distance) { m_fFinishDistance = distance; }
    // One lap of the line: a circuit's length, a stage's run from its grid to its finish.
    void SetLapLength(float length) { m_fLapLength = length; }
    float GetLapLength() const;
    // The race's whole distance (every lap), from which the distance to the finish is left.
    void SetTotalDistance(float distance) { m_fTotalDistance = distance; }
    // The start grid lies before the lap line: its first crossing only starts lap 1.
    void SetGridBeforeLine(bool before) { m_bGridBeforeLine = before; }
    // Where the vehicle starts along the line (the distance value of its starting sample),
    // the track's sector count and sector timing: the sector bookkeeping starts again.
    void ResetAll(float startDistance, int sectorCount, int timingMode);
    // A race start or restart: counters, distances and timers to their start values.
    virtual void Reset();
    // Both lap counters to their start values: -1 on a circuit, 0 on a stage (and on a
    // circuit whose grid lies before the line).
    void ResetLapCounters();
    void SetResults(CAbsVehicleResults* results) { m_pResults = results; }
    CAbsVehicleResults* GetResults() const { return m_pResults; }

    // --- Each fixed step
    // Follows the vehicle along the line: a jump of more than 200 m re-seats the follower;
    // the wrong-way counter and the lap distance follow.
    void UpdateTrackProgress(const ZUN::GVector3& position, float dt);
    // True when a lap (or the stage's finish) was counted in this step.
    bool CheckLapLine();
    // The race clock the manager hands over before each update.
    void SetRaceClock(float clock) { m_fRaceClock = clock; }
    float GetRaceClock() const { return m_fRaceClock; }
    // Sectors passed (splits) and the progress.
    virtual void Update(float dt, CXR_BaseVehicle* const* vehicles, int count);
    // The count-down hold: while the race counts down (or an online race waits for its
    // common start) the vehicle stands with its handbrake and clutch held, no gear change
    // and no reverse, and its damage skips a step; the step the hold ends lets both go.
    virtual void HoldAtStart();
    bool HasStartLock() const { return (m_ucStartState & 2) != 0; }
    // A computer driver's lap of a qualifying session, not driven to time: a time drawn
    // between its driver's lowest and highest ratio of the reference lap, kept as the last
    // lap (and the best when better). Answers the time.
    float EstimateQualifyingLap(uint32_t seed);
    // The reference lap the qualifying times are drawn around (the play manager's).
    void SetQualifyingReference(float seconds) { m_fQualifyingReference = seconds; }
    // Overtakes confirmed, the wreck delay, the speed statistics. `out` (may be null) is set
    // when this vehicle passed another in this step.
    virtual void DetectOvertakes(float dt, CXR_BaseVehicle* const* vehicles, bool* out);

    // The signed gap from this vehicle to the other along the lap, the shorter way round on
    // a circuit: positive when the other is ahead.
    float ComputeGap(const CXR_PlayComponent& other) const;
    // Its arithmetic: a difference of lap distances taken the shorter way round a circuit
    // of the length, for a caller that looks the line up once for many gaps.
    static float WrapGap(float gap, bool closed, float length)
    {
        if (closed) {
            if (gap > 0.5f * length) gap -= length;
            else if (gap < -0.5f * length) gap += length;
        }
        return gap;
    }
    // What orders the standings: the distance covered, laps counted.
    float UpdateStandingsValue() const;
    // The race finished the vehicle, or the race ended: distances and statistics into the
    // results (statistics in whole tenths of a second).
    void CommitResults();

    // --- Challenges: the player's task (not owned; null outside challenges), judged at
    // each step and each sector. The clock: below -1 the end is being shown, -0.5 ended.
    void SetChallenge(const ChallengeRules* challenge) { m_pChallenge = challenge; }
    const ChallengeRules* GetChallenge() const { return m_pChallenge; }
    float GetChallengeClock() const { return m_fChallengeClock; }
    // Half-way through a section: a sector was passed and an odd number of them.
    bool IsChallengeHalf() const { return m_bSectorPassed && (m_ucSectorsPassed & 1) != 0; }
    // The race finished the player's vehicle before its task ended: the task is lost.
    void FailChallengeAtFinish();

    // --- Play elements (owned): reset with the component, stepped in list order while
    // enabled.
    // Initialises the element on this vehicle and keeps it; null is not kept.
    void AddPlayElement(PlayElement* element, const PlayElement::Settings* settings, const PlayElement::Params* params);
    // The first element whose parameters carry the id, or null.
    PlayElement* FindPlayElement(const ZUN::CObjectId& id) const;
    void RemovePlayElements();
    int GetPlayElementCount() const { return int(m_apElements.Count()); }

    // --- State record (replays and peers)
    void WriteState(NET::BitStream& stream) const override;
    // The record is read and checked whole before anything changes: a short record, a
    // sample past the line's end or a value that is not finite refuses it.
    bool ReadState(NET::BitStream& stream) override;

    // --- The physics component's view of the track
    const CXR_SampledSpline* GetSpline() const override { return m_oFollower.GetSpline(); }
    const CXR_SampledSpline* GetMainSpline() const { return m_pMainSpline; }
    const CXR_SplineInfo* GetCurrentSample() const override { return m_oFollower.GetCurrentSample(); }
    void GetEdgeDistances(float& left, float& right) const override;
    float GetDistanceOutside() const override;

    // --- Rumble and force feedback: the owner's controller row feels the vehicle.
    virtual void UpdateRumble(ZUN::CInputManager* input, int controller, float dt);
    virtual void StopRumble(ZUN::CInputManager* input, int controller, float dt);
    CRumbleManager& GetRumbleManager() { return m_oRumbleManager; }
    PlayFeedback& GetFeedback() { return m_oFeedback; }

    // --- What others read
    float GetCurrentSpeed() const { return m_fCurrentSpeed; }
    void SetCurrentSpeed(float speed) { m_fCurrentSpeed = speed; }
    // What is left of the race's whole distance; never below 0 once the progress is known.
    float GetDistanceToFinish() const { return m_fDistanceToFinish; }
    void SetDistanceToFinish(float distance) { m_fDistanceToFinish = distance; }
    float GetLapDistance() const { return m_fLapDistance; }
    float GetPreviousLapDistance() const { return m_fPrevLapDistance; }
    void SetLapDistance(float value) { m_fLapDistance = value; }
    void SetPreviousLapDistance(float value) { m_fPrevLapDistance = value; }
    float GetProgressDistance() const { return m_fProgressDistance; }
    // How far the car has come along the stage from its start (from the current race's
    // distance override while that is set); grows as the car advances. 0 off any line.
    float GetStageDistance() const;
    // Where the car stands on its line, as the line's samples tell it: the distance to the
    // line's end (0 off any line).
    float GetLineDistanceToEnd() const;
    // The line distance (to the line's end) stage distance counts from: the car's starting
    // point on an open stage, the lap line on a circuit.
    void SetStageStartDistance(float distance) { m_fStageStartDistance = distance; }
    float GetStageStartDistance() const { return m_fStageStartDistance; }
    // Laps counted so far (-1 before a circuit's first crossing) and the most reached.
    int GetLapCount() const { return m_sLapCount; }
    int GetHighestLapCount() const { return m_sHighestLap; }
    int GetWrongWayCounter() const { return m_ucWrongWay; }
    void SetWrongWayHold(float hold) { m_fWrongWayHold = hold; }
    int GetSectorsPassed() const { return m_ucSectorsPassed; }
    int GetNextSector() const { return m_ucNextSector; }
    int GetLastSplit() const { return m_iLastSplit; }
    const CXR_CurveFollower& GetFollower() const { return m_oFollower; }
    // The vehicle's sideways distance from the line (positive to the right).
    float LateralOffset = 0.0f;
    // Where the vehicle stood at the race's start and which way it faced: a rider's pit box.
    ZUN::GVector3 StartPosition{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 StartDirection{0.0f, 0.0f, 1.0f};
    // Set once the rider sat in the pit box: no further box entry in this race.
    bool BoxDone = false;
    // Runs of a time attack or qualification: the runs started again so far and the most
    // ever recorded (a run's reset keeps both). A qualification run counts while its
    // session says so.
    int16_t Attempts = 0;
    int16_t MaxAttempts = 0;
    bool AttemptCounts = true;
    // Standings: place (0 first) and the neighbours ahead and behind on the track.
    int GetPosition() const { return m_cPosition; }
    void SetPosition(int place) { m_cPosition = int8_t(place); }
    int GetNeighbourAhead() const { return m_ucAhead; }
    int GetNeighbourBehind() const { return m_ucBehind; }
    void SetNeighbours(int ahead, int behind)
    {
        m_ucAhead = uint8_t(ahead);
        m_ucBehind = uint8_t(behind);
    }
    // Bit i: vehicle i is ahead of this one and not yet overtaken.
    uint32_t GetVehiclesAhead() const { return m_uiVehiclesAhead; }
    void SetVehiclesAhead(uint32_t mask) { m_uiVehiclesAhead = mask; }
    // The gap to every vehicle (entry i: to vehicle i), as the play manager keeps it.
    float* Gap() { return m_pfGap; }
    const float* Gap() const { return m_pfGap; }
    int GetGapCount() const { return m_iGapCount; }
    float GetWreckTimer() const { return m_fWreckTimer; }
    float GetAverageSpeed() const { return m_fAverageSpeed; }
    // Statistics periods as the state record and the results carry them.
    void SetStatisticTimers(float wheelie, float stoppie, bool wheelieOn, bool stoppieOn)
    {
        m_fWheelieTime = wheelie;
        m_fStoppieTime = stoppie;
        m_bWheelie = wheelieOn;
        m_bStoppie = stoppieOn;
    }
    bool IsOvertakeEligible() const { return m_bOvertakeEligible; }
    void SetOvertakeEligible(bool on) { m_bOvertakeEligible = on; }

    // The vehicle's index in the race (-1 until the vehicle manager numbers it).
    int32_t m_iVehicleIndex = -1;
    // The first point of the stage's starting grid (the same for every vehicle).
    ZUN::GVector3 m_vGridPosition{0.0f, 0.0f, 0.0f};
    float m_fPowerSlideTime = 0.0f;

    ZUN_METADATA_DECLARE(CXR_PlayComponent);

protected:
    CXR_PhysicsComponent* Physics() const;
    // A vehicle event to the race, through the physics component (none without one).
    void SendEvent(int32_t code, uintptr_t data) const;
    bool IsRaceHolding() const;
    bool IsClosed() const;
    bool IsChallengeOn() const;

private:
    // The lap distance again from the follower.
    void UpdateLapDistance();
    // The distance covered since the start, and what is left of the race.
    void UpdateProgress();
    // Lap counting common to the circuit and the stage; `firstOfGrid` is the first
    // crossing of a start whose grid lies before the line.
    bool CountLap(bool checkPending, bool firstOfGrid);
    // The challenge's clock and rules for the step; false when they stopped the step.
    bool ChallengeStep(float dt, bool& scoring);
    void EndChallenge(uint8_t reason);
    void SectorStep(bool scoring);
    // A sector passed with the challenge scoring it.
    void ScoreSector(int index);
    void FreeGaps();
    // A lap or sector counter read from a record changed: the race hears the new value and
    // whether it went back.
    static uintptr_t CounterEvent(int value, bool wentBack);

    CAbsRace* m_pRace = nullptr;
    CAbsVehicleResults* m_pResults = nullptr;
    // The replayed block: timers and statistics periods.
    float m_fWreckTimer = 0.0f;
    float m_fWheelieTime = 0.0f;
    float m_fStoppieTime = 0.0f;
    float m_fSpinAngle = 0.0f;
    uint32_t m_uiVehiclesAhead = 0;
    uint8_t m_ucRumbleCues = 0;
    int8_t m_cPosition = 0;
    uint8_t m_ucAhead = 0;
    uint8_t m_ucBehind = 0;
    uint8_t m_ucStartState = 2;
    int16_t m_sLapCount = -1;
    int16_t m_sHighestLap = -1;
    float m_fProgressDistance = 0.0f;
    bool m_bWheelie = false;
    bool m_bStoppie = false;
    bool m_bSpin = false;
    bool m_bPowerSlide = false;
    // Set when the vehicle's lap changes are to be told as its race's end (a pit stop).
    bool m_bLapFlag = false;

    float m_fRaceClock = 0.0f;
    float m_fQualifyingReference = 0.0f;
    float m_fReferenceTimeCopy = 0.0f;
    bool m_bHeldAtStart = false;
    float m_fChallengeClock = 0.0f;
    const ChallengeRules* m_pChallenge = nullptr;
    uint8_t m_ucFirstSector = kNoSector;
    uint8_t m_ucNextSector = kNoSector;
    uint8_t m_ucSectorsPassed = 0;
    uint8_t m_ucSectorCount = 0;
    bool m_bSectorPassed = false;
    int32_t m_iTimingMode = 0;
    const CXR_SplineInfo* m_pPrevSample = nullptr;
    bool m_bOvertakeEligible = false;
    int32_t m_iVehicleCount = 0;
    float m_fStartDistance = 0.0f;
    float m_fStageStartDistance = 0.0f;
    float m_fLapDistance = 0.0f;
    float m_fPrevLapDistance = 0.0f;
    float m_fDistanceToFinish = 0.0f;
    float m_fFinishDistance = 100.0f;
    float m_fHoleShotDistance = -1000.0f;
    float m_fTotalDistance = 0.0f;
    float m_fLapLength = -1.0f; // -1: the line's own
    float m_fJoinDistance = 0.0f;
    CXR_CurveFollower m_oFollower;
    const CXR_SampledSpline* m_pMainSpline = nullptr;
    const CXR_SampledSpline* m_pSecondSpline = nullptr;
    void* m_pUser = nullptr;
    ZUN::GVector3 m_vStartPoint{0.0f, 0.0f, 0.0f};
    // Track bookkeeping: wrong way (0 to 4), the grid's side of the line, a crossing to
    // count at the next check, the last split, the lap done mark.
    uint8_t m_ucWrongWay = 0;
    float m_fWrongWayHold = 0.0f;
    bool m_bGridBeforeLine = false;
    bool m_bPendingCrossing = false;
    bool m_bLapDone = false;
    int32_t m_iLastSplit = -1;
    ZUN::CGrowableArray<PlayElement*> m_apElements; // owned
    float* m_pfGap = nullptr; // owned, one per vehicle
    int32_t m_iGapCount = 0;
    float m_fAverageSpeed = 0.0f;
    float m_fCurrentSpeed = 0.0f;

public:
    CRumbleManager m_oRumbleManager;

private:
    PlayFeedback m_oFeedback{m_oRumbleManager};
};

