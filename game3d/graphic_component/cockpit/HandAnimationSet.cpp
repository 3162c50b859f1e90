/*
 * Drives the clips of one hand: SetupHand finds the hand's animator in the world and sorts its
 * clips into named slots, and the other functions work through that animator, so SetupHand has to
 * come first. Actions with a beginning and an end run through RunAction as in, hold and out phases
 * kept in a HandActionState. Steering places its clip straight from the wheel angle, and pedals
 * play theirs forwards or backwards around a threshold. These three move clip times and return
 * fractions, leaving the blend weights to the caller.
 */
#include "game3d/graphic_component/cockpit/HandAnimationSet.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/render/World.h"

namespace GCLib {

namespace {

// Closer than this a fraction counts as reached.
constexpr float kReached = 0.001f;

// The manager holds plain Objects, so the class id is checked before the cast. The first animator
// with the id wins; a null world or no match gives null.
ZUN::CAnimator* FindAnimator(ZUN::CWorld* world, uint64_t id)
{
    if (!world) return nullptr;
    ZUN::TManager<ZUN::Object>& animators = world->GetAnimatorManager();
    for (size_t i = 0; i < animators.GetSize(); ++i) {
        ZUN::Object* o = animators.GetAt(i);
        if (o && o->GetClassId() == ZUN::CAnimator::kClassAnimator) {
            auto* animator = static_cast<ZUN::CAnimator*>(o);
            if (animator->GetId() == id) return animator;
        }
    }
    return nullptr;
}

// A root here is an object whose parent is not in the item, even if it has one elsewhere. With
// entries A (child of B) and B (child of something outside), A is passed over and B's id returned.
// An item without objects gives the id of a default CObjectId.
uint64_t FirstRootObjectId(const GraphicItem& item)
{
    for (size_t i = 0; i < item.GetObjectCount(); ++i) {
        const ZUN::CObject3d* object = item.GetEntry(i).object;
        if (!object) continue;
        const ZUN::CObject3d* parent = object->GetParent();
        bool child = false;
        for (size_t j = 0; parent && j < item.GetObjectCount() && !child; ++j)
            child = item.GetEntry(j).object == parent;
        if (!child) return object->GetId();
    }
    return ZUN::CObjectId().Get64();
}

// The slot of the set named by the hash, or null.
HandAnimation* SlotFor(HandAnimationSet* set, uint64_t hash)
{
    struct Named {
        const char* name;
        HandAnimation* slot;
    };
    // The table points into the given set, so it is rebuilt on each call. A clip whose id matches
    // none of these names gets no slot.
    const Named named[] = {
        {"Left", &set->left},
        {"Right", &set->right},
        {"GearWingUpIn", &set->wing[HandAnimationSet::kUpIn]},
        {"GearWingUpOut", &set->wing[HandAnimationSet::kUpOut]},
        {"GearWingUpHold", &set->wing[HandAnimationSet::kUpHold]},
        {"GearWingDownIn", &set->wing[HandAnimationSet::kDownIn]},
        {"GearWingDownOut", &set->wing[HandAnimationSet::kDownOut]},
        {"GearWingDownHold", &set->wing[HandAnimationSet::kDownHold]},
        {"GearStickUpIn", &set->stick[HandAnimationSet::kUpIn]},
        {"GearStickUpOut", &set->stick[HandAnimationSet::kUpOut]},
        {"GearStickUpHold", &set->stick[HandAnimationSet::kUpHold]},
        {"GearStickDownIn", &set->stick[HandAnimationSet::kDownIn]},
        {"GearStickDownOut", &set->stick[HandAnimationSet::kDownOut]},
        {"GearStickDownHold", &set->stick[HandAnimationSet::kDownHold]},
        {"HandbrakeIn", &set->handbrakeIn},
        {"HandbrakeOut", &set->handbrakeOut},
        {"HandbrakeHold", &set->handbrakeHold},
        {"Accelerate", &set->accelerate},
        {"Brake", &set->brake},
    };
    for (const Named& n : named)
        if (ZUN::CObjectId(n.name).Get64() == hash) return n.slot;
    return nullptr;
}

void ResetAction(HandActionState* state)
{
    state->phase = HandActionState::kIdle;
    // Lies outside the 0 to 1 that RunAction writes, so it marks an action that has not run since
    // the reset.
    state->progress = -1.0f;
}

// Makes the clip the state's current one, from its start when it was not.
void MakeCurrent(const HandAnimationSet& set, HandActionState* state, const HandAnimation& animation)
{
    // RunAction comes through here on every call; without this test the clip would be rewound each
    // time and never get past its first step.
    if (state->current == animation) return;
    state->current = animation;
    RestartAnimation(set, animation);
}

} // namespace

// The set is emptied first, so no slot keeps a clip of an earlier animator when it is set up
// again. Without a matching animator the item is still kept, but the slots stay empty.
void SetupHand(HandAnimationSet* set, GraphicItem* item, ZUN::CWorld* world)
{
    *set = HandAnimationSet();
    set->item = item;
    if (!item) return;
    uint64_t id = FirstRootObjectId(*item);
    ZUN::CAnimator* animator = FindAnimator(world, id);
    if (!animator) {
        // Only these two ids have a second one to try; any other id is searched for again
        // unchanged and ends with no animator.
        if (id == ZUN::CObjectId("HAND_L").Get64()) id = ZUN::CObjectId("HAND_L_999").Get64();
        else if (id == ZUN::CObjectId("HAND_R").Get64()) id = ZUN::CObjectId("HAND_R_999").Get64();
        animator = FindAnimator(world, id);
    }
    set->animator = animator;
    if (!animator) return;
    // Runs from the last clip to the first, so among clips with the same id the lowest index is
    // written last and stays: "Brake" at 2 and 5 gives index 2.
    for (int i = animator->GetAnimationsNumber(); i-- > 0;) {
        ZUN::CAnimation* animation = animator->GetAnimation(i);
        if (!animation) continue;
        if (HandAnimation* slot = SlotFor(set, animation->GetId())) *slot = {animation, i};
    }
}

void SetHandWeight(const HandAnimationSet& set, const HandAnimation& animation, float weight)
{
    // An empty slot's index 0 belongs to another clip.
    if (set.animator && animation.animation) set.animator->SetAnimBlendingFactor(animation.index, weight);
}

void ClearBlendWeights(HandAnimationSet* set)
{
    SetHandWeight(*set, set->left, 0.0f);
    SetHandWeight(*set, set->right, 0.0f);
    // The wing and stick slots are not addressed by name: a gear clip is zeroed here only if it is
    // in `current`.
    for (const HandAnimation& a : set->current) SetHandWeight(*set, a, 0.0f);
    SetHandWeight(*set, set->handbrakeIn, 0.0f);
    SetHandWeight(*set, set->handbrakeOut, 0.0f);
    SetHandWeight(*set, set->handbrakeHold, 0.0f);
    SetHandWeight(*set, set->accelerate, 0.0f);
    SetHandWeight(*set, set->brake, 0.0f);
}

void ResetHand(HandAnimationSet* set)
{
    ResetAction(&set->upShift);
    ResetAction(&set->downShift);
    ResetAction(&set->clutchAction);
    ResetAction(&set->handbrake);
    // Rewinds all clips of the animator, including those that have no slot.
    if (set->animator)
        for (int i = 0; i < set->animator->GetAnimationsNumber(); ++i) set->animator->SetAnimTime(i, 0.0f);
    ClearBlendWeights(set);
}

// Moves the clip by `delta` and returns how far through it is, from 0 to 1. A clip from 2 to 4
// standing at 2.5 and moved by 0.5 lands on 3 and returns 0.5. An empty slot returns 0.
float AdvanceAnimation(const HandAnimationSet& set, const HandAnimation& animation, float delta)
{
    if (!set.animator || !animation.animation) return 0.0f;
    const float start = animation.animation->GetStartTime();
    const float end = animation.animation->GetEndTime();
    // A clip without length counts as finished, which lets RunAction pass its phase in one call.
    // The test also keeps the division below from dividing by zero.
    if (!(end > start)) {
        set.animator->SetAnimTime(animation.index, start);
        return 1.0f;
    }
    const float t = std::clamp(set.animator->GetAnimTime(animation.index) + delta, start, end);
    set.animator->SetAnimTime(animation.index, t);
    return (t - start) / (end - start);
}

void RestartAnimation(const HandAnimationSet& set, const HandAnimation& animation)
{
    if (set.animator && animation.animation) set.animator->SetAnimTime(animation.index, animation.animation->GetStartTime());
}

// Runs one phase per call; a phase change takes effect on the next call, and time left over is not
// carried across. Nothing here leaves kIdle: the caller starts an action by setting kIn. The
// result's second value climbs to 1 during in, stays there during hold and falls back during out;
// the third stays 0 during in, follows the hold clip, then falls with the second, so neither jumps
// between phases.
HandActionResult RunAction(const HandAnimationSet& set, HandActionState* state, const HandAnimation& in,
                           const HandAnimation& out, const HandAnimation& hold, bool holdFlag, float dt)
{
    HandActionResult result;
    float p = 0.0f;
    switch (state->phase) {
    case HandActionState::kIn:
        MakeCurrent(set, state, in);
        p = AdvanceAnimation(set, in, dt);
        result = {in, p, 0.0f};
        if (std::fabs(p - 1.0f) < kReached) state->phase = HandActionState::kHold;
        break;
    case HandActionState::kHold:
        MakeCurrent(set, state, hold);
        p = AdvanceAnimation(set, hold, dt);
        result = {hold, 1.0f, p};
        // Letting go is not enough: the hold clip also has to reach its end, so even a brief
        // action plays it through once. While the flag is set, the clip rests on its last frame.
        if (!holdFlag && std::fabs(p - 1.0f) < kReached) state->phase = HandActionState::kOut;
        break;
    case HandActionState::kOut:
        MakeCurrent(set, state, out);
        p = AdvanceAnimation(set, out, dt);
        result = {out, 1.0f - p, 1.0f - p};
        if (std::fabs(p - 1.0f) < kReached) state->phase = HandActionState::kIdle;
        break;
    default:
        // Returns before `progress` is written, so an idle state keeps the value of its last
        // running phase.
        return result;
    }
    state->progress = p;
    return result;
}

// Maps the wheel angle to a position in the left or right clip. An angle of -90 with a maximum of
// 360 puts the left clip a quarter of the way in and returns -0.25; angles beyond the maximum stop
// at the clip's end.
SteeringPose ApplySteering(const HandAnimationSet& set, const CockpitBehaviourInput& input)
{
    float s = input.SteeringAngle;
    // A left angle smaller than the tolerance stays negative and uses the right clip, where the
    // clamp below brings it to 0, the centre.
    const bool toLeft = s < 0.0f && std::fabs(s) >= kReached;
    if (toLeft) s = -s;
    const HandAnimation& animation = toLeft ? set.left : set.right;
    // A car without a steering range (or an unfilled input) keeps the hands centred.
    const float b = input.MaxSteeringAngle > 0.0f ? std::clamp(s / input.MaxSteeringAngle, 0.0f, 1.0f) : 0.0f;
    if (set.animator && animation.animation) {
        const float start = animation.animation->GetStartTime();
        const float end = animation.animation->GetEndTime();
        set.animator->SetAnimTime(animation.index, start + (end - start) * b);
    }
    return {animation, toLeft ? -b : b};
}

float RunPedal(const HandAnimationSet& set, const HandAnimation& animation, float value, float threshold, float dt)
{
    if (!set.animator || !animation.animation) return 0.0f;
    const float start = animation.animation->GetStartTime();
    const float end = animation.animation->GetEndTime();
    // A clip without length gives 0 here, where AdvanceAnimation gives 1.
    if (!(end > start)) return 0.0f;
    float t = set.animator->GetAnimTime(animation.index);
    if (value > threshold && std::fabs(value - threshold) >= kReached) {
        if (std::fabs(end - t) >= kReached) t += dt;
    } else if (std::fabs(t - start) >= kReached) {
        t -= dt;
    }
    // A whole `dt` is added or taken off above, so the last step can overshoot either end.
    t = std::clamp(t, start, end);
    set.animator->SetAnimTime(animation.index, t);
    return (t - start) / (end - start);
}

} // namespace GCLib
