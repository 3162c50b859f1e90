// An engine level-of-detail model: several meshes of one object, the one drawn chosen by
// distance, or held at one level when told so.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

namespace ZUN {

class CLODModel3d : public CObject3d {
public:
    static constexpr uint32_t kClassLODModel = 0x882313A2u;
    // The engine's second level-of-detail model class (same levels, another loader).
    static constexpr uint32_t kClassLODModelSecond = 0x4361A4F6u;
    // The level follows the distance to the camera.
    static constexpr int32_t kAutomaticLOD = -1;

    explicit CLODModel3d(uint32_t classId = kClassLODModel) : m_classId(classId) {}
    uint32_t GetClassId() const override { return m_classId; }
    void SetActiveLOD(int32_t level) { m_activeLOD = level; }
    int32_t GetActiveLOD() const { return m_activeLOD; }

private:
    uint32_t m_classId;
    int32_t m_activeLOD = kAutomaticLOD;
};

} // namespace ZUN
