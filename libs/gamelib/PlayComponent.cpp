/*
 * Keeps one vehicle's race state: its place along the track line, its laps and sectors, its
 * challenge task, the vehicles it passes and its statistics. The line follower is the source of it
 * all: UpdateTrackProgress moves it, then derives the lap distance and the race progress from it.
 * Distances run to the end of the line, so they fall as the vehicle drives. CheckLapLine compares
 * the last two lap distances and SectorStep the last two samples, so both depend on the follower
 * having moved first. Outcomes go to the shared results record and, as numbered events, through
 * the physics component. WriteState and ReadState carry the same state as a bit record whose two
 * sides must match field for field.
 */
#include "libs/gamelib/PlayComponent.h"

#include <cmath>
#include <cstdlib>

#include "game/components/DamageComponent.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceDistanceOverride.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Random.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"

QEL_COMPONENT_CLASS_ID(CXR_PlayComponent, "PlayComponent")

// The base is never made from a data file; the car and bike kinds are.
ZUN_METADATA_DEFINE(CXR_PlayComponent, "PlayComponent")
{
    c.NoInstancer();
    c.Parent<GameObjectComponent>().StructId(ZUN::Hash64("PlayComponent"));
    c.Member("m_iVehicleIndex", &CXR_PlayComponent::m_iVehicleIndex);
    c.Member("m_oRumbleManager", &CXR_PlayComponent::m_oRumbleManager);
}

namespace {

// A jump farther than this (200 m, squared) is a teleport: the follower is seated again.
constexpr float kReseatDistanceSquared = 40000.0f;
// The wrong-way counter's ceiling, and how far the heading must point back along the line
// (the cosine) for a step to count as driving the wrong way.
constexpr uint8_t kWrongWayMax = 4;
// A cosine of -0.5 is 120 degrees, so a vehicle standing square across the line (cosine 0) does
// not count as wrong-way.
constexpr float kWrongWayCosine = -0.5f;
// Statistics below this are not carried by the state record.
constexpr float kPresentThreshold = 0.01f;
// State record widths.
constexpr int kMaskBits = 21;
constexpr int kRumbleBits = 3;
constexpr int kStartStateBits = 2;
// Written signed, because a circuit's count can be -1; five bits hold 32 different values.
constexpr int kLapBits = 5;
// Sample indexes up to 32767 fit.
constexpr int kSampleBits = 15;
// Three bits can hold 0 to 7 while the counter stops at 4, which is why ReadState checks the range
// again.
constexpr int kWrongWayBits = 3;

// Whole tenths of a second, as the results keep the statistics (a millionth more so that
// 3.4 stays 3.4 after the float product).
float Tenths(float seconds) { return float(int(seconds * 10.0f)) * 0.1f + 0.000001f; }

// Left squared to spare a root; compare it with squared limits such as kReseatDistanceSquared.
float LengthSquared(const ZUN::GVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

} // namespace

CXR_PlayComponent::CXR_PlayComponent() = default;

// The play elements and the gap array belong to this component and are released with it; the
// splines are not.
CXR_PlayComponent::~CXR_PlayComponent()
{
    RemovePlayElements();
    FreeGaps();
}

void CXR_PlayComponent::UpdateRumble(ZUN::CInputManager* input, int controller, float dt)
{
    m_oFeedback.UpdateRumble(input, controller, dt, Owner, m_pRace);
}

void CXR_PlayComponent::StopRumble(ZUN::CInputManager* input, int controller, float dt)
{
    m_oFeedback.StopRumble(input, controller, dt);
}

// Takes ownership of the element. It is initialised before it enters the list, so the loops over
// the list meet initialised elements.
void CXR_PlayComponent::AddPlayElement(PlayElement* element, const PlayElement::Settings* settings,
                                       const PlayElement::Params* params)
{
    if (!element) return;
    element->Init(this, Physics(), Owner ? Owner->GetAIComponent() : nullptr, settings, params);
    // When the list refuses the element it is deleted here, so a caller must not rely on its
    // pointer after this call.
    if (!m_apElements.PushBack(element)) MemDeleteObject(element);
}

// Searches in the order of adding and returns the first match; an element without parameters
// cannot be found.
PlayElement* CXR_PlayComponent::FindPlayElement(const ZUN::CObjectId& id) const
{
    for (PlayElement* e : m_apElements)
        if (e && e->GetParams() && e->GetParams()->Id.IsEqual(id)) return e;
    return nullptr;
}

void CXR_PlayComponent::RemovePlayElements()
{
    for (PlayElement* e : m_apElements) MemDeleteObject(e);
    m_apElements.Clear();
}

// Pointer and count are cleared together, because DetectOvertakes trusts the count alone before it
// indexes the array.
void CXR_PlayComponent::FreeGaps()
{
    MemFree(m_pfGap);
    m_pfGap = nullptr;
    m_iGapCount = 0;
}

// Fetched anew at each use and null without an owner, so callers check the result.
CXR_PhysicsComponent* CXR_PlayComponent::Physics() const { return Owner ? Owner->GetPhysicsComponent() : nullptr; }

// Without a physics component the event is dropped silently.
void CXR_PlayComponent::SendEvent(int32_t code, uintptr_t data) const
{
    if (CXR_PhysicsComponent* physics = Physics()) physics->Notify(code, data);
}

bool CXR_PlayComponent::IsRaceHolding() const { return m_pRace && m_pRace->IsHoldingVehicles(); }

bool CXR_PlayComponent::IsClosed() const { return m_pMainSpline && m_pMainSpline->IsClosed(); }

// Packs a counter into the low 16 bits and the went-back mark into bit 16: value 2 going back
// gives 0x10002. The casts through 16 bits stop a negative value from spilling into the mark: -1
// going forward gives 0xFFFF.
uintptr_t CXR_PlayComponent::CounterEvent(int value, bool wentBack)
{
    return uintptr_t(uint16_t(int16_t(value))) | (uintptr_t(wentBack ? 1 : 0) << 16);
}

// --- Set-up

void CXR_PlayComponent::Init(const CXR_SampledSpline* main, void* user, int vehicleCount, const ZUN::GVector3& start,
                             const CXR_SampledSpline* second)
{
    m_pMainSpline = main;
    m_pSecondSpline = second;
    m_pUser = user;
    m_vStartPoint = start;
    // Init may run again for another race, so the earlier array goes before a new one is made.
    FreeGaps();
    const int count = vehicleCount > 0 ? vehicleCount : 0;
    if (count > 0) {
        m_pfGap = static_cast<float*>(MemAlloc(sizeof(float) * size_t(count)));
        if (m_pfGap) {
            for (int i = 0; i < count; ++i) m_pfGap[i] = 0.0f;
            m_iGapCount = count;
        }
    }
    // Taken from the array's real size: if the allocation failed the count is 0 and no gap is
    // read.
    m_iVehicleCount = m_iGapCount;
    // With a separate start line the follower begins there and changes to the main line later, in
    // UpdateTrackProgress.
    const CXR_SampledSpline* first = second ? second : main;
    if (first && first->GetSampleCount() > 0) m_oFollower.Initialize(first, user, start);
    else m_oFollower.Construct();
    // With no previous sample SectorStep has nothing to compare, so its first call records the
    // sample and counts nothing.
    m_pPrevSample = nullptr;
}

// Seats the follower at a position and measures from there. The start distance enters both the
// join distance and the lap distance, so ResetAll has to have set it before this runs.
void CXR_PlayComponent::BindSplines(const ZUN::GVector3& position)
{
    const CXR_SampledSpline* first = m_pSecondSpline ? m_pSecondSpline : m_pMainSpline;
    if (first && first->GetSampleCount() > 0) m_oFollower.Initialize(first, m_pUser, position);
    m_ucWrongWay = 0;
    // Stays 0 when there is no start line or no joining sample is found.
    m_fJoinDistance = 0.0f;
    if (m_pSecondSpline && m_pSecondSpline->GetSampleCount() > 0 && m_pMainSpline) {
        // Where the start line joins the main line, as a lap distance.
        const CXR_SplineInfo& last = m_pSecondSpline->GetSample(m_pSecondSpline->GetSampleCount() - 1);
        if (const CXR_SplineInfo* join = m_pMainSpline->FindNearestSample(last.m_vPosition, 4.0f))
            m_fJoinDistance = join->m_fDistanceToEnd - m_fStartDistance;
    }
    UpdateLapDistance();
    // Both distances are made equal so that the jump to the new seat cannot look like a crossing
    // of the lap line.
    m_fPrevLapDistance = m_fLapDistance;
    m_pPrevSample = m_oFollower.GetCurrentSample();
}

// Sets what depends on the track's layout and timing; Reset handles the race state and leaves the
// sector fields alone.
void CXR_PlayComponent::ResetAll(float startDistance, int sectorCount, int timingMode)
{
    m_fStartDistance = startDistance;
    m_fStageStartDistance = startDistance;
    // Clamped to 0 to 254 so that it fits its byte.
    m_ucSectorCount = uint8_t(sectorCount < 0 ? 0 : (sectorCount > 254 ? 254 : sectorCount));
    // Sector 1 is the first one awaited, since the vehicle starts out in sector 0; without sectors
    // none is awaited.
    m_ucFirstSector = m_ucSectorCount ? 1 : kNoSector;
    m_ucNextSector = m_ucFirstSector;
    m_ucSectorsPassed = 0;
    m_fChallengeClock = 0.0f;
    m_bSectorPassed = false;
    m_iTimingMode = timingMode;
}

// CheckLapLine calls this at each check while the race holds its vehicles, so movement on the grid
// cannot leave a lap counted.
void CXR_PlayComponent::ResetLapCounters()
{
    // A circuit's count starts at -1 (the first crossing starts lap 0), except when the grid
    // lies before the line: that crossing starts lap 1 at once.
    const int16_t start = IsClosed() && !m_bGridBeforeLine ? -1 : 0;
    m_sLapCount = start;
    m_sHighestLap = start;
}

void CXR_PlayComponent::Reset()
{
    BoxDone = false;
    m_cPosition = 0;
    m_ucAhead = 0;
    m_ucBehind = 0;
    m_ucStartState = 2;
    // This is -1 on an open stage too, where CheckLapLine accepts the finish at count 0;
    // ResetLapCounters supplies that 0 and so has to run after this.
    m_sLapCount = -1;
    m_sHighestLap = -1;
    m_fProgressDistance = 0.0f;
    m_ucWrongWay = 0;
    m_fChallengeClock = 0.0f;
    m_pPrevSample = m_oFollower.GetCurrentSample();
    m_bOvertakeEligible = false;
    LateralOffset = 0.0f;
    m_fDistanceToFinish = 0.0f;
    m_fRaceClock = 0.0f;
    m_fWreckTimer = 0.0f;
    m_fWheelieTime = m_fStoppieTime = m_fPowerSlideTime = m_fSpinAngle = 0.0f;
    m_bWheelie = m_bStoppie = m_bSpin = m_bPowerSlide = false;
    m_uiVehiclesAhead = 0;
    m_fAverageSpeed = 0.0f;
    m_fCurrentSpeed = 0.0f;
    m_bPendingCrossing = false;
    m_bLapDone = false;
    m_iLastSplit = -1;
    // The order matters: UpdateLapDistance first saves the old distance as the previous one, so
    // the previous one is then overwritten with the new. UpdateProgress comes last because it
    // reads the lap distance and the lap count.
    UpdateLapDistance();
    m_fPrevLapDistance = m_fLapDistance;
    UpdateProgress();
    for (PlayElement* e : m_apElements)
        if (e) e->Reset();
}

// --- Track following

void CXR_PlayComponent::UpdateLapDistance()
{
    // Each call shifts the current value into the previous one, even without a spline. A second
    // call between a move and CheckLapLine would therefore hide a crossing.
    m_fPrevLapDistance = m_fLapDistance;
    if (!m_oFollower.GetSpline()) return;
    const float d = m_oFollower.GetDistanceToEnd();
    // On the start line the way still to go is the rest of this line plus the lap distance at the
    // point where it joins the main line.
    if (m_pSecondSpline && m_oFollower.GetSpline() == m_pSecondSpline) {
        m_fLapDistance = m_fJoinDistance + d;
        return;
    }
    // On a 5000 m circuit with a start distance of 100, a vehicle 600 m from the spline's end has
    // 500 m to go. At 100 m the value becomes 0 + 5000, and at 50 m it is 4950. CheckLapLine looks
    // for this jump from almost 0 to almost a whole lap.
    float lap = d - m_fStartDistance;
    // Past the line on a circuit the lap starts again: the whole lap is still to go.
    if (IsClosed() && d <= m_fStartDistance && m_pMainSpline) lap += m_pMainSpline->GetLength();
    m_fLapDistance = lap;
}

// Metres driven since the stage start: a reference of 900 with 650 m left to the end gives 250,
// and a place before the start gives a negative number. A flagged override replaces the reference.
float CXR_PlayComponent::GetStageDistance() const
{
    if (!m_oFollower.GetSpline()) return 0.0f;
    const RaceDistanceOverride* o = RaceDistanceOverride::Current();
    const float reference = o && o->Flag ? o->Distance : m_fStageStartDistance;
    return reference - m_oFollower.GetDistanceToEnd();
}

float CXR_PlayComponent::GetLineDistanceToEnd() const
{
    return m_oFollower.GetSpline() ? m_oFollower.GetDistanceToEnd() : 0.0f;
}

// A circuit's length is its spline's. For a stage a given m_fLapLength of 0 or more wins, and a
// negative one means it is worked out: a 3200 m spline gives 3000 m.
float CXR_PlayComponent::GetLapLength() const
{
    if (!m_pMainSpline) return 0.0f;
    if (IsClosed()) return m_pMainSpline->GetLength();
    // A stage's spline runs 100 m before its start and 100 m past its finish.
    return m_fLapLength >= 0.0f ? m_fLapLength : m_pMainSpline->GetLength() - 200.0f;
}

// Turns lap count and lap distance into metres of race. With a 5000 m lap, 4000 m to go and a lap
// count of 1, 1000 + 5000 gives 6000 m covered, and a 15000 m race has 9000 m left.
void CXR_PlayComponent::UpdateProgress()
{
    const float lapLength = GetLapLength();
    // Laps begun: on a start whose grid lies before the line the first crossing starts lap 1.
    const int laps = m_sLapCount - (m_bGridBeforeLine && IsClosed() ? 1 : 0);
    const float covered = (lapLength - m_fLapDistance) + float(laps) * lapLength;
    // Before the first crossing the sum is negative: at count -1 with 200 m to the line it is 4800
    // - 5000 = -200. The last valid progress is kept then.
    if (covered >= 0.0f) m_fProgressDistance = covered;
    m_fDistanceToFinish = std::fmax(0.0f, m_fTotalDistance - m_fProgressDistance);
}

// Moves the follower to the vehicle's new position, then updates the wrong-way counter, the side
// offset and the distances from it. Without a spline, or with an empty one, nothing changes.
void CXR_PlayComponent::UpdateTrackProgress(const ZUN::GVector3& position, float dt)
{
    (void)dt;
    const CXR_SampledSpline* spline = m_oFollower.GetSpline();
    const CXR_SplineInfo* sample = m_oFollower.GetCurrentSample();
    if (!spline || spline->GetSampleCount() == 0) return;
    // Saved before the follower moves, as the starting point of the movement that stands in for a
    // heading when there is no physics component.
    const ZUN::GVector3 before = m_oFollower.GetProjectedPoint();
    if (!sample || LengthSquared(position - sample->m_vPosition) > kReseatDistanceSquared) {
        m_oFollower.Reset(spline, position);
    } else {
        m_oFollower.Update(position, 0);
        // Near the start line's end the follower moves over to the main line.
        if (m_pSecondSpline && m_pMainSpline && m_oFollower.GetSpline() == m_pSecondSpline &&
            m_oFollower.GetCurrentSample() && m_oFollower.GetCurrentSample()->m_fDistanceToEnd < 4.0f) {
            const CXR_SplineInfo* join = m_pMainSpline->FindNearestSample(position);
            // If no nearby sample is found the follower starts at the main line's first sample.
            m_oFollower.SetSpline(join ? m_pMainSpline->GetSampleIndex(join) : 0, m_pUser, m_pMainSpline, position);
        }
    }
    // At a hold of 1 or more the counter is frozen, neither rising nor falling.
    if (m_fWrongWayHold < 1.0f) {
        // The vehicle's heading; without a physics vehicle, the way it moved.
        const CXR_PhysicsComponent* physics = Physics();
        ZUN::GVector3 heading = physics ? physics->m_vDirection : m_oFollower.GetProjectedPoint() - before;
        ZUN::GVector3 along = m_oFollower.GetSegment();
        const float hl = std::sqrt(LengthSquared(heading)), al = std::sqrt(LengthSquared(along));
        // A vector without length gives cosine 0, which avoids a division by zero and counts as a
        // step in the right direction.
        const float cosine = hl > 0.0f && al > 0.0f ? (heading.x * along.x + heading.y * along.y + heading.z * along.z) / (hl * al) : 0.0f;
        // The counter moves one step at a time, so a short spin does not flip it: three wrong
        // steps and one right one leave 2. Once at its ceiling of 4 it takes four right steps to
        // clear.
        if (cosine < kWrongWayCosine) {
            if (m_ucWrongWay < kWrongWayMax) ++m_ucWrongWay;
        } else if (m_ucWrongWay > 0) {
            --m_ucWrongWay;
        }
    }
    // How far the vehicle is to the side of the line.
    if (const CXR_SplineInfo* now = m_oFollower.GetCurrentSample()) {
        const ZUN::GVector3 off = position - m_oFollower.GetProjectedPoint();
        const ZUN::GVector3 side = now->m_vSide;
        // Signed: positive on the side that m_vSide points to, which GetEdgeDistances treats as
        // the right.
        LateralOffset = off.x * side.x + off.y * side.y + off.z * side.z;
    }
    // Follows the follower's move, including a change of line, and UpdateProgress in turn needs
    // the fresh lap distance.
    UpdateLapDistance();
    UpdateProgress();
}

// Measures from the vehicle's flanks, not its centre, so a negative result means that flank is
// over the edge. With widths of 5 and 5, an offset of 4.5 and a half width of 1, left is 8.5 and
// right is -0.5.
void CXR_PlayComponent::GetEdgeDistances(float& left, float& right) const
{
    const CXR_SplineInfo* sample = m_oFollower.GetCurrentSample();
    const CXR_PhysicsComponent* physics = Physics();
    const float half = physics ? physics->m_fSideToCMDistance : 0.0f;
    if (!sample) {
        left = right = 0.0f;
        return;
    }
    left = sample->m_fLeftWidth + LateralOffset - half;
    right = sample->m_fRightWidth - LateralOffset - half;
}

// Takes the worse side: 8.5 and -0.5 give 0.5 m outside, while two positive distances give 0.
// Without a sample the result is 0 as well.
float CXR_PlayComponent::GetDistanceOutside() const
{
    float left = 0.0f, right = 0.0f;
    GetEdgeDistances(left, right);
    return std::fmax(0.0f, -std::fmin(left, right));
}

// --- Lap line

bool CXR_PlayComponent::CountLap(bool checkPending, bool firstOfGrid)
{
    // Decides whether a lap that CheckLapLine has found counts, and who hears of it. The result
    // tells the caller whether the lap was counted, even where no event was sent.
    const CXR_PhysicsComponent* physics = Physics();
    const uint32_t flags = physics ? physics->GetState() : 0;
    const uint32_t quiet = kStateNoRival | kStateNoOvertakes;
    if ((!checkPending || !m_bPendingCrossing) && !firstOfGrid && (flags & quiet)) {
        // Vehicles nobody races against count their laps without telling anyone.
        const bool counted = (!Owner || Owner->ActiveFlag) && (flags & kStateNoRival) && !(flags & kStateNoOvertakes);
        if (counted) m_bLapDone = true;
        return counted;
    }
    // A pending crossing or the first crossing from a grid before the line reaches this point for
    // quiet vehicles too; the next line then keeps them from sending an event.
    m_bLapDone = true;
    if (flags & quiet) return true;
    // A computer driver's qualifying laps are not driven to time.
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    if (settings && settings->RaceType == EQualifications) {
        const CVehicleCfg* config = physics ? physics->GetConfig() : nullptr;
        // On a circuit the vehicle's configuration says whether a human drives; on a stage it is
        // the owner's LocalHuman flag.
        const bool human = IsClosed() ? (config && config->IsHuman()) : (Owner && Owner->LocalHuman);
        if (!human) {
            EstimateQualifyingLap(uint32_t(std::rand()));
            return true;
        }
    }
    // The grid's extra lap is taken off so that both kinds of start report the same numbers.
    // Normally the count runs -1, 0, 1, and the first full lap sends 1. From a grid before the
    // line it runs 0, 1, 2, and the same lap sends 2 - 1 = 1.
    SendEvent(kEventLap, uintptr_t(int32_t(m_sHighestLap - (m_bGridBeforeLine && IsClosed() ? 1 : 0))));
    m_bPendingCrossing = false;
    return true;
}

// Finds crossings of the lap line from the last movement and returns true when a new lap was
// counted. It reads the distances UpdateTrackProgress left behind, so it belongs after that call.
bool CXR_PlayComponent::CheckLapLine()
{
    if (IsRaceHolding()) {
        ResetLapCounters();
        return false;
    }
    if (Owner && !Owner->ActiveFlag) return false;
    if (m_bGridBeforeLine && m_bPendingCrossing) m_bPendingCrossing = false;

    if (!IsClosed()) {
        // A stage: finished once past the finish line's sample.
        const CXR_SplineInfo* sample = m_oFollower.GetCurrentSample();
        // The count must be 0, so a stage finishes once. With a finish distance of 100, a sample
        // 99 m from the end finishes it and one at exactly 100 does not.
        if (!sample || !(m_fFinishDistance > sample->m_fDistanceToEnd) || m_sLapCount != 0) return false;
        m_sLapCount = 1;
        m_iLastSplit = -1;
        // A finish already recorded as the highest lap is not announced again.
        if (m_sHighestLap >= 1) return false;
        m_sHighestLap = 1;
        UpdateProgress();
        return CountLap(false, false);
    }

    // Ordinary driving gives a small positive number here. On a 5000 m lap, crossing forwards from
    // 5 to 4995 m gives -4990, beyond the -4000 limit. Crossing backwards gives +4990, beyond
    // 2500, and takes a lap off, though not below -1.
    const float d = m_fPrevLapDistance - m_fLapDistance;
    const float length = m_oFollower.GetSpline() ? m_oFollower.GetSpline()->GetLength() : 0.0f;
    const bool forward = (d < -0.8f * length && d >= -length) || m_bPendingCrossing;
    if (!forward) {
        // Backwards over the line: the lap is given back (and counted once more when
        // crossed forwards again, but never twice).
        if (d > 0.5f * length && d <= length && m_sLapCount != -1) --m_sLapCount;
        return false;
    }
    ++m_sLapCount;
    m_iLastSplit = -1;
    // Catching up with laps given back earns nothing: with a highest lap of 2, going back makes
    // the count 1 and crossing forwards makes it 2 again, which is not a new lap.
    if (m_sLapCount <= m_sHighestLap) {
        m_bPendingCrossing = false;
        return false;
    }
    m_sHighestLap = m_sLapCount;
    // Repeated here because the track step worked out the progress with the old lap count.
    UpdateProgress();
    // The first crossing of an ordinary start brings the count from -1 to 0: it opens lap 0 and
    // completes none.
    if (m_sHighestLap <= 0) {
        m_bPendingCrossing = false;
        return false;
    }
    return CountLap(true, m_bGridBeforeLine && m_sHighestLap == 1);
}

// --- Each step

void CXR_PlayComponent::HoldAtStart()
{
    CXR_PhysicsComponent* physics = Physics();
    if (!physics) return;
    const int type = m_pRace ? m_pRace->GetCurrentStateType() : 0;
    const CAbsRaceSettings* settings = m_pRace ? m_pRace->GetSettings() : nullptr;
    const bool online = settings && settings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnline);
    CXR_PhysicsComponent::DriverInput& input = physics->GetDriverInput();
    // The driver's inputs are overwritten at each call for as long as the hold lasts, so brake and
    // clutch stay on and gear requests are dropped whatever the driver does.
    if ((HasStartLock() && type == 2) || (online && (type == 5 || type == 1))) {
        input.cRearBrake = 127;
        input.cClutch = 127;
        input.bShiftUp = 0;
        input.bShiftDown = 0;
        input.bReverse = 0;
        if (DamageComponent* damage = Owner ? Owner->GetDamageComponent() : nullptr) damage->SkipNextUpdate();
        // Remembered so that the release below happens once, at the first call after the hold.
        m_bHeldAtStart = true;
        return;
    }
    // Only the hold's own clutch is let go: the drivers keep theirs afterwards.
    if (m_bHeldAtStart) {
        input.cClutch = 0;
        input.cRearBrake = 0;
        m_bHeldAtStart = false;
    }
}

// Draws a lap time between the driver's two ratios of the reference time. With a reference of 100
// s, ratios of 1.02 and 1.10 and a draw of 0.5, the result is 0.5 * 8 + 102 = 106 s.
float CXR_PlayComponent::EstimateQualifyingLap(uint32_t seed)
{
    const CXR_PhysicsComponent* physics = Physics();
    const CVehicleCfg* config = physics ? physics->GetConfig() : nullptr;
    AIConfig* ai = AIConfig::GetInstance();
    // Without an AI configuration a default record supplies the ratios; a vehicle without a
    // configuration is looked up under id 0.
    const AIConfig::DriverRecord driver = ai ? ai->FindDriver(config ? config->GetPilot()->Get64() : 0) : AIConfig::DriverRecord();
    const float r = RandomUnitFloat(&seed);
    const float lo = m_fQualifyingReference * driver.MinQualTimeRatio, hi = m_fQualifyingReference * driver.MaxQualTimeRatio;
    const float t = r * (hi - lo) + lo;
    if (m_pResults) {
        m_pResults->fPrevLapTime = t;
        // A best lap of 0 or less means there is none yet, so the first time is taken as it is.
        if (t < m_pResults->fBestLap || m_pResults->fBestLap <= 0.0f) m_pResults->fBestLap = t;
    }
    m_fReferenceTimeCopy = m_fRaceClock;
    return t;
}

// Challenges apply to a human's vehicle and pause while the race holds its vehicles.
bool CXR_PlayComponent::IsChallengeOn() const
{
    const CXR_PhysicsComponent* physics = Physics();
    return m_pChallenge && physics && (physics->GetState() & kStateHuman) && !IsRaceHolding();
}

// The clock doubles as a state: 0 or more is running, below -1 is ending and -0.5 is over. From
// -1.1, ChallengeStep counts up to -1 before it ends the race: with steps of 0.04 s it passes
// -1.06 and -1.02 and finishes on the third at -0.98.
void CXR_PlayComponent::EndChallenge(uint8_t reason)
{
    if (m_pResults) m_pResults->eChallengeReason = reason;
    m_fChallengeClock = -1.1f;
}

void CXR_PlayComponent::FailChallengeAtFinish()
{
    const CXR_PhysicsComponent* physics = Physics();
    if (!m_pChallenge || !physics || !(physics->GetState() & kStateHuman) || IsRaceHolding()) return;
    // A task already decided keeps its reason.
    if (m_fChallengeClock < 0.0f) return;
    // Goes straight to the over state, skipping the ending period, so ChallengeStep does not send
    // its race-end event for a vehicle that has finished.
    m_fChallengeClock = -0.5f;
    if (m_pResults) m_pResults->eChallengeReason = kReasonFinished;
}

// The result says whether sectors should still be followed, and scoring whether passing them
// counts for the task. Without an active challenge sectors are followed but not scored; once a
// task is decided neither happens.
bool CXR_PlayComponent::ChallengeStep(float dt, bool& scoring)
{
    scoring = false;
    if (!IsChallengeOn()) return true;
    const ChallengeRules& p = *m_pChallenge;
    CXR_PhysicsComponent* physics = Physics();
    if (m_fChallengeClock < 0.0f) {
        // Ended: a short while shows the end, then the vehicle's race is over.
        if (m_fChallengeClock < -1.0f) {
            m_fChallengeClock += dt;
            if (m_fChallengeClock >= -1.0f) {
                // Parked between -1 and 0, so the race-end event goes out once and later steps
                // fall through to the return.
                m_fChallengeClock = -0.5f;
                SendEvent(kEventRaceEnd, uintptr_t(m_ucSectorsPassed));
                physics->SetStateBits(kStateFinished);
            }
        }
        return false;
    }
    if (p.m_bTimeLimit) {
        // The limit measures one unbroken stretch at an allowed position: with a limit of 30 s,
        // losing the place after 25 s starts the clock from 0 again.
        if (m_cPosition > p.m_iAllowedPosition) {
            m_fChallengeClock = 0.0f;
        } else {
            m_fChallengeClock += dt;
            if (m_fChallengeClock > p.m_fTimeLimit) {
                EndChallenge(kReasonTimeOver);
                return false;
            }
        }
    }
    if (m_pResults) {
        const CAbsVehicleResults& r = *m_pResults;
        uint8_t reason = 0;
        // The first rule that applies gives the reason, so being overtaken outranks damage, damage
        // outranks leaving the line, and all three outrank a target reached in the same step.
        if (p.m_bNoOvertaken && r.iNOfSufferedOvertakes != 0) reason = kReasonOvertaken;
        else if (p.m_bDamageLimit && r.fChallengeDamage > p.m_fDamageLimit) reason = kReasonDamage;
        else if (p.m_bLateralLimit && std::fabs(LateralOffset) > p.m_fLateralLimit) reason = kReasonLateral;
        else if (p.m_bTargetCount && int(r.iNOfSectors) == p.m_iCount) reason = kReasonTargetReached;
        if (reason) {
            EndChallenge(reason);
            return false;
        }
    }
    if (p.m_iTaskKind == ChallengeRules::kMinimumSpeed && m_bSectorPassed && m_pResults) {
        // Inside a section (an even count of lines passed) the speed must stay above its
        // target; the slowest speed of each section is kept.
        const int k = m_ucSectorsPassed ? int(m_ucSectorsPassed) - 1 : 2 * p.m_iCount - 1;
        // k is the index of the last line passed. One line passed gives k 0 and target 0, three
        // give k 2 and target 1, and two give k 1, which lies between sections and is not checked.
        // The limit of 15 is the one ScoreSector uses for the same speed table.
        if (k >= 0 && (k & 1) == 0 && k / 2 < ChallengeRules::kMaxTargets && k < 15) {
            const float target = p.m_afTargetSpeed[k / 2];
            const float speed = physics->GetSpeed();
            float& kept = m_pResults->fChallengeSpeed[k];
            if (target > speed) {
                // Kept clearly under the target, so a near miss still reads as one: 49.99 against
                // a target of 50 is stored as 49.95.
                kept = std::fmin(speed, 0.999f * target);
                EndChallenge(kReasonSpeedTrapMissed);
                return false;
            }
            kept = std::fmin(kept, speed);
        }
    }
    scoring = true;
    return true;
}

// Judges the sector line just crossed for the current task. It uses the challenge without a check,
// which holds because SectorStep calls it when ChallengeStep has set scoring, and that requires a
// challenge.
void CXR_PlayComponent::ScoreSector(int index)
{
    const ChallengeRules& p = *m_pChallenge;
    CAbsVehicleResults* r = m_pResults;
    const CXR_PhysicsComponent* physics = Physics();
    const float speed = physics ? physics->GetSpeed() : 0.0f;
    // Stops at 255 instead of wrapping to 0; ChallengeStep compares this count with the task's
    // target.
    const auto count = [r] {
        if (r && r->iNOfSectors < 255) ++r->iNOfSectors;
    };
    switch (p.m_iTaskKind) {
    case ChallengeRules::kCheckpoints:
        if (index < p.m_iCount - 1) SendEvent(kEventCheckpoint, uintptr_t(index));
        else EndChallenge(kReasonAllCheckpoints);
        break;
    case ChallengeRules::kSectionTasks: {
        if (!r) break;
        // SectorStep has already raised the passed count, so k is the line being crossed now. An
        // even k opens a section and an odd one closes it.
        const int k = m_ucSectorsPassed ? int(m_ucSectorsPassed) - 1 : 2 * p.m_iCount - 1;
        // A section starts: its timers start from nothing.
        if (!m_bSectorPassed || (k & 1) == 0) {
            r->fSecondsPowerSlide = r->fSecondsWheelie = r->fSecondsStoppie = 0.0f;
            r->iNOfZeroBurnOuts = 0;
        }
        // Judging happens on closing lines: k 1 closes section 0 and k 3 closes section 1.
        if ((k & 1) == 0 || k / 2 >= ChallengeRules::kMaxTargets) break;
        const int task = p.m_aiSectionTask[k / 2];
        const float target = p.m_afSectionTarget[k / 2];
        // Indexed by task - 1, so this order has to match the order of the task values from
        // kPowerSlide to kStoppie.
        float* timers[3] = {&r->fSecondsPowerSlide, &r->fSecondsWheelie, &r->fSecondsStoppie};
        if (task >= ChallengeRules::kPowerSlide && task <= ChallengeRules::kStoppie) {
            // Reaching the target exactly passes. The judged timer keeps its value until the next
            // section opens, while the other two are cleared.
            if (target > *timers[task - 1]) EndChallenge(kReasonSectionFailed);
            for (int t = 0; t < 3; ++t)
                if (t != task - 1) *timers[t] = 0.0f;
            r->iNOfZeroBurnOuts = 0;
        } else if (task == ChallengeRules::kBurnOuts) {
            // The small addition keeps a target stored a hair below a whole number, such as
            // 2.9999, from being cut down to 2.
            if (r->iNOfZeroBurnOuts < int(target + 0.001f)) EndChallenge(kReasonSectionFailed);
            for (float* t : timers) *t = 0.0f;
        }
        break;
    }
    case ChallengeRules::kSpeedTraps: {
        // Judged in the units the player reads, whole numbers, as the screen shows them.
        const bool miles = m_pRace && m_pRace->GetSettings() && m_pRace->GetSettings()->EnglishUnits;
        const float unit = miles ? 2.2374146f : 3.6f;
        const float target = index < ChallengeRules::kMaxTargets ? p.m_afTargetSpeed[index] : 0.0f;
        // Both sides are cut to whole units before comparing. In km/h, 27.8 m/s against a target
        // of 27.9 is 100 against 100 and passes, while 49.9 against 50 is 179 against 180 and
        // misses.
        if (int(speed * unit) < int(target * unit)) {
            EndChallenge(kReasonSpeedTrapMissed);
            break;
        }
        count();
        if (r && index < 15) r->fChallengeSpeed[index] = speed;
        SendEvent(kEventSpeedTrap, 0);
        break;
    }
    case ChallengeRules::kMinimumSpeed:
        // An odd line closes a section. ChallengeStep has watched the speed inside it and would
        // have ended the task before this, so arriving here is a success.
        if (index & 1) {
            SendEvent(kEventMinimumSpeedSection, 0);
            count();
        }
        break;
    default:
        count();
        if (r && index < 15) r->fChallengeSpeed[index] = speed;
        break;
    }
}

void CXR_PlayComponent::SectorStep(bool scoring)
{
    const CXR_SplineInfo* now = m_oFollower.GetCurrentSample();
    const CXR_SplineInfo* before = m_pPrevSample;
    // The new sector must be the awaited one and also directly follow the previous sample's, so a
    // jump that skips sectors counts nothing.
    if (before && now && m_ucSectorCount && now->m_ucSector != before->m_ucSector && now->m_ucSector == m_ucNextSector &&
        (now->m_ucSector == before->m_ucSector + 1 || (now->m_ucSector == 0 && before->m_ucSector == m_ucSectorCount - 1))) {
        const float length = m_oFollower.GetSpline() ? m_oFollower.GetSpline()->GetLength() : 0.0f;
        float t = before->m_fDistanceToEnd - now->m_fDistanceToEnd;
        // A difference of more than half the line means the spline's end lies between the samples.
        // On a 5000 m line, going from 10 to 4990 gives -4980, corrected to 20 m forwards.
        if (std::fabs(t) > 0.5f * length) t += t > 0.0f ? -length : length;
        // Backwards over a sector line counts nothing.
        if (t > 0.0f) {
            // Sector numbers become indexes counted from the first one: with first sector 1,
            // entering sector 2 gives index 1, makes the passed count 2 and awaits sector 3.
            int index = int(m_ucNextSector) - int(m_ucFirstSector);
            if (index < 0) index += m_ucSectorCount;
            const int bound = int(m_ucFirstSector) + int(m_ucSectorCount);
            m_ucSectorsPassed = uint8_t(index + 1 >= bound ? 0 : index + 1);
            int next = int(m_ucNextSector) + 1;
            if (next >= bound) next = 0;
            m_ucNextSector = next == m_ucFirstSector ? kNoSector : uint8_t(next);
            m_iLastSplit = index;
            const CXR_PhysicsComponent* physics = Physics();
            const bool quiet = physics && (physics->GetState() & kStateNoRival);
            // Scored while the current lap is the highest one reached, so sectors driven again
            // after backing over the lap line do not count twice.
            if (!quiet && scoring && m_sHighestLap >= 0 && m_sHighestLap == m_sLapCount) ScoreSector(index);
            if (!m_pChallenge || m_pChallenge->m_bSectorEvents) SendEvent(kEventSector, uintptr_t(index));
            // Set after the scoring, because ScoreSector uses the old value to recognise the first
            // line and clear the section timers.
            m_bSectorPassed = true;
        }
    }
    m_pPrevSample = now;
}

void CXR_PlayComponent::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    bool scoring = false;
    // The task is judged before the sectors, so a challenge decided in this step no longer scores
    // a line crossed in it. The play elements below run either way.
    if (ChallengeStep(dt, scoring)) SectorStep(scoring);
    for (PlayElement* e : m_apElements)
        if (e && e->Enabled) e->Update(dt, vehicles, count);
}

// Bit i of m_uiVehiclesAhead, gap i and vehicles[i] belong to the same vehicle. After the
// overtakes this also runs the wreck delay and the speed statistics.
void CXR_PlayComponent::DetectOvertakes(float dt, CXR_BaseVehicle* const* vehicles, bool* out)
{
    CXR_PhysicsComponent* physics = Physics();
    const uint32_t flags = physics ? physics->GetState() : 0;
    if (IsRaceHolding() || (flags & kStateFinished)) return;
    const uint32_t quiet = kStateNoRival | kStateNoOvertakes;
    for (int i = 0; i < m_iGapCount && i < kMaxVehicles && vehicles; ++i) {
        if (!(m_uiVehiclesAhead & (1u << i))) continue;
        CXR_BaseVehicle* other = vehicles[i];
        const CXR_PhysicsComponent* op = other ? other->GetPhysicsComponent() : nullptr;
        const float extents = (op ? op->m_fRearToCMDistance : 0.0f) + (physics ? physics->m_fFrontToCMDistance : 0.0f);
        // The other vehicle must be behind by more than both lengths from the centre of mass. With
        // 2 m each, a gap of -3 is still side by side and -4.5 is a pass.
        if (!(m_pfGap[i] + extents < 0.0f)) continue;
        if (out) *out = true;
        // Clearing the bit makes one pass count once; it has to be set again before this vehicle
        // can be overtaken anew.
        m_uiVehiclesAhead &= ~(1u << i);
        const uint32_t otherFlags = op ? op->GetState() : 0;
        // One quiet vehicle of the two is enough to suppress the event, but the overtake counts in
        // both results are still raised.
        if (!((flags | otherFlags) & quiet)) SendEvent(kEventOvertake, uintptr_t(m_iVehicleIndex));
        if (CAbsVehicleResults* passed = other ? other->GetResults() : nullptr)
            if (passed->iNOfSufferedOvertakes < 255) ++passed->iNOfSufferedOvertakes;
        if (m_pResults && m_pResults->iNOfOvertakes < 255) ++m_pResults->iNOfOvertakes;
    }

    if (m_pResults && m_pResults->bWreck) {
        if (flags & kStateRaceEnded) return;
        // Runs downwards from 0 to minus the delay. The race-ended bit set afterwards makes later
        // calls return above, so the event is sent once.
        m_fWreckTimer -= dt;
        const bool human = flags & kStateHuman;
        if (m_fWreckTimer > -(human ? kHumanWreckDelay : kOtherWreckDelay)) return;
        m_fWreckTimer = 0.0f;
        if (physics) physics->SetStateBits(kStateRaceEnded);
        if (Owner && Owner->LocalHuman && !(flags & kStateNoRival)) {
            if (m_pChallenge) m_pResults->eChallengeReason = kReasonWrecked;
            SendEvent(m_bLapFlag ? kEventWreckRaceEnd : kEventRaceEnd, 0);
        }
        return;
    }
    const float speed = physics ? physics->GetSpeed() : m_fCurrentSpeed;
    m_fCurrentSpeed = speed;
    if (m_pResults && speed > m_pResults->fMaxSpeed) m_pResults->fMaxSpeed = speed;
    // An average weighted by time: 20 m/s over 9 s followed by 30 m/s for 1 s gives 210 / 10 = 21.
    // The check keeps the divisor above zero.
    if (m_fRaceClock + dt > 0.0f) m_fAverageSpeed = (speed * dt + m_fAverageSpeed * m_fRaceClock) / (m_fRaceClock + dt);
    // Whole turns are counted when the spin is closed: an angle of 13 radians is 2.07 turns and
    // adds 2. The remainder is dropped with the angle.
    if ((flags & kStateHuman) && m_bSpin) {
        // In a challenge the spins count only inside a section.
        if (m_pResults && (!m_pChallenge || IsChallengeHalf())) m_pResults->iNOfZeroBurnOuts = int16_t(m_pResults->iNOfZeroBurnOuts + int(std::fabs(m_fSpinAngle) / 6.2831853f));
        m_bSpin = false;
        m_fSpinAngle = 0.0f;
    }
}

float CXR_PlayComponent::ComputeGap(const CXR_PlayComponent& other) const
{
    // Lap distances fall along the way: the one with less to go is ahead.
    const bool closed = IsClosed();
    // Positive when the other vehicle is ahead. On a 5000 m circuit, 100 m to go against 4900
    // differs by -4800 though the two are 200 m apart across the line, so WrapGap is given the lap
    // length.
    return WrapGap(m_fLapDistance - other.m_fLapDistance, closed, closed ? m_pMainSpline->GetLength() : 0.0f);
}

float CXR_PlayComponent::UpdateStandingsValue() const
{
    // A fraction of the race's distance, well below what a finish is worth (10000 a place).
    const float total = m_fTotalDistance > 1.0f ? m_fTotalDistance : 1.0f;
    // 6000 m of a 15000 m race is worth 400. The total is held to at least 1 so that an unset
    // distance cannot divide by zero.
    return 1000.0f * m_fProgressDistance / total;
}

void CXR_PlayComponent::CommitResults()
{
    if (!m_pResults) return;
    const CXR_PhysicsComponent* physics = Physics();
    if (physics && physics->IsRaceFinished()) {
        m_pResults->fDistanceFromEnd = 0.0f;
        m_pResults->fRealDistanceFromEnd = 0.0f;
    } else {
        m_pResults->fDistanceFromEnd = m_fLapDistance;
        m_pResults->fRealDistanceFromEnd = m_fDistanceToFinish;
    }
    // A missing element gives a null pointer through the cast, which then counts as not used.
    const auto* respawn = dynamic_cast<const ManualRespawn*>(FindPlayElement(ZUN::CObjectId("ManualRespawn")));
    m_pResults->bFastForwardUsed = respawn && respawn->WasFastForwardUsed();
    // Periods still running are closed here, cut to tenths: 3.47 s adds about 3.4. Flags and
    // timers are cleared afterwards, so a second call adds nothing.
    if (m_bWheelie) m_pResults->fSecondsWheelie += Tenths(m_fWheelieTime);
    if (m_bStoppie) m_pResults->fSecondsStoppie += Tenths(m_fStoppieTime);
    if (m_bPowerSlide) m_pResults->fSecondsPowerSlide += Tenths(m_fPowerSlideTime);
    m_bWheelie = m_bStoppie = m_bPowerSlide = false;
    m_fWheelieTime = m_fStoppieTime = m_fPowerSlideTime = 0.0f;
}

// --- State record

void CXR_PlayComponent::WriteState(NET::BitStream& stream) const
{
    // ReadState reads in exactly this order and under the same conditions. A field added, moved or
    // resized here has to change there too, or everything after it is misread.
    const bool wreck = m_pResults && m_pResults->bWreck;
    stream.WriteBool(m_bWheelie);
    stream.WriteBool(m_bStoppie);
    stream.WriteBool(m_bSpin);
    stream.WriteBool(m_bPowerSlide);
    stream.WriteBool(m_bOvertakeEligible);
    stream.WriteBool(wreck);
    const bool hasSlide = m_fPowerSlideTime > kPresentThreshold, hasSpin = m_fSpinAngle > kPresentThreshold;
    const bool hasWheelie = m_fWheelieTime > kPresentThreshold, hasStoppie = m_fStoppieTime > kPresentThreshold;
    const bool hasRumble = m_ucRumbleCues != 0, hasMask = m_uiVehiclesAhead != 0;
    stream.WriteBool(hasSlide);
    stream.WriteBool(hasSpin);
    stream.WriteBool(hasWheelie);
    stream.WriteBool(hasStoppie);
    stream.WriteBool(hasRumble);
    stream.WriteBool(hasMask);
    // Announces that the sector and challenge fields follow at the end; ReadState skips them when
    // this bit is clear.
    stream.WriteBool(true);
    if (wreck) stream.WriteFloat(m_fWreckTimer);
    // While the period runs its time is left out, and the reader keeps its own timer.
    if (hasSlide && !m_bPowerSlide) stream.WriteFloat(m_fPowerSlideTime);
    if (hasSpin && !m_bSpin) stream.WriteFloat(m_fSpinAngle);
    // Each of the wheelie and stoppie floats goes while the other's period is not running.
    if (hasWheelie && !m_bStoppie) stream.WriteFloat(m_fWheelieTime);
    if (hasStoppie && !m_bWheelie) stream.WriteFloat(m_fStoppieTime);
    // Vehicles from index 21 up do not fit and are cut off by the mask.
    if (hasMask) stream.WriteUInt32Bits(m_uiVehiclesAhead & ((1u << kMaskBits) - 1), kMaskBits);
    if (hasRumble) stream.WriteUInt32Bits(m_ucRumbleCues & 7u, kRumbleBits);
    stream.WriteUInt32Bits(m_ucStartState & 3u, kStartStateBits);
    stream.WriteInt32Bits(m_sLapCount, kLapBits);
    stream.WriteInt32Bits(m_sHighestLap, kLapBits);
    // A follower without a sample has a negative index and is sent as 0.
    stream.WriteUInt32Bits(uint32_t(m_oFollower.GetCurrentSampleIndex() < 0 ? 0 : m_oFollower.GetCurrentSampleIndex()), kSampleBits);
    // Tells the reader which of the two splines the index refers to.
    stream.WriteBool(m_pSecondSpline && m_oFollower.GetSpline() == m_pSecondSpline);
    stream.WriteUInt32Bits(m_ucWrongWay, kWrongWayBits);
    stream.WriteByte(m_ucNextSector);
    stream.WriteByte(m_ucSectorsPassed);
    stream.WriteFloat(m_fChallengeClock);
    stream.WriteBool(m_bSectorPassed);
}

bool CXR_PlayComponent::ReadState(NET::BitStream& stream)
{
    // Everything is read and checked before anything changes.
    struct Record {
        // These have no initial values because each is read unconditionally below.
        bool wheelie, stoppie, spin, slide, eligible, wreck;
        bool hasSlide, hasSpin, hasWheelie, hasStoppie, hasRumble, hasMask, extension;
        float wreckTimer = 0.0f, slideTime = 0.0f, spinAngle = 0.0f, wheelieTime = 0.0f, stoppieTime = 0.0f;
        uint32_t mask = 0, rumble = 0, startState = 0, sample = 0, wrongWay = 0;
        int32_t lapCount = 0, highest = 0;
        bool second = false;
        uint8_t nextSector = 0, sectorsPassed = 0;
        float challengeClock = 0.0f;
        bool sectorPassed = false;
    } r;
    r.wheelie = stream.ReadBool();
    r.stoppie = stream.ReadBool();
    r.spin = stream.ReadBool();
    r.slide = stream.ReadBool();
    r.eligible = stream.ReadBool();
    r.wreck = stream.ReadBool();
    r.hasSlide = stream.ReadBool();
    r.hasSpin = stream.ReadBool();
    r.hasWheelie = stream.ReadBool();
    r.hasStoppie = stream.ReadBool();
    r.hasRumble = stream.ReadBool();
    r.hasMask = stream.ReadBool();
    r.extension = stream.ReadBool();
    if (r.wreck) r.wreckTimer = stream.ReadFloat();
    if (r.hasSlide && !r.slide) r.slideTime = stream.ReadFloat();
    if (r.hasSpin && !r.spin) r.spinAngle = stream.ReadFloat();
    if (r.hasWheelie && !r.stoppie) r.wheelieTime = stream.ReadFloat();
    if (r.hasStoppie && !r.wheelie) r.stoppieTime = stream.ReadFloat();
    if (r.hasMask) r.mask = stream.ReadUInt32Bits(kMaskBits);
    if (r.hasRumble) r.rumble = stream.ReadUInt32Bits(kRumbleBits);
    r.startState = stream.ReadUInt32Bits(kStartStateBits);
    r.lapCount = stream.ReadInt32Bits(kLapBits);
    r.highest = stream.ReadInt32Bits(kLapBits);
    r.sample = stream.ReadUInt32Bits(kSampleBits);
    r.second = stream.ReadBool();
    r.wrongWay = stream.ReadUInt32Bits(kWrongWayBits);
    if (r.extension) {
        r.nextSector = stream.ReadByte();
        r.sectorsPassed = stream.ReadByte();
        r.challengeClock = stream.ReadFloat();
        r.sectorPassed = stream.ReadBool();
    }
    // Checked once after all reads, which is enough because nothing has been stored in the
    // component yet.
    if (stream.ReadFailed()) return false;
    // A NaN or infinity would stay in the timers, as adding to it cannot bring it back.
    for (float f : {r.wreckTimer, r.slideTime, r.spinAngle, r.wheelieTime, r.stoppieTime, r.challengeClock})
        if (!std::isfinite(f)) return false;
    const CXR_SampledSpline* spline = r.second ? m_pSecondSpline : m_pMainSpline;
    // The index is used directly on the spline below, so it must lie inside the one chosen by the
    // record.
    if (!spline || int(r.sample) >= spline->GetSampleCount()) return false;
    if (r.wrongWay > kWrongWayMax) return false;

    m_bWheelie = r.wheelie;
    m_bStoppie = r.stoppie;
    m_bSpin = r.spin;
    m_bPowerSlide = r.slide;
    m_bOvertakeEligible = r.eligible;
    if (m_pResults) m_pResults->bWreck = r.wreck;
    if (r.wreck) m_fWreckTimer = r.wreckTimer;
    // A time that was not sent leaves the local value alone instead of clearing it.
    if (r.hasSlide && !r.slide) m_fPowerSlideTime = r.slideTime;
    if (r.hasSpin && !r.spin) m_fSpinAngle = r.spinAngle;
    if (r.hasWheelie && !r.stoppie) m_fWheelieTime = r.wheelieTime;
    if (r.hasStoppie && !r.wheelie) m_fStoppieTime = r.stoppieTime;
    m_uiVehiclesAhead = r.mask;
    m_ucRumbleCues = uint8_t(r.rumble);
    m_ucStartState = uint8_t(r.startState);
    const CXR_PhysicsComponent* physics = Physics();
    const bool told = !(physics && (physics->GetState() & kStateNoRival));
    const int oldHighest = m_sHighestLap;
    m_sLapCount = int16_t(r.lapCount);
    m_sHighestLap = int16_t(r.highest);
    if (m_sHighestLap != oldHighest && told) {
        const bool grew = m_sHighestLap > oldHighest || m_bLapFlag;
        // A rise sends the index just completed and a fall sends the new value with the went-back
        // mark: 1 to 2 sends 1, and 3 to 2 sends 2 with bit 16 set. With m_bLapFlag set, a fall is
        // reported as a rise.
        SendEvent(kEventLapCounter, grew ? CounterEvent(m_sHighestLap - 1, false) : CounterEvent(m_sHighestLap, true));
    }
    // The follower is placed before the two updates below, which work from its position and the
    // new lap count.
    m_oFollower.SetSample(spline, &spline->GetSample(int(r.sample)));
    m_ucWrongWay = uint8_t(r.wrongWay);
    UpdateLapDistance();
    UpdateProgress();
    if (r.extension) {
        const int oldPassed = m_ucSectorsPassed;
        m_ucNextSector = r.nextSector;
        m_ucSectorsPassed = r.sectorsPassed;
        m_fChallengeClock = r.challengeClock;
        m_bSectorPassed = r.sectorPassed;
        if (m_ucSectorsPassed != oldPassed && told) {
            const bool grew = m_ucSectorsPassed > oldPassed;
            // The same form as the lap counter's event: 4 to 5 sends 4, and 5 to 3 sends 3 with
            // the mark.
            SendEvent(kEventSectorCounter,
                      grew ? CounterEvent(m_ucSectorsPassed - 1, false) : CounterEvent(m_ucSectorsPassed, true));
        }
    }
    // Starts the sector comparison from the received sample, so that the jump to it is not taken
    // for crossing a sector line.
    m_pPrevSample = m_oFollower.GetCurrentSample();
    return true;
}
