// The vehicle's deformable skeleton as the damage model meets it: its denting is one more
// damage level, carried between stages under the skeleton's id, and a level of 0 brought
// back for it straightens the body again.
#pragma once
#include <cstdint>

class DamageSkeleton {
public:
    virtual ~DamageSkeleton() = default;
    virtual uint64_t GetId() const = 0;
    // 0 (straight) to 1.
    virtual float GetDamageLevel() const = 0;
    virtual void ResetPoints() = 0;
};
