/*
 * Draws the reflection scene in two passes over shared targets: the entries draw colour and depth,
 * then the depth-inverter effect reworks the colour target in place. Initialize picks one of two
 * target sets from the params, takes references to its textures and marks the scene ready; Render
 * does nothing before that. Within a frame the low-resolution texture is published to the device
 * first and the finished colour target last, so what a section samples depends on when it draws.
 * The destructor gives back the textures and the effect.
 */
#include "libs/renderlib/scene/ReflectionScene.h"

#include "libs/renderlib/scene/TargetSet.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/String.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace RenderLib {

// Ties this class to the same id that GetClassId returns, as a kind of CWorldScene.
static ZUN::TRegistrar<CWorldScene, CReflectionScene, unsigned int> s_reflectionScene(kSceneReflection);

namespace {

// The engine's resolve masks: the low-resolution texture, the reflection and its
// depth-as-colour, and the final reflection.
constexpr uint32_t kResolveLowRes = 0x10002u;
constexpr uint32_t kResolveReflection = 0x30007u;
constexpr uint32_t kResolveFinal = 0x1001Eu;
constexpr uint32_t kCullNone = 0;
// Blurring below this amount would not show.
constexpr float kLeastBlur = 0.001f;

// The initialisers below are positional, so their order has to follow this one: the best set is
// ids 44, 45, 46, 47 and the normal set 10, 11, 12, 13.
struct ModeTargets {
    uint32_t colour, lowRes, depth, depthColour;
};
constexpr ModeTargets kBestTargets{kTargetBestReflection, kTargetBestReflectionLowRes, kTargetBestReflectionDepth,
                                   kTargetBestReflectionDepthColor};
constexpr ModeTargets kNormalTargets{kTargetReflection, kTargetReflectionLowRes, kTargetReflectionDepth,
                                     kTargetReflectionDepthColor};

// Takes a reference of the scene's own on the manager's texture; ReleaseTargets gives it back.
ZUN::ITexture* Held(RenderTargetInterface* targets, uint32_t id)
{
    ZUN::ITexture* texture = targets->GetTarget(id);
    ZUN::ObjectRef::AddRef(texture);
    return texture;
}

} // namespace

CReflectionScene::~CReflectionScene()
{
    ReleaseTargets();
    ZUN::AssignRef<ZUN::AFX_EffectBased_DepthInverter>(m_pDepthInverter, nullptr);
}

void CReflectionScene::ReleaseTargets()
{
    // Nulling each pointer after its release lets this run again, from Initialize and then the
    // destructor, without releasing a texture twice.
    for (ZUN::ITexture** t : {&m_pColour, &m_pDepth, &m_pLowRes, &m_pDepthColour}) {
        ZUN::ObjectRef::Release(*t);
        *t = nullptr;
    }
}

bool CReflectionScene::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                  RenderTargetInterface* targets, Base3dWorld* world, const char* params)
{
    // Cleared first, so that an attempt failing at either return below leaves Render skipping the
    // scene, even if an earlier one had succeeded.
    m_bReady = false;
    if (!CWorldScene::Initialize(device, threads, targets, world, params) || !targets) return false;
    ZUN::AssignRef<ZUN::AFX_EffectBased_DepthInverter>(m_pDepthInverter,
                                                       ZUN::AfterFXManager::Create(kDepthInverterEffect));
    if (!m_pDepthInverter) return false;
    m_pDepthInverter->SetTexture("Initialize", targets->GetTarget(kTargetReflectionAuxBlur));
    m_pDepthInverter->Set("EnableBlur", {0.0f});
    // Only the whole word counts, in any case: "bestreflection" gives the best mode, while "Best",
    // another text or null params give the normal one.
    m_mode = params && ZUN::EqualsNoCaseAscii(params, "BestReflection") ? kModeBest : kModeNormal;
    const ModeTargets& ids = m_mode == kModeBest ? kBestTargets : kNormalTargets;
    // References from an earlier Initialize go back before the new ones overwrite the pointers;
    // otherwise they would leak.
    ReleaseTargets();
    m_pColour = Held(targets, ids.colour);
    m_pLowRes = Held(targets, ids.lowRes);
    m_pDepth = Held(targets, ids.depth);
    m_pDepthColour = Held(targets, ids.depthColour);
    m_bFirstRender = true;
    m_bReady = true;
    return true;
}

int CReflectionScene::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    // A scene without flag bit 2, without a device or not ready reports 1 and touches no device
    // state.
    if (!(GetFlags() & 2) || !device || !m_bReady) return 1;
    ZUN::CCamera* camera = GetRenderCamera();
    const SceneEnvSettings* env = GetWorld() ? GetWorld()->GetSceneEnvSettings() : nullptr;
    if (camera) {
        if (m_pColour) {
            // The viewport is made to cover the whole colour target from its corner: a 512 x 256
            // target gives 0, 0, 512, 256, whatever the camera had before.
            ZUN::SViewport viewport = camera->GetViewport();
            viewport.X = viewport.Y = 0;
            viewport.Width = m_pColour->GetWidth();
            viewport.Height = m_pColour->GetHeight();
            camera->SetViewport(viewport);
        }
        // The reflection reaches only as far as the environment says.
        if (env)
            camera->SetProjection(camera->GetFov(), camera->GetAspect(), camera->GetNear(),
                                  env->m_sDynamicReflection.fReflectionCameraFarPlane);
        // Tested after the projection is set, so that visibility is judged with the shortened or
        // lengthened far plane.
        TestVisibility(*camera);
    }
    // Sections that sample the reflection while it is drawn see last frame's small copy.
    device->SetDynamicReflectionMap(m_pLowRes);
    device->BeginScene(GetName().c_str());
    if (camera) camera->BeginCameraUpdate(device);
    if (IRenderFunction* pre = GetPreRenderFunction()) pre->Render(device, camera, time, elapsed);

    ZUN::CRenderDeviceTargetContext context(device);
    // The low-resolution texture is already published above, so it is cleared to black with zero
    // alpha before a section can sample it.
    if (m_bFirstRender) {
        m_bFirstRender = false;
        context.SetRenderTarget(m_pLowRes, nullptr);
        device->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor{0, 0, 0, 0}, 1.0f, 0);
        device->Resolve(kResolveLowRes);
    }
    // A clear fills with one colour, and this target needs white where the colour target needs
    // black, so each is bound and cleared by itself before both are bound together.
    if (m_pDepthColour) {
        context.SetRenderTarget(m_pDepthColour, nullptr);
        device->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor{255, 255, 255, 255}, 1.0f, 0);
    }
    context.SetRenderTarget(m_pColour, m_pDepth);
    device->ClearRenderTarget(ZUN::kClearColor | ZUN::kClearDepth, ZUN::GColor{0, 0, 0, 0}, 1.0f, 0);
    ZUN::ITexture* const both[2] = {m_pColour, m_pDepthColour};
    // Without a depth-as-colour texture the count is 1, which keeps the null second element out of
    // the binding.
    context.SetRenderTarget(both, m_pDepthColour ? 2u : 1u, m_pDepth);

    // Everything draws into the reflection targets bound above.
    const int result = DrawEntriesIntoBoundTargets(device, camera, time, elapsed, nullptr);
    // Has to come before the effect below, which reads the depth-as-colour picture as a texture.
    device->Resolve(kResolveReflection);

    if (m_pDepthInverter) {
        bool blur = false;
        float amount = 0.0f;
        // Blur belongs to the normal mode and needs an environment. An amount of 0.5 with the
        // switch on blurs; 0.0005 is below kLeastBlur, so blur is off though the amount is still
        // passed on; a negative amount becomes 0.
        if (m_mode == kModeNormal && env) {
            const SceneEnvSettings::SDynamicReflection& reflection = env->m_sDynamicReflection;
            blur = reflection.BlurEnablePlatform1 && reflection.BlurAmountPlatform1 > kLeastBlur;
            amount = reflection.BlurAmountPlatform1 > 0.0f ? reflection.BlurAmountPlatform1 : 0.0f;
        }
        m_pDepthInverter->Set("EnableBlur", {blur ? 1.0f : 0.0f});
        if (m_mode == kModeNormal) m_pDepthInverter->Set("SetBlurThresholdAndAmount", {0.0f, amount});
        m_pDepthInverter->SetTexture("SetInputDepthTexture", m_pDepthColour);
        // Only the colour target stays bound: the depth-as-colour texture is now the effect's
        // input and must not be a render target at the same time.
        context.SetRenderTarget(m_pColour, nullptr);
        ZUN::CRenderDeviceStateContext states(device);
        states.SetRenderState(kRenderStateMisc, kRenderStateCullMode, kCullNone);
        m_pDepthInverter->Render(device, camera, 0);
        states.Close();
        device->Resolve(kResolveFinal);
    }
    context.Close();

    if (IRenderFunction* post = GetPostRenderFunction()) post->Render(device, camera, time, elapsed);
    if (camera) camera->EndCameraUpdate();
    device->EndScene();
    // The finished reflection serves the rest of the frame.
    device->SetDynamicReflectionMap(m_pColour);
    return result;
}

} // namespace RenderLib
