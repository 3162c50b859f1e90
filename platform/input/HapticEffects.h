// What a wheel's forces become on a force-feedback device: the input's recorded feedback of a
// pad turned into effect records (a centring spring, a damper, a constant push and the short
// kicks of collisions), free of any device, so that the device layer only uploads and plays
// them.
#pragma once
#include <cstdint>

#include "platform/engine/InputManager.h"

namespace ZUN {

struct HapticEffectRecord {
    enum Kind : uint8_t { kSpring, kDamper, kConstant };
    // Where a constant push comes from: the front (collisions head on, the constant force) or
    // the side (side collisions, signed by the strength).
    enum Direction : uint8_t { kFront, kSide };
    Kind kind = kConstant;
    Direction direction = kFront;
    bool on = false;
    // A constant push: -32767 to 32767.
    int16_t level = 0;
    // A spring's centre: -32767 to 32767 across the wheel's travel.
    int16_t offset = 0;
    // A spring's or a damper's stiffness: 0 to 32767.
    int16_t coefficient = 0;
    // A spring's largest pull: 0 to 65535.
    uint16_t saturation = 0;
    // 0: as long as it is on; a kick lasts kKickMilliseconds.
    uint32_t lengthMs = 0;

    bool operator==(const HapticEffectRecord&) const = default;
};

struct HapticEffectSet {
    static constexpr uint32_t kKickMilliseconds = 150;
    HapticEffectRecord spring{HapticEffectRecord::kSpring};
    HapticEffectRecord damper{HapticEffectRecord::kDamper};
    HapticEffectRecord constant{HapticEffectRecord::kConstant};
    // The collisions told since the counts the caller saw last: frontal first, then side.
    HapticEffectRecord kicks[2];
    int kickCount = 0;
};

// The pad's feedback as effect records. A spring plays while it is on and the car is not
// airborne; the damper and the constant push while they are on. A collision told since
// `frontalSeen` / `sideSeen` (the feedback's collision counts the caller last applied) gives
// one kick of its strength. Strengths are taken in -1 to 1 (0 to 1 where a sign means
// nothing); not-a-number counts as 0.
HapticEffectSet MapFeedbackToHaptics(const CPadFeedback& feedback, uint32_t frontalSeen, uint32_t sideSeen);

} // namespace ZUN
