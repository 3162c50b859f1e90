// What one of the driver's hands can play in the cockpit: its animator and the named clips
// for steering, gear paddles or stick, handbrake and pedals, with the state of each action
// (shift up, shift down, clutch, handbrake) as it runs in, holds and runs out.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"

namespace ZUN {
class CWorld;
}

namespace GCLib {

class CockpitBehaviourInput;
class GraphicItem;

// A clip of the hand's animator and its index there; empty (null, 0) when the animator has
// no clip of that name.
struct HandAnimation {
    ZUN::CAnimation* animation = nullptr;
    int index = 0;
    bool operator==(const HandAnimation& other) const { return animation == other.animation && index == other.index; }
};

struct HandActionState {
    enum Phase : int { kIdle = 0, kIn = 1, kHold = 2, kOut = 4 };
    int phase = kIdle;
    float progress = -1.0f; // -1 when reset
    HandAnimation current;
};

// What a running action gives this frame: the clip it plays, that clip's weight in the
// blend and how far the hand's lever has gone (0..1).
struct HandActionResult {
    HandAnimation animation;
    float weight = 0.0f;
    float leverProgress = 0.0f;
};

struct HandAnimationSet {
    // The six clips of a shift set, in this order.
    enum Shift : int { kUpIn = 0, kUpOut, kUpHold, kDownIn, kDownOut, kDownHold, kShiftCount };

    GraphicItem* item = nullptr;
    ZUN::CAnimator* animator = nullptr;
    HandAnimation left;  // "Left"
    HandAnimation right; // "Right"
    HandAnimation wing[kShiftCount];    // "GearWingUpIn" ...
    HandAnimation stick[kShiftCount];   // "GearStickUpIn" ...
    HandAnimation current[kShiftCount]; // a copy of the paddle or the stick set
    HandAnimation clutch;               // no name binds it
    HandAnimation handbrakeIn;
    HandAnimation handbrakeOut;
    HandAnimation handbrakeHold;
    HandAnimation accelerate;
    HandAnimation brake;
    HandActionState upShift;
    HandActionState downShift;
    HandActionState clutchAction;
    HandActionState handbrake;
    float clutchHoldTime = 0.0f;
};

// Builds the set from the hand's item: the animator bears the id of the item's first root
// object (one whose parent is not another object of the item), found in the world's
// animators; "HAND_L" and "HAND_R" fall back to "HAND_L_999" and "HAND_R_999". Each clip
// of the animator whose name matches a slot fills that slot.
void SetupHand(HandAnimationSet* set, GraphicItem* item, ZUN::CWorld* world);
// Actions to idle, every clip time of the animator to 0 and the set's weights to 0.
void ResetHand(HandAnimationSet* set);
// The weights of the steering, current shift, handbrake and pedal clips to 0.
void ClearBlendWeights(HandAnimationSet* set);
// Sets the weight of a clip that exists (an empty slot is left alone).
void SetHandWeight(const HandAnimationSet& set, const HandAnimation& animation, float weight);
// Moves the clip's time by delta within its [start, end] and answers the fraction played;
// 0 for an empty slot, 1 for a clip without length.
float AdvanceAnimation(const HandAnimationSet& set, const HandAnimation& animation, float delta);
void RestartAnimation(const HandAnimationSet& set, const HandAnimation& animation);
// One frame of an action: idle, running in, holding (while the hold flag is set) or
// running out, each phase moving on once its clip has played to the end.
HandActionResult RunAction(const HandAnimationSet& set, HandActionState* state, const HandAnimation& in,
                           const HandAnimation& out, const HandAnimation& hold, bool holdFlag, float dt);
// Poses the "Left" or "Right" clip for the steering angle; the signed amount is -b to the
// left, b to the right, b the share of the largest angle.
struct SteeringPose {
    HandAnimation animation;
    float amount = 0.0f;
};
SteeringPose ApplySteering(const HandAnimationSet& set, const CockpitBehaviourInput& input);
// A pedal clip runs forward while the value is above the threshold and back otherwise;
// answers the fraction played (0 for an empty slot).
float RunPedal(const HandAnimationSet& set, const HandAnimation& animation, float value, float threshold, float dt);

} // namespace GCLib
