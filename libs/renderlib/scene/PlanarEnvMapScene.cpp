#include "libs/renderlib/scene/PlanarEnvMapScene.h"

#include <cmath>

#include "libs/renderlib/scene/TargetSet.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldScene, CPlanarEnvMapScene, unsigned int> s_planarEnvMapScene(kScenePlanarEnvMap);

CPlanarEnvMapScene::~CPlanarEnvMapScene() { ReleaseTargets(); }

void CPlanarEnvMapScene::ReleaseTargets()
{
    for (ZUN::ITexture** t : {&m_pColour, &m_pDepth}) {
        ZUN::ObjectRef::Release(*t);
        *t = nullptr;
    }
}

bool CPlanarEnvMapScene::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                    RenderTargetInterface* targets, Base3dWorld* world, const char* params)
{
    m_bReady = false;
    if (!CWorldScene::Initialize(device, threads, targets, world, params) || !targets) return false;
    ReleaseTargets();
    // The dynamic reflection's targets: a third of the picture's size, which a mirror on
    // rippling water does not need finer.
    ZUN::AssignRef(m_pColour, targets->GetTarget(kTargetReflection));
    ZUN::AssignRef(m_pDepth, targets->GetTarget(kTargetReflectionDepth));
    m_bReady = m_pColour && m_pDepth;
    return m_bReady;
}

void CPlanarEnvMapScene::Request(bool draw, float height)
{
    m_bAsked = draw && std::isfinite(height);
    m_fAskedHeight = m_bAsked ? height : 0.0f;
}

ZUN::GMatrix CPlanarEnvMapScene::MirrorAbout(const ZUN::GMatrix& world, float height)
{
    // Rows: right, up, forward, position. The axes' heights turn over, the eye goes as far
    // under the plane as it stood over it.
    ZUN::GMatrix mirrored = world;
    for (int row = 0; row < 3; ++row) mirrored.m[row][1] = -world.m[row][1];
    mirrored.m[3][1] = 2.0f * height - world.m[3][1];
    return mirrored;
}

bool CPlanarEnvMapScene::ClipNearAlong(const ZUN::GMatrix& world, const ZUN::GMatrix& projection, float height,
                                       ZUN::GMatrix* out)
{
    // The plane y - height >= 0 in the camera's own space: a point there is p * view, so the
    // plane's coefficients are the camera's world matrix times the plane's.
    const float c[4] = {world.m[0][1] - height * world.m[0][3], world.m[1][1] - height * world.m[1][3],
                        world.m[2][1] - height * world.m[2][3], world.m[3][1] - height * world.m[3][3]};
    if (!(c[3] < 0.0f)) return false;
    ZUN::GMatrix inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &projection)) return false;
    // The frustum's far corner on the plane's side, in camera space: the depth row is made
    // the plane, scaled so that the far plane still passes through that corner.
    const float corner[4] = {c[0] > 0.0f ? 1.0f : (c[0] < 0.0f ? -1.0f : 0.0f),
                             c[1] > 0.0f ? 1.0f : (c[1] < 0.0f ? -1.0f : 0.0f), 1.0f, 1.0f};
    float q[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) q[j] += corner[i] * inverse.m[i][j];
    float planeAtCorner = 0.0f, wAtCorner = 0.0f;
    for (int i = 0; i < 4; ++i) {
        planeAtCorner += c[i] * q[i];
        wAtCorner += projection.m[i][3] * q[i];
    }
    if (!(planeAtCorner != 0.0f) || !std::isfinite(wAtCorner / planeAtCorner)) return false;
    const float scale = wAtCorner / planeAtCorner;
    *out = projection;
    for (int i = 0; i < 4; ++i) out->m[i][2] = scale * c[i];
    return true;
}

void CPlanarEnvMapScene::SyncPhase()
{
    CWorldScene::SyncPhase();
    m_bRequested = m_bAsked;
    m_fHeight = m_fAskedHeight;
    m_bMirrored = false;
    ZUN::CCamera* camera = GetRenderCamera();
    if (!m_bRequested || !camera || !GetSourceCamera()) return;
    // The copy the base made of the world camera, turned over.
    const ZUN::GMatrix mirrored = MirrorAbout(GetSourceCamera()->GetWorldMatrix(), m_fHeight);
    ZUN::GMatrix clipped;
    if (!ClipNearAlong(mirrored, camera->GetProjectionMatrix(), m_fHeight, &clipped)) return;
    camera->SetLocalMatrix(mirrored);
    camera->SetProjectionMatrix(clipped);
    m_bMirrored = true;
}

int CPlanarEnvMapScene::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    ZUN::CCamera* camera = GetRenderCamera();
    if (!(GetFlags() & 2) || !device || !m_bReady || !m_bRequested || !m_bMirrored || !camera) return 1;
    const ZUN::SViewport whole{0, 0, m_pColour->GetWidth(), m_pColour->GetHeight(), 0.0f, 1.0f};
    camera->SetViewport(whole);
    // The scenes after it start from the device's viewport and transforms as it found them.
    const ZUN::SViewport savedViewport = device->GetViewport();
    const ZUN::GMatrix savedView = device->GetTransform(ZUN::kTransformView);
    const ZUN::GMatrix savedProjection = device->GetTransform(ZUN::kTransformProjection);
    TestVisibility(*camera);
    device->BeginScene(GetName().c_str());
    camera->BeginCameraUpdate(device);
    if (IRenderFunction* pre = GetPreRenderFunction()) pre->Render(device, camera, time, elapsed);

    ZUN::CRenderDeviceTargetContext context(device);
    context.SetRenderTarget(m_pColour, m_pDepth);
    device->SetViewport(whole);
    // Alpha 0 where nothing stands over the plane.
    device->ClearRenderTarget(ZUN::kClearColor | ZUN::kClearDepth, ZUN::GColor{0, 0, 0, 0}, 1.0f, 0);
    // Seen in the mirror, every face turns the other way round.
    ZUN::CRenderDeviceStateContext mirror(device);
    mirror.SetRenderState(kRenderStateMisc, kRenderStateInvertedCull, 1);

    // Everything draws into the map bound above.
    const int result = DrawEntriesIntoBoundTargets(device, camera, time, elapsed, &whole);
    mirror.Close();
    context.Close();

    if (IRenderFunction* post = GetPostRenderFunction()) post->Render(device, camera, time, elapsed);
    camera->EndCameraUpdate();
    device->EndScene();
    device->SetTransform(ZUN::kTransformView, savedView);
    device->SetTransform(ZUN::kTransformProjection, savedProjection);
    device->SetViewport(savedViewport);
    ++m_uiDrawn;
    return result;
}

} // namespace RenderLib
