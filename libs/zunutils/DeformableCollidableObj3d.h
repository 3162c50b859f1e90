// The program's record of one track object the cars can bend, or of one instance of an
// instancing LOD model: which engine object it stands for, the level of detail whose meshes
// give its collision shape and the world manager holding it. Its transform and morph state
// join it with the track's collisions.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"
#include "platform/render/RenderObject.h"

class CDeformableCollidableObj3dManager;

// The level of detail the object's "CollidableObject" property names: a boolean gives 0, a
// text its first letter, upper-cased, minus 'A' ("A" 0, "b" 1 ...); no property, another
// type of value or an empty text gives -1. A first character before 'A' gives a negative
// value too (a digit, for instance).
int32_t GetCollidableObjectLod(const ZUN::CObject3d* object);

class CDeformableCollidableObj3d : public ZUN::CRenderObject {
public:
    static constexpr uint32_t kClassId = 0x1C3FBABEu;

    CDeformableCollidableObj3d() = default;
    // The engine object (counted), or null.
    explicit CDeformableCollidableObj3d(ZUN::CObject3d* object) : m_object(object) {}
    // A record over the object for the level of detail; null without an object.
    static CDeformableCollidableObj3d* CreateFromObject(ZUN::CObject3d* object, int32_t lod);

    uint32_t GetClassId() const override { return kClassId; }
    // Copies nothing.
    int Copy(const ZUN::Object&) override { return 1; }

    ZUN::CObject3d* GetObject() const { return m_object.Get(); }
    void SetObject(ZUN::CObject3d* object) { m_object = ZUN::TRef<ZUN::CObject3d>(object); }
    int32_t GetLod() const { return m_lod; }
    void SetOwner(CDeformableCollidableObj3dManager* owner) { m_pOwner = owner; }
    CDeformableCollidableObj3dManager* GetOwner() const { return m_pOwner; }
    // Back to the unbent shape.
    void ResetDeformation() { ++m_resets; }
    uint32_t GetResetCount() const { return m_resets; }

private:
    ZUN::TRef<ZUN::CObject3d> m_object;
    int32_t m_lod = -1;
    CDeformableCollidableObj3dManager* m_pOwner = nullptr;
    uint32_t m_resets = 0;
};
