// Links an engine object back to the program's record of it: set on the object when the
// record is made, it answers the record's matrix to the graphics that drive the object and
// lets a second look-up of the object find the same record.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Controller.h"

class CDeformableCollidableObj3d;

namespace ZUN {
class CObject3d;
}

class DeformableCollidableController : public ZUN::CController {
public:
    static constexpr uint32_t kClassId = 0xB6174046u;

    DeformableCollidableController() : ZUN::CController(kClassId) {}
    uint32_t GetClassId() const override { return kClassId; }
    Object* Instance() const override { return new DeformableCollidableController(); }

    // The object's controller (made through the engine's controller manager when it has
    // none); it names the record unless it names one already.
    static DeformableCollidableController* Attach(CDeformableCollidableObj3d* record, ZUN::CObject3d* object);
    // The controller forgets its record and leaves the object.
    static void Detach(CDeformableCollidableObj3d* record, ZUN::CObject3d* object);
    static DeformableCollidableController* Find(const ZUN::CObject3d* object);

    CDeformableCollidableObj3d* GetRecord() const { return m_pRecord; }
    void SetRecord(CDeformableCollidableObj3d* record) { m_pRecord = record; }
    // The record's matrix (identity without one).
    ZUN::GMatrix GetMatrix() const;

private:
    CDeformableCollidableObj3d* m_pRecord = nullptr; // not counted: the record owns the link
};
