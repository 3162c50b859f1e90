// The processors the collidable-objects configuration declares, one record each: which
// objects a processor takes (size range, behaviour bits) and how many bodies it pools.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

class CXR_SampledSpline;
class CollidableObjectsProcessor;

class CollidableProcessorParameters {
public:
    virtual ~CollidableProcessorParameters() = default;
    // The 64-bit hash of the class name, the "ClassID" of the data.
    virtual uint64_t GetClassId() const = 0;
    // A processor over the track spline with these limits and the pool size given.
    virtual CollidableObjectsProcessor* CreateProcessor(const CXR_SampledSpline* spline, void* splineData,
                                                        uint32_t poolSize) const = 0;

    uint32_t poolSize = 0;       // bodies pooled in an offline race
    uint32_t onlinePoolSize = 0; // bodies pooled in an online race
    float minDim = 0.0f;         // smallest accepted object size (inclusive)
    float maxDim = 0.0f;         // size limit (exclusive)
    bool notify = false;         // whether the processor tells its observers
    uint32_t behaviourType = 0;  // behaviour bits accepted; 0 takes all
    ZUN_METADATA_DECLARE(CollidableProcessorParameters);
};

class StaticProcessorParameters : public CollidableProcessorParameters {
public:
    uint64_t GetClassId() const override;
    CollidableObjectsProcessor* CreateProcessor(const CXR_SampledSpline* spline, void* splineData,
                                                uint32_t poolSize) const override;
    ZUN_METADATA_DECLARE(StaticProcessorParameters);
};

class DynamicProcessorParameters : public CollidableProcessorParameters {
public:
    uint64_t GetClassId() const override;
    CollidableObjectsProcessor* CreateProcessor(const CXR_SampledSpline* spline, void* splineData,
                                                uint32_t poolSize) const override;
    ZUN_METADATA_DECLARE(DynamicProcessorParameters);
};
