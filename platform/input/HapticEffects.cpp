/*
 * Turns a pad's feedback into effect records by holding each strength in its range and scaling it
 * to the integer range of its field. It keeps no state, so the caller has to remember the
 * collision counts between calls; passing old counts again gives the same kick again.
 */
#include "platform/input/HapticEffects.h"

#include <algorithm>
#include <cmath>

namespace ZUN {

namespace {

// A clamp alone would let not-a-number through to the rounding. Infinities also become 0 here, not
// the nearer limit.
float Held(float v, float low, float high) { return std::isfinite(v) ? std::clamp(v, low, high) : 0.0f; }

// Both signs scale by 32767, so -1 gives -32767 and -32768 does not occur; 0.5 gives 16384.
int16_t Signed(float v) { return int16_t(std::lround(Held(v, -1.0f, 1.0f) * 32767.0f)); }

HapticEffectRecord Kick(HapticEffectRecord::Direction direction, float strength)
{
    HapticEffectRecord kick;
    kick.kind = HapticEffectRecord::kConstant;
    kick.direction = direction;
    kick.on = true;
    kick.level = Signed(strength);
    kick.lengthMs = HapticEffectSet::kKickMilliseconds;
    return kick;
}

} // namespace

HapticEffectSet MapFeedbackToHaptics(const CPadFeedback& f, uint32_t frontalSeen, uint32_t sideSeen)
{
    HapticEffectSet set;
    // In the air the wheel goes slack: nothing pulls it back to the centre.
    set.spring.on = f.springOn && !f.airborne;
    // An effect that is off keeps its default fields, so two such records compare equal whatever
    // strengths the feedback still carries.
    if (set.spring.on) {
        set.spring.offset = Signed(f.spring[0]);
        set.spring.coefficient = int16_t(std::lround(Held(f.spring[1], 0.0f, 1.0f) * 32767.0f));
        set.spring.saturation = uint16_t(std::lround(Held(f.spring[2], 0.0f, 1.0f) * 65535.0f));
    }
    set.damper.on = f.damperOn;
    if (set.damper.on) set.damper.coefficient = int16_t(std::lround(Held(f.damper, 0.0f, 1.0f) * 32767.0f));
    set.constant.on = f.constantOn;
    if (set.constant.on) set.constant.level = Signed(f.constant);
    // The counts are compared for difference, not size, so several collisions since the last call
    // make one kick. With one frontal and one side kick at most, the array of two is enough.
    if (f.frontalCollisions != frontalSeen) set.kicks[set.kickCount++] = Kick(HapticEffectRecord::kFront, f.frontalCollision);
    if (f.sideCollisions != sideSeen) set.kicks[set.kickCount++] = Kick(HapticEffectRecord::kSide, f.sideCollision);
    return set;
}

} // namespace ZUN
