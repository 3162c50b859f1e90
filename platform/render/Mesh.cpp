/*
 * Draws a mesh: binds its streams, indices and layout, opens the material's technique, issues one
 * indexed draw per pass, then unbinds the buffers. The layout is built from the buffers on first
 * use and cached until a buffer change drops it.
 */
#include "platform/render/Mesh.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace ZUN {

CVertexDeclaration* CMesh::CreateVertexDeclaration()
{
    const size_t streams = m_vertexBuffers.size() + (m_pInstanceBuffer ? 1 : 0);
    // One return serves both cases: the cached layout if there is one, otherwise the still-null
    // pointer.
    if (m_pDeclaration || m_vertexBuffers.empty() || streams > CRenderDevice::kMaxStreams) return m_pDeclaration;
    std::vector<SVertexElement> elements;
    for (size_t stream = 0; stream < streams; ++stream) {
        const IVertexBuffer* buffer = stream < m_vertexBuffers.size() ? m_vertexBuffers[stream] : m_pInstanceBuffer;
        for (SVertexElement e : buffer->GetElements()) {
            // The element is a copy, so the buffer's own list keeps its stream numbers. With two
            // vertex buffers, the instance elements get stream 2.
            e.stream = uint8_t(stream);
            elements.push_back(e);
        }
    }
    m_pDeclaration = new CVertexDeclaration(elements);
    ObjectRef::AddRef(m_pDeclaration);
    return m_pDeclaration;
}

void CMesh::BindBuffers(CRenderDevice* device, IIndexBuffer* indices)
{
    CVertexDeclaration* declaration = CreateVertexDeclaration();
    for (uint32_t stream = 0; stream < CRenderDevice::kMaxStreams; ++stream) {
        // The instance offset counts instances, so offset 10 with stride 64 passes 640. Slots past
        // the held buffers get null, which clears earlier bindings.
        if (declaration && m_pInstanceBuffer && stream == GetInstanceStream())
            device->SetStreamSource(stream, m_pInstanceBuffer, m_instanceOffset * m_pInstanceBuffer->GetStride(), 0);
        else device->SetStreamSource(stream, declaration ? GetVertexBuffer(stream) : nullptr, 0, 0);
    }
    device->SetIndices(declaration ? (indices ? indices : m_pIndexBuffer) : nullptr);
    device->SetVertexDeclaration(declaration);
}

int CMesh::Render(CRenderDeviceStateContext* context)
{
    CRenderDevice* device = context ? context->GetDevice() : nullptr;
    if (!m_pMaterial || !device) return 0;
    BindBuffers(device);
    const uint32_t passes = m_pMaterial->Begin(context);
    m_pMaterial->ApplyParameters(context);
    m_pMaterial->OnMeshDraw();
    for (uint32_t p = 0; p < passes; ++p) {
        m_pMaterial->BeginPass(p);
        device->DrawIndexedPrimitive(m_primitiveType, 0, 0, m_vertices, 0, m_primitives);
        m_pMaterial->EndPass();
    }
    m_pMaterial->End();
    device->UnbindBuffers();
    return 1;
}

} // namespace ZUN
