// What the race hands the collidable-object manager of its track scene: the placed objects
// in scene order and the scene's sections, whose bounding spheres grow to hold an object
// knocked out of them.
#pragma once
#include <cstddef>

#include "platform/engine/Math.h"

class CDeformableCollidableObj3d;

struct CollidableSceneSection {
    ZUN::GVector3 centre;
    float radius = 0.0f;
};

struct CollidableObjectScene {
    CDeformableCollidableObj3d* const* objects = nullptr;
    size_t objectCount = 0;
    CollidableSceneSection* sections = nullptr;
    size_t sectionCount = 0;
};
