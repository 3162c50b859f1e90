// The vehicle's deformable skeleton as the damage model meets it: its denting is one more
// damage level, carried between stages under the skeleton's id, and a level of 0 brought
// back for it straightens the body again.
#pragma once
#include <cstdint>
#include <string>

class DamageSkeleton {
public:
    virtual ~DamageSkeleton() = default;
    virtual uint64_t GetId() const = 0;
    // 0 (straight) to 1.
    virtual float GetDamageLevel() const = 0;
    virtual void ResetPoints() = 0;
    // The dents written to and read back from the skeleton's offsets file (the car's editor
    // actions); false, with why, when they cannot be. A skeleton without such a file has
    // none to give.
    virtual bool SaveOffsets(std::string* error = nullptr) const
    {
        if (error) *error = "this skeleton keeps no offsets file";
        return false;
    }
    virtual bool LoadOffsets(std::string* error = nullptr)
    {
        if (error) *error = "this skeleton keeps no offsets file";
        return false;
    }
};
