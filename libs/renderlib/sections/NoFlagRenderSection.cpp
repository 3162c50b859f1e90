#include "libs/renderlib/sections/NoFlagRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<NoFlagRenderSection> s_noFlagKind(NoFlagRenderSection::kClassId);

int NoFlagRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t, float,
                                float)
{
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    m_pulse = (m_pulse + 5) % 255;
    // Objects whose every mesh the drawer can draw go to it; the rest draw themselves.
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    m_items.clear();
    m_selfDrawn.clear();
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (!object) continue;
        const auto* meshes = object->GetMeshArray();
        bool drawer = meshes && !meshes->empty() && !IsLodModel(object) &&
                      object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel;
        if (drawer)
            for (const auto& mesh : *meshes) drawer = drawer && mesh && !PrepareSectionMesh(mesh.Get());
        if (!drawer) {
            m_selfDrawn.push_back(object);
            continue;
        }
        if (object->IsHidden() || (object->GetFlags() & kObjectFlagHidden)) continue;
        for (const auto& mesh : *meshes) {
            SectionDrawItem item;
            item.mesh = mesh.Get();
            item.object = object;
            item.worldMatrix = &object->GetWorldMatrix();
            m_items.push_back(item);
        }
    }
    if (!m_items.empty()) {
        m_list.clear();
        for (SectionDrawItem& item : m_items) m_list.push_back(&item);
        DrawObjects(m_list, device, camera, false);
    }
    ZUN::CRenderDeviceStateContext context(device);
    // All four bytes of the blend colour take the grey level.
    const uint32_t colour = uint32_t(uint8_t(m_pulse)) * 0x01010101u;
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendColour, colour);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kBlendFactorColour);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kBlendFactorInverseColour);
    for (ZUN::CObject3d* object : m_selfDrawn) object->Render(&context, device, camera, 0);
    context.Close();
    return 1;
}

} // namespace RenderLib
