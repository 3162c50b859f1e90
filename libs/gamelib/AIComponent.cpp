/*
 * Drives a vehicle along sampled racing lines by writing pedal and steering bytes into its physics
 * component's input. Initialise comes first: it takes the lines, computes a speed limit for each
 * sample and builds the states, one of which Reset then enters for a human, remote or computer
 * driver. Update runs once a step, finds the sample to aim at and steps the state machine, whose
 * states use the steering, pedal and opponent helpers here. Those share the follower's place on
 * the line, the speed profiles, the sideways aim offset and the gaps and offsets kept by the play
 * components.
 */
#include "libs/gamelib/AIComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/gamelib/RacingLineShaper.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Random.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Wheel.h"

namespace {

// In metres per second squared, so with curvature in 1/m the cornering speed sqrt(mu * g / k)
// comes out in metres per second.
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
// Below this a vehicle counts as standing.
constexpr float kStoppedSpeed = 2.0f;

// Leaves out the height y, so dividing it by the full length gives the cosine of the slope.
float HorizontalLength(const ZUN::GVector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

} // namespace

QEL_COMPONENT_CLASS_ID(CXR_AIComponent, "AIComponent")

ZUN_METADATA_DEFINE(CXR_AIComponent, "AIComponent")
{
    c.Parent<GameObjectComponent>().StructId(ZUN::Hash64("AIComponent"));
    c.Member("m_bVehicleCollision", &CXR_AIComponent::m_bVehicleCollision);
}

// Off but in test runs of the program (its flag), which drive kilometres of bends no key
// script could steer.
bool CXR_AIComponent::s_computerDrivesPlayers = false;

// The switch is static and so holds for every driver at once. Initialise reads it for the profile
// mode and Reset for who drives, so a change takes effect only when those run again.
void CXR_AIComponent::SetComputerDrivesPlayers(bool on) { s_computerDrivesPlayers = on; }

// Fills the table FastAcos interpolates in and points Params at shared parameters. Params is not a
// copy: the configuration has to outlive the component, and later changes to it are seen at once.
CXR_AIComponent::CXR_AIComponent()
{
    // acos(0.9 + i * 0.09 / 7) for 8 entries, then acos(0.99 + i * 0.01 / 39) for 40.
    for (int i = 0; i < 8; ++i) m_afAcos[i] = std::acos(0.9f + float(i) * (0.09f / 7.0f));
    for (int i = 0; i < 40; ++i) {
        const float x = 0.99f + float(i) * (0.01f / 39.0f);
        // Only the last entry, x = 1, passes 0.9999. It is set to 0 directly because rounding
        // could push x just above 1, where acos gives NaN.
        m_afAcos[8 + i] = x > 0.9999f ? 0.0f : std::acos(x);
    }
    // Without a configuration (no memory for it) the driver runs on the default record.
    static const AIParams kDefaults;
    AIConfig* config = AIConfig::GetInstance();
    Params = config ? &config->GetParams() : &kDefaults;
}

// Releases the states and the arrays made here. The lines, the track spline and the vehicles are
// only pointed at and are left to their owners.
CXR_AIComponent::~CXR_AIComponent()
{
    m_oFSM.Destroy();
    for (Profile& p : Profiles) {
        p.Speeds.Destroy();
        p.Curvature.Destroy();
        p.NormalY.Destroy();
    }
    m_apVehicles.Destroy();
}

// --- Owners and inputs

CXR_PhysicsComponent* CXR_AIComponent::GetPhysics() const { return Owner ? Owner->GetPhysicsComponent() : nullptr; }

CXR_PlayComponent* CXR_AIComponent::GetPlayComponent() const { return Owner ? Owner->GetPlayComponent() : nullptr; }

// Gives the input record as ten numbered bytes, so that RecordInput can walk it in a loop. An
// unknown number, or a vehicle without physics, reads as 0.
uint8_t CXR_AIComponent::GetInput(int byte) const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return 0;
    const Physics::Vehicle::Input& in = p->m_sInput;
    switch (byte) {
    case 0: return in.cThrottle;
    case 1: return in.bShiftUp;
    case 2: return in.cFrontBrake;
    case 3: return in.bShiftDown;
    case 4: return in.cRearBrake;
    case 5: return in.bReverse;
    case 6: return in.cSteer;
    case 7: return in.cDriver;
    case 8: return in.bRespawn;
    case 9: return in.cClutch;
    default: return 0;
    }
}

// Uses the numbering of GetInput but writes only seven of the ten: shift up (1), shift down (3)
// and respawn (8) are dropped without notice.
void CXR_AIComponent::SetInput(int byte, uint8_t value)
{
    CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    Physics::Vehicle::Input& in = p->m_sInput;
    switch (byte) {
    case 0: in.cThrottle = value; break;
    case 2: in.cFrontBrake = value; break;
    case 4: in.cRearBrake = value; break;
    case 5: in.bReverse = value; break;
    case 6: in.cSteer = value; break;
    case 7: in.cDriver = value; break;
    case 9: in.cClutch = value; break;
    default: break; // the AI does not write the others
    }
}

void CXR_AIComponent::ClearInput()
{
    if (CXR_PhysicsComponent* p = GetPhysics()) p->ClearDriverInput();
}

// The magnitude of the speed: a vehicle rolling backwards counts as moving, and the ramps below
// never see a negative speed.
float CXR_AIComponent::GetSpeed() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? std::fabs(p->GetSpeed()) : 0.0f;
}

ZUN::GVector3 CXR_AIComponent::GetPosition() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->m_oReference.m_vPos : ZUN::GVector3{};
}

// Row 2 of the rotation is the way the vehicle faces and row 0, used further down, its sideways
// axis. Without physics the answer is +z, so callers still get a unit vector.
ZUN::GVector3 CXR_AIComponent::GetForward() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? PoseMath::Row(p->m_oReference.m_mRotation, 2) : ZUN::GVector3{0.0f, 0.0f, 1.0f};
}

// Draws from the seed last handed to Update. With none set, a static seed shared by all drivers
// serves, so their draws then come from one sequence.
float CXR_AIComponent::Random()
{
    static uint32_t s_fallback = 1;
    return RandomUnitFloat(m_pSeed ? m_pSeed : &s_fallback);
}

// --- Set-up, reset, update

void CXR_AIComponent::Initialise(const CXR_SampledSpline* const* lines, int lineCount, const CXR_SampledSpline* track,
                                 CAbsRace* race, CXR_BaseVehicle* const* vehicles, int vehicleCount)
{
    m_pRace = race;
    LineCount = 0;
    for (int i = 0; i < lineCount && i < kMaxLines; ++i) {
        // Stops at the first null line instead of skipping it, so line numbers stay without holes:
        // {a, null, c} loads one line, not two.
        if (!lines || !lines[i]) break;
        Lines[LineCount] = lines[i];
        Profile& p = Profiles[LineCount];
        const size_t n = size_t(lines[i]->GetSampleCount());
        // The arrays take exactly one entry per sample; BuildSpeedProfile refuses to work on a
        // line whose sample count differs from this size.
        p.Speeds.Resize(n);
        p.Curvature.Resize(n);
        // Tells MaxCurvatureAhead that its remembered value no longer belongs to the curvature
        // stored here.
        ++m_uiCurvatureGeneration;
        p.NormalY.Resize(n);
        for (size_t s = 0; s < n; ++s) {
            // A speed of -1 marks a sample not computed yet, the same value GetProfileSpeed gives
            // for an index outside the line.
            p.Speeds[s] = -1.0f;
            p.Curvature[s] = 0.0f;
            p.NormalY[s] = 1.0f;
        }
        p.Valid = false;
        ++LineCount;
    }
    TrackSpline = track;
    m_apVehicles.Clear();
    // Null entries are kept, because the play components name neighbours by their index in this
    // list. Loops over it therefore test each pointer.
    for (int i = 0; i < vehicleCount && vehicles; ++i) m_apVehicles.PushBack(vehicles[i]);
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    Wet = settings && settings->WetCondition;
    CurrentLine = 0;
    if (CXR_PhysicsComponent* p = GetPhysics()) Follower.Initialize(CurrentSpline(), this, p->m_oReference.m_vPos);
    // Has to come before the profiles and the acceleration limits below, which read m_oGrip, and
    // after Wet is known.
    ChooseGrip();
    // A player's car its computer driver drives all the way has the computer's profile.
    const bool localHuman = Owner && Owner->LocalHuman && !s_computerDrivesPlayers;
    BuildSpeedProfiles(localHuman ? 0 : 1, true);
    EdgeMargin = Params->OutOfTrack_Self;
    // The driver's throttle ramp: players' vehicles use the parameter.
    ThrottleFraction = Params->SplineThrottle_MultTreshold;
    AIConfig* config = AIConfig::GetInstance();
    const bool computer = Owner && !Owner->LocalHuman && !Owner->SpecialHuman;
    // Only computer drivers take the ramp of their own driver record; local and special humans
    // keep the general parameter set above.
    if (config && computer) ThrottleFraction = config->FindDriver(Owner->m_oDriver.Get64()).SplineThrottle_MultTreshold;
    // Kept apart from ThrottleFraction because it serves as a measure of pace: FindCarToPass
    // compares it between two drivers. The vehicle's own speed parameter, if it has one, replaces
    // it just below.
    OwnThrottleFraction = ThrottleFraction;
    const CXR_PhysicsComponent* physics = GetPhysics();
    const CVehicleCfg* participant = physics ? physics->GetConfig() : nullptr;
    if (computer && participant && participant->HasAISpeedParameter())
        OwnThrottleFraction = participant->m_fAISpeedParameter;
    if (const CXR_PhysicsComponent* p = GetPhysics()) {
        // What the tyres can give: gravity times the grip, less for braking on AI tyres.
        MaxAcceleration = 0.5f * kGravity * m_oGrip.Lateral;
        // The floor of 0.1 keeps the braking time estimates finite when the grip record gives no
        // braking.
        MaxDeceleration = std::max(0.1f, m_oGrip.Braking);
        (void)p;
    }
    Initialised = true;
    BuildStates();
}

void CXR_AIComponent::Reset()
{
    // With compute off the speeds from Initialise stay and only the mode of each line is set
    // again, so a reset does not pay for the two passes over the samples.
    BuildSpeedProfiles(2, false);
    LastSteerAngle = 0.0f;
    FlagByte = false;
    m_bVehicleCollision = false;
    StartMark = 0.0f;
    for (uint8_t& b : LastInput) b = 0;
    BrakeOnTime = HandbrakeOnTime = 0.0f;
    StoppedSteps = 0;
    MoveTargetAtStart = Params->MoveTargetAtStart;
    TargetMoveMark = 0.0f;
    DelayedHandOver = false;
    CXR_PhysicsComponent* p = GetPhysics();
    if (p) Follower.Reset(CurrentSpline(), p->m_oReference.m_vPos);
    const uint16_t flags = p ? p->GetState() : 0;
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    // The order of these tests decides: the no-rival flag wins over a remote owner, and a remote
    // owner over the human flag. A vehicle with none of them falls through to the computer driver.
    if (flags & kFlagNoRival) {
        SetHumanDriven();
        EnterHumanControlled();
    } else if (Owner && Owner->Remote) {
        SetHumanDriven();
        EnterRemoteGhost();
    } else if ((flags & kFlagHuman) && s_computerDrivesPlayers && Owner && Owner->LocalHuman) {
        // The player's car driven by its computer driver from the grid to the finish: no
        // hand-over, the keys and pads left out (an AI-driven car reads no local input).
        SetAIDriven();
        EnterStart();
    } else if ((flags & kFlagHuman) && settings && settings->eStartType == CAbsRaceSettings::ERunning) {
        // In a running start the computer drives the human's car first. Update hands it over once
        // RaceTime passes this mark by more than 5: with a mark of 12, on the first step after 17.
        HandOverMark = RaceTime;
        DelayedHandOver = true;
        SetAIDriven();
        EnterStart();
    } else if (flags & kFlagHuman) {
        SetHumanDriven();
        EnterHumanControlled();
    } else {
        SetAIDriven();
        EnterStart();
    }
}

// Switches the physics to the computer's set if there is one to switch to, otherwise only swaps
// the two driver flags. Either way the tyre multiplier is set afterwards from the track's grip for
// this vehicle in the current wetness.
void CXR_AIComponent::SetAIDriven()
{
    CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    // A vehicle already driven with the computer's set keeps its build.
    const bool built = p->IsAIDriven() && !p->IsPlayerDriven() && p->GetActiveSet() == p->GetAISet();
    if ((p->GetPlayerSet() || p->GetAISet()) && !built) p->SetControlMode(CXR_PhysicsComponent::kModeAI, nullptr);
    else {
        p->ClearStateBits(kFlagHuman);
        p->SetStateBits(kFlagAI);
    }
    const float grip = m_pTrackData && Owner ? m_pTrackData->GetGrip(Owner->m_oVehicle, Wet) : 1.0f;
    p->SetTyreEfficiencyMultiplier(grip);
}

// The counterpart of SetAIDriven. The multiplier goes back to 1 so that a grip value meant for the
// computer driver does not stay on a car a human takes over.
void CXR_AIComponent::SetHumanDriven()
{
    CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    const bool built = p->IsPlayerDriven() && !p->IsAIDriven() && p->GetActiveSet() == p->GetPlayerSet();
    if ((p->GetPlayerSet() || p->GetAISet()) && !built) p->SetControlMode(CXR_PhysicsComponent::kModePlayer, nullptr);
    else {
        p->ClearStateBits(kFlagAI);
        p->SetStateBits(kFlagHuman);
    }
    p->SetTyreEfficiencyMultiplier(1.0f);
}

void CXR_AIComponent::Update(uint32_t* seed, float step)
{
    // The pointer is kept, not the value, so the seed has to stay alive for as long as this
    // component may draw numbers.
    m_pSeed = seed;
    ++m_uiStep;
    // A step of zero or less keeps the last good step time, which later turns seconds into a
    // number of steps.
    StepTime = step > 0.0f ? step : StepTime;
    CXR_PhysicsComponent* p = GetPhysics();
    // The states write only the controls they need, so what the last step pressed is released
    // first. A human's input is left alone, since it does not come from here.
    if (p && p->IsAIDriven()) ClearInput();
    bool end = false;
    // Has to run before the states step, because they steer at TargetSample and use EndOfLine,
    // which FindTarget sets.
    TargetSample = FindTarget(end);
    const int raceState = m_pRace ? m_pRace->GetCurrentStateType() : 0;
    // Standing still is not counted in race states 1 and 2, so a wait there does not make the car
    // look stuck.
    if (raceState != 1 && raceState != 2) CountStopped();
    if (DelayedHandOver && RaceTime > HandOverMark + 5.0f) {
        DelayedHandOver = false;
        SetHumanDriven();
        EnterHumanControlled();
    }
    m_oFSM.Step();
    // Cleared only after the states have stepped, so a collision reported since the last update is
    // seen by them for exactly one step.
    m_bVehicleCollision = false;
    CollisionWord = 0;
    // Runs last so that it records what the states wrote. LastInput keeps those values through the
    // next step's ClearInput, and other drivers read it too.
    RecordInput();
}

void CXR_AIComponent::RecordInput()
{
    uint8_t now[10];
    for (int i = 0; i < 10; ++i) now[i] = GetInput(i);
    // The time is taken only on the change from released to pressed. Holding the pedal keeps the
    // time of the first press.
    if (now[kBrake] && !LastInput[kBrake]) BrakeOnTime = RaceTime;
    if (now[kHandbrake] && !LastInput[kHandbrake]) HandbrakeOnTime = RaceTime;
    for (int i = 0; i < 10; ++i) LastInput[i] = now[i];
}

void CXR_AIComponent::EnterWaitToRespawn(int offset)
{
    const CXR_PlayComponent* play = GetPlayComponent();
    // The place is noted before the state changes. The play component's sample is preferred, and
    // the follower's stands in when there is no play component.
    RespawnSample = play ? play->GetCurrentSample() : Follower.GetCurrentSample();
    RespawnOffset = offset;
    m_oFSM.ChangeStateByName("WaitToRespawn");
}

// Counts steps in a row, not seconds: a single step at 2 or faster starts again from 0.
void CXR_AIComponent::CountStopped() { StoppedSteps = GetSpeed() < kStoppedSpeed ? StoppedSteps + 1 : 0; }

// --- Lines and aim

void CXR_AIComponent::SelectLine(int line)
{
    // A line that is not loaded changes nothing, so CurrentLine stays a valid index whenever there
    // are lines.
    if (line < 0 || line >= LineCount) return;
    CurrentLine = line;
    Follower.Initialize(Lines[line], this, GetPosition());
}

void CXR_AIComponent::UpdateFollower(int maxSampleMoves)
{
    const CXR_SampledSpline* line = CurrentSpline();
    if (!line) return;
    const ZUN::GVector3 at = GetPosition();
    const CXR_SplineInfo* s = Follower.GetCurrentSample();
    // A follower still on another line, or on none, has no neighbours to walk from and is placed
    // anew from the vehicle's position.
    if (!s || Follower.GetSpline() != line) {
        Follower.Initialize(line, this, at);
        return;
    }
    const ZUN::GVector3 d = at - s->m_vPosition;
    // 40000 is 200 squared. Farther than that from its sample, as after a respawn, the follower
    // starts over instead of walking there in at most maxSampleMoves steps.
    if (d.LengthSq() > 40000.0f) Follower.Reset(line, at);
    else Follower.Update(at, maxSampleMoves);
}

const CXR_SplineInfo* CXR_AIComponent::FindTarget(bool& end)
{
    end = false;
    if (!CurrentSpline() || !Follower.GetCurrentSample()) return nullptr;
    int k = Params->NodesAtSpeedZero;
    if (MoveTargetAtStart) {
        if (TargetMoveMark <= 0.0f) {
            // Until RaceTime passes 10 the aim stays 30 samples ahead. The step that passes it
            // sets the mark, and the blend below then starts at the same 30, so the aim does not
            // jump.
            if (RaceTime > 10.0f) TargetMoveMark = RaceTime;
            else k = 30;
        }
        if (TargetMoveMark > 0.0f) {
            // Blends from 30 samples to NodesAtSpeedZero over 2 seconds. With NodesAtSpeedZero 4
            // and the mark at 10, RaceTime 11 gives 4 + int(1 * 0.5 * 26) = 17.
            if (RaceTime < TargetMoveMark + 2.0f)
                k = Params->NodesAtSpeedZero +
                    int((TargetMoveMark + 2.0f - RaceTime) * 0.5f * float(30 - Params->NodesAtSpeedZero));
            else MoveTargetAtStart = false;
        }
    }
    // The faster the vehicle goes, the farther ahead it aims, which keeps the steering calm at
    // speed. At rest only k remains.
    const int n = int(GetSpeed() * Params->GetTarget_SpeedFactor) + k;
    const CXR_SplineInfo* sample = nullptr;
    const CXR_SampledSpline* spline = nullptr;
    end = Follower.GetAdjacentCrossSpline(n, sample, spline);
    EndOfLine = end;
    return sample;
}

void CXR_AIComponent::LeaveStartLine()
{
    if (CurrentLine != 1 || !EndOfLine) return;
    if (UseAlternativeLines) SelectLine(Random() < 0.5f ? 3 : 2);
    else SelectLine(0);
}

// --- Speed profiles

void CXR_AIComponent::BuildSpeedProfiles(int mode, bool compute)
{
    const CXR_PhysicsComponent* p = GetPhysics();
    for (int i = 0; i < LineCount; ++i) {
        // Computing sets the given mode and fills the speeds. Otherwise the mode merely follows
        // who drives at the moment, and the speeds stay as they are.
        if (compute) {
            Profiles[i].Mode = mode;
            BuildSpeedProfile(i);
        } else {
            Profiles[i].Mode = p && p->IsAIDriven() ? 1 : 0;
        }
    }
}

// Zones are ranges of distance to the end of the line, both limits included, and the first match
// in the list wins where zones overlap. No track data, no list or no match gives 1, which changes
// nothing.
float CXR_AIComponent::ZoneMultiplier(int line, float distance, bool braking) const
{
    if (!m_pTrackData) return 1.0f;
    const AITrackData::ZoneList* zones = m_pTrackData->FindZones(line, Category);
    if (!zones) return 1.0f;
    for (const AISpeedZone& z : zones->Zones)
        if (distance <= z.Upper && distance >= z.Lower)
            return braking ? (Wet ? z.WetBrake : z.DryBrake) : (Wet ? z.WetSpeed : z.DrySpeed);
    return 1.0f;
}

// Works in two passes: first each sample gets the speed its own bend allows, then a walk from the
// end lowers samples that are too fast to brake for what follows. The grip, the wetness and the
// zones have to be set before.
void CXR_AIComponent::BuildSpeedProfile(int line)
{
    if (line < 0 || line >= LineCount) return;
    const CXR_SampledSpline& spline = *Lines[line];
    Profile& p = Profiles[line];
    const int count = spline.GetSampleCount();
    // Writing by sample index is only valid while the arrays have the size Initialise gave them.
    if (count <= 0 || int(p.Speeds.Count()) != count) return;
    const bool closed = spline.IsClosed();
    const float mu = m_oGrip.Lateral;
    const float braking = m_oGrip.Braking;
    ++m_uiCurvatureGeneration;
    for (int i = 0; i < count; ++i) {
        // The circle through the samples 10 before and 10 after.
        const float k = RacingLineShaper::SampleCurvature(spline, i);
        p.Curvature[size_t(i)] = k;
        // The ground's slope from the neighbouring samples: steep samples are driven as if bent.
        const CXR_SplineInfo& s = spline.GetSample(i);
        const CXR_SplineInfo* next = spline.GetSampleAtOffset(&s, 1);
        const CXR_SplineInfo* prev = spline.GetSampleAtOffset(&s, -1);
        // The last sample of an open line has no next one and takes the direction from the
        // previous one. A line of a single sample counts as level.
        ZUN::GVector3 along = next ? next->m_vPosition - s.m_vPosition
                                   : (prev ? s.m_vPosition - prev->m_vPosition : ZUN::GVector3{0.0f, 0.0f, 1.0f});
        const float len = along.Length();
        const float flat = HorizontalLength(along);
        // The cosine of the slope: 1 on level ground, and 0.8 where the line climbs 3 over 4 of
        // flat distance. Two samples at the same place would divide by zero and count as level.
        p.NormalY[size_t(i)] = len > 1e-6f ? flat / len : 1.0f;

        float v;
        const float ny = p.NormalY[size_t(i)];
        // Level and practically straight: the cap of 150 is used directly, without dividing by a
        // curvature close to zero.
        if (ny > Params->NormalLimit && std::fabs(k) < 0.0001f) {
            v = 150.0f;
        } else {
            const float m = ZoneMultiplier(line, s.m_fDistanceToEnd, false);
            float kk = k;
            // On steep ground a bend gentler than 0.01 is replaced by the parameter's curvature
            // with the same sign, so slopes are taken slowly even where the line is straight.
            if (ny <= Params->NormalLimit && std::fabs(kk) < 0.01f)
                kk = kk < 0.0f ? -Params->FakePendenceInvRadius : Params->FakePendenceInvRadius;
            // Grip holds the car while v * v * k stays below m * mu * g. With m and mu at 1 and k
            // at 0.02 that is sqrt(9.81 / 0.02), about 22.1.
            v = std::fabs(kk) > 1e-6f ? std::min(150.0f, std::sqrt(m * mu * kGravity / std::fabs(kk))) : 150.0f;
        }
        p.Speeds[size_t(i)] = v;
    }
    // Backward pass: no sample faster than braking to the next one allows.
    for (int i = count - 1; i >= 0; --i) {
        const int j = (i + 1) % count;
        // The last sample of an open line has nothing to brake for and keeps its bend speed. On a
        // closed line it brakes for sample 0.
        if (!closed && i == count - 1) continue;
        const ZUN::GVector3 d3 = spline.GetSample(j).m_vPosition - spline.GetSample(i).m_vPosition;
        const float d = d3.Length();
        const float b = ZoneMultiplier(line, spline.GetSample(i).m_fDistanceToEnd, true);
        const float vj = p.Speeds[size_t(j)];
        // The walk goes backwards so that vj is already lowered when sample i needs it. With d =
        // 2, a braking product of 10 and vj = 20, sample i may go at most sqrt(420), about 20.5.
        const float u = std::sqrt(d * (b * braking * 1.32f) + vj * vj);
        if (p.Speeds[size_t(i)] > u) p.Speeds[size_t(i)] = u;
    }
    p.Valid = true;
}

// The -1 for an unknown line or index cannot be mistaken for a speed limit, since computed speeds
// are not negative.
float CXR_AIComponent::GetProfileSpeed(int line, int index) const
{
    if (line < 0 || line >= LineCount || index < 0 || size_t(index) >= Profiles[line].Speeds.Count()) return -1.0f;
    return Profiles[line].Speeds[size_t(index)];
}

// Outside the line the curvature is 0, so callers treat an unknown place as straight.
float CXR_AIComponent::GetCurvature(int line, int index) const
{
    if (line < 0 || line >= LineCount || index < 0 || size_t(index) >= Profiles[line].Curvature.Count()) return 0.0f;
    return Profiles[line].Curvature[size_t(index)];
}

float CXR_AIComponent::GetTargetSpeed() const
{
    const CXR_SampledSpline* line = CurrentSpline();
    if (!line || !Follower.GetCurrentSample()) return 0.0f;
    const Profile& p = Profiles[CurrentLine];
    const int size = int(p.Speeds.Count());
    if (size == 0) return 0.0f;
    const int own = Follower.GetCurrentSampleIndex();
    // A quarter of a second ahead; a speed that is no finite number (a car the race is about
    // to put back) or absurd looks no farther than its own sample.
    const float speed = GetSpeed();
    // Limited to the number of samples before the conversion, because an absurd speed would not
    // fit an int. A speed of 40 looks 10 samples ahead.
    const int ahead = std::isfinite(speed) && speed > 0.0f ? int(std::min(speed * 0.25f, float(size))) : 0;
    int a = own + ahead;
    // A closed line wraps around; on an open one a look past the end falls back to the car's own
    // sample.
    if (a >= size) a = line->IsClosed() ? a % size : own;
    const float v = p.Speeds[size_t(std::min(a, size - 1))];
    if (ProfilesOnly || CanReachProfile()) return v;
    // Short of a jump the profile cannot be reached: the zone's own slowing is taken back.
    const float m = ZoneMultiplier(CurrentLine, Follower.GetCurrentSample()->m_fDistanceToEnd, false);
    // The zone factor went into the bend speed under a square root, so it comes out the same way:
    // with m = 0.81 a speed of 18 becomes 18 / 0.9 = 20.
    return m > 0.0f ? v / std::sqrt(m) : v;
}

float CXR_AIComponent::DistanceToNextJump() const
{
    const CXR_SplineInfo* at = Follower.GetCurrentSample();
    const CXR_BaseVehicleManager* vehicles = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    const CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr;
    if (!at || !play) return -1.0f;
    float best = -1.0f;
    const int count = play->GetJumpCount(CurrentLine);
    for (int i = 0; i < count; ++i) {
        // Distances fall along the line: a jump ahead has the smaller value.
        const float d = at->m_fDistanceToEnd - play->GetJump(CurrentLine, i).distance;
        // Jumps behind or level give d <= 0 and drop out. At 500 from the end, with jumps at 450
        // and 300, the distances are 50 and 200, and 50 is the answer; -1 means there is none.
        if (d > 0.0f && (best < 0.0f || d < best)) best = d;
    }
    return best;
}

// Uses the play component's sample, not the follower's, because the zones belong to the play
// rules. False if the race, the vehicle manager or the play manager is missing.
bool CXR_AIComponent::InOvertakeZone() const
{
    const CXR_PlayComponent* own = GetPlayComponent();
    const CXR_SplineInfo* at = own ? own->GetCurrentSample() : nullptr;
    const CXR_BaseVehicleManager* vehicles = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    const CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr;
    return at && play && play->InChangeZone(at->m_fDistanceToEnd);
}

// True also when no jump lies ahead or the profile is empty, so that GetTargetSpeed then uses the
// plain profile speed.
bool CXR_AIComponent::CanReachProfile() const
{
    const float d = DistanceToNextJump();
    if (d <= 0.0f) return true;
    const Profile& p = Profiles[CurrentLine];
    const int size = int(p.Speeds.Count());
    const int own = Follower.GetCurrentSampleIndex();
    if (size == 0 || own < 0) return true;
    // Samples lie 2 m apart: half the distance in samples is the middle of the run-up.
    int c = own + int(d * 0.5f);
    if (c >= size) c = own;
    const float delta = p.Speeds[size_t(c)] - GetSpeed();
    return !(delta > 0.0f && MaxAcceleration < delta / d);
}

// --- Pedals

uint8_t CXR_AIComponent::ThrottleRamp(float fraction, float target) const
{
    const float speed = GetSpeed();
    if (speed >= target) return 0;
    // Full throttle until the speed is within the given fraction of the target, then a straight
    // fall to 0. With target 40 and fraction 0.1 it is full up to 36 and 63 at 38. A fraction of 0
    // or less stops here, before it could divide by zero.
    if (speed <= (1.0f - fraction) * target || fraction <= 0.0f) return 127;
    return uint8_t(std::clamp(int(127.0f * (target - speed) / (fraction * target)), 0, 127));
}

uint8_t CXR_AIComponent::BrakeRamp(float target) const
{
    const float speed = GetSpeed();
    if (speed <= target) return 0;
    // The excess as a share of the present speed: 50 against a target of 40 gives 0.2 and a pedal
    // of 25, unless the threshold lies below 0.2 and makes it 127. The division is fine because
    // speed is above the target here.
    const float r = (speed - target) / speed;
    if (r > Params->SplineBrake_MultTreshold) return 127;
    return uint8_t(std::clamp(int(127.0f * r), 0, 127));
}

void CXR_AIComponent::FollowPedals(const CXR_SplineInfo* sample, float scale)
{
    const CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    // SpeedFactor is this driver's own pace and scale the calling state's wish; both multiply the
    // line's speed.
    const float t = SpeedFactor * GetTargetSpeed() * scale;
    if (t <= GetSpeed()) {
        SetInput(kBrake, BrakeRamp(t));
        return;
    }
    // Below the target speed but pointing well away from the aim: the handbrake brings the car
    // round, and no throttle is given in that step.
    if (SharpTurn) {
        SetInput(kHandbrake, 127);
        return;
    }
    const int line = CurrentLine;
    // The bend is judged at the sample aimed at, not where the car is, so the throttle changes
    // before the bend begins.
    const float k = sample && CurrentSpline() ? GetCurvature(line, CurrentSpline()->GetSampleIndex(sample)) : 0.0f;
    // On a straight the ramp covers only the last hundredth below the target, which is nearly full
    // throttle all the way. In bends the driver's own, usually different, fraction applies.
    SetInput(kThrottle, ThrottleRamp(std::fabs(k) < kStraight ? 0.01f : ThrottleFraction, t));
}

// --- Steering

float CXR_AIComponent::FastAcos(float x) const
{
    // Written as a negated comparison so that NaN lands here too and gives 0. Values just outside
    // the range of acos, from rounding in the dot product, are caught by the two limits.
    if (!(x >= -0.9999f)) return x < -0.9999f ? kPi : 0.0f; // NaN: no angle
    if (x > 0.9999f) return 0.0f;
    if (x < 0.9f) return std::acos(x);
    if (x < 0.99f) {
        // Interpolates between entries 0 to 7. For x = 0.95, f is about 3.89, so the result lies
        // 0.89 of the way from entry 3 to entry 4. The limit of 6 keeps i + 1 inside this part of
        // the table.
        const float f = (x - 0.9f) / (0.09f / 7.0f);
        const int i = std::min(int(f), 6);
        const float t = f - float(i);
        return m_afAcos[i] + (m_afAcos[i + 1] - m_afAcos[i]) * t;
    }
    // The curve of acos is steep near 1, hence the finer steps here. For x = 0.995, f is 19.5 and
    // the result lies halfway between entries 27 and 28.
    const float f = (x - 0.99f) / (0.01f / 39.0f);
    const int i = std::min(int(f), 38);
    const float t = std::min(f - float(i), 1.0f);
    return m_afAcos[8 + i] + (m_afAcos[8 + i + 1] - m_afAcos[8 + i]) * t;
}

void CXR_AIComponent::MoveAimOffset(float requested)
{
    // One move a step, towards the step's last request: a state that steers on its line and
    // then beside another car asks twice, and two moves would cancel each other, leaving the
    // aim where it was.
    if (m_uiAimStep == m_uiStep) AimOffset = m_fAimBase;
    else {
        m_uiAimStep = m_uiStep;
        m_fAimBase = AimOffset;
    }
    // At most 0.1 a step, so a new offset does not jerk the steering: going from 0 to 2 takes
    // about 20 steps.
    const float d = std::clamp(requested - AimOffset, -0.1f, 0.1f);
    AimOffset += d;
}

int CXR_AIComponent::SteerLaw(const CXR_SplineInfo* sample, float gain, float offset, bool tangentShift,
                              float minGain, float sharpSpeed)
{
    // Done before the tests below, so the offset moves on even in a step that ends without
    // steering.
    MoveAimOffset(offset);
    const CXR_SampledSpline* line = CurrentSpline();
    if (!sample || !line) return 0;
    const ZUN::GVector3 at = GetPosition();
    ZUN::GVector3 aim = sample->m_vPosition + sample->m_vSide * AimOffset;
    const ZUN::GVector3 direct = aim - at;
    if (tangentShift) {
        if (const CXR_SplineInfo* here = Follower.GetCurrentSample()) {
            const ZUN::GVector3 tHere = line->GetSampleUnitTangent(here);
            // How far the car has gone past its own sample. Moving the aim forward by the same
            // amount lets it glide between samples instead of jumping when the sample changes.
            const float proj = (at - here->m_vPosition).Dot(tHere);
            aim += line->GetSampleUnitTangent(sample) * proj;
        }
    }
    const ZUN::GVector3 forward = GetForward();
    const ZUN::GVector3 heading{forward.x, 0.0f, forward.z};
    const ZUN::GVector3 toAim{aim.x - at.x, 0.0f, aim.z - at.z};
    const float lh = heading.Length(), la = toAim.Length();
    float angle = 0.0f;
    // A car pointing straight up or standing on its aim has no flat direction. The angle then
    // stays 0 instead of coming from a division by zero.
    if (lh > 1e-6f && la > 1e-6f) angle = FastAcos(heading.Dot(toAim) / (lh * la));
    LastSteerAngle = angle;
    SharpTurn = angle > Params->LeaveAccAngle && GetSpeed() > sharpSpeed;
    // Small angles are left alone, or the car would weave about the line. LastSteerAngle and
    // SharpTurn are set before this return, so the pedals see fresh values.
    if (angle <= Params->FollowSplineTarget_Treshold) return 0;
    float g = gain > 0.0f ? gain : Params->AngleSteerFactor;
    g = std::max(g, minGain);
    const float speed = GetSpeed();
    float s = 1.0f;
    // Scales the steering at low speed, rising in a straight line between the two speeds. With a
    // multiplier of 0.5 and speeds of 10 and 30, a speed of 20 gives 0.75. Above the second speed
    // it stays 1.
    if (speed < Params->LowSteer_Speed1) s = Params->LowSteer_Mult;
    else if (speed <= Params->LowSteer_Speed2 && Params->LowSteer_Speed2 > Params->LowSteer_Speed1)
        s = Params->LowSteer_Mult +
            (1.0f - Params->LowSteer_Mult) * (speed - Params->LowSteer_Speed1) /
                (Params->LowSteer_Speed2 - Params->LowSteer_Speed1);
    const float t = angle * g * s;
    const int magnitude = t > 1.0f ? 127 : int(127.0f * t);
    const ZUN::GVector3 d = tangentShift ? direct : toAim;
    // The sign of the flat cross product tells on which side the aim lies: facing +z, an aim
    // towards +x gives a negative value. The plain direction is used with the tangent shift, so
    // the shift affects the size but not the side.
    return heading.z * d.x - heading.x * d.z < 0.0f ? magnitude : -magnitude;
}

void CXR_AIComponent::SteerWhenUpright(const CXR_SplineInfo* sample)
{
    // Cars never lean; a bike steers only while nearly upright: leant past 0.2 rad it lets
    // the bars go and the lean it asked for come back, or each correction would lean it
    // further until it falls.
    SetSteer(GetVehicleLean() <= GetSteeringLeanLimit() ? ComputeSteer(sample, 0.0f, 0.0f) : 0);
}

// --- Opponents

namespace {

CXR_AIComponent* AIOf(const CXR_BaseVehicle& v)
{
    GameObjectComponent* component = v.GetAIComponent();
    return component ? component->AsAIComponent() : nullptr;
}
// A vehicle without physics has no flags and so counts as neither human nor finished.
uint16_t FlagsOf(const CXR_BaseVehicle& v)
{
    const CXR_PhysicsComponent* p = v.GetPhysicsComponent();
    return p ? p->GetState() : 0;
}
float SpeedOf(const CXR_BaseVehicle& v)
{
    const CXR_PhysicsComponent* p = v.GetPhysicsComponent();
    return p ? std::fabs(p->GetSpeed()) : 0.0f;
}
bool IsHuman(const CXR_BaseVehicle& v) { return (FlagsOf(v) & CXR_AIComponent::kFlagHuman) != 0; }
float LateralOf(const CXR_BaseVehicle& v)
{
    const CXR_PlayComponent* play = v.GetPlayComponent();
    return play ? play->LateralOffset : 0.0f;
}

} // namespace

// How near an opponent must be before a pass is considered. Humans have their own fixed distances,
// the longer one while this car is almost standing.
float CXR_AIComponent::WantDistance(const CXR_BaseVehicle& other) const
{
    if (!IsHuman(other)) return Params->OvertakeDistance;
    return GetSpeed() < 5.0f ? 100.0f : 40.0f;
}

namespace {

// The gap to the other vehicle as the play rules keep it; false without play components.
bool GapTo(const CXR_BaseVehicle* self, const CXR_BaseVehicle& other, float& gap)
{
    // The gap is positive when the other vehicle is ahead and negative when it is behind; the
    // tests below depend on that sign.
    const CXR_PlayComponent* mine = self ? self->GetPlayComponent() : nullptr;
    const CXR_PlayComponent* theirs = other.GetPlayComponent();
    if (!mine || !theirs) return false;
    gap = mine->ComputeGap(*theirs);
    // Behind the start of an open line (a grid's back rows) the play rules put every car on
    // the line's first sample, level with each other: there the gap is where the two stand
    // along the way the car faces.
    if (gap == 0.0f) {
        const CXR_PhysicsComponent* a = self->GetPhysicsComponent();
        const CXR_PhysicsComponent* b = other.GetPhysicsComponent();
        if (a && b) {
            const ZUN::GVector3 d = b->m_oReference.m_vPos - a->m_oReference.m_vPos;
            const float along = PoseMath::Row(a->m_oReference.m_mRotation, 2).Dot(d);
            // Another car 8 in front along this one's heading gives 8, one as far behind gives -8.
            // A position that is not finite leaves the gap at 0.
            if (std::isfinite(along)) gap = along;
        }
    }
    return true;
}

} // namespace

bool CXR_AIComponent::WantsToOvertake(const CXR_BaseVehicle& other) const
{
    const uint16_t of = FlagsOf(other);
    if ((of & (kFlagNoRival | kFlagNoYield)) || (Owner && (FlagsOf(*Owner) & kFlagNoOvertaking))) return false;
    float gap = 0.0f;
    if (!Owner || !GapTo(Owner, other, gap)) return false;
    // A car 3 or more to the side is not in the way and needs no pass.
    if (std::fabs(LateralOf(*Owner) - LateralOf(other)) >= 3.0f) return false;
    if (!(gap >= 0.0f && gap < WantDistance(other))) return false;
    // Normally only a slower car is overtaken. A human closer than AvoidDistance is also passed
    // when just as fast or faster.
    return GetSpeed() > SpeedOf(other) || (IsHuman(other) && gap < Params->AvoidDistance);
}

bool CXR_AIComponent::StopOvertaking(const CXR_BaseVehicle& other) const
{
    float gap = 0.0f;
    if (!Owner || !GapTo(Owner, other, gap)) return true;
    // The limits are wider than those that begin a pass, so the state does not flicker at the
    // edge: with a wanted distance of 40 a pass begins below 40 and ends above 42. Having got more
    // than 6 ahead also ends it.
    return gap < -6.0f || gap > WantDistance(other) + 2.0f ||
           (SpeedOf(other) > GetSpeed() + 10.0f && gap > Params->AvoidDistance);
}

bool CXR_AIComponent::WantsToYield(const CXR_BaseVehicle& other) const
{
    if ((FlagsOf(other) & kFlagNoYield) || (Owner && (FlagsOf(*Owner) & kFlagNoOvertaking))) return false;
    float gap = 0.0f;
    if (!Owner || !GapTo(Owner, other, gap)) return false;
    const CXR_PlayComponent* play = other.GetPlayComponent();
    float left = 0.0f, right = 0.0f;
    if (play) play->GetEdgeDistances(left, right);
    // True when the opponent is too close to either border: moving over for a car that is itself
    // leaving the road is not worth it.
    const bool nearEdge = Params->OutOfTrackOpponent > left || Params->OutOfTrackOpponent > right;
    return gap > -40.0f && gap <= 0.0f && !nearEdge && SpeedOf(other) > GetSpeed();
}

bool CXR_AIComponent::StopYielding(const CXR_BaseVehicle& other) const
{
    float gap = 0.0f;
    if (!Owner || !GapTo(Owner, other, gap)) return true;
    const CXR_PlayComponent* play = other.GetPlayComponent();
    float left = 0.0f, right = 0.0f;
    if (play) play->GetEdgeDistances(left, right);
    const bool nearEdge = Params->OutOfTrackOpponent > left || Params->OutOfTrackOpponent > right;
    // Wider again than the start of yielding (-40 to 0), and this car must be at least 10 faster
    // before it stops giving way.
    return gap > 10.0f || gap < -42.0f || nearEdge || GetSpeed() >= SpeedOf(other) + 10.0f;
}

// Answers 1 for passing on the right and 0 for the left, as the steering helpers below expect.
// Positive lateral offsets lie to the left.
int CXR_AIComponent::ChooseSide(const CXR_BaseVehicle& other) const
{
    float gap = 0.0f;
    if (Owner) GapTo(Owner, other, gap);
    const CXR_PlayComponent* mine = Owner ? Owner->GetPlayComponent() : nullptr;
    const CXR_PlayComponent* theirs = other.GetPlayComponent();
    float ownLeft = 0.0f, ownRight = 0.0f, l = 0.0f, r = 0.0f;
    if (mine) mine->GetEdgeDistances(ownLeft, ownRight);
    if (theirs) theirs->GetEdgeDistances(l, r);
    // Already close: simply takes the side that needs no crossing. More room right of the other
    // than right of this car means the other is farther left, so it goes right.
    if (gap < Params->ComputeOvertake_VehicleLen) return r > ownRight ? 1 : 0;
    const float q = LateralOf(other), own = Owner ? LateralOf(*Owner) : 0.0f;
    int side = (q > 2.5f || (q >= -2.5f && q <= 2.5f && q > own)) ? 1 : 0;
    if (side == 1) {
        // Too little room on that side changes the choice only while there is still distance to
        // cross over. Closer than that, the side is kept.
        if (r < Params->ComputeOvertake_MinLateralDistance && gap > Params->ComputeOvertake_MinDistance) side = 0;
    } else if (l < Params->ComputeOvertake_MinLateralDistance && gap > Params->ComputeOvertake_MinDistance) {
        side = 1;
    }
    return side;
}

int CXR_AIComponent::AdjustSteerForOpponent(const CXR_SplineInfo* sample, const CXR_BaseVehicle& other, int side)
{
    int steer = ComputeSteer(sample, 0.0f, 0.0f);
    const bool human = IsHuman(other);
    const float M = human ? Params->Overt_Steer_Mult_Human : Params->Overt_Steer_Mult;
    const float f = human ? Params->SideDistFactorHuman : Params->SideDistFactorCpu;
    float C = M;
    if (const CXR_PhysicsComponent* op = other.GetPhysicsComponent()) {
        const CXR_PlayComponent* play = other.GetPlayComponent();
        const CXR_SampledSpline* spline = play ? play->GetSpline() : nullptr;
        const CXR_SplineInfo* s = play ? play->GetCurrentSample() : nullptr;
        if (spline && s) {
            const ZUN::GVector3 fwd = PoseMath::Row(op->m_oReference.m_mRotation, 2);
            const ZUN::GVector3 tan = spline->GetSampleUnitTangent(s);
            ZUN::GVector3 cr;
            fwd.Cross(cr, tan);
            // The length of the cross product is the sine of the angle between the opponent's
            // heading and the road. A car along the road leaves C at M; one standing across it
            // raises it to 1.3 * M.
            C = (std::min(1.0f, cr.Length()) * 0.3f + 1.0f) * M;
        }
    }
    const float speed = GetSpeed(), otherSpeed = SpeedOf(other);
    if (human && (speed - otherSpeed > 20.0f || (speed < 20.0f && RaceTime > 8.0f))) C = 0.45f;
    float gap = 0.0f;
    if (Owner) GapTo(Owner, other, gap);
    float s = 1.0f;
    // Away from the opponent the sideways push depends on spare speed, because turning harder at
    // the line's limit would lose grip. With a target of 40 and a speed of 34 it is 0.6; within 5
    // of the opponent it stays full.
    if (std::fabs(gap) > 5.0f) {
        const float target = GetTargetSpeed();
        if (speed > target) s = 0.0f;
        else if (speed < target - 10.0f) s = 1.0f;
        else s = (target - speed) / 10.0f;
    }
    const float q = LateralOf(other), own = Owner ? LateralOf(*Owner) : 0.0f;
    const CXR_PlayComponent* mine = GetPlayComponent();
    float left = 0.0f, right = 0.0f;
    if (mine) mine->GetEdgeDistances(left, right);
    const CXR_SplineInfo* here = Follower.GetCurrentSample();
    // Fades the push out towards the border: 1 from the margin inwards, 0 beyond the edge, and by
    // the cube between, so half the margin leaves only 0.125.
    auto edgeFactor = [&](float e) {
        if (e < 0.0f) return 0.0f;
        if (e >= EdgeMargin || EdgeMargin <= 0.0f) return 1.0f;
        const float r = e / EdgeMargin;
        return r * r * r;
    };
    if (side == 1) {
        // An opponent to the right of the line needs a wider move to the right. With f = 0.2 and q
        // = -1, C grows by 0.2, with 1 as the limit.
        if (f > 0.0f && q < 0.0f && std::fabs(gap) < 4.0f) C = std::min(1.0f, C - f * q);
        // No push if the opponent is already well to the left, or if the road to the right is too
        // narrow to use.
        if (q > 2.0f || (here && here->m_fRightWidth < 1.5f)) C = 0.0f;
        const float J = edgeFactor(right);
        // Pushes only until this car is Overt_Lateral_Offs to the right of the opponent; after
        // that the line's own steering remains.
        if (own - q > -Params->Overt_Lateral_Offs) steer = std::min(127, steer + int(s * C * J * 127.0f));
    } else {
        if (f > 0.0f && q > 0.0f && std::fabs(gap) < 4.0f) C = std::min(1.0f, C + f * q);
        if (q < -2.0f || (here && here->m_fLeftWidth < 1.5f)) C = 0.0f;
        const float J = edgeFactor(left);
        if (own - q < Params->Overt_Lateral_Offs) steer = std::max(-127, steer - int(s * C * J * 127.0f));
    }
    SetSteer(steer);
    return steer;
}

int CXR_AIComponent::YieldSteer(const CXR_SplineInfo* sample, const CXR_BaseVehicle& other, int side)
{
    int steer = ComputeSteer(sample, 0.0f, 0.0f);
    const float d = (Owner ? LateralOf(*Owner) : 0.0f) - LateralOf(other);
    // Adds a fixed 38 to the line's steering until the cars are far enough apart. The test at 90
    // keeps the sum within 127, as 89 + 38 is exactly 127.
    if (side == 1 && d > -Params->Overt_Lateral_Offs) steer = steer >= 90 ? 127 : steer + 38;
    else if (side == 0 && d < Params->Overt_Lateral_Offs) steer = steer <= -90 ? -127 : steer - 38;
    SetSteer(steer);
    return steer;
}

// Humans have margins of their own here, so the computer can keep a different distance from them
// than from other computer drivers.
CXR_AIComponent::CollisionRecord CXR_AIComponent::RecordFor(const CXR_BaseVehicle& other) const
{
    if (IsHuman(other))
        return {Params->CollisionWidth_Human, Params->Aggressiveness_Human, Params->SaveguardTime_Human,
                Params->LateralForecastSecs_Human};
    return {Params->CollisionWidth, Params->Aggressiveness, Params->SaveguardTime, Params->LateralForecastSecs};
}

// The value 10000 means no collision in sight. Callers compare it as a time, so it has to stay
// larger than any braking time they work out.
float CXR_AIComponent::TimeToCollision(const CXR_BaseVehicle& other, const CollisionRecord& record) const
{
    const CXR_PhysicsComponent* me = GetPhysics();
    const CXR_PhysicsComponent* op = other.GetPhysicsComponent();
    if (!me || !op || !Owner) return 10000.0f;
    float gap = 0.0f;
    GapTo(Owner, other, gap);
    const float speed = GetSpeed(), otherSpeed = SpeedOf(other);
    auto straightAt = [](const CXR_BaseVehicle& v) {
        const CXR_AIComponent* ai = AIOf(v);
        const CXR_SplineInfo* s = ai ? ai->Follower.GetCurrentSample() : nullptr;
        return !s || std::fabs(ai->GetCurvature(ai->CurrentLine, ai->Follower.GetCurrentSampleIndex())) < kStraight;
    };
    const bool bothStraight = straightAt(*Owner) && straightAt(other);
    // In a bend the straight line ahead of the car misses a distant opponent, so the gap along the
    // road is used: 30 at 10 faster gives 3. A human slower than 10 is left to the test along the
    // car's heading.
    if (gap > 15.0f && !(IsHuman(other) && otherSpeed < 10.0f) && !bothStraight) {
        const float dv = speed - otherSpeed;
        if (dv > 0.0001f && std::fabs(LateralOf(*Owner) - LateralOf(other)) < record.CollisionWidth * 0.5f)
            return gap / dv;
        return 10000.0f;
    }
    const ZUN::GVector3 fwd = PoseMath::Row(me->m_oReference.m_mRotation, 2);
    const ZUN::GVector3 side = PoseMath::Row(me->m_oReference.m_mRotation, 0);
    // The closing speed along this car's heading. Zero or less means it is not catching up, and it
    // also guards the division below.
    const float m = fwd.Dot(me->m_oReference.m_vSpeed - op->m_oReference.m_vSpeed);
    if (m <= 0.0001f) return 10000.0f;
    const float a = fwd.Dot(op->m_oReference.m_vPos - me->m_oReference.m_vPos);
    if (a <= 0.0f) return 10000.0f;
    const float t = a / m;
    ZUN::GVector3 where = op->m_oReference.m_vPos;
    // Judges a moving opponent by where it will be across the road a little later. One slower than
    // 5 is taken where it stands.
    if (otherSpeed > 5.0f) where += op->m_oReference.m_vSpeed * record.LateralForecastSecs;
    const float lateral = std::fabs(side.Dot(where - me->m_oReference.m_vPos));
    return lateral < record.CollisionWidth * 0.5f ? t : 10000.0f;
}

bool CXR_AIComponent::WillCollide(const CXR_BaseVehicle& other, const CollisionRecord& record) const
{
    const float speed = GetSpeed(), otherSpeed = SpeedOf(other);
    if (!(speed > otherSpeed)) return false;
    const float t = TimeToCollision(other, record);
    if (!(t > 0.0f)) return false;
    // Compares the time needed to slow down, plus a reserve, with the time to contact. With 40
    // against 30, an aggressiveness of 1, a deceleration of 10 and a reserve of 0.5, it is true
    // for contacts sooner than 1.5. More aggressiveness brakes later.
    return (speed - record.Aggressiveness * otherSpeed) / std::max(0.1f, MaxDeceleration) + record.SaveguardTime > t;
}

// Returns the first colliding vehicle in list order, which need not be the nearest. Drivers
// flagged against overtaking or avoiding get none.
CXR_BaseVehicle* CXR_AIComponent::FindAvoidTarget() const
{
    if (!Owner || (FlagsOf(*Owner) & (kFlagNoOvertaking | kFlagNoAvoiding))) return nullptr;
    for (int i = 0; i < VehicleCount(); ++i) {
        CXR_BaseVehicle* v = Vehicles()[i];
        if (!v || v == Owner) continue;
        float gap = 0.0f;
        if (!GapTo(Owner, *v, gap) || !(gap > -5.0f && gap < 500.0f)) continue;
        if (WillCollide(*v, RecordFor(*v))) return v;
    }
    return nullptr;
}

bool CXR_AIComponent::OpponentJustAhead(const CXR_BaseVehicle& other, const CollisionRecord& record) const
{
    const CXR_PhysicsComponent* me = GetPhysics();
    const CXR_PhysicsComponent* op = other.GetPhysicsComponent();
    if (!me || !op || GetSpeed() <= 15.0f) return false;
    const ZUN::GVector3 d = op->m_oReference.m_vPos - me->m_oReference.m_vPos;
    const float ahead = PoseMath::Row(me->m_oReference.m_mRotation, 2).Dot(d);
    const float side = std::fabs(PoseMath::Row(me->m_oReference.m_mRotation, 0).Dot(d));
    // The width is 40 percent of the collision width, narrower than in TimeToCollision, so only a
    // car squarely in front counts.
    return ahead >= 0.0f && ahead <= 10.0f && side < record.CollisionWidth * 0.5f * 0.8f;
}

// Matches the opponent's speed instead of the line's: throttle up to it when slower, both brakes
// down to it when faster. At 10 or slower it does not brake, so the car does not come to rest
// beside a standing one.
void CXR_AIComponent::OvertakePedals(const CXR_BaseVehicle& other, bool handbrake)
{
    const float otherSpeed = SpeedOf(other);
    if (otherSpeed > GetSpeed()) {
        if (SharpTurn) {
            if (handbrake) SetInput(kHandbrake, 127);
        } else {
            SetInput(kThrottle, ThrottleRamp(0.02f, otherSpeed));
        }
    } else if (GetSpeed() > 10.0f) {
        const uint8_t b = BrakeRamp(otherSpeed);
        SetInput(kBrake, b);
        SetInput(kHandbrake, b);
    }
}

CXR_BaseVehicle* CXR_AIComponent::FindCarToFollow() const
{
    if (!Owner || !Params) return nullptr;
    // Closer than this along the road a car in the same lane leaves no room to brake.
    const float headway = std::max(kMinFollowGap, GetSpeed() * kFollowTime);
    const float speed = GetSpeed(), lateral = LateralOf(*Owner);
    CXR_BaseVehicle* found = nullptr;
    // Starts at the headway and shrinks with each car found, so the loop ends with the nearest car
    // inside the headway, or null.
    float nearest = headway;
    for (int i = 0; i < VehicleCount(); ++i) {
        CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        if (!v || v == Owner || !GapTo(Owner, *v, gap) || !(gap > 0.0f && gap < nearest)) continue;
        if (std::fabs(LateralOf(*v) - lateral) >= Params->CollisionWidth) continue;
        // A car no slower is followed only from closer than the least gap: at the same speed
        // a car on another's bumper stays there, and the leader's first move across the road
        // is a contact that turns one of them round.
        if (!(SpeedOf(*v) < speed) && !TooCloseBehind(*v)) continue;
        nearest = gap;
        found = v;
    }
    return found;
}

// Differs from FindCarToFollow in asking for the lane alone: how fast the car ahead goes does not
// matter.
bool CXR_AIComponent::CarAheadInLane(float range) const
{
    if (!Owner || !Params) return false;
    const float lateral = LateralOf(*Owner);
    for (int i = 0; i < VehicleCount(); ++i) {
        const CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        if (!v || v == Owner || !GapTo(Owner, *v, gap) || !(gap > 0.0f && gap < range)) continue;
        if (std::fabs(LateralOf(*v) - lateral) < Params->CollisionWidth) return true;
    }
    return false;
}

bool CXR_AIComponent::MustBrakeForStopping() const
{
    if (!Owner || !Params) return false;
    const float lateral = LateralOf(*Owner), speed = GetSpeed();
    const float twice = 2.0f * std::max(1.0f, MaxDeceleration);
    for (int i = 0; i < VehicleCount(); ++i) {
        const CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        if (!v || v == Owner || !GapTo(Owner, *v, gap) || !(gap > 0.0f && gap < 200.0f)) continue;
        if (std::fabs(LateralOf(*v) - lateral) >= Params->CollisionWidth) continue;
        const float other = SpeedOf(*v);
        // The distance to come down to the other's speed, (v * v - u * u) / 2a, plus what is
        // covered while reacting. From 20 to a standstill at a deceleration of 8 it is 400 / 16 =
        // 25 before the reaction part.
        const float need = (speed * speed - other * other) / twice + speed * kStopReaction;
        if (need > gap - kParkGap) return true;
    }
    return false;
}

CXR_BaseVehicle* CXR_AIComponent::FindCarAlongside() const
{
    if (!Owner || !Params) return nullptr;
    const float lateral = LateralOf(*Owner), room = kSideBySide * Params->CollisionWidth;
    CXR_BaseVehicle* found = nullptr;
    // Starts at the room two cars need side by side, so a car that already has that room is not
    // reported. Of the others the closest across the road wins, ahead or behind.
    float nearest = room;
    for (int i = 0; i < VehicleCount(); ++i) {
        CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        if (!v || v == Owner || !GapTo(Owner, *v, gap) || !(std::fabs(gap) < kAlongside)) continue;
        const float across = std::fabs(LateralOf(*v) - lateral);
        if (across < nearest) {
            nearest = across;
            found = v;
        }
    }
    return found;
}

CXR_BaseVehicle* CXR_AIComponent::FindCarToGoRound(float& offset) const
{
    const CXR_SplineInfo* here = Follower.GetCurrentSample();
    if (!Owner || !Params || !here) return nullptr;
    const float lateral = LateralOf(*Owner);
    CXR_BaseVehicle* found = nullptr;
    float nearest = kRoundRange;
    for (int i = 0; i < VehicleCount(); ++i) {
        CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        if (!v || v == Owner || !GapTo(Owner, *v, gap) || !(gap > 0.0f && gap < nearest)) continue;
        if (std::fabs(LateralOf(*v) - lateral) >= Params->CollisionWidth || !(SpeedOf(*v) < kStandingSpeed)) continue;
        // Only a car that has stood on its own for a while: one held up in a queue (the back
        // of a grid waiting for the pack to leave) counts no standing time, and moves off.
        const CXR_AIComponent* theirs = AIOf(*v);
        // Turns the standing time from seconds into steps, since the other driver counts steps.
        // The fallback of 0.04 avoids dividing by zero before a step time is known.
        const float step = StepTime > 0.0f ? StepTime : 0.04f;
        if (!theirs || !theirs->StoppedLongerThan(int(kStandingFor / step))) continue;
        nearest = gap;
        found = v;
    }
    // Only the nearest standing car is considered. If there is no room beside it the answer is
    // null and offset keeps its old value.
    return found && RoomBeside(*found, offset) ? found : nullptr;
}

bool CXR_AIComponent::RoomBeside(const CXR_BaseVehicle& other, float& offset) const
{
    const CXR_SplineInfo* here = Follower.GetCurrentSample();
    if (!Owner || !Params || !here) return false;
    // The road's room either side of the line (the side vector points to the left border),
    // less the car's half-width and a margin.
    const float half = GetPhysics() ? GetPhysics()->m_fSideToCMDistance : 1.0f;
    const float left = here->m_fLeftWidth - half - 0.5f, right = here->m_fRightWidth - half - 0.5f;
    // Across the racing line it steers by, as the play rules' offsets are across the stage's.
    const float line = LineLateral();
    const float theirs = LateralOf(other) - line, apart = kSideBySide * Params->CollisionWidth;
    // The side this car is already on is tried first, so it does not cross behind the other
    // without need.
    const float nearSide = LateralOf(*Owner) - line >= theirs ? 1.0f : -1.0f;
    for (const float side : {nearSide, -nearSide}) {
        const float want = theirs + side * apart;
        // Positive is left. With the other at 1 and 3 needed, the places are 4 and -2: if the left
        // allows only 3.5, the right is taken as long as it has 2.
        if (want <= left && want >= -right) {
            offset = want;
            return true;
        }
    }
    return false;
}

CXR_BaseVehicle* CXR_AIComponent::FindCarToPass(float& offset) const
{
    if (!Owner || !Params || !Follower.GetCurrentSample()) return nullptr;
    if (FlagsOf(*Owner) & (kFlagNoOvertaking | kFlagFinished)) return nullptr;
    const float target = SpeedFactor * GetTargetSpeed();
    CXR_BaseVehicle* found = nullptr;
    float nearest = kPassRange;
    for (int i = 0; i < VehicleCount(); ++i) {
        CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        // Reaches a little behind this car as well, so a car just being passed stays the target
        // until it is kPassClear back.
        if (!v || v == Owner || !GapTo(Owner, *v, gap) || !(gap > -kPassClear && std::fabs(gap) < nearest)) continue;
        // A moving car: one standing is gone round (FindCarToGoRound), and on the grid
        // before the start every car stands.
        if ((FlagsOf(*v) & (kFlagNoYield | kFlagFinished)) || !(SpeedOf(*v) >= kStandingSpeed)) continue;
        // Held up: it runs slower than the line lets this driver run. A car already moved
        // out beside it (no longer in its lane) keeps on past it at half the margin, so that
        // a pass once begun is not given up and taken again step by step.
        const float margin = InLineWith(*v) ? kPassMargin : 0.5f * kPassMargin;
        if (!(SpeedOf(*v) + margin < target)) continue;
        // Only a driver of less pace (a wider throttle ramp in the bends, a lower speed
        // factor), not one slowed a moment by a slide or a touch, and not one held up by a
        // car ahead of it: in a queue the whole file would pull out into a bend together.
        // A player's car is judged by its speed alone.
        const CXR_AIComponent* theirs = AIOf(*v);
        if (theirs && (FlagsOf(*v) & kFlagAI)) {
            // Other computer drivers must be slower by nature, by the ramp or by the speed factor,
            // and by at least kPaceStep, so two equal drivers do not keep passing each other.
            if (!(theirs->OwnThrottleFraction > OwnThrottleFraction + kPaceStep ||
                  theirs->SpeedFactor < SpeedFactor - kPaceStep))
                continue;
            if (theirs->FindCarToFollow()) continue;
            // Nor one on full throttle: out of a bend or from the grid every car is below its
            // line's speed, and the one ahead goes as fast as it can.
            if (theirs->LastInput[kThrottle] >= kPassThrottle) continue;
        }
        nearest = std::fabs(gap);
        found = v;
    }
    if (!found || !RoomBeside(*found, offset)) return nullptr;
    // The pass line clear of every other car from beside this one to kPassRange past the
    // car passed: in a pack a pass only moves the rubbing one place along.
    float reach = 0.0f;
    GapTo(Owner, *found, reach);
    // RoomBeside gives an offset from the racing line. Adding the line's own place turns it into
    // the play rules' offset, which LateralOf uses for the other cars.
    const float line = offset + LineLateral();
    for (int i = 0; i < VehicleCount(); ++i) {
        const CXR_BaseVehicle* v = Vehicles()[i];
        float gap = 0.0f;
        if (!v || v == Owner || v == found || !GapTo(Owner, *v, gap)) continue;
        if (gap > -kAlongside && gap < reach + kPassRange && std::fabs(LateralOf(*v) - line) < Params->CollisionWidth)
            return nullptr;
    }
    return found;
}

float CXR_AIComponent::LineLateral() const
{
    const CXR_SplineInfo* here = Follower.GetCurrentSample();
    if (!Owner || !here) return 0.0f;
    // The car's own offset from the racing line, across the line's sample.
    const ZUN::GVector3 off = GetPosition() - Follower.GetProjectedPoint();
    // The car's offset less its distance from the racing line is the line's own place across the
    // road: a car at 3 and 1 to the left of its line puts the line at 2.
    const float fromLine = off.x * here->m_vSide.x + off.y * here->m_vSide.y + off.z * here->m_vSide.z;
    return std::isfinite(fromLine) ? LateralOf(*Owner) - fromLine : 0.0f;
}

bool CXR_AIComponent::InLineWith(const CXR_BaseVehicle& other) const
{
    return Owner && Params && std::fabs(LateralOf(other) - LateralOf(*Owner)) < Params->CollisionWidth;
}

// Only ever makes the car slower: at or below the wanted speed the pedals stay as they are, and a
// harder brake already set is kept.
void CXR_AIComponent::SlowTo(float speed)
{
    const uint8_t brake = BrakeRamp(speed);
    if (brake == 0) return;
    SetInput(kThrottle, 0);
    SetInput(kHandbrake, 0);
    SetInput(kBrake, std::max(brake, GetInput(kBrake)));
}

void CXR_AIComponent::KeepBeside(const CXR_BaseVehicle& other)
{
    const CXR_PlayComponent* play = Owner ? Owner->GetPlayComponent() : nullptr;
    const CXR_SplineInfo* here = Follower.GetCurrentSample();
    if (!play || !here || !Params) return;
    // Across the racing line it steers by, as the play rules' offsets are across the stage's.
    const float line = LineLateral();
    const float own = LateralOf(*Owner) - line, theirs = LateralOf(other) - line;
    const float side = own >= theirs ? 1.0f : -1.0f;
    float want = theirs + side * kSideBySide * Params->CollisionWidth;
    // Within the road, the car's half-width and a margin from its borders (the side vector
    // points to the left border).
    const float half = GetPhysics() ? GetPhysics()->m_fSideToCMDistance : 1.0f;
    const float left = here->m_fLeftWidth - half - 0.5f, right = here->m_fRightWidth - half - 0.5f;
    // The borders are raised to at least 0 because std::clamp needs its lower limit not above its
    // upper one, which a road narrower than the car would break. There the car goes for the line
    // itself.
    want = std::clamp(want, -std::max(0.0f, right), std::max(0.0f, left));
    SetSteer(ComputeSteer(TargetSample, 0.0f, want));
    float gap = 0.0f;
    // From a standstill both go: a car waiting beside another for the pack ahead to leave
    // would otherwise never move off.
    if (GetSpeed() > kLiftAbove && GapTo(Owner, other, gap) && gap >= 0.0f) {
        // Only a car level with the other or behind it lifts, so the one in front keeps its
        // throttle and the pair comes apart.
        SetInput(kThrottle, 0);
        SetInput(kHandbrake, 0);
    }
}

bool CXR_AIComponent::TooCloseBehind(const CXR_BaseVehicle& other) const
{
    float gap = 0.0f;
    // Below kMinFollowGap / kFollowTime the time headway is shorter than the least gap. Slow cars
    // may therefore stand close together in a queue without this turning true.
    return GetSpeed() > kMinFollowGap / kFollowTime && GapTo(Owner, other, gap) && gap > 0.0f && gap < kMinFollowGap;
}

void CXR_AIComponent::BrakeBehind(const CXR_BaseVehicle& other)
{
    uint8_t brake = BrakeRamp(SpeedOf(other));
    const bool tooClose = TooCloseBehind(other);
    if (brake == 0 && !tooClose) return;
    // Too close behind, it brakes the harder the closer it is: lifting alone leaves it on
    // the other's bumper when both brake for a bend.
    float gap = 0.0f;
    // At half of kMinFollowGap this gives 63 of 127, and the full pedal at no gap at all. The
    // stronger of this and the speed ramp is used.
    if (tooClose && GapTo(Owner, other, gap))
        brake = std::max(brake, uint8_t(127.0f * std::clamp(1.0f - gap / kMinFollowGap, 0.0f, 1.0f)));
    // The foot brake alone: the handbrake locks the rear wheels, and at speed, in a bend or
    // beside another car, that spins the car off the road.
    SetInput(kThrottle, 0);
    SetInput(kHandbrake, 0);
    if (brake) SetInput(kBrake, std::max(brake, GetInput(kBrake)));
}

// --- Vehicle state tests

bool CXR_AIComponent::OnCurve() const
{
    return Follower.GetCurrentSample() &&
           std::fabs(GetCurvature(CurrentLine, Follower.GetCurrentSampleIndex())) >= kStraight;
}

float CXR_AIComponent::MaxCurvatureAhead() const
{
    const CXR_SampledSpline* line = CurrentSpline();
    if (!line || !Follower.GetCurrentSample()) return 0.0f;
    const int sample = Follower.GetCurrentSampleIndex();
    CurveAhead& last = m_oCurveAhead;
    // The walk below runs only if the line, its index, the sample or the curvature generation has
    // changed. Code that writes curvature therefore has to raise the generation, or an old value
    // is returned here.
    if (last.line != line || last.lineIndex != CurrentLine || last.sample != sample ||
        last.generation != m_uiCurvatureGeneration) {
        last.value = WalkCurvatureAhead(*line, sample);
        last.line = line;
        last.lineIndex = CurrentLine;
        last.sample = sample;
        last.generation = m_uiCurvatureGeneration;
    }
    return last.value;
}

float CXR_AIComponent::WalkCurvatureAhead(const CXR_SampledSpline& line, int start) const
{
    const int count = line.GetSampleCount();
    const bool closed = line.IsClosed();
    // A curve is looked at over at most this many samples each way (a full lap of a round
    // circuit would otherwise be one curve, walked every step).
    const int window = std::min(count, kCurveWindow);
    int i = start;
    // GetCurvature's reading, its checks of the line made once for the walk.
    const float* curvature = nullptr;
    int curvatures = 0;
    if (CurrentLine >= 0 && CurrentLine < LineCount) {
        curvature = Profiles[CurrentLine].Curvature.Data();
        curvatures = int(std::min<size_t>(Profiles[CurrentLine].Curvature.Count(), size_t(INT32_MAX)));
    }
    auto k = [&](int index) { return std::fabs(index >= 0 && index < curvatures ? curvature[index] : 0.0f); };
    auto step = [&](int index, int by) {
        const int n = index + by;
        // Adding count before the second remainder makes a step back from 0 valid: -1 in 100
        // samples becomes 99, where the plain remainder would stay -1.
        if (closed) return ((n % count) + count) % count;
        return n < 0 || n >= count ? -1 : n;
    };
    if (k(i) <= kStraight) {
        // On a straight: the next curve.
        int walked = 0;
        while (i >= 0 && k(i) <= kStraight && walked++ < window) i = step(i, 1);
        // Either an open line has ended or no bend lies within the window, which both count as
        // straight ahead.
        if (i < 0 || walked > window) return 0.0f;
    } else {
        // In a curve: back to its first curved sample.
        int walked = 0;
        // Goes back first so that the answer is the sharpest point of the whole bend and does not
        // drop once the car has passed it.
        for (int b = step(i, -1); b >= 0 && k(b) > kStraight && walked++ < window; b = step(b, -1)) i = b;
    }
    float best = 0.0f;
    int walked = 0;
    // Twice the window, because the start may lie a full window behind the car and the part ahead
    // has to be covered too.
    while (i >= 0 && k(i) > kStraight && walked++ < 2 * window) {
        best = std::max(best, k(i));
        i = step(i, 1);
    }
    return best;
}

// Gives 0 for a bend of positive curvature and 1 for a negative one. A line without a bend, or an
// open line that ends first, also gives 1. At most one lap is walked, so a closed straight line
// ends the loop too.
int CXR_AIComponent::NextCurveDirection() const
{
    const CXR_SampledSpline* line = CurrentSpline();
    if (!line || !Follower.GetCurrentSample()) return 1;
    const int count = line->GetSampleCount();
    int i = Follower.GetCurrentSampleIndex();
    for (int walked = 0; walked < count; ++walked) {
        const float k = GetCurvature(CurrentLine, i);
        if (std::fabs(k) > kStraight) return k > 0.0f ? 0 : 1;
        ++i;
        if (i >= count) {
            if (!line->IsClosed()) return 1;
            i = 0;
        }
    }
    return 1;
}

// A vehicle without wheels or physics is not in the air, and a missing wheel is passed over. One
// wheel on the ground is enough for false.
bool CXR_AIComponent::AllWheelsInAir() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    if (!p || p->GetWheelCount() == 0) return false;
    for (int i = 0; i < p->GetWheelCount(); ++i)
        if (const Physics::Wheel* w = p->GetWheel(i); w && w->IsOnGround()) return false;
    return true;
}

// Without a sample from the play component there are no edge distances to trust, so the answer is
// false rather than near.
bool CXR_AIComponent::IsNearEdge(float margin) const
{
    const CXR_PlayComponent* play = GetPlayComponent();
    if (!play || !play->GetCurrentSample()) return false;
    float left = 0.0f, right = 0.0f;
    play->GetEdgeDistances(left, right);
    return margin > left || margin > right;
}

namespace {

CXR_BaseVehicle* Neighbour(const CXR_BaseVehicle* self, CXR_BaseVehicle* const* vehicles, int count, bool ahead)
{
    const CXR_PlayComponent* play = self ? self->GetPlayComponent() : nullptr;
    if (!play) return nullptr;
    const int index = ahead ? play->GetNeighbourAhead() : play->GetNeighbourBehind();
    // The index comes from the play component and points into this component's vehicle list, so it
    // is checked against the list's size. A vehicle named as its own neighbour gives none.
    if (index < 0 || index >= count || play->m_iVehicleIndex == index) return nullptr;
    CXR_BaseVehicle* v = vehicles[index];
    return v != self ? v : nullptr;
}

} // namespace

CXR_BaseVehicle* CXR_AIComponent::VehicleAhead() const { return Neighbour(Owner, Vehicles(), VehicleCount(), true); }

CXR_BaseVehicle* CXR_AIComponent::VehicleBehind() const { return Neighbour(Owner, Vehicles(), VehicleCount(), false); }

bool CXR_AIComponent::IsSliding() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    if (!p || GetSpeed() < 15.0f) return false;
    const ZUN::GVector3 v = p->m_oReference.m_vSpeed;
    const float lv = v.Length();
    if (lv < 1e-6f) return false;
    const ZUN::GVector3 f = PoseMath::Row(p->m_oReference.m_mRotation, 2);
    const float c = f.Dot(v) / lv;
    // One minus the squared cosine is the squared sine of the angle between heading and motion.
    // Above 0.01 the sine exceeds 0.1, which is a slide of about 5.7 degrees or more.
    return 1.0f - c * c > 0.010000001f;
}

// --- State records

void CXR_AIComponent::WriteState(NET::BitStream& stream) const
{
    // ReadState takes the fields in this same order and with these widths, so a change here has to
    // be made there too.
    stream.WriteInt32(StoppedSteps);
    stream.WriteBool(SharpTurn);
    stream.WriteBool(StraightArmed);
    stream.WriteBool(FlagByte);
    // Fifteen bits carry indices up to 32767. A follower without a sample, with a negative index,
    // is written as 0.
    stream.WriteUInt32Bits(uint32_t(std::max(0, Follower.GetCurrentSampleIndex())) & 0x7FFFu, 15);
    stream.WriteByte(uint8_t(CurrentLine));
    stream.WriteByte(m_oFSM.GetCurrentIndex());
    stream.WriteFloat(BrakeOnTime);
    stream.WriteFloat(HandbrakeOnTime);
    WriteKindState(stream);
}

bool CXR_AIComponent::ReadState(NET::BitStream& stream)
{
    const int32_t stopped = stream.ReadInt32();
    const bool sharp = stream.ReadBool();
    const bool armed = stream.ReadBool();
    const bool flag = stream.ReadBool();
    const int sample = int(stream.ReadUInt32Bits(15));
    const int line = stream.ReadByte();
    const uint8_t state = stream.ReadByte();
    const float brakeOn = stream.ReadFloat();
    const float handbrakeOn = stream.ReadFloat();
    // The fields are first read into locals and checked, and the members below are set only after
    // the last check, so a refused record does not leave half of it in them.
    if (stream.ReadFailed() || stopped < 0 || !std::isfinite(brakeOn) || !std::isfinite(handbrakeOn)) return false;
    if (line >= LineCount && !(LineCount == 0 && line == 0)) return false;
    const CXR_SampledSpline* spline = GetLine(line);
    if (spline ? sample >= spline->GetSampleCount() : sample != 0) return false;
    if (state != GameFSM::kNoState && state >= m_oFSM.GetCount()) return false;
    // The derived part follows the common fields, as in WriteState. It has to be read before the
    // last failure test, since it can run past the end of the stream.
    if (!ReadKindState(stream) || stream.ReadFailed()) return false;
    ApplyKindState();
    StoppedSteps = stopped;
    SharpTurn = sharp;
    StraightArmed = armed;
    FlagByte = flag;
    if (spline) {
        CurrentLine = line;
        // Puts the follower straight on the recorded sample. The index was checked against the
        // line's sample count above.
        Follower.InitializeAtSample(spline, &spline->GetSample(sample), this, GetPosition());
    }
    m_oFSM.SetCurrentByIndex(state);
    BrakeOnTime = brakeOn;
    HandbrakeOnTime = handbrakeOn;
    return true;
}

void CXR_AIComponent::SaveState(SavedState& out) const
{
    out.SavedVector = SavedVector;
    out.RaceTime = RaceTime;
    out.StoppedSteps = StoppedSteps;
    // Packs the three switches as bits 1, 2 and 4: a value of 5 means StraightArmed and FlagByte
    // set and SharpTurn clear.
    out.Flags = uint8_t((StraightArmed ? 1 : 0) | (SharpTurn ? 2 : 0) | (FlagByte ? 4 : 0));
}

// Takes back exactly what SaveState stored. The line, the follower and the current state are not
// part of it and stay as they are, unlike with ReadState.
void CXR_AIComponent::RestoreState(const SavedState& in)
{
    SavedVector = in.SavedVector;
    RaceTime = in.RaceTime;
    StoppedSteps = in.StoppedSteps;
    StraightArmed = (in.Flags & 1) != 0;
    SharpTurn = (in.Flags & 2) != 0;
    FlagByte = (in.Flags & 4) != 0;
}
