// The parts of a built car that its damage record reads and writes between stages: the
// damage component's element levels, the dirt of its zones and wheels and the deformable
// skeleton's bones. The vehicle-damage module adapts the car's own components to them.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace GameData {

class IDamageElements {
public:
    virtual ~IDamageElements() = default;
    virtual float GetDamageLevel(const ZUN::CObjectId& element) const = 0;
    // Every change of one operation arrives in one call.
    virtual void SetDamageLevels(const std::vector<std::pair<ZUN::CObjectId, float>>& levels) = 0;
    // Elements that do not count for the damage percentage of an area.
    virtual const ZUN::CGrowableArray<ZUN::CObjectId>& GetExcludedElements() const = 0;
};

// The object that holds the dirt zones and wheels: dirt is written through it.
class IDirtOwner {
public:
    virtual ~IDirtOwner() = default;
    virtual void SetDirtLevel(size_t index, float level) = 0;
};

// The dirt values the car reports, one per zone and wheel, in the record's order.
class IDirtData {
public:
    virtual ~IDirtData() = default;
    virtual size_t GetDirtCount() const = 0;
    virtual float GetDirtLevel(size_t index) const = 0;
};

class IDeformableSkeleton {
public:
    virtual ~IDeformableSkeleton() = default;
    virtual size_t GetBoneCount() const = 0;
    virtual ZUN::GVector3 GetBoneDeformation(size_t bone) const = 0;
    virtual void SetDeformation(const ZUN::CGrowableArray<ZUN::GVector3>& bones) = 0;
};

} // namespace GameData
