// The program's record of one track object the cars can bend, or of one instance of an
// instancing LOD model: which engine object it stands for. Its transform and morph state
// join it with the track's collisions.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/render/Object3d.h"

class CDeformableCollidableObj3d : public ZUN::Object {
public:
    static constexpr uint32_t kClassId = 0x1C3FBABEu;

    CDeformableCollidableObj3d() = default;
    // The engine object (counted), or null.
    explicit CDeformableCollidableObj3d(ZUN::CObject3d* object) : m_object(object) {}
    uint32_t GetClassId() const override { return kClassId; }
    // Copies nothing.
    int Copy(const ZUN::Object&) override { return 1; }

    ZUN::CObject3d* GetObject() const { return m_object.Get(); }
    void SetObject(ZUN::CObject3d* object) { m_object = ZUN::TRef<ZUN::CObject3d>(object); }

private:
    ZUN::TRef<ZUN::CObject3d> m_object;
};
