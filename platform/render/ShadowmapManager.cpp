/*
 * Makes or adopts a shadow map's colour and depth targets, holds references to them, and answers
 * each Generate with bookkeeping instead of drawing. One Initialize has to succeed before Generate
 * does anything; it always leaves a colour map behind, which Generate relies on. Generate then
 * stores its arguments in the last record and derives the shading data from the map's size and
 * either the cascades or the manager's own distances and bias. The targets stay until another
 * Initialize succeeds or the manager is destroyed.
 */
#include "platform/render/ShadowmapManager.h"

#include <atomic>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderObject.h"

namespace ZUN {

// Shared by all managers and counts only calls that made every requested target; atomic, so calls
// on several threads can add to it.
static std::atomic<uint32_t> s_shadowmapsCreated{0};

bool CShadowmapManager::CreateShadowmaps(CRenderDevice* device, bool withColor, uint32_t argA, uint32_t argB,
                                         uint32_t argC, ITexture** colour, ITexture** depth)
{
    if (!colour || !depth) return false;
    *colour = nullptr;
    *depth = nullptr;
    auto* d = static_cast<CDepthBuffer*>(CTextureManager::Create(kClassDepthBuffer));
    uint32_t depthFormat = argC >= 24 ? kFormatDepthStencil : kFormatDepthAsColor;
    if (!d->Create(argA, argB, kUsageDepth, depthFormat, 0, device)) {
        ObjectRef::Release(d);
        return false;
    }
    // Stays null when no colour is wanted, so a caller can get true together with a null colour
    // output.
    CTexture2D* c = nullptr;
    if (withColor) {
        c = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
        if (!c->Create(argA, argB, 1, kFormatDepthAsColor, 0, 1, kUsageRenderTarget, 0, 0)) {
            ObjectRef::Release(c);
            ObjectRef::Release(d);
            return false;
        }
    }
    *colour = c;
    *depth = d;
    ++s_shadowmapsCreated;
    return true;
}

uint32_t CShadowmapManager::GetCreatedCount() { return s_shadowmapsCreated.load(); }

} // namespace ZUN

namespace ZUN {

CShadowmapManager::~CShadowmapManager()
{
    ReleaseTargets();
    AssignRef(m_pBlurWork, static_cast<ITexture*>(nullptr));
}

void CShadowmapManager::ReleaseTargets()
{
    AssignRef(m_pMap, static_cast<ITexture*>(nullptr));
    AssignRef(m_pDepth, static_cast<ITexture*>(nullptr));
}

bool CShadowmapManager::Initialize(CRenderDevice* device, ITexture* depth, ITexture* map, uint32_t, const char*)
{
    ++m_initializations;
    // The attempt is already counted here, and a refusal leaves the earlier targets and the
    // initialised state as they were.
    if (!device || !map) return false;
    AssignRef(m_pMap, map);
    AssignRef(m_pDepth, depth);
    m_bInitialized = true;
    return true;
}

bool CShadowmapManager::Initialize(CRenderDevice* device, uint32_t argA, uint32_t argB, uint32_t argC, uint32_t,
                                   const char*)
{
    ++m_initializations;
    ITexture* colour = nullptr;
    ITexture* depth = nullptr;
    if (!device || !CreateShadowmaps(device, true, argA, argB, argC, &colour, &depth)) return false;
    // The old targets go only once the new ones exist, so a failed creation keeps the former map
    // usable. The new pointers are stored plainly because CreateShadowmaps already handed over a
    // reference with each.
    ReleaseTargets();
    m_pMap = colour;
    m_pDepth = depth;
    m_bInitialized = true;
    return true;
}

float CShadowmapManager::LiSPSMParams::FactorForFov(float fovDegrees) const
{
    float factor = adjustFactor;
    if (fovDependent && !fovToFactor.empty() && factor > 0.0f) {
        // Finds the first entry at or above the angle. With entries 40 to 1.0 and 80 to 2.0, an
        // angle of 50 lies between them: t is 10 / 40 = 0.25 and the plain factor is multiplied by
        // 1.25.
        auto above = fovToFactor.lower_bound(fovDegrees);
        // An angle that is not finite takes the first entry, even positive infinity, which the
        // search alone would place past the end.
        if (!std::isfinite(fovDegrees) || above == fovToFactor.begin()) {
            factor *= fovToFactor.begin()->second;
        } else if (above == fovToFactor.end()) {
            factor *= std::prev(above)->second;
        } else {
            const auto below = std::prev(above);
            const float span = above->first - below->first;
            const float t = span > 0.0f ? (fovDegrees - below->first) / span : 1.0f;
            factor *= below->second + (above->second - below->second) * t;
        }
    }
    return factor > 0.0f && std::isfinite(factor) ? factor : 0.0f;
}

void CShadowmapManager::SetBlurWorkBuffer(ITexture* buffer) { AssignRef(m_pBlurWork, buffer); }

void CShadowmapManager::SetNormalizedViewport(float x, float y, float width, float height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
}

void CShadowmapManager::OptimizeObject3dForInstanceSorting(CObject3d* object, bool, bool)
{
    if (object) ++m_optimized;
}

bool CShadowmapManager::Generate(CRenderDevice* device, CCamera* camera, CObject3d* light,
                                 const SimpleConvexBody& casterVolume, const SimpleConvexBody* second,
                                 CObject3d* const* objects, const uint32_t* indices, size_t count,
                                 CPVSVisibility* visibility, const GPlane* focusPlane)
{
    if (!m_bInitialized || !device) return false;
    ++m_generations;
    // Camera, light, objects and visibility are kept as bare pointers, valid only while the caller
    // keeps them alive; the camera's matrix, the volumes and the plane are copies.
    m_last.camera = camera;
    m_last.cameraWorld = camera ? camera->GetWorldMatrix() : GMatrix::IDENTITY;
    m_last.light = light;
    m_last.casterVolume = casterVolume;
    m_last.hasSecondVolume = second != nullptr;
    m_last.secondVolume = second ? *second : SimpleConvexBody();
    m_last.objects.assign(objects, objects + count);
    m_last.worldIndices.assign(indices, indices + count);
    m_last.visibility = visibility;
    m_last.focusPlane = focusPlane ? std::optional<GPlane>(*focusPlane) : std::nullopt;
    m_last.renderFlags = m_renderFlags;
    m_shading.texelWidth = m_pMap->GetWidth() ? 1.0f / static_cast<float>(m_pMap->GetWidth()) : 0.0f;
    m_shading.texelHeight = m_pMap->GetHeight() ? 1.0f / static_cast<float>(m_pMap->GetHeight()) : 0.0f;
    const uint32_t cascades = m_cascades.enabled ? m_cascades.count : 0;
    m_shading.cascades = cascades;
    // With cascades on, the bias comes from the first and the fade from the last: a count of 3
    // fades across cascades[2]. Switched off or with a count of 0, the manager's own values serve.
    m_shading.depthBias = cascades ? m_cascades.cascades[0].depthBias : m_depthBias;
    m_shading.fadeStart = cascades ? m_cascades.cascades[cascades - 1].nearDist : m_nearDist;
    m_shading.fadeEnd = cascades ? m_cascades.cascades[cascades - 1].farDist : m_farDist;
    return true;
}

} // namespace ZUN
