/*
 * Poses a car driver's hands for one frame by blending steering clips with at most one action
 * clip, shown on the right hand. The input is turned into action states, RunAction advances them
 * and gives a weight and a lever progress, and those two values drive the hand clip and the moving
 * cockpit part together. All weights are settled before either animator is updated. The last gear
 * is kept between frames, since a shift is detected as a difference from it.
 */
#include "game3d/graphic_component/cockpit/CarStrategy.h"

#include <cmath>

#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Memory.h"

namespace GCLib {

namespace {

// Weights this close to 0 count as none.
constexpr float kNone = 0.001f;

bool Shows(float weight) { return weight > 0.0f && std::fabs(weight) >= kNone; }

} // namespace

CarStrategy::~CarStrategy() { MemDeleteObject(m_pShiftUpdater); }

bool CarStrategy::Setup(HandAnimationSet* left, HandAnimationSet* right)
{
    const bool both = Strategy::Setup(left, right);
    // With 0 as the last gear, a first update in gear 1 reads as an up-shift once a gear control
    // is bound.
    if (both) m_iLastGear = 0;
    return both;
}

void CarStrategy::BindGearControl(ZUN::CObject3d* object, ShiftType type)
{
    m_GearControl.Bind(object);
    m_iShiftType = type;
    MemDeleteObject(m_pShiftUpdater);
    m_pShiftUpdater = nullptr;
    if (type == kShiftPaddles) m_pShiftUpdater = MemNew<WingShiftUpdater>(&m_GearControl);
    else m_pShiftUpdater = MemNew<StickShiftUpdater>(&m_GearControl);
    // Hands that are not there yet are skipped and get no clips, so the hands have to be set up
    // before the gear control is bound.
    for (HandAnimationSet* set : {m_pLeft, m_pRight}) {
        if (!set) continue;
        const HandAnimation* from = type == kShiftPaddles ? set->wing : set->stick;
        for (int i = 0; i < HandAnimationSet::kShiftCount; ++i) set->current[i] = from[i];
    }
}

void CarStrategy::Update(const CockpitBehaviourInput& input)
{
    // Returning here leaves m_iLastGear alone, so a gear changed in the meantime plays as one
    // shift on the next full update.
    if (!m_pLeft || !m_pRight || !m_pLeft->animator || !m_pRight->animator || !input.m_bFlag2) return;
    HandAnimationSet& right = *m_pRight;
    HandAnimationSet& left = *m_pLeft;
    const float dt = input.m_fTime2;

    // A shift starts only when the hand is not already shifting.
    if (m_iShiftType == kShiftPaddles || m_iShiftType == kShiftStick) {
        HandActionState* start = input.Gear > m_iLastGear ? &right.upShift
                                 : input.Gear < m_iLastGear ? &right.downShift
                                                            : nullptr;
        if (start && right.upShift.phase == HandActionState::kIdle && right.downShift.phase == HandActionState::kIdle) {
            start->phase = HandActionState::kIn;
            start->progress = -1.0f;
        }
    }
    // Recorded even when no shift could start, so a change made during a running shift is dropped,
    // not queued. A jump from 2 to 5 plays a single up-shift.
    m_iLastGear = input.Gear;
    if (input.Handbrake && right.handbrake.phase == HandActionState::kIdle) right.handbrake.phase = HandActionState::kIn;

    ClearBlendWeights(&left);
    ClearBlendWeights(&right);

    const SteeringPose rightSteer = ApplySteering(right, input);
    const bool up = right.upShift.phase != HandActionState::kIdle;
    const bool down = !up && right.downShift.phase != HandActionState::kIdle;
    const HandAnimation* set = right.current;
    // With neither shift running, the down-shift state is still passed through RunAction, so there
    // is a result whose weight can be tested below.
    const HandActionResult shift =
        up ? RunAction(right, &right.upShift, set[HandAnimationSet::kUpIn], set[HandAnimationSet::kUpOut],
                       set[HandAnimationSet::kUpHold], false, dt)
           : RunAction(right, &right.downShift, set[HandAnimationSet::kDownIn], set[HandAnimationSet::kDownOut],
                       set[HandAnimationSet::kDownHold], false, dt);
    const HandActionResult brake =
        RunAction(right, &right.handbrake, right.handbrakeIn, right.handbrakeOut, right.handbrakeHold, input.Handbrake, dt);
    const SteeringPose leftSteer = ApplySteering(left, input);

    SetHandWeight(left, leftSteer.animation, 1.0f);
    SetHandWeight(right, rightSteer.animation, 1.0f);
    // Once the out clip has ended the lever goes back to rest, whatever its last step was.
    if (!Shows(brake.weight) && m_bHandbrakeMoved) {
        m_Handbrake.Apply(ZUN::GMatrix::IDENTITY);
        m_bHandbrakeMoved = false;
    }
    if (Shows(brake.weight)) {
        m_Handbrake.Apply(RotationXDegrees(brake.leverProgress * kHandbrakeDegrees));
        m_bHandbrakeMoved = true;
        // The two weights add up to 1: a brake weight of 0.3 leaves 0.7 for steering. The
        // handbrake wins over a shift, which still advances through RunAction but is not shown,
        // and the gear control is not updated meanwhile.
        SetHandWeight(right, rightSteer.animation, 1.0f - brake.weight);
        SetHandWeight(right, right.handbrake.current, brake.weight);
    } else if (Shows(shift.weight)) {
        SetHandWeight(right, rightSteer.animation, 1.0f - shift.weight);
        if (up) {
            if (m_pShiftUpdater) m_pShiftUpdater->Update(shift.leverProgress, false);
            SetHandWeight(right, right.upShift.current, shift.weight);
        } else if (down) {
            if (m_pShiftUpdater) m_pShiftUpdater->Update(shift.leverProgress, true);
            SetHandWeight(right, right.downShift.current, shift.weight);
        }
    } else if (m_pShiftUpdater) {
        m_pShiftUpdater->Update(0.0f, false);
    }
    left.animator->ManualUpdate();
    right.animator->ManualUpdate();
}

} // namespace GCLib
