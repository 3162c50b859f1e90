/*
 * Chooses the driver's clips from the cockpit input in a fixed order of priority: lean and
 * steering are set on every update, strong steering cancels the handbrake, and a playing handbrake
 * holds back the gear lever. The steps share the slots of the base class and the animator, which
 * is run by hand once they are done. Gear changes are found by comparing the input with the last
 * gear handled, so none is lost while the handbrake plays, though several may merge into one.
 */
#include "game3d/graphic_component/vehicle/CrewDriverBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, CrewDriverBehaviour> s_registerCrewDriver(CrewDriverBehaviour::kClassId);

bool Near(float a, float b) { return std::fabs(a - b) <= 0.001f; }
} // namespace

bool CrewDriverBehaviour::Initialize(GraphicComponentInterface* owner)
{
    const bool ok = CrewAnimationsBehaviour::Initialize(owner);
    ResetAnimations();
    return ok;
}

void CrewDriverBehaviour::ResetAnimations()
{
    CrewAnimationsBehaviour::ResetAnimations();
    m_GearShift = kShiftNone;
    m_LastGear = 0;
    m_bHandbrakePlaying = false;
    m_LeanFilter.ResetState();
}

void CrewDriverBehaviour::Lean(const CockpitBehaviourInput& input)
{
    bool sideA = false;
    const float v = StepLean(m_LeanFilter, input, &sideA);
    const Category shown = sideA ? kBodyLeft : kBodyRight;
    const Category hidden = sideA ? kBodyRight : kBodyLeft;
    // Here every clip is added or removed, delta or not, so no blend is needed to hide the other
    // side.
    for (AnimationSlot* slot : m_CategorySlots[shown]) {
        slot->Ensure();
        slot->SetNormalizedTime(v);
    }
    for (AnimationSlot* slot : m_CategorySlots[hidden]) slot->Remove();
}

bool CrewDriverBehaviour::Steer(const CockpitBehaviourInput& input)
{
    float s = input.SteeringAngle;
    // An angle within 0.001 below zero counts as right, so tiny noise around the centre does not
    // swap the sides.
    const bool left = s < 0.0f && !Near(s, 0.0f);
    if (left) s = -s;
    // A car without a steering range keeps the wheel straight.
    const float f = input.MaxSteeringAngle > 0.0f ? std::clamp(s / input.MaxSteeringAngle, 0.0f, 1.0f) : 0.0f;
    for (AnimationSlot* slot : m_CategorySlots[kSteeringLeft]) {
        if (slot->IsDelta() && !left) {
            slot->Remove();
            continue;
        }
        if (slot->IsDelta()) slot->Ensure();
        slot->SetNormalizedTime(f);
        slot->SetBlend(left ? 1.0f : 0.0f);
    }
    for (AnimationSlot* slot : m_CategorySlots[kSteeringRight]) {
        if (slot->IsDelta() && left) {
            slot->Remove();
            continue;
        }
        if (slot->IsDelta()) slot->Ensure();
        slot->SetNormalizedTime(f);
        slot->SetBlend(left ? 0.0f : 1.0f);
    }
    // Weak means up to about 0.05 of the range. With a maximum of 0.6, an angle of -0.3 gives left
    // and f = 0.5, so false is returned.
    return !(f > 0.05f && !Near(f, 0.05f));
}

void CrewDriverBehaviour::HandbrakeStep(const CockpitBehaviourInput& input, float dt)
{
    AnimationSlot* slot = First(kHandbrake);
    if (!slot) return;
    if (!m_bHandbrakePlaying && input.Handbrake) {
        slot->Ensure();
        m_bHandbrakePlaying = true;
    }
    if (!m_bHandbrakePlaying) return;
    if (input.Handbrake) {
        // Held: the lever stays up half-way through the animation.
        const float at = slot->GetNormalizedTime();
        // A step may overshoot the middle, for example from 0.45 to 0.55; the next update sets it
        // back to 0.5. On release PlayOnce goes on from there to the end.
        if (at > 0.5f || Near(at, 0.5f))
            slot->SetNormalizedTime(0.5f);
        else
            slot->SetTime(slot->GetTime() + dt);
    } else if (!slot->PlayOnce(dt)) {
        m_bHandbrakePlaying = false;
    }
}

void CrewDriverBehaviour::GearStep(const CockpitBehaviourInput& input, float dt)
{
    // Changes during a shift wait for its end: going 2, 3, 4, 5 while the first clip plays gives
    // one shift up for 3 and then a single one from 3 to 5.
    if (m_GearShift == kShiftNone && input.Gear != m_LastGear) {
        m_GearShift = input.Gear > m_LastGear ? kShiftUp : kShiftDown;
        m_LastGear = input.Gear;
    }
    if (m_GearShift == kShiftNone) return;
    const bool stick = m_GearMode == 1;
    const Category category = m_GearShift == kShiftUp ? (stick ? kGearUp : kLeverUp) : (stick ? kGearDown : kLeverDown);
    AnimationSlot* slot = First(category);
    if (!slot) {
        // Nothing to play: the change is taken as done.
        m_GearShift = kShiftNone;
        return;
    }
    slot->Ensure();
    if (!slot->PlayOnce(dt)) m_GearShift = kShiftNone;
}

void CrewDriverBehaviour::Update(BehaviourInput* input)
{
    const CockpitBehaviourInput* crew = CrewInput(input);
    if (!crew || !m_bSlotsBuilt) return;
    CrewAnimationsBehaviour::Update(input);
    const float dt = input->m_fTime2;
    Lean(*crew);
    const bool weak = Steer(*crew);
    if (weak) {
        HandbrakeStep(*crew, dt);
        // GearStep is skipped, so a shift already under way pauses and m_LastGear keeps its old
        // value until the handbrake clip ends.
        if (m_bHandbrakePlaying) {
            m_pAnimator->ManualUpdate();
            return;
        }
    } else if (m_bHandbrakePlaying) {
        // If the handbrake is still on when the steering weakens, HandbrakeStep starts the clip
        // again.
        m_bHandbrakePlaying = false;
        if (AnimationSlot* slot = First(kHandbrake)) slot->Remove();
    }
    GearStep(*crew, dt);
    m_pAnimator->ManualUpdate();
}

} // namespace GCLib
