#include "platform/render/HeightmapManager.h"

#include <cmath>
#include <cstring>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

HeightmapManager::~HeightmapManager()
{
    AssignRef<ITexture>(m_pMap, nullptr);
    AssignRef<ITexture>(m_pWork, nullptr);
}

bool HeightmapManager::Initialize(CRenderDevice* device, ITexture* map, ITexture* work, const GVector2& texelSize,
                                  const GVector2& texelOffset, const GVector2& startRange, const char*)
{
    ++m_initializations;
    m_bHeldValid = false;
    if (!device || !map) return false;
    AssignRef(m_pMap, map);
    AssignRef(m_pWork, work);
    m_texelSize = texelSize;
    m_texelOffset = texelOffset;
    m_startRange = startRange;
    m_bInitialized = true;
    return true;
}

bool HeightmapManager::Generate(CRenderDevice* device, CCamera* camera, const GVector4& tileRect,
                                const std::vector<CObject3d*>& objects)
{
    if (!m_bInitialized || !device) return false;
    ++m_generations;
    m_lastTile = tileRect;
    m_lastObjects = objects;
    const GVector3 at = camera ? camera->GetWorldPosition() : GVector3{};
    const float tx = m_texelSize.x > 0.0f ? m_texelSize.x : 1.0f;
    const float tz = m_texelSize.y > 0.0f ? m_texelSize.y : 1.0f;
    const float qx = std::floor((at.x - m_texelOffset.x) / tx) * tx + m_texelOffset.x;
    const float qz = std::floor((at.z - m_texelOffset.y) / tz) * tz + m_texelOffset.y;
    const uint32_t w = m_pMap->GetWidth(), h = m_pMap->GetHeight();
    m_worldRect = GVector4{qx - static_cast<float>(w / 2) * tx, qz - static_cast<float>(h / 2) * tz,
                           static_cast<float>(w) * tx, static_cast<float>(h) * tz};
    DrawHeights(device, objects);
    return true;
}

void HeightmapManager::DrawHeights(CRenderDevice* device, const std::vector<CObject3d*>& objects)
{
    m_lastDrawn = 0;
    const uint32_t w = m_pMap->GetWidth(), h = m_pMap->GetHeight();
    if (w == 0 || h == 0 || !(m_worldRect.z > 0.0f) || !(m_worldRect.w > 0.0f)) return;
    // The programs read where the map lies and what its shares mean from the device.
    device->SetHeightMapRectWorldSpace(m_worldRect);
    device->SetHeightMapStartAndRange(m_startRange);
    const auto same = [](const float* a, const float* b, size_t n) { return std::memcmp(a, b, n * sizeof(float)) == 0; };
    // Kept from one frame to the next only: a map left unused for a while may be gone from the GPU.
    const uint32_t frame = device->GetFrame();
    const bool next = frame == m_heldFrame || frame == m_heldFrame + 1;
    m_heldFrame = frame;
    if (m_bHeldValid && next && m_pMap->GetWriteCount() == m_heldWrites && same(&m_heldRect.x, &m_worldRect.x, 4) &&
        same(&m_heldStartRange.x, &m_startRange.x, 2) && m_heldObjects == objects)
        return;
    m_bHeldValid = false;
    m_held = 0;
    const SViewport savedViewport = device->GetViewport();
    CRenderDeviceTargetContext targets(device);
    targets.SetRenderTarget(m_pMap, nullptr);
    device->SetViewport(SViewport{0, 0, w, h, 0.0f, 1.0f});
    device->ClearRenderTarget(kClearColor, GColor{0, 0, 0, 0}, 1.0f, 0);
    CRenderDeviceStateContext states(device);
    // Texel j's centre (whole clip steps from the left edge) lies j texels past the rectangle's
    // lowest x; row r from the top r texels past its lowest z.
    const float texelX = m_worldRect.z / static_cast<float>(w), texelZ = m_worldRect.w / static_cast<float>(h);
    const auto clipX = [&](float x) { return -1.0f + 2.0f * (x - m_worldRect.x) / (texelX * static_cast<float>(w)); };
    const auto clipY = [&](float z) { return 1.0f - 2.0f * (z - m_worldRect.y) / (texelZ * static_cast<float>(h)); };
    for (CObject3d* object : objects) {
        const auto* meshes = object ? object->GetMeshArray() : nullptr;
        if (!meshes) continue;
        const GBox box = object->GetWorldBoundingBox();
        const float x0 = box.min.x, x1 = box.max.x, z0 = box.min.z, z1 = box.max.z;
        if (!(x1 > x0) || !(z1 > z0)) continue;
        if (x1 < m_worldRect.x || z1 < m_worldRect.y || x0 > m_worldRect.x + m_worldRect.z ||
            z0 > m_worldRect.y + m_worldRect.w)
            continue;
        for (const auto& mesh : *meshes) {
            Material* material = mesh ? mesh->GetMaterial() : nullptr;
            if (!material) continue;
            const void* kept = material->GetActiveTechniqueHandle();
            if (!material->SetTechniqueByName(kHeightsTechnique)) continue;
            if (material->Begin(&states) > 0) {
                material->BeginPass(0);
                // Top-left, top-right, bottom-left, bottom-right; s and t across the mesh's
                // rectangle from its lowest x and z.
                SUserQuad quad;
                const float xs[4] = {x0, x1, x0, x1}, zs[4] = {z0, z0, z1, z1};
                for (int k = 0; k < 4; ++k) {
                    quad.x[k] = clipX(xs[k]);
                    quad.y[k] = clipY(zs[k]);
                    quad.s[k] = (k & 1) ? 1.0f : 0.0f;
                    quad.t[k] = (k & 2) ? 1.0f : 0.0f;
                }
                device->DrawUserQuad(quad);
                ++m_lastDrawn;
                material->EndPass();
            }
            material->End();
            material->SetTechniqueByHandle(kept);
            // The object's rectangle is written: its other meshes (the sub-meshes of a patch cut
            // into pieces, sharing its pictures) would write the same quad again.
            break;
        }
    }
    states.Close();
    targets.Close();
    device->SetViewport(savedViewport);
    m_held = m_lastDrawn;
    m_bHeldValid = !device->IsLost();
    m_heldRect = m_worldRect;
    m_heldStartRange = m_startRange;
    m_heldObjects = objects;
    m_heldWrites = m_pMap->GetWriteCount();
}

} // namespace ZUN
