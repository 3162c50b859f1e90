// The engine controller of a height-mapped terrain patch split into sub-meshes. On the
// culling thread it picks the sub-meshes the camera sees (their world boxes against the
// frustum) and, of them, the ones that lie wholly on the height map's rectangle (drawn
// displaced by the map); at the synchronisation it is handed the ones to draw, which the
// section's plug-in asks it about mesh by mesh. A test may script what the searches find.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/render/Controller.h"

namespace ZUN {

class CFrustum;
class CMesh;
class CObject3d;

class TessellatedHMeshController : public CController {
public:
    static constexpr uint32_t kControllerId = 0xC25E0264u;
    // The object property that has the loader give an object this controller (true).
    static constexpr const char* kPropertyName = "TessellatedHMesh";
    // How far inside the map's rectangle a sub-mesh must lie to count as on it.
    static constexpr float kMapMargin = 0.1f;

    TessellatedHMeshController() : CController(kControllerId) {}
    CController* CloneController() const override { return new TessellatedHMeshController(); }

    // Gives the object a controller of its own (none when it has one already); false without
    // an object.
    static bool AttachTo(CObject3d* object);

    // Fills `visible` with the owner's sub-meshes seen through `frustum` (every one without a
    // frustum) and `second` with those of them that lie within `rect` (x0, z0, x1, z1) shrunk
    // by the margin. A sub-mesh without a box counts as seen and off the map.
    void FindVisibleMeshes(const GVector4& rect, const CFrustum* frustum, CGrowableArray<CMesh*>& visible,
                           CGrowableArray<CMesh*>& second);
    void SetVisibleMeshes(const CGrowableArray<CMesh*>& visible, const CGrowableArray<CMesh*>& second);
    // The sub-meshes handed over last, the ones to draw.
    const CGrowableArray<CMesh*>& GetVisibleMeshes() const { return m_givenVisible; }
    // Whether `mesh` is among those handed over; `onHeightMap` says whether it lies on the map.
    bool IsMeshVisible(const CMesh* mesh, bool& onHeightMap) const;

    // What the next searches find instead of the owner's boxes.
    void ScriptVisibleMeshes(const CGrowableArray<CMesh*>& visible, const CGrowableArray<CMesh*>& second)
    {
        m_bScripted = true;
        m_scriptedVisible.Assign(visible);
        m_scriptedSecond.Assign(second);
    }
    uint32_t GetFindCount() const { return m_finds; }
    const GVector4& GetLastRect() const { return m_lastRect; }
    uint32_t GetSetCount() const { return m_sets; }
    const CGrowableArray<CMesh*>& GetGivenVisible() const { return m_givenVisible; }
    const CGrowableArray<CMesh*>& GetGivenSecond() const { return m_givenSecond; }

private:
    bool m_bScripted = false;
    CGrowableArray<CMesh*> m_scriptedVisible;
    CGrowableArray<CMesh*> m_scriptedSecond;
    CGrowableArray<CMesh*> m_givenVisible;
    CGrowableArray<CMesh*> m_givenSecond;
    GVector4 m_lastRect{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_finds = 0;
    uint32_t m_sets = 0;
};

} // namespace ZUN
