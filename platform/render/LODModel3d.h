// An engine level-of-detail model: several meshes of one object, the one drawn chosen by
// distance, or held at one level when told so.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

namespace ZUN {

class CLODModel3d : public CObject3d {
public:
    static constexpr uint32_t kClassLODModel = 0x882313A2u;
    // The level follows the distance to the camera.
    static constexpr int32_t kAutomaticLOD = -1;

    uint32_t GetClassId() const override { return kClassLODModel; }
    void SetActiveLOD(int32_t level) { m_activeLOD = level; }
    int32_t GetActiveLOD() const { return m_activeLOD; }

private:
    int32_t m_activeLOD = kAutomaticLOD;
};

} // namespace ZUN
