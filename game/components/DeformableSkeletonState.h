// What a vehicle's deformable skeleton shows the graphics: its bones' rest positions, their
// current offsets, and whether they moved since the graphics last looked.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

struct DeformableSkeletonState {
    uint32_t boneCount = 0;
    std::vector<ZUN::GVector3> restPositions;
    std::vector<ZUN::GVector4> offsets;
    uint8_t changed = 0;
};

// A vehicle whose body the deformation graphics follow.
class DeformationSource {
public:
    virtual ~DeformationSource() = default;
    // Null while the vehicle has no deformable skeleton.
    virtual DeformableSkeletonState* GetDeformableSkeletonState() = 0;
    // Added to the bones' rest positions to place them in the car's model.
    virtual ZUN::GVector3 GetSkeletonOffset() const = 0;
};
