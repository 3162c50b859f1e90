// The co-driver's damage report: which part group (or the car as a whole) crossed which
// damage level.
#pragma once
#include <cstdint>

#include "game/codriver/CodriverNotification.h"

class CodriverDamagesNotification : public CodriverNotification {
public:
    enum DamageType : int32_t { kUnset = 0, kEngine, kCooling, kBrakes, kSteering, kSuspension, kGearbox, kGeneral };
    enum Level : int32_t { kLow = 1, kHigh = 2 };

    CodriverDamagesNotification() : CodriverNotification(kDamages) {}
    // The voice's damage block: the part 0-5 of a group, the level 0 low or 1 high (-1 for
    // anything else), the whole car as the generic report.
    virtual void FillRequest(VoiceDamageRequest& block) const;

    int32_t Type = kUnset;
    int32_t Severity = 0;
    uint8_t Flag = 0; // 1 when type and level are set
};
