// The engine controller of a height-mapped terrain patch split into sub-meshes: on the
// culling thread it picks the sub-meshes the camera sees inside the height map's rectangle,
// and at the synchronisation it is handed the ones to draw. Headless: the meshes it finds
// are the ones a test scripted, and it keeps what it was asked and given.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/render/Controller.h"

namespace ZUN {

class CFrustum;
class CMesh;

class TessellatedHMeshController : public CController {
public:
    static constexpr uint32_t kControllerId = 0xC25E0264u;

    TessellatedHMeshController() : CController(kControllerId) {}

    // Fills `visible` with the sub-meshes seen in `rect` (x0, z0, x1, z1) and `second` with
    // the ones drawn at the lower detail.
    void FindVisibleMeshes(const GVector4& rect, const CFrustum* frustum, CGrowableArray<CMesh*>& visible,
                           CGrowableArray<CMesh*>& second);
    void SetVisibleMeshes(const CGrowableArray<CMesh*>& visible, const CGrowableArray<CMesh*>& second);

    // What the next searches find.
    void ScriptVisibleMeshes(const CGrowableArray<CMesh*>& visible, const CGrowableArray<CMesh*>& second)
    {
        m_scriptedVisible.Assign(visible);
        m_scriptedSecond.Assign(second);
    }
    uint32_t GetFindCount() const { return m_finds; }
    const GVector4& GetLastRect() const { return m_lastRect; }
    uint32_t GetSetCount() const { return m_sets; }
    const CGrowableArray<CMesh*>& GetGivenVisible() const { return m_givenVisible; }
    const CGrowableArray<CMesh*>& GetGivenSecond() const { return m_givenSecond; }

private:
    CGrowableArray<CMesh*> m_scriptedVisible;
    CGrowableArray<CMesh*> m_scriptedSecond;
    CGrowableArray<CMesh*> m_givenVisible;
    CGrowableArray<CMesh*> m_givenSecond;
    GVector4 m_lastRect{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_finds = 0;
    uint32_t m_sets = 0;
};

} // namespace ZUN
