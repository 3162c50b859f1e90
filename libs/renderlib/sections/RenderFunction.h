// A hook the world XML runs before or after a scene, or before or after one of its
// entries; created by the 32-bit hash of its name.
#pragma once
#include <cstdint>

#include "libs/renderlib/util/AllocatedObject.h"
#include "platform/engine/String.h"

namespace ZUN {
class CRenderDevice;
class CCamera;
} // namespace ZUN

namespace RenderLib {

class Base3dWorld;
class CWorldRenderSection;

class IRenderFunction : public CAllocatedObject {
public:
    uint32_t GetClassId() const override = 0;
    // Result not examined by the callers.
    virtual int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed) = 0;

    // The world served, the entry's section (null for a scene's own hooks) and the name
    // ("<unnamed>" when none is given).
    void Setup(Base3dWorld* world, CWorldRenderSection* owner, const char* name)
    {
        m_pWorld = world;
        m_pOwner = owner;
        m_name = name ? name : "<unnamed>";
    }
    Base3dWorld* GetWorld() const { return m_pWorld; }
    CWorldRenderSection* GetOwnerSection() const { return m_pOwner; }
    const ZUN::TString& GetName() const { return m_name; }

private:
    ZUN::TString m_name = "<unnamed>";
    Base3dWorld* m_pWorld = nullptr;
    CWorldRenderSection* m_pOwner = nullptr;
};

} // namespace RenderLib
