// The processor of track objects that never move (fences, signs, walls): their pooled
// bodies follow the car along the track.
#pragma once
#include "game/race/trackobjects/SplineCollidableObjectsProcessor.h"

class StaticObjectsProcessor : public SplineCollidableObjectsProcessor {
public:
    using SplineCollidableObjectsProcessor::SplineCollidableObjectsProcessor;

    void AddObject(CDeformableCollidableObj3d* object, CollidableObjectPropertyMap& properties) override;
    // Slides the window towards the followed car.
    void Update(CollidableObjectPropertyMap& properties, const CXR_CurveFollower& follower) override;
    bool AcceptsDynamicObjects() const override { return false; }
};
