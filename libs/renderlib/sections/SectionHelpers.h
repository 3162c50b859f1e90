// Rules the sections share: which objects are drawable at all, what an object's category
// is, the reflection plane matrix of a mirror object, and two blends of settings values.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Object3d.h"

namespace RenderLib {

// An unset reflected float holds +infinity.
extern const float kUnsetFloat;
inline bool IsSet(float value) { return value != kUnsetFloat; }

// False for lights and the other engine helper classes, for collision shapes (objects named
// "COLLISIONSHAPE", which only the physics reads) and for objects of the category
// "NotRenderable" (any case).
bool IsRenderableObject(const ZUN::CObject3d* object);
// The object's "ZUN_Category" text equals the name ignoring case; false without one.
bool ObjectCategoryIs(const ZUN::CObject3d* object, const char* name);
// The object is of the class and named `name` followed by `suffix` (a non-empty suffix), or,
// unless only that is asked, named `name` itself.
bool MatchNamedObject(const ZUN::CObject3d* object, uint32_t classId, const char* name, const char* suffix,
                      bool exactOnly);
// The boolean property of the name: `present` tells whether the object has it.
bool ObjectBoolProperty(const ZUN::CObject3d* object, uint64_t nameHash, bool* present);

// The mirror matrix of the plane through the box of the object's outermost boxed
// ancestor (the object itself included). False, matrix untouched, when none has a box.
bool ComputeReflectionPlaneMatrix(const ZUN::CObject3d* object, ZUN::GMatrix* matrix);

// On the x-z plane: 0 for the same direction, 0.5 at right angles, 1 opposite; 1.0 when
// either vector is (nearly) vertical.
float AngleFactorXZ(const ZUN::GVector3& u, const ZUN::GVector3& v);
// a when b is unset, else (1 - t) b + t a.
float BlendTowardsIfSet(float t, float a, float b);

} // namespace RenderLib
