/*
 * Renders a shadow map of the section's objects as its light sees them and hands it, with the
 * matrices for reading it, to the render targets. Update and most setters fill the write slot of
 * two frame records, SyncPhase swaps the slots, and Render reads the other one, so a value set now
 * is drawn after the next swap. Render passes the settings to the shadow map manager, lets it
 * generate, then draws the casters slice by slice into the manager's map. When the world switches
 * shadows off, a cleared null map is bound instead.
 */
#include "libs/renderlib/sections/ShadowRenderSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/ShadowCascadeFit.h"
#include "platform/render/Objects3dManager.h"

namespace RenderLib {

namespace {
constexpr uint64_t kDoNotCastDynamicShadow = ZUN::Hash64("DoNotCastDynamicShadow");
// Every target the null map was bound with becomes readable.
constexpr uint32_t kNullShadowResolve = 31;
constexpr uint64_t kShadowCategory = ZUN::Hash64("ZUN_Category");
// Size handed to the generator for its internal buffers.
constexpr uint32_t kGeneratorSize = 512;
// The generator's render flags for a section's casters.
constexpr uint32_t kShadowRenderFlags = 10;

// A point of the world in the light's view (a row vector times `view`).
ZUN::GVector3 ShadowLightSpacePoint(const ZUN::GMatrix& view, const ZUN::GVector3& c)
{
    // Rows 0 to 2 of the matrix are the axes and row 3 the translation. There is no division by w,
    // so this holds for a plain view matrix and not for a projection.
    return {c.x * view.m[0][0] + c.y * view.m[1][0] + c.z * view.m[2][0] + view.m[3][0],
            c.x * view.m[0][1] + c.y * view.m[1][1] + c.z * view.m[2][1] + view.m[3][1],
            c.x * view.m[0][2] + c.y * view.m[1][2] + c.z * view.m[2][2] + view.m[3][2]};
}

// Where a caster's draw lies in the world: its mesh's box through the draw's world matrix, else
// its object's box; false when it has neither.
bool ShadowCasterWorldBox(const SectionDrawItem& item, ZUN::GBox* box)
{
    ZUN::GBox local;
    // All eight corners are transformed and bounded again, so the result stays axis-aligned and
    // may be larger than the mesh: a box 2 wide and 2 deep, turned 45 degrees about y, comes out
    // about 2.83 wide.
    if (item.mesh && item.worldMatrix && item.mesh->GetLocalBoundingBoxSingleInstance(&local)) {
        const ZUN::GMatrix& m = *item.worldMatrix;
        for (int i = 0; i < 8; ++i) {
            const ZUN::GVector3 c{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                  (i & 4) ? local.max.z : local.min.z};
            const ZUN::GVector3 w{c.x * m.m[0][0] + c.y * m.m[1][0] + c.z * m.m[2][0] + m.m[3][0],
                                  c.x * m.m[0][1] + c.y * m.m[1][1] + c.z * m.m[2][1] + m.m[3][1],
                                  c.x * m.m[0][2] + c.y * m.m[1][2] + c.z * m.m[2][2] + m.m[3][2]};
            if (i == 0) {
                // The first corner seeds both ends, so whatever the caller's box held before has
                // no influence.
                box->min = box->max = w;
            } else {
                box->min = {std::min(box->min.x, w.x), std::min(box->min.y, w.y), std::min(box->min.z, w.z)};
                box->max = {std::max(box->max.x, w.x), std::max(box->max.y, w.y), std::max(box->max.z, w.z)};
            }
        }
        return true;
    }
    // Called with null only to learn whether the object has a box at all; without this test an
    // object lacking one would yield a meaningless world box.
    if (!item.object || !item.object->GetLocalBoundingBox(nullptr)) return false;
    *box = item.object->GetWorldBoundingBox();
    return true;
}

ZUN::GBox UnionBox(const ZUN::GBox& a, const ZUN::GBox& b)
{
    return ZUN::GBox{{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
                     {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}
} // namespace

static TWorldSectionRegistrar<ShadowRenderSection> s_shadowKind(ShadowRenderSection::kClassId);

// The private light and camera are working copies that Render fills from the real ones, so the
// camera can be moved for the map without touching the scene's. The light's reference is taken
// here and given back in the destructor, which also releases the camera.
ShadowRenderSection::ShadowRenderSection()
{
    m_lock.Init();
    m_pPrivateLight = new ZUN::CLight(ZUN::kClassDirectionalLight);
    ZUN::ObjectRef::AddRef(m_pPrivateLight);
    m_pPrivateCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
}

ShadowRenderSection::~ShadowRenderSection()
{
    // Made on demand by Update, so it may still be null here.
    delete m_pVisibility;
    ZUN::ObjectRef::Release(m_pPrivateLight);
    ZUN::ObjectRef::Release(m_pPrivateCamera);
}

// Virtual, so Initialize picks up a derived section's targets and settings without knowing which
// section it is. The values are filled by position.
ShadowRenderSection::TargetGroup ShadowRenderSection::GetTargetGroup(const RenderTargetSettings& s) const
{
    return TargetGroup{kTargetShadowMap, kTargetShadowMapStencil, kTargetShadowMapWork, s.shadowMappingMode,
                       s.shadowArgA, s.shadowArgB, s.shadowArgC, s.shadowWorkBuffer != 0, s.shadowBlurMode};
}

int ShadowRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result != 1) return result;
    // The two slots must always differ and stay 0 and 1, since they index m_frames; SyncPhase
    // keeps this by swapping them.
    m_writeSlot = 0;
    m_readSlot = 1;
    m_frames[0] = ShadowFrame();
    m_frames[1] = m_frames[0];
    m_casterBounds = ZUN::GBox{};
    m_bCasterBoundsAssigned = false;
    // A second call still resets the frame records and caster bounds above, but keeps the manager
    // and its targets as they are.
    if (m_manager.IsInitialized()) return 1;

    RenderTargetInterface* targets = world ? world->GetRenderTargets() : nullptr;
    const RenderTargetSettings defaults;
    // Without render targets or settings the default settings stand in, so the group below is
    // always filled.
    const RenderTargetSettings* settings = targets && targets->GetSettings() ? targets->GetSettings() : &defaults;
    const TargetGroup g = GetTargetGroup(*settings);
    ZUN::ITexture* map = targets ? targets->GetTarget(g.map) : nullptr;
    ZUN::ITexture* depth = targets ? targets->GetTarget(g.depth) : nullptr;
    // With a shared depth target the manager works on the world's textures; otherwise it gets the
    // three arguments of the settings group in their place. A missing colour map alone does not
    // change the choice.
    const bool ok = depth ? m_manager.Initialize(device, depth, map, kGeneratorSize, nullptr)
                          : m_manager.Initialize(device, g.argA, g.argB, g.argC, kGeneratorSize, nullptr);
    m_manager.SetShadowmappingMode(g.mode);
    m_manager.EnableBlurring(g.blurring);
    m_manager.SetBlurMode(g.blurMode);
    if (!ok) return -1;
    if (ZUN::ITexture* work = targets ? targets->GetTarget(g.work) : nullptr) m_manager.SetBlurWorkBuffer(work);

    uint32_t threshold = kDefaultAlphaThreshold;
    const auto& states = GetRenderStates();
    // Runs from the last state to the first and stops at the first match, so when the threshold is
    // listed twice the later entry wins. The decrement inside the test lets the unsigned index
    // reach 0 and still end the loop.
    for (size_t i = states.Count(); i-- > 0;) {
        if (states[i].state != kAlphaThresholdState) continue;
        threshold = states[i].value;
        break;
    }
    // Limited before the narrowing cast: 300 becomes 255, where a bare cast would give 44.
    m_manager.SetAlphaThreshold(static_cast<uint8_t>(std::min<uint32_t>(threshold, 255)));
    return 1;
}

// Has to be called again for every frame: SyncPhase clears the valid flag of the slot it hands
// back for writing, and Render then falls back to default settings.
void ShadowRenderSection::SetShadowSettings(const SceneEnvSettings::SShadowParams& settings)
{
    ShadowFrame& frame = m_frames[m_writeSlot];
    frame.settings = settings;
    frame.settingsValid = true;
}

// The distance scale is stored whether or not the focus is set, and it also applies to the default
// settings.
void ShadowRenderSection::SetShadowFocus(const ShadowFocus& focus, float distanceScale)
{
    ShadowFrame& frame = m_frames[m_writeSlot];
    frame.focusPosition = focus.position;
    frame.focusDirection = focus.direction;
    frame.focusSet = focus.set;
    frame.distanceScale = distanceScale;
}

void ShadowRenderSection::SetViewportScale(float scale)
{
    // Kept within 0 to 1 because it multiplies viewport heights, which are fractions of the map.
    // At 0 the viewports have no height and DrawCasters draws nothing.
    m_frames[m_writeSlot].viewportScale = std::clamp(scale, 0.0f, 1.0f);
}

// Turns a local box and its matrix into an oriented box. For a box from (0,0,0) to (2,4,6) the
// centre (1,2,3) is applied first and the matrix after it, with sizes 2, 4 and 6. The caller names
// the slot itself, and the mask keeps it to the two records.
void ShadowRenderSection::SetSecondCasterVolume(uint32_t slot, const ZUN::GBox& box, const ZUN::GMatrix& matrix)
{
    ZUN::GMatrix centred = ZUN::GMatrix::IDENTITY;
    centred.SetTranslation((box.min + box.max) * 0.5f);
    ZUN::GMatrix frame;
    ZUN::GMatrix::Multiply(frame, centred, matrix);
    const ZUN::GVector3 size = box.max - box.min;
    ShadowFrame& f = m_frames[slot & 1];
    f.secondCasterVolume.AssignOrientedBox(frame, size.x, size.y, size.z);
    f.useSecondVolume = true;
}

// Drops only the flag; the volume stays stored but Render passes null instead of it.
void ShadowRenderSection::ClearSecondCasterVolume(uint32_t slot) { m_frames[slot & 1].useSecondVolume = false; }

bool ShadowRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    bool present = false;
    // Only a property that is present and true keeps the object out; one that is present but false
    // still casts.
    if (ObjectBoolProperty(object, kDoNotCastDynamicShadow, &present) && present) return false;
    // Just the presence of the category property counts here, not its text. This runs before the
    // base class decides whether to take the object.
    if (object) m_manager.OptimizeObject3dForInstanceSorting(object, !ZUN::GetObjPropertyByHash(object, kShadowCategory), true);
    return CWorldRenderSection::TryAddObject(object);
}

// Chooses the region whose objects cast shadows: an oriented box along the focus direction when
// settings and focus were both given, else the bounds of the objects, else a box around the
// camera.
void ShadowRenderSection::ComputeCasterVolume(ShadowFrame& frame, const ZUN::CCamera* camera, const ZUN::GBox& box,
                                              bool assigned)
{
    const SceneEnvSettings::SShadowParams& p = frame.settings;
    const float top = p.m_fOOBBTop, bottom = p.m_fOOBBBottom, side = p.m_fOOBBSide;
    if (frame.settingsValid && frame.focusSet && frame.focusDirection.LengthSq() > 0.0f) {
        ZUN::GVector3 d = frame.focusDirection;
        d.Normalize();
        // The box reaches from bottom to top along the direction, so its centre lies halfway: with
        // top 10 and bottom -30 it sits 10 behind the focus point and is 40 deep.
        const ZUN::GVector3 eye = frame.focusPosition + d * ((top + bottom) * 0.5f);
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(eye);
        const ZUN::GMatrix& view = camera ? camera->GetWorldMatrix() : ZUN::GMatrix::IDENTITY;
        // The camera's forward axis serves as the up vector, which turns the box about the focus
        // direction along with the view.
        m.SetLookAt(eye, eye + d, ZUN::GVector3{view.m[2][0], view.m[2][1], view.m[2][2]});
        frame.casterVolume.AssignOrientedBox(m, side, side, top - bottom);
        return;
    }
    ZUN::GBox region = box;
    // No object has had a box yet, so the region is built around the camera, or around the origin
    // when there is no camera either.
    if (!assigned) {
        const ZUN::GVector3 at = camera ? camera->GetWorldPosition() : ZUN::GVector3{};
        region = ZUN::GBox{at + ZUN::GVector3{-side, bottom, -side}, at + ZUN::GVector3{side, top, side}};
    }
    frame.casterVolume.Assign(region);
}

// Returns false and leaves the box untouched when no object has one; callers must test the result
// before using it.
bool ShadowRenderSection::UnionOfObjectBoxes(ZUN::GBox* box)
{
    bool any = false;
    for (size_t i = 0; i < GetObjects().GetSize(); ++i) {
        const ZUN::CObject3d* object = GetObjects().GetAt(i);
        // An object without a box is skipped, so it cannot stretch the union.
        if (!object->GetLocalBoundingBox(nullptr)) continue;
        const ZUN::GBox world = object->GetWorldBoundingBox();
        *box = any ? UnionBox(*box, world) : world;
        any = true;
    }
    return any;
}

int ShadowRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    const int result = CWorldRenderSection::Update(camera, time, elapsed);
    // Works on the write slot with the bounds gathered at the last synchronisation; Render
    // replaces the volume if the objects change afterwards.
    if (result == 1) ComputeCasterVolume(m_frames[m_writeSlot], camera, m_casterBounds, m_bCasterBoundsAssigned);
    Base3dWorld* world = GetWorld();
    if (!m_pVisibility && world && world->GetPVSWorld()) {
        m_lock.Enter();
        // Tested again under the lock so that two callers do not both make one. A failed
        // allocation leaves null, and the next Update tries again.
        if (!m_pVisibility) m_pVisibility = new (std::nothrow) ZUN::CPVSVisibility(world->GetPVSWorld());
        m_lock.Leave();
    }
    return result;
}

void ShadowRenderSection::RenderPhase()
{
    if (HaveObjectsChanged()) {
        // Stays set until SyncPhase has gathered the new bounds; until then Render computes the
        // caster volume from the objects itself.
        m_bBoundsDirty = true;
        // New materials have not had the pair yet.
        m_appliedBias[0] = m_appliedBias[1] = -1.0f;
    }
    CWorldRenderSection::RenderPhase();
}

// The hand-over point between the two frame records. Values for the coming frame must be in the
// write slot before this runs.
void ShadowRenderSection::SyncPhase()
{
    if (!GetCommandManager()) return;
    Base3dWorld* world = GetWorld();
    if (!world || world->GetEffectSwitches().shadows) {
        CWorldRenderSection::SyncPhase();
        if (m_bBoundsDirty) {
            ZUN::GBox grown;
            if (UnionOfObjectBoxes(&grown)) {
                // The stored bounds only grow: new boxes are joined to the old ones, so removing
                // an object does not shrink them.
                m_casterBounds = m_bCasterBoundsAssigned ? UnionBox(m_casterBounds, grown) : grown;
                m_bCasterBoundsAssigned = true;
            }
            m_bBoundsDirty = false;
        }
        // Carried into the record about to become writable, so a viewport scale set once stays in
        // force. The settings, the focus and the second volume are instead marked as not given
        // below.
        m_frames[m_readSlot].viewportScale = m_frames[m_writeSlot].viewportScale;
        std::swap(m_writeSlot, m_readSlot);
        ShadowFrame& next = m_frames[m_writeSlot];
        next.settingsValid = false;
        next.focusSet = false;
        next.useSecondVolume = false;
        // The section takes part but does not render, so the null map is bound in place of a
        // picture nobody refreshes.
        if (!(GetEnableFlags() & kEnableRender) && world && world->GetEngine() && world->GetRenderTargets())
            if (ZUN::CRenderDevice* device = world->GetEngine()->GetRenderDevice())
                device->SetShadowMap(world->GetRenderTargets()->GetTarget(kTargetShadowMapNull));
        return;
    }
    // Reached only with a world, since a null one takes the branch above; ClearNullShadowMap
    // relies on that. With the flags at 0, Update returns at its first test.
    ClearNullShadowMap();
    SetEnableFlags(0);
}

void ShadowRenderSection::ClearNullShadowMap()
{
    Base3dWorld* world = GetWorld();
    RenderTargetInterface* targets = world->GetRenderTargets();
    ZUN::ITexture* null = targets ? targets->GetTarget(kTargetShadowMapNull) : nullptr;
    ZUN::CRenderDevice* device = world->GetEngine() ? world->GetEngine()->GetRenderDevice() : nullptr;
    if (!null || !device) return;
    device->BeginScene("Clear NULL ShadowMap");
    {
        ZUN::CRenderDeviceTargetContext context(device);
        context.SetRenderTarget(null, nullptr);
        // White with depth 1 is the far plane, the same clear DrawCasters uses, so nothing reads
        // as shadowed.
        device->ClearRenderTarget(ZUN::kClearAll, ZUN::GColor{255, 255, 255, 255}, 1.0f, 0);
        device->Resolve(kNullShadowResolve);
        context.Close();
    }
    device->EndScene();
    // Bound only after the target context is closed and the scene ended, so the map is not written
    // and read at once.
    device->SetShadowMap(null);
}

// Copies one frame's settings into the manager. Render passes the viewport scale as a and the
// distance scale as b; a touches only heights and b only cascade distances.
void ShadowRenderSection::ApplySettings(ZUN::CShadowmapManager& manager, const SceneEnvSettings::SShadowParams& p,
                                        float a, float b)
{
    manager.SetViewFrustumShadowNearDist(p.m_fAdjustedNearPlaneDist);
    manager.SetViewFrustumShadowFarDist(p.m_fAdjustedFarPlaneDist);
    manager.SetDepthBias(p.m_fConstDepthBias);
    manager.SetScaleDepthBias(p.m_fScaleDepthBias);
    manager.SetAlphaThreshold(static_cast<uint8_t>(p.m_uiAlphaThreshold & 0xFF));
    manager.SetPushValue(p.m_fPushValue);

    ZUN::CShadowmapManager::LiSPSMParams& lispsm = manager.GetLiSPSMParams();
    lispsm.adjustFactor = p.m_fAdjustFactor;
    lispsm.fovDependent = p.UseFOVDependentResolutionAdjustFactor;
    // Emptied first because emplace does not replace an existing key, so last frame's factors
    // would survive. For the same reason the first of two pairs with an equal field of view wins.
    lispsm.fovToFactor.clear();
    // A field of view that is no number is no place in the table (nor could the table order it).
    for (int i = 0; i < 4; ++i)
        if (std::isfinite(p.FOVDependentResolutionAdjustFactors[2 * i]))
            lispsm.fovToFactor.emplace(p.FOVDependentResolutionAdjustFactors[2 * i],
                                       p.FOVDependentResolutionAdjustFactors[2 * i + 1]);

    manager.SetNormalizedViewport(p.NormalizedViewport[0], p.NormalizedViewport[1], p.NormalizedViewport[2],
                                  p.NormalizedViewport[3] * a);

    // A count outside the four described cascades would read past the settings' arrays.
    const uint32_t count = static_cast<uint32_t>(
        std::clamp<int32_t>(p.m_cascadeNumSplits, 0, static_cast<int32_t>(ZUN::CShadowmapManager::kMaxCascades)));
    ZUN::CShadowmapManager::CascadeParams& cascades = manager.GetCascadeParams();
    // A count of 0 is valid: DrawCasters then draws a single slice instead of cascades.
    cascades.count = count;
    for (uint32_t i = 0; i < count; ++i) {
        ZUN::CShadowmapManager::Cascade& c = cascades.cascades[i];
        // Each cascade starts where the one before ends: near 1 with far distances 10, 30 and 80
        // gives 1 to 10, 10 to 30 and 30 to 80.
        c.nearDist = i == 0 ? p.m_fNearPlaneDist : p.CascadeViewFarDistances[i - 1];
        c.farDist = p.CascadeViewFarDistances[i];
        c.viewport[0] = p.CascadeViewports[4 * i];
        c.viewport[1] = p.CascadeViewports[4 * i + 1];
        c.viewport[2] = p.CascadeViewports[4 * i + 2];
        c.viewport[3] = p.CascadeViewports[4 * i + 3] * a;
        c.scaleQuantizationSteps = p.CascadeNumOfScaleQuantizationSteps[i];
        c.splitQuantizationStep = p.CascadeSplitBoundariesQuantizationStep[i];
        c.depthBias = p.CascadeDepthBiases[i];
        c.scaleDepthBias = p.CascadeScaleDepthBiases[i];
        c.casterRadiusThreshold = p.CascadeCasterRadiusThreshold[i];
        c.alphaThreshold = p.CascadeAlphaThresholds[i];
    }
    cascades.enabled = true;
    // Both ends are scaled alike, so neighbours still meet: a scale of 0.5 turns 10 to 30 into 5
    // to 15. The distances were just written afresh from the settings, so the factor does not
    // build up over frames.
    for (uint32_t i = 0; i < count; ++i) {
        cascades.cascades[i].nearDist *= b;
        cascades.cascades[i].farDist *= b;
    }
}

void ShadowRenderSection::WriteDepthBias(const SceneEnvSettings::SShadowParams& p)
{
    // Walking all materials is skipped while the pair is unchanged. RenderPhase resets the
    // remembered pair when the objects change, so that new materials get it as well.
    if (p.m_fStartDepthBias == m_appliedBias[0] && p.m_fEndDepthBias == m_appliedBias[1]) return;
    const ZUN::GVector2 pair{p.m_fStartDepthBias, p.m_fEndDepthBias};
    const auto semantic = ZUN::Graphics::ParamSemantic::FromId(kDepthBiasSemantic);
    for (size_t i = 0; i < GetObjects().GetSize(); ++i) {
        const auto* meshes = GetObjects().GetAt(i)->GetMeshArray();
        if (!meshes) continue;
        for (const auto& mesh : *meshes) {
            ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
            // Materials without an effect are passed over, having no parameter to set.
            if (material && material->GetEffect()) material->SetVector2Param(semantic, &pair);
        }
    }
    m_appliedBias[0] = pair.x;
    m_appliedBias[1] = pair.y;
}

int ShadowRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t, float,
                                float)
{
    // Without a light there is nothing to cast from; the previous map stays in place.
    ZUN::CObject3d* light = GetSectionLight();
    // Also returns 1, so a missing light or camera does not count as a failure.
    if (!light || !camera) return 1;
    ShadowFrame& r = m_frames[m_readSlot];
    if (m_bBoundsDirty) {
        ZUN::GBox fresh;
        const bool any = UnionOfObjectBoxes(&fresh);
        // Uses the boxes of the present objects alone, not the grown bounds, and overwrites the
        // volume Update left in this record.
        ComputeCasterVolume(r, camera, fresh, any);
    }
    // The lowered levels last until RestoreLods after Generate, so a return added in between would
    // leave them in place.
    if (UsesLowQualityModels()) ApplyLowQualityLods(camera);

    const SceneEnvSettings::SShadowParams defaults;
    const SceneEnvSettings::SShadowParams& p = r.settingsValid ? r.settings : defaults;
    ApplySettings(m_manager, p, r.viewportScale, r.distanceScale);
    WriteDepthBias(p);

    // The light is copied only when its matrix differs byte for byte. An equal value stored
    // differently, such as -0 for 0, merely costs one more copy.
    if (std::memcmp(&light->GetLocalMatrix(), &m_pPrivateLight->GetLocalMatrix(), sizeof(ZUN::GMatrix)) != 0)
        m_pPrivateLight->Copy(*light);
    m_manager.SetRenderFlags(kShadowRenderFlags);

    ZUN::GPlane focusPlane;
    if (r.focusSet) {
        ZUN::GVector3 n = r.focusDirection;
        if (n.LengthSq() > 0.0f) n.Normalize();
        // The plane passes through the focus point at right angles to the focus direction:
        // direction (0,0,1) and position (0,0,50) give (0,0,1,-50), which is zero at z = 50.
        focusPlane = ZUN::GPlane{n.x, n.y, n.z, -n.Dot(r.focusPosition)};
    }

    m_pPrivateCamera->Copy(*camera);
    ZUN::GMatrix placed = camera->GetWorldMatrix();
    if (p.m_fViewCameraTranslationOnZAxis != 0.0f) {
        const float t = p.m_fViewCameraTranslationOnZAxis;
        // Moves the position along the camera's own forward axis: 5 places it five units ahead, -5
        // five units behind. The scene's camera is not changed.
        for (int c = 0; c < 3; ++c) placed.m[3][c] += placed.m[2][c] * t;
    }
    // Set after Copy, which would otherwise overwrite the moved placement. The world matrix goes
    // in as the local one.
    m_pPrivateCamera->SetLocalMatrix(placed);

    const auto& indices = GetWorldIndices();
    // Waits for Update to have made the visibility object; the pending flag stays set until then,
    // so no registration is lost. UINT32_MAX marks an object without a world index.
    if (m_bRegisterPending && m_pVisibility) {
        for (size_t i = 0; i < indices.Count(); ++i)
            if (indices[i] != UINT32_MAX) m_pVisibility->RegisterObject(indices[i]);
        m_bRegisterPending = false;
    }

    // Two parallel arrays, one entry per object. Where the index list is shorter than the object
    // list it is filled up with UINT32_MAX, so both keep the same length.
    m_generateObjects.clear();
    m_generateIndices.clear();
    for (size_t i = 0; i < GetObjects().GetSize(); ++i) {
        m_generateObjects.push_back(GetObjects().GetAt(i));
        m_generateIndices.push_back(i < indices.Count() ? indices[i] : UINT32_MAX);
    }
    m_manager.Generate(device, m_pPrivateCamera, m_pPrivateLight, r.casterVolume,
                       r.useSecondVolume ? &r.secondCasterVolume : nullptr, m_generateObjects.data(),
                       m_generateIndices.data(), m_generateObjects.size(), m_pVisibility,
                       r.focusSet ? &focusPlane : nullptr);
    if (UsesLowQualityModels()) RestoreLods();

    // Taken after Generate and completed by DrawCasters. Its result is not needed here, because
    // drawnCascades tells how much of the map was drawn.
    ZUN::ShadowmapShadingData shading = m_manager.GetShadowmapShadingData();
    // The map covers the view of the camera moved as the settings ask, as the generator's.
    DrawCasters(device, m_pPrivateCamera, light, p, r.distanceScale, shading);
    if (Base3dWorld* world = GetWorld())
        if (RenderTargetInterface* targets = world->GetRenderTargets())
            targets->SetShadowMap(m_manager.GetShadowmap(), shading);
    return 1;
}

// Draws the section's casters into the manager's map, one slice of the view after another, and
// records for each slice the matrix and biases with which a receiver reads it. Returns false when
// no slice was drawn.
bool ShadowRenderSection::DrawCasters(ZUN::CRenderDevice* device, const ZUN::CCamera* camera,
                                      const ZUN::CObject3d* light, const SceneEnvSettings::SShadowParams& p,
                                      float distanceScale, ZUN::ShadowmapShadingData& shading)
{
    BeginDrawnRecord();
    // Zeroed before the first return, so a caller never sees cascades that were not drawn this
    // frame.
    shading.drawnCascades = 0;
    ZUN::ITexture* map = m_manager.GetShadowmap();
    const auto* sun = dynamic_cast<const ZUN::CLight*>(light);
    // The returns from here to the slice count test come before the device is changed, so they
    // have nothing to restore.
    if (!device || !camera || !map || !sun || !GetPlugIn() || GetObjects().GetSize() == 0) return false;
    ZUN::GVector3 towards = sun->GetDirection();
    // Written as a negated comparison so that a direction that is no number is refused along with
    // one of zero length.
    if (!(towards.LengthSq() > 1e-12f)) return false;
    towards.Normalize();

    // The slices of the view the map covers: each cascade's, from its near to its far distance
    // (already times the frame's distance scale), within the camera's reach; a cascade that
    // begins beyond it is not drawn, nor any after it. Without cascades one slice to 45 m over
    // the map's own part.
    struct ShadowSlice {
        float nearDist, farDist, depthBias, scaleDepthBias, casterRadiusThreshold;
        // Four fractions of the map: left, top, width, height. It points into the manager's own
        // data and is not copied.
        const float* part;
        int32_t scaleSteps;
    };
    ShadowSlice slices[ZUN::CShadowmapManager::kMaxCascades];
    uint32_t sliceCount = 0;
    const ZUN::CShadowmapManager::CascadeParams& cascades = m_manager.GetCascadeParams();
    if (cascades.enabled && cascades.count > 0) {
        // The boundaries between cascades snapped to each one's quantisation step (the far
        // boundary by its own, the near by the one before), so that a distance scale wavering
        // from frame to frame leaves them where they were.
        for (uint32_t i = 0; i < cascades.count && i < ZUN::CShadowmapManager::kMaxCascades; ++i) {
            const ZUN::CShadowmapManager::Cascade& c = cascades.cascades[i];
            // The shared boundary is snapped from the same distance with the same step on both
            // sides, so two neighbours leave no gap and do not overlap.
            const float nearBoundary =
                i == 0 ? c.nearDist
                       : ZUN::ShadowCascadeFit::SnapSplitDistance(c.nearDist, cascades.cascades[i - 1].splitQuantizationStep);
            const float farBoundary = ZUN::ShadowCascadeFit::SnapSplitDistance(c.farDist, c.splitQuantizationStep);
            const float from = std::max(nearBoundary, camera->GetNear()), to = std::min(farBoundary, camera->GetFar());
            // A cascade starting at 200 under a camera far distance of 150 has its end cut to 150
            // and stops the loop.
            if (!(to > from)) break;
            slices[sliceCount++] = {from, to, c.depthBias, c.scaleDepthBias, c.casterRadiusThreshold, c.viewport,
                                    c.scaleQuantizationSteps};
        }
    } else {
        // A distance scale of 0.5 brings the end to 22.5. The caster radius threshold of -1 below
        // turns the size test off.
        const float to = std::min(45.0f * distanceScale, camera->GetFar());
        if (to > camera->GetNear())
            slices[sliceCount++] = {camera->GetNear(), to, p.m_fConstDepthBias, p.m_fScaleDepthBias, -1.0f,
                                    m_manager.GetNormalizedViewport(), 0};
    }
    if (sliceCount == 0) return false;

    const ZUN::GMatrix& eye = camera->GetWorldMatrix();
    const ZUN::GVector3 right{eye.m[0][0], eye.m[0][1], eye.m[0][2]}, up{eye.m[1][0], eye.m[1][1], eye.m[1][2]},
        ahead{eye.m[2][0], eye.m[2][1], eye.m[2][2]}, at{eye.m[3][0], eye.m[3][1], eye.m[3][2]};
    // Half the height of the view at distance 1; times a distance it gives the half height there,
    // and times the aspect the half width.
    const float slope = std::tan(camera->GetFov() * 0.5f);
    // Within about 8 degrees of vertical the usual up vector would be almost parallel to the light
    // and give no stable view, so z takes its place.
    const ZUN::GVector3 lightUp = std::fabs(towards.y) > 0.99f ? ZUN::GVector3{0.0f, 0.0f, 1.0f} : ZUN::GVector3{0.0f, 1.0f, 0.0f};
    const float top = std::max(p.m_fOOBBTop, 0.0f);
    // The camera holds its field of view in radians while the table is asked in degrees.
    const float warpFactor = m_manager.GetLiSPSMParams().FactorForFov(camera->GetFov() * (180.0f / 3.14159265f));

    // Kept before the target context is opened, because the target and each slice change them.
    const ZUN::GMatrix savedView = device->GetTransform(ZUN::kTransformView);
    const ZUN::GMatrix savedProjection = device->GetTransform(ZUN::kTransformProjection);
    const ZUN::SViewport savedViewport = device->GetViewport();
    ZUN::CRenderDeviceTargetContext context(device);
    context.SetRenderTarget(map, m_manager.GetDepthTarget());
    // The whole map at the far plane first: what lies outside the drawn parts is never shadowed.
    const ZUN::SViewport whole{0, 0, map->GetWidth(), map->GetHeight(), 0.0f, 1.0f};
    device->SetViewport(whole);
    device->ClearRenderTarget(ZUN::kClearAll, ZUN::GColor{255, 255, 255, 255}, 1.0f, 0);
    device->SetShadowCasting(true);
    const SectionDrawList& list =
        GetPlugIn()->GetDrawList(nullptr, uint32_t(GetObjects().GetSize()), 0, device, m_pPrivateCamera);

    for (uint32_t k = 0; k < sliceCount; ++k) {
        const ShadowSlice& slice = slices[k];
        ZUN::GVector3 corners[8];
        // Corners 0 to 3 lie on the near side and 4 to 7 on the far side; bit 0 picks up or down,
        // bit 1 right or left. Corner 6 is far, down and right.
        for (int i = 0; i < 8; ++i) {
            const float d = i < 4 ? slice.nearDist : slice.farDist;
            const float h = slope * d * ((i & 1) ? 1.0f : -1.0f), w = slope * d * camera->GetAspect() * ((i & 2) ? 1.0f : -1.0f);
            corners[i] = at + ahead * d + up * h + right * w;
        }
        const float* part = slice.part;
        const float px = std::clamp(part[0], 0.0f, 1.0f), py = std::clamp(part[1], 0.0f, 1.0f);
        // The size is limited to what is left of the map: a part at 0.75 asking for a width of 0.5
        // gets 0.25.
        const float pw = std::clamp(part[2], 0.0f, 1.0f - px), ph = std::clamp(part[3], 0.0f, 1.0f - py);
        const ZUN::SViewport square{uint32_t(px * map->GetWidth()), uint32_t(py * map->GetHeight()),
                                    uint32_t(pw * map->GetWidth()), uint32_t(ph * map->GetHeight()), 0.0f, 1.0f};
        // Leaves the loop rather than the method, so the device state below is still restored. A
        // viewport scale of 0 ends here with the first slice.
        if (!square.Width || !square.Height) break;

        // The light's view looks along its direction; its box holds the slice, reaching towards
        // the light as far as the caster box's top, quantised as the cascade asks. The first
        // cascade is warped by the light-space perspective the settings' factor asks (for the
        // camera's field of view when they say so), its texels finer near the camera.
        const bool warp = k == 0 && warpFactor > 0.0f;
        // This first box covers the whole slice and is what the casters are tested against; a
        // warped one may be replaced further down.
        ZUN::ShadowCascadeFit::Box fit =
            warp ? ZUN::ShadowCascadeFit::FitWarped(corners, towards, lightUp, top, square.Width, square.Height,
                                                    slice.scaleSteps, ahead, at, slice.nearDist, slice.farDist,
                                                    warpFactor)
                 : ZUN::ShadowCascadeFit::Fit(corners, towards, lightUp, top, square.Width, square.Height,
                                              slice.scaleSteps);
        const ZUN::GMatrix view = fit.view;
        const float lo[3] = {fit.lo[0], fit.lo[1], fit.lo[2]};
        const float hi[3] = {fit.hi[0], fit.hi[1], fit.hi[2]};
        const float nearZ = lo[2], farZ = hi[2];

        // A caster is drawn into the cascade when its ball (round its box) meets the light's box,
        // is as large as the cascade's caster radius threshold asks (none below 0), and its
        // shadow can fall on the cascade's slice: along the light from the ball down to the
        // caster box's bottom distance under it (the ground the shadows fall on lies no lower),
        // the ball's distance along the view meets the slice's.
        const float fall = std::max(-p.m_fOOBBBottom, 0.0f);
        // How far a shadow moves along the view for each unit it travels along the light; negative
        // when the light shines back towards the camera.
        const float alongView = towards.Dot(ahead);
        m_cascadeCasters.clear();
        for (SectionDrawItem* item : list) {
            ZUN::GBox box;
            if (item && ShadowCasterWorldBox(*item, &box)) {
                const ZUN::GVector3 mid = (box.min + box.max) * 0.5f, half = (box.max - box.min) * 0.5f;
                // Half the diagonal of the box, so the ball encloses it: half sizes 2, 3 and 6
                // give 7.
                const float r = std::sqrt(half.LengthSq());
                if (slice.casterRadiusThreshold > 0.0f && r < slice.casterRadiusThreshold) continue;
                const ZUN::GVector3 v = ShadowLightSpacePoint(view, mid);
                // The ball is outside only when it lies wholly past a side: with a left edge of
                // -20, a centre at -22 and radius 3 reaches -19 and is kept.
                if (v.x + r < lo[0] || v.x - r > hi[0] || v.y + r < lo[1] || v.y - r > hi[1] || v.z + r < nearZ ||
                    v.z - r > farZ)
                    continue;
                // With half height 1, fall 30 and a light falling at y = -0.5 the shadow travels
                // 62 units. A nearly level or rising light never reaches the ground this way, so
                // the path runs to the far end of the light's box.
                const float sweep = towards.y < -0.01f ? (half.y + fall) / -towards.y : std::max(farZ - v.z, 0.0f);
                const float start = (mid - at).Dot(ahead), end = start + sweep * alongView;
                // The light may run along the view or against it, so either end can be the nearer
                // one; the radius widens both.
                if (std::max(start, end) + r < slice.nearDist || std::min(start, end) - r > slice.farDist) continue;
            }
            // A draw whose box is unknown skips the tests and is kept, since nothing shows that
            // its shadow misses the slice.
            m_cascadeCasters.push_back(item);
        }
        // Warped, the box holds only the parts of the slice under the cascade's casters (their
        // shadows fall nowhere else), when each of them has a box.
        if (fit.warped && !m_cascadeCasters.empty()) {
            m_casterShadowBoxes.clear();
            bool known = true;
            for (size_t i = 0; i < m_cascadeCasters.size() && known; ++i) {
                ZUN::GBox box;
                known = ShadowCasterWorldBox(*m_cascadeCasters[i], &box);
                m_casterShadowBoxes.push_back(box);
            }
            // One caster without a box cancels the tighter fit: its shadow could fall outside the
            // reduced box, so the first fit stays.
            if (known)
                fit = ZUN::ShadowCascadeFit::FitWarped(corners, towards, lightUp, top, square.Width, square.Height,
                                                       slice.scaleSteps, ahead, at, slice.nearDist, slice.farDist,
                                                       warpFactor, m_casterShadowBoxes.data(),
                                                       m_casterShadowBoxes.size());
        }
        // Bound after the second fit, so the drawing and the recorded matrix use the same view and
        // projection. Mixing the two fits would shift the shadows.
        const ZUN::GMatrix& projection = fit.projection;
        device->SetViewport(square);
        device->SetTransform(ZUN::kTransformView, fit.view);
        device->SetTransform(ZUN::kTransformProjection, projection);
        // With no casters the slice is still recorded below; its part of the map keeps the cleared
        // far depth and shadows nothing.
        if (!m_cascadeCasters.empty()) DrawObjects(m_cascadeCasters, device, m_pPrivateCamera, false);

        // World to the map: the light's view and box, then clip space to the part's texture
        // coordinates (the map's top row first).
        ZUN::ShadowmapShadingData::DrawnCascade& drawn = shading.drawn[shading.drawnCascades++];
        ZUN::GMatrix toPart;
        // Clip -1 to 1 becomes the part's range, with y turned over: for left 0.5 and width 0.5, x
        // = -1 gives 0.5 and x = 1 gives 1. The offsets stand in the last row, so they scale with
        // w and also hold for a warped projection.
        toPart.SetElements(0.5f * pw, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f * ph, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                           px + 0.5f * pw, py + 0.5f * ph, 0.0f, 1.0f);
        ZUN::GMatrix lightViewProjection;
        D3DXMatrixMultiply(&lightViewProjection, &fit.view, &projection);
        D3DXMatrixMultiply(&drawn.worldToMap, &lightViewProjection, &toPart);
        // The biases are metres along the light: a receiver's depth is pushed that much towards
        // the light, and further the more it slopes away from it, by at least a texel's width a
        // unit of slope (across a texel a sloping face's depth changes by that much).
        const float depthRange = fit.hi[2] - fit.lo[2];
        // Read from the final fit, like the depth range. Dividing by the range turns metres into
        // map depth: a bias of 0.05 over 100 metres becomes 0.0005.
        const float texelMetres = fit.texelMetres;
        drawn.depthBias = std::max(slice.depthBias, 0.0f) / depthRange;
        drawn.slopeBias = (std::max(slice.scaleDepthBias, 0.0f) + 1.5f * texelMetres) / depthRange;
        // The receivers measure their distance from the picture's camera, which the map's may
        // lie behind or ahead of along the view.
        drawn.reach = slice.farDist + p.m_fViewCameraTranslationOnZAxis;
    }
    // Undoes the casting mode and transforms set above. The viewport comes last, after the target
    // context is closed, so that the saved one is what remains.
    device->SetShadowCasting(false);
    device->SetTransform(ZUN::kTransformView, savedView);
    device->SetTransform(ZUN::kTransformProjection, savedProjection);
    context.Close();
    device->SetViewport(savedViewport);
    // Tested only after the restoring, because the loop can end before its first slice is drawn.
    if (shading.drawnCascades == 0) return false;
    // The single-map fields repeat the first drawn slice.
    shading.worldToMap = shading.drawn[0].worldToMap;
    shading.depthBias = shading.drawn[0].depthBias;
    shading.slopeBias = shading.drawn[0].slopeBias;
    return true;
}

} // namespace RenderLib
