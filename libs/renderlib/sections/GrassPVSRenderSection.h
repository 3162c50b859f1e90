// Grass drawn from the visibility set: near the viewer it casts and takes shadows, beyond
// the environment's shadow radius each object switches to the technique without them.
#pragma once
#include <map>

#include "libs/renderlib/sections/PVSRenderSection.h"

namespace RenderLib {

class GrassPVSRenderSection : public PVSRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionGrass;

    uint32_t GetClassId() const override { return kClassId; }
    bool TryAddObject(ZUN::CObject3d* object) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;

    // Distances are measured from here; Render puts it at the camera.
    void SetReferencePoint(const ZUN::GVector3& point) { m_referencePoint = point; }
    const ZUN::GVector3& GetReferencePoint() const { return m_referencePoint; }
    bool IsOptimisationApplied() const { return m_bOptimisationApplied; }
    // The technique without shadows recorded for a shadowed one (null: none).
    const void* FindPlainTechnique(const void* shadow) const;

private:
    // The pair of techniques of the material's active one; false when it has none.
    bool FindPair(const ZUN::Material* material, const void** shadow, const void** plain) const;

    ZUN::GVector3 m_referencePoint;
    bool m_bOptimisationApplied = false;
    std::map<const void*, const void*> m_shadowToPlain;
    std::map<const void*, const void*> m_plainToShadow;
};

} // namespace RenderLib
