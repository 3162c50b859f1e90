#include "libs/renderlib/sections/SectionHelpers.h"

#include <cmath>
#include <limits>
#include <string>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Hash.h"
#include "platform/render/Light.h"

namespace RenderLib {

const float kUnsetFloat = std::numeric_limits<float>::infinity();

namespace {
constexpr uint64_t kCategoryHash = ZUN::Hash64("ZUN_Category");
// Engine helper classes that never draw (besides the two light kinds).
constexpr uint32_t kNonRenderableClasses[] = {0x1C27D012u, 0x101715AFu, 0x0D70B9A2u, ZUN::kClassAmbientLight,
                                              ZUN::kClassDirectionalLight};
// A child of this name carries the physics' shape of its parent: the collision box is read
// from its mesh, the parent's own meshes are what is seen.
constexpr uint64_t kCollisionShapeId = ZUN::Hash64("COLLISIONSHAPE");
} // namespace

bool MatchNamedObject(const ZUN::CObject3d* object, uint32_t classId, const char* name, const char* suffix,
                      bool exactOnly)
{
    if (!object || object->GetClassId() != classId) return false;
    const std::string base(name ? name : "");
    if (suffix && *suffix && object->GetId() == ZUN::CObjectId((base + suffix).c_str()).Get64()) return true;
    return !exactOnly && object->GetId() == ZUN::CObjectId(base.c_str()).Get64();
}

bool ObjectCategoryIs(const ZUN::CObject3d* object, const char* name)
{
    const ZUN::GVariant* category = ZUN::GetObjPropertyByHash(object, kCategoryHash);
    return category && name && ZUN::EqualsNoCaseAscii(category->GetString(), name);
}

bool IsRenderableObject(const ZUN::CObject3d* object)
{
    if (!object) return false;
    for (uint32_t id : kNonRenderableClasses)
        if (object->GetClassId() == id) return false;
    if (object->GetId() == kCollisionShapeId) return false;
    return !ObjectCategoryIs(object, "NotRenderable");
}

bool ObjectBoolProperty(const ZUN::CObject3d* object, uint64_t nameHash, bool* present)
{
    const ZUN::GVariant* v = ZUN::GetObjPropertyByHash(object, nameHash);
    if (present) *present = v != nullptr;
    return v && v->GetBool();
}

bool ComputeReflectionPlaneMatrix(const ZUN::CObject3d* object, ZUN::GMatrix* matrix)
{
    const ZUN::CObject3d* owner = nullptr;
    ZUN::GBox box;
    for (const ZUN::CObject3d* o = object; o; o = o->GetParent()) {
        ZUN::GBox b;
        if (o->GetLocalBoundingBox(&b)) {
            owner = o;
            box = b;
        }
    }
    if (!owner || !matrix) return false;
    // Corner i takes max on x for bit 0, on y for bit 1, on z for bit 2.
    auto corner = [&box](int i) {
        return ZUN::GVector3{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                             (i & 4) ? box.max.z : box.min.z};
    };
    const ZUN::GVector3 p0 = corner(0);
    ZUN::GVector3 p1 = corner(4);
    ZUN::GVector3 p2 = corner(3);
    // A flat box still spans a plane: nudge one point off it.
    if (box.max.x - box.min.x == 0.0f) p2.x += 0.01f;
    else if (box.max.z - box.min.z == 0.0f) p1.z += 0.01f;
    ZUN::GPlane plane;
    D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
    // Planes move by the transpose of the inverse of a point transform.
    ZUN::GMatrix inverse, inverseTranspose;
    if (!D3DXMatrixInverse(&inverse, nullptr, &owner->GetWorldMatrix())) return false;
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    D3DXPlaneTransform(&plane, &plane, &inverseTranspose);
    D3DXPlaneNormalize(&plane, &plane);
    matrix->SetReflection(plane);
    return true;
}

float AngleFactorXZ(const ZUN::GVector3& u, const ZUN::GVector3& v)
{
    const double uu = double(u.x) * u.x + double(u.z) * u.z;
    const double vv = double(v.x) * v.x + double(v.z) * v.z;
    if (!(uu > 0.001) || !(vv > 0.001)) return 1.0f;
    const double dot = double(u.x) * v.x + double(u.z) * v.z;
    return static_cast<float>((1.0 - dot / std::sqrt(uu * vv)) * 0.5);
}

float BlendTowardsIfSet(float t, float a, float b)
{
    if (!IsSet(b)) return a;
    return (1.0f - t) * b + t * a;
}

} // namespace RenderLib
