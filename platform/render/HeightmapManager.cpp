#include "platform/render/HeightmapManager.h"

#include <cmath>

#include "platform/render/Camera.h"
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
    return true;
}

} // namespace ZUN
