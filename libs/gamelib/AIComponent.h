// A race vehicle's computer driver (component slot 3). Every vehicle has one: on a computer
// driver's vehicle it drives (racing lines, speed profiles from curvature and grip,
// steering, pedals, overtaking); on a player's vehicle it only helps (automatic braking
// and counter-steer) and takes over after the finish. The driving states write the
// vehicle's driver input record each step.
#pragma once
#include <cstdint>

#include "game/components/GameObjectComponent.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/gamelib/AIParams.h"
#include "libs/gamelib/AITrackData.h"
#include "libs/gamelib/GameFSM.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"

class CAbsRace;
class CXR_BaseVehicle;
class CXR_PhysicsComponent;
class CXR_PlayComponent;
class CXR_SampledSpline;
class CXR_SplineInfo;

class CXR_AIComponent : public GameObjectComponent {
public:
    static constexpr int kMaxLines = 5;
    static constexpr int kMaxHumans = 21;
    // Physics state bits the computer driver reads.
    enum : uint16_t {
        kFlagHuman = 0x0001,
        kFlagAI = 0x0002,
        kFlagNoRival = 0x0008,      // reset into "HumanControlled"; never a human rival
        kFlagNoYield = 0x0040,      // nobody yields to or overtakes it
        kFlagFinished = 0x0100,
        kFlagNoOvertaking = 0x0400, // on its own vehicle: no overtaking, yielding, avoiding
        kFlagNoAvoiding = 0x4000,
    };
    // Bytes of the driver input record.
    enum InputByte { kThrottle = 0, kBrake = 2, kHandbrake = 4, kRiderHelp = 5, kSteer = 6, kLean = 7, kClutch = 9 };
    // The race event a vehicle waiting to be put back on the road sends (with its index).
    static constexpr int32_t kEventWaitToRespawn = 245;
    // Curvatures below this count as straight.
    static constexpr float kStraight = 0.005f;
    // Leant further than this (radians) a bike steers no more (SteerWhenUpright).
    static constexpr float kUprightLean = 0.2f;
    // Samples a curve is looked at each way from the vehicle (300 m at 2 m a sample).
    static constexpr int kCurveWindow = 150;

    // What the speed-profile builder needs to know of the ground: the lateral grip and the
    // braking grip (already times gravity) for cornering and braking.
    struct Grip {
        float Lateral = 1.0f;
        float Braking = 9.81f;
    };

    CXR_AIComponent();
    ~CXR_AIComponent() override;
    CXR_AIComponent* AsAIComponent() final { return this; }
    const uint64_t* GetClassId() const override;

    // --- Set-up at the race's start
    // The racing lines (not owned; up to 5), the track spline, the race (may be null) and
    // every vehicle of the race in race order. Builds the speed profiles once, then the
    // states; the vehicle's physics and play components come through the owner vehicle.
    void Initialise(const CXR_SampledSpline* const* lines, int lineCount, const CXR_SampledSpline* track,
                    CAbsRace* race, CXR_BaseVehicle* const* vehicles, int vehicleCount);
    // The track's AI data (not owned; may be null): speed zones, grips, help overrides.
    void SetTrackData(const AITrackData* data) { m_pTrackData = data; }
    // A race start or restart: timers and inputs cleared, then the driving mode chosen.
    virtual void Reset();
    // One step: the seed to draw from (the AI manager's) and the step length.
    virtual void Update(uint32_t* seed, float step);
    virtual void BuildStates() = 0;
    virtual void EnterHumanControlled() = 0;
    virtual void EnterStart() = 0;
    void EnterRemoteGhost() { m_oFSM.ChangeStateByName("RemoteGhost"); }
    // The play component's current sample is where the vehicle goes back on the road,
    // `offset` samples further.
    void EnterWaitToRespawn(int offset);

    // --- Who drives the physics
    // Whether the computer drivers drive the local players' cars too, the whole stage and
    // with no hand-over: a test run's switch (the program's "--computer-drives-player"), set
    // before any race. The cars still count as the players' own: the rubber band measures
    // from them and the results are theirs.
    static void SetComputerDrivesPlayers(bool on);
    static bool ComputerDrivesPlayers() { return s_computerDrivesPlayers; }
    // The computer's settings set and the track's AI grip for the vehicle (wet or dry).
    void SetAIDriven();
    // The player's settings set and full grip.
    void SetHumanDriven();

    // --- State records (replays and peers)
    void WriteState(NET::BitStream& stream) const override;
    // Decoded whole before anything changes: a sample past the line, a line or state index
    // past its list (255: no state) or a number that is not finite refuses the record.
    bool ReadState(NET::BitStream& stream) override;
    struct SavedState {
        ZUN::GVector3 SavedVector;
        float RaceTime = 0.0f;
        int32_t StoppedSteps = 0;
        uint8_t Flags = 0; // bit 0 StraightArmed, bit 1 SharpTurn, bit 2 the flag byte
        float AimOffset = 0.0f;
        uint8_t CurSteer = 0;
    };
    virtual void SaveState(SavedState& out) const;
    virtual void RestoreState(const SavedState& in);

    // --- Lines and aim
    void SelectLine(int line);
    int GetCurrentLine() const { return CurrentLine; }
    int GetLineCount() const { return LineCount; }
    const CXR_SampledSpline* GetLine(int line) const { return line >= 0 && line < LineCount ? Lines[line] : nullptr; }
    const CXR_CurveFollower& GetFollower() const { return Follower; }
    CXR_CurveFollower& GetFollower() { return Follower; }
    // Re-seats the follower far from the vehicle, else moves it on (the AI manager, before
    // the vehicle's update).
    void UpdateFollower(int maxSampleMoves);
    // The look-ahead sample on the current line; `end` when an open line ran out.
    const CXR_SplineInfo* FindTarget(bool& end);
    void LeaveStartLine();

    // --- Speed profiles
    void BuildSpeedProfiles(int mode, bool compute);
    void BuildSpeedProfile(int line);
    // The profile's target speed at a sample index of a line; -1 until computed.
    float GetProfileSpeed(int line, int index) const;
    float GetCurvature(int line, int index) const;
    bool IsProfileValid(int line) const { return line >= 0 && line < LineCount && Profiles[line].Valid; }
    int GetProfileMode(int line) const { return line >= 0 && line < LineCount ? Profiles[line].Mode : 0; }
    float GetTargetSpeed() const;
    // The distance along the current line to the next jump of its jump list (the play
    // manager's), -1 without one ahead.
    float DistanceToNextJump() const;
    // False when the vehicle cannot speed up to the profile's speed halfway to the next
    // jump within its acceleration; true without a jump ahead.
    bool CanReachProfile() const;
    void SetGrip(const Grip& grip) { m_oGrip = grip; }
    // Called as the race's set-up starts, before the speed profiles are built: a kind of
    // driver whose grip depends on its vehicle sets it here, its vehicle now known.
    virtual void ChooseGrip() {}

    // --- Pedals and steering
    uint8_t ThrottleRamp(float fraction, float target) const;
    uint8_t BrakeRamp(float target) const;
    void FollowPedals(const CXR_SplineInfo* sample, float scale);
    float FastAcos(float x) const;
    // Signed steer (-127..127) towards the sample, offset sideways by `offset`.
    virtual int ComputeSteer(const CXR_SplineInfo* sample, float gain, float offset) = 0;
    // How far the vehicle leans (radians, unsigned): a bike's tilt, none for a car.
    virtual float GetVehicleLean() const { return 0.0f; }
    // Leant further than this (GetVehicleLean, radians) the vehicle steers no more.
    virtual float GetSteeringLeanLimit() const { return kUprightLean; }
    void SteerWhenUpright(const CXR_SplineInfo* sample);
    void ClearLean() { SetInput(kLean, 0); }

    // --- Opponents
    float WantDistance(const CXR_BaseVehicle& other) const;
    bool WantsToOvertake(const CXR_BaseVehicle& other) const;
    bool StopOvertaking(const CXR_BaseVehicle& other) const;
    bool WantsToYield(const CXR_BaseVehicle& other) const;
    bool StopYielding(const CXR_BaseVehicle& other) const;
    int ChooseSide(const CXR_BaseVehicle& other) const;
    int AdjustSteerForOpponent(const CXR_SplineInfo* sample, const CXR_BaseVehicle& other, int side);
    int YieldSteer(const CXR_SplineInfo* sample, const CXR_BaseVehicle& other, int side);
    struct CollisionRecord {
        float CollisionWidth = 0.0f;
        float Aggressiveness = 0.0f;
        float SaveguardTime = 0.0f;
        float LateralForecastSecs = 0.0f;
    };
    CollisionRecord RecordFor(const CXR_BaseVehicle& other) const;
    float TimeToCollision(const CXR_BaseVehicle& other, const CollisionRecord& record) const;
    bool WillCollide(const CXR_BaseVehicle& other, const CollisionRecord& record) const;
    CXR_BaseVehicle* FindAvoidTarget() const;
    bool OpponentJustAhead(const CXR_BaseVehicle& other, const CollisionRecord& record) const;
    void OvertakePedals(const CXR_BaseVehicle& other, bool handbrake);

    // --- Vehicle state tests
    bool OnCurve() const;
    float MaxCurvatureAhead() const;
    int NextCurveDirection() const;
    bool AllWheelsInAir() const;
    // The play component reports the vehicle within `margin` of a border (0: outside; a
    // negative margin: further outside than its size). False without a play component.
    bool IsNearEdge(float margin) const;
    // The vehicle one place ahead or behind on the track (the play rules' neighbours), or null.
    CXR_BaseVehicle* VehicleAhead() const;
    // Slows behind a car it would run into (FindAvoidTarget, FindCarToFollow): the throttle
    // off and the foot brake down to that car's speed, never the handbrake; too close
    // behind it (TooCloseBehind) the throttle is off even when that car is no slower.
    void BrakeBehind(const CXR_BaseVehicle& other);
    // The nearest car ahead in its lane (within a collision width across the road) closer
    // than its following gap (kFollowTime of its speed, at least kMinFollowGap) that is
    // slower or that it is too close behind; null when there is none. In a pack braking for
    // a bend the cars ahead slow first.
    CXR_BaseVehicle* FindCarToFollow() const;
    // Whether the other car is ahead of it by less than kMinFollowGap along the road while
    // it runs faster than kMinFollowGap / kFollowTime (in a queue at walking pace cars close up).
    bool TooCloseBehind(const CXR_BaseVehicle& other) const;
    // Whether a car stands or rolls ahead of it in its lane closer than kParkGap along the
    // road: a parked car keeps its foot on the brake behind it instead of creeping on.
    bool CarCloseAhead() const { return CarAheadInLane(kParkGap); }
    // Whether a car stands or rolls ahead of it in its lane closer than `range` along the road.
    bool CarAheadInLane(float range) const;
    // Centre to centre, cars parked one behind the other past the finish: a car's length and
    // some 2.5 m between them.
    static constexpr float kParkGap = 7.0f; // m
    // Whether it must brake now to be sure of stopping behind the nearest car ahead in its
    // lane (within 200 m along the road), were that car to brake as hard as it can: its own
    // stopping distance beyond the other's, plus kStopReaction of its speed, reaches the gap
    // less kParkGap. What a car past the finish keeps to, where the cars ahead stop.
    bool MustBrakeForStopping() const;
    static constexpr float kStopReaction = 0.3f; // s
    // The nearest car alongside: overlapping it along the road (within kAlongside) and closer
    // across it than kSideBySide times the collision width; null when there is none.
    CXR_BaseVehicle* FindCarAlongside() const;
    // Keeps the car beside `other`: it steers for the line kSideBySide collision widths from
    // the other's (on its own side of it, within the road) and, when the other is level or
    // ahead, lifts off (above kLiftAbove) so that it drops in behind. Two cars that both head for the racing
    // line from side by side would otherwise rub all the way into the bend.
    void KeepBeside(const CXR_BaseVehicle& other);
    // A car standing in its lane ahead (within kRoundRange along the road, slower than
    // kStandingSpeed for kStandingFor on its own): a driver before its own finish goes round it where the road leaves room
    // beside it, instead of queueing behind a car that may never move (a broken-down car, a
    // remote player's copy standing on its grid place). `offset` is the line to steer for,
    // kSideBySide collision widths across from the other car on the side nearer its own,
    // within the road less its half-width and a margin. Null without such a car or room.
    CXR_BaseVehicle* FindCarToGoRound(float& offset) const;
    // A slower moving car ahead to pass (within kPassRange along the road, or beside it up to
    // kPassClear past it): one that runs slower than this driver's line lets it by
    // kPassMargin (the rubber band's factor included), is not itself held up by a car ahead
    // of it, and has room beside it (RoomBeside). `offset` is the line to pass on. The driver
    // keeps that line until it is kPassClear clear ahead, and the car passed, finding it
    // level beside it, lifts and drops in behind. Null when there is none: the driver then
    // follows behind it.
    CXR_BaseVehicle* FindCarToPass(float& offset) const;
    static constexpr float kPassRange = 40.0f; // m
    static constexpr float kPassClear = 8.0f;  // m, a car's length and some room
    static constexpr float kPassMargin = 1.0f; // m/s
    // The least difference of throttle ramp or speed factor that makes one driver the faster.
    static constexpr float kPaceStep = 0.01f;
    // A computer driver with its throttle at least this far down is not held back by its pace.
    static constexpr uint8_t kPassThrottle = 120;
    // The line kSideBySide collision widths across from the other car, on the side nearer
    // its own place first, within the road less its half-width and a margin; false when
    // neither side has room.
    bool RoomBeside(const CXR_BaseVehicle& other, float& offset) const;
    // Where its current racing line runs across the stage at the car, as the play rules
    // measure the cars' offsets (from the stage's own line): the steering offsets are from
    // the racing line, which runs inside a bend and outside before it.
    float LineLateral() const;
    // Whether the other car is in its lane: closer across the road than a collision width.
    bool InLineWith(const CXR_BaseVehicle& other) const;
    // Throttle off and the foot brake towards `speed` when faster.
    void SlowTo(float speed);
    static constexpr float kRoundRange = 60.0f; // m
    // The speed a car goes round a standing one at while still in line with it.
    static constexpr float kRoundSpeed = 10.0f; // m/s
    static constexpr float kStandingSpeed = 2.0f; // m/s
    static constexpr float kStandingFor = 2.0f; // s, counted by the standing car's own driver
    static constexpr float kAlongside = 6.0f; // m
    static constexpr float kSideBySide = 1.3f;
    static constexpr float kLiftAbove = 5.0f; // m/s
    static constexpr float kFollowTime = 0.8f; // s
    static constexpr float kMinFollowGap = 8.0f; // m
    // Whether the vehicle's place on the racing line (its play component's sample) lies
    // inside one of the race's change zones, where a driver may change line to overtake.
    bool InOvertakeZone() const;
    CXR_BaseVehicle* VehicleBehind() const;
    bool IsSliding() const;
    void CountStopped();
    bool StoppedLongerThan(int steps) const { return StoppedSteps > steps; }
    // Seconds before a delayed hand-over gives the car back to its player.
    float HandOverTimeLeft() const { return 5.0f - (RaceTime - HandOverMark); }

    // --- Owners
    CXR_PhysicsComponent* GetPhysics() const;
    CXR_PlayComponent* GetPlayComponent() const;
    CAbsRace* GetRace() const { return m_pRace; }
    // The driver input byte (signed bytes as their two's complement).
    uint8_t GetInput(int byte) const;
    void SetInput(int byte, uint8_t value);
    void SetSteer(int steer) { SetInput(kSteer, uint8_t(int8_t(steer < -127 ? -127 : (steer > 127 ? 127 : steer)))); }
    int GetSteer() const { return int(int8_t(GetInput(kSteer))); }
    void ClearInput();
    float GetSpeed() const;
    ZUN::GVector3 GetPosition() const;
    ZUN::GVector3 GetForward() const;
    float Random(); // one draw of the manager's seed
    const char* GetStateName() const { return m_oFSM.GetCurrentName(); }
    GameFSM& GetFSM() { return m_oFSM; }
    const AIParams& GetParams() const { return *Params; }
    // The help overrides of the track (a negative value keeps the parameter).
    float Override(float trackValue, float parameter) const { return trackValue >= 0.0f ? trackValue : parameter; }
    const AITrackData* GetTrackData() const { return m_pTrackData; }

    // --- The driving states' shared memory: each state reads and writes these between steps
    // and the component's state record carries them, so they stay open to the states.
    float SpeedFactor = 1.0f;
    bool UseAlternativeLines = false;
    bool MoveTargetAtStart = false;
    float TargetMoveMark = 0.0f;
    int RespawnOffset = 0;
    int OpponentSide = 0;
    CXR_BaseVehicle* Opponent = nullptr;
    bool m_bVehicleCollision = false;
    uint32_t CollisionWord = 0;
    const CXR_SplineInfo* TargetSample = nullptr;
    float StepTime = 0.04f;
    bool SharpTurn = false;
    ZUN::GVector3 SavedVector;
    int StoppedSteps = 0;
    float EdgeMargin = 0.0f;
    float RaceTime = 0.0f;
    bool ManagerFlag = false;
    bool SlowMode = false;
    bool StraightArmed = false;
    float LastSteerAngle = 0.0f;
    bool DelayedHandOver = false;
    float HandOverMark = 0.0f;
    bool Initialised = false;
    bool FlagByte = false;
    bool Wet = false;
    float StartMark = 0.0f;
    CXR_BaseVehicle* Humans[kMaxHumans] = {};
    int HumanCount = 0;
    float MaxDeceleration = 9.81f;
    float MaxAcceleration = 5.0f;
    bool EndOfLine = false;
    bool ProfilesOnly = false;
    uint8_t LastInput[10] = {};
    float BrakeOnTime = 0.0f;
    float HandbrakeOnTime = 0.0f;
    const CXR_SplineInfo* RespawnSample = nullptr;
    float AimOffset = 0.0f;
    // The ramp width of this vehicle's driver (its record, or the parameter for players).
    float ThrottleFraction = 0.1f;
    // The ramp width a car's computer driver takes in bends: the one its participant's
    // configuration gives (a super special stage's opponent, by difficulty), else the
    // driver's own.
    float OwnThrottleFraction = 0.1f;
    ZUN::CObjectId Category;

    ZUN_METADATA_DECLARE(CXR_AIComponent);

protected:
    // The kind's own fields of the state record: written after the common ones; read and
    // checked (false refuses the record) before anything changes, then applied.
    virtual void WriteKindState(NET::BitStream& stream) const {}
    virtual bool ReadKindState(NET::BitStream& stream) { return true; }
    virtual void ApplyKindState() {}
    // Moves AimOffset towards the requested offset by at most 0.1 a step: a later request in
    // the same step replaces the earlier one.
    void MoveAimOffset(float requested);
    // The steering law of both kinds: tangent shift for cars, a minimum gain for bikes.
    int SteerLaw(const CXR_SplineInfo* sample, float gain, float offset, bool tangentShift, float minGain,
                 float sharpSpeed);
    void RecordInput();
    const CXR_SampledSpline* CurrentSpline() const { return GetLine(CurrentLine); }
    // The vehicles of the race (not owned), in race order.
    CXR_BaseVehicle* const* Vehicles() const { return m_apVehicles.Data(); }
    int VehicleCount() const { return int(m_apVehicles.Count()); }
    float ZoneMultiplier(int line, float distance, bool braking) const;

    const AIParams* Params = nullptr;
    GameFSM m_oFSM;
    uint32_t* m_pSeed = nullptr;

private:
    static bool s_computerDrivesPlayers;

    struct Profile {
        ZUN::CGrowableArray<float> Speeds;
        ZUN::CGrowableArray<float> Curvature;
        ZUN::CGrowableArray<float> NormalY;
        int32_t Mode = 0;
        bool Valid = false;
    };

    // MaxCurvatureAhead's walk from sample i of the current line.
    float WalkCurvatureAhead(const CXR_SampledSpline& line, int i) const;

    float m_afAcos[48] = {};
    // The updates counted, and the one whose steering last moved the aim, from where.
    uint32_t m_uiStep = 0;
    uint32_t m_uiAimStep = ~0u;
    float m_fAimBase = 0.0f;
    // Counts the changes of the profiles' curvatures.
    uint32_t m_uiCurvatureGeneration = 0;
    // The last answer of MaxCurvatureAhead and what it was worked out from: the driver asks
    // it every step, mostly from the sample it asked from the step before.
    struct CurveAhead {
        const CXR_SampledSpline* line = nullptr;
        int lineIndex = -1;
        int sample = -1;
        uint32_t generation = 0;
        float value = 0.0f;
    };
    mutable CurveAhead m_oCurveAhead;
    const CXR_SampledSpline* Lines[kMaxLines] = {};
    const CXR_SampledSpline* TrackSpline = nullptr;
    Profile Profiles[kMaxLines];
    int LineCount = 0;
    int CurrentLine = 0;
    CXR_CurveFollower Follower;
    CAbsRace* m_pRace = nullptr;
    const AITrackData* m_pTrackData = nullptr;
    ZUN::CGrowableArray<CXR_BaseVehicle*> m_apVehicles;
    Grip m_oGrip;
};
