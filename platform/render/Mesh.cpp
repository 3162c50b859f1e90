#include "platform/render/Mesh.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace ZUN {

int CMesh::Render(CRenderDeviceStateContext* context)
{
    CRenderDevice* device = context ? context->GetDevice() : nullptr;
    if (!m_pMaterial || !device) return 0;
    const uint32_t passes = m_pMaterial->Begin(context);
    m_pMaterial->ApplyParameters(context);
    m_pMaterial->OnMeshDraw();
    for (uint32_t p = 0; p < passes; ++p) {
        m_pMaterial->BeginPass(p);
        device->DrawIndexedPrimitive(m_primitiveType, 0, 0, m_vertices, 0, m_primitives);
        m_pMaterial->EndPass();
    }
    m_pMaterial->End();
    return 1;
}

} // namespace ZUN
