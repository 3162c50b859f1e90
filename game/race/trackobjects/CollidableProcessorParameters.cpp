/*
 * Exposes the processor records to the reflection system and turns each record into a processor of
 * its own kind. The hash of the class name ties the two together: it is registered as the struct
 * id of the derived class and returned by GetClassId, which serves as the "ClassID" property.
 */
#include "game/race/trackobjects/CollidableProcessorParameters.h"

#include "game/race/trackobjects/DynamicObjectsProcessor.h"
#include "game/race/trackobjects/StaticObjectsProcessor.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(CollidableProcessorParameters, "CollidableProcessorParameters")
{
    // The base has pure virtual methods and cannot be instantiated; only the derived records can.
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &CollidableProcessorParameters::GetClassId);
    c.Member("poolSize", &CollidableProcessorParameters::poolSize);
    c.Member("onlinePoolSize", &CollidableProcessorParameters::onlinePoolSize);
    c.Member("minDim", &CollidableProcessorParameters::minDim);
    c.Member("maxDim", &CollidableProcessorParameters::maxDim);
    c.Member("notify", &CollidableProcessorParameters::notify);
    c.Member("behaviourType", &CollidableProcessorParameters::behaviourType);
}

ZUN_METADATA_DEFINE(StaticProcessorParameters, "StaticProcessorParameters")
{
    // Must hash the same string as GetClassId below, or the id an object reports would differ from
    // its registered one.
    c.Parent<CollidableProcessorParameters>().StructId(ZUN::Hash64("StaticProcessorParameters"));
}

ZUN_METADATA_DEFINE(DynamicProcessorParameters, "DynamicProcessorParameters")
{
    c.Parent<CollidableProcessorParameters>().StructId(ZUN::Hash64("DynamicProcessorParameters"));
}

uint64_t StaticProcessorParameters::GetClassId() const { return ZUN::Hash64("StaticProcessorParameters"); }

// The pool size comes from the caller, who chooses between poolSize and onlinePoolSize; notify is
// not passed on either. The processor is new on each call.
CollidableObjectsProcessor* StaticProcessorParameters::CreateProcessor(const CXR_SampledSpline* spline,
                                                                       void* splineData, uint32_t pool) const
{
    return MemNew<StaticObjectsProcessor>(spline, splineData, pool, minDim, maxDim, behaviourType);
}

uint64_t DynamicProcessorParameters::GetClassId() const { return ZUN::Hash64("DynamicProcessorParameters"); }

CollidableObjectsProcessor* DynamicProcessorParameters::CreateProcessor(const CXR_SampledSpline* spline,
                                                                        void* splineData, uint32_t pool) const
{
    return MemNew<DynamicObjectsProcessor>(spline, splineData, pool, minDim, maxDim, behaviourType);
}
