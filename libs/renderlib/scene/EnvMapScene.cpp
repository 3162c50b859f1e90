/*
 * Captures the surroundings of a point into a cube map, redrawing only some of the six faces each
 * frame to spread the cost. Update chooses the faces and starts a task that lists the static
 * casters seen by each; SyncPhase swaps the two state slots and turns those lists into flags;
 * Render then draws the chosen faces through a callback that runs the scene's sections once per
 * face. Capture point and face mask are held per slot, so Update fills one while Render reads the
 * other. Initialize must succeed before Render draws, and the caster range stays unknown until a
 * SyncPhase has found it in the PVS world.
 */
#include "libs/renderlib/scene/EnvMapScene.h"

#include <algorithm>
#include <cmath>

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/sections/RenderFunction.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "platform/render/PVSVisibility.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Objects3dManager.h"

namespace RenderLib {

// Registers the class under kSceneEnvMap during static initialisation, so nothing in this code has
// to name it for it to be creatable.
static ZUN::TRegistrar<CWorldScene, CEnvMapScene, unsigned int> s_envMapScene(kSceneEnvMap);

namespace {

constexpr uint32_t kCubeTarget = 5;
constexpr uint32_t kCubeDepthTarget = 6;
constexpr float kFaceNear = 0.05f;
constexpr float kFaceFar = 50.0f;
// A 90 degree field of view with aspect 1 makes the six faces meet edge to edge without gap or
// overlap.
constexpr float kRightAngle = 1.5707964f;

// An environment caster: "EnvCast" true, a local box, meshes, none of them instanced.
bool IsEnvironmentCaster(const ZUN::CObject3d* object)
{
    static const uint64_t kEnvCast = ZUN::Hash64("EnvCast");
    if (!object || !ObjectBoolProperty(object, kEnvCast, nullptr)) return false;
    ZUN::GBox box;
    // Only the existence of a box counts; its extents are not used.
    if (!object->GetLocalBoundingBox(&box)) return false;
    const auto* meshes = object->GetMeshArray();
    if (!meshes || meshes->empty()) return false;
    for (const auto& mesh : *meshes)
        if (mesh && mesh->GetInstanceBuffer()) return false;
    return true;
}

} // namespace

CEnvMapScene::CEnvMapScene()
{
    // Look directions in face order +x, -x, +y, -y, +z, -z. The two y faces need a z axis as up,
    // because an up vector parallel to the view direction gives no valid basis. The matrices are
    // built at the origin and CullFaces later writes the position into them.
    static const ZUN::GVector3 kLook[kFaces] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const ZUN::GVector3 kUp[kFaces] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    for (uint32_t f = 0; f < kFaces; ++f) m_faceMatrices[f].SetLookAt(ZUN::GVector3{0, 0, 0}, kLook[f], kUp[f]);
}

CEnvMapScene::~CEnvMapScene() { ZUN::AssignRef<ZUN::CCamera>(m_pFaceCamera, nullptr); }

// Turns a face budget into the step between updated faces, a divisor of 6 so that each frame gets
// 6 / stride faces. A budget of 4 gives stride 2 and so 3 faces; only 6 or more gives all of them.
// The result is never 0, which Update needs for its modulo.
uint32_t CEnvMapScene::FaceStrideFor(int32_t facesPerFrame)
{
    if (facesPerFrame <= 1) return 6;
    if (facesPerFrame == 2) return 3;
    if (facesPerFrame <= 5) return 2;
    return 1;
}

bool CEnvMapScene::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderTargetInterface* targets,
                              Base3dWorld* world, const char* params)
{
    // Cleared first and set only at the end, so after a failed call Render returns without
    // drawing.
    m_bReady = false;
    if (!CWorldScene::Initialize(device, threads, targets, world, params) || !targets) return false;
    ZUN::ITexture* cube = targets->GetTarget(kCubeTarget);
    if (!cube) return false;
    if (!m_cubeMap.Initialize(device, cube, targets->GetTarget(kCubeDepthTarget))) return false;
    m_cubeMap.SetRenderToFaceCallback(&CEnvMapScene::RenderFaceCallback, this);
    if (!m_pFaceCamera) {
        m_pFaceCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
        if (!m_pFaceCamera) return false;
        ZUN::SViewport viewport;
        viewport.Width = cube->GetWidth();
        viewport.Height = cube->GetHeight();
        m_pFaceCamera->SetViewport(viewport);
        m_pFaceCamera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
        m_pFaceCamera->SetProjection(kRightAngle, 1.0f, kFaceNear, kFaceFar);
    }
    m_cubeMap.TempGetConfig().farDistance = kFaceFar;
    m_bounds[0] = ZUN::COOBoundingBox{};
    m_bounds[0].halfExtents = ZUN::GVector3{kFaceNear * 2.0f, kFaceNear * 2.0f, kFaceNear * 2.0f};
    m_bounds[1] = m_bounds[0];
    // Both slots start with all faces, so the first slot read is complete even if no Update has
    // written to it.
    m_faceMask[0] = m_faceMask[1] = kAllFaces;
    m_faceCursor = 0;
    m_faceStride = 3;
    m_writeIndex = 0;
    // -1 means the range has not been found and makes the next SyncPhase search for it.
    m_staticFirst = m_staticLast = -1;
    m_staticCasterFlags.Clear();
    m_bReady = true;
    return true;
}

// Moves only the slot being written; the render side keeps its own point until the next SyncPhase.
// The slots alternate and are not copied into each other, so the point has to be set every frame.
void CEnvMapScene::SetCapturePoint(float x, float y, float z)
{
    ZUN::GMatrix& frame = m_bounds[m_writeIndex].frame;
    frame = ZUN::GMatrix::IDENTITY;
    frame.SetTranslation(ZUN::GVector3{x, y, z});
}

int CEnvMapScene::Update(float time, float elapsed)
{
    if (!(GetFlags() & 1)) return 1;
    Base3dWorld* world = GetWorld();
    const SceneEnvSettings* env = world ? world->GetSceneEnvSettings() : nullptr;
    uint32_t n = m_faceStride;
    if (env && env->FramerateRecovery.Enabled && env->FramerateRecovery.EnvLowRateEnabled && m_faceStride < 3) {
        // Recovering frame rate: fewer faces a frame, up to one face in three.
        const float r = world->GetRecoveryLevel();
        const float a = float(m_faceStride) - 0.1f, b = 3.1f;
        // With stride 1, recovery level 0 gives trunc(0.9 + 0.7) = 1, level 0.5 gives trunc(2.0 +
        // 0.7) = 2 and level 1 gives trunc(3.1 + 0.7) = 3. The clamp keeps the result from
        // dropping below the configured stride.
        const float blended = std::trunc(r * b + (1.0f - r) * a + 0.7f);
        n = std::clamp(uint32_t(std::max(blended, 0.0f)), m_faceStride, 3u);
    }
    // The modulo also brings the cursor back in range when n has just shrunk. With n = 3 and
    // cursor 1 the mask takes faces 1 and 4, and three frames cover all six.
    m_faceCursor = (m_faceCursor + 1) % n;
    // A requested reset redraws every face at once, so no face keeps an image from before it.
    const bool all = IsResetRequested();
    const uint32_t start = all ? 0 : m_faceCursor, step = all ? 1 : n;
    uint32_t mask = 0;
    for (uint32_t f = start; f < kFaces; f += step) mask |= 1u << f;
    m_faceMask[m_writeIndex] = mask & kAllFaces;
    if (world && world->GetFreeCamera().IsActive()) m_faceMask[m_writeIndex] = kAllFaces;

    const int result = CWorldScene::Update(time, elapsed);
    // CullFaces reads the write slot's mask and bounds, so it starts after both are settled and
    // has to finish before SyncPhase flips the index.
    if (result == 1 && world && world->GetPVSWorld() && m_staticFirst != -1) world->RunTask(&CullFacesTask, this);
    return result;
}

void CEnvMapScene::CullFaces()
{
    Base3dWorld* world = GetWorld();
    if (!m_pFaceCamera || !world || !world->GetPVSWorld() || m_staticCasterFlags.Count() == 0) return;
    ZUN::CPVSVisibility* pvs = GetPvsVisibility();
    const ZUN::COOBoundingBox& bounds = m_bounds[m_writeIndex];
    const ZUN::GVector3 centre = bounds.GetCentre();
    for (uint32_t f = 0; f < kFaces; ++f) {
        if (!(m_faceMask[m_writeIndex] & (1u << f))) continue;
        // The range is registered once per change, on the first face processed. Its end is
        // exclusive, hence the + 1.
        if (pvs && m_bRangeChanged) {
            pvs->RegisterRange(uint32_t(m_staticFirst), uint32_t(m_staticLast) + 1);
            m_bRangeChanged = false;
        }
        // Row 3 holds the translation; the rotation set in the constructor stays untouched.
        m_faceMatrices[f].m[3][0] = centre.x;
        m_faceMatrices[f].m[3][1] = centre.y;
        m_faceMatrices[f].m[3][2] = centre.z;
        m_pFaceCamera->SetLocalMatrix(m_faceMatrices[f]);
        m_queryIndices.Clear();
        if (pvs) {
            if (IsPvsUpdateAllowed()) pvs->Update(m_pFaceCamera);
            pvs->GetVisibleRange(m_queryIndices, uint32_t(m_staticFirst), uint32_t(m_staticLast) + 1);
        }
        ZUN::CGrowableArray<uint32_t>& visible = m_faceVisibleIndices[f];
        visible.Clear();
        for (size_t k = 0; k < m_queryIndices.Count(); ++k) {
            const uint32_t i = m_queryIndices[k];
            // PVS indices are world-wide while the flags count from the first caster: with a range
            // starting at 10, object 14 is flag 4. An index below the range wraps to a huge
            // unsigned value and fails the bound check.
            const size_t at = size_t(i) - size_t(m_staticFirst);
            if (at < m_staticCasterFlags.Count() && m_staticCasterFlags[at]) visible.PushBack(i);
        }
    }
}

// Finds the span from the first to the last caster among the static objects and flags the casters
// in it. Static objects at 10 to 20 with casters 12 and 15 give the range 12 to 15 and flags 1, 0,
// 0, 1. Without any static object the range stays -1, so SyncPhase searches again next time.
void CEnvMapScene::FindStaticRange()
{
    ZUN::CPVSWorld* source = GetWorld()->GetPVSWorld();
    const auto& objects = source->GetObjectManager();
    const int32_t count = int32_t(objects.GetSize());
    m_staticFirst = m_staticLast = -1;
    for (int32_t i = 0; i < count && m_staticFirst == -1; ++i)
        if (ObjectCategoryIs(objects.GetAt(size_t(i)), "Static")) m_staticFirst = i;
    for (int32_t i = count - 1; i >= 0 && m_staticLast == -1; --i)
        if (ObjectCategoryIs(objects.GetAt(size_t(i)), "Static")) m_staticLast = i;
    // Tells CullFaces to register the new range with the visibility object before querying it.
    m_bRangeChanged = true;
    m_staticCasterFlags.Clear();
    if (m_staticFirst == -1) return;
    while (m_staticFirst <= m_staticLast && !IsEnvironmentCaster(objects.GetAt(size_t(m_staticFirst)))) ++m_staticFirst;
    if (m_staticFirst > m_staticLast) {
        // A static range without a caster: an empty range at 0, found once.
        m_staticFirst = m_staticLast = 0;
        return;
    }
    m_staticCasterFlags.Resize(size_t(m_staticLast - m_staticFirst + 1));
    int32_t lastCaster = m_staticFirst;
    for (int32_t i = m_staticFirst; i <= m_staticLast; ++i) {
        if (!IsEnvironmentCaster(objects.GetAt(size_t(i)))) continue;
        m_staticCasterFlags[size_t(i - m_staticFirst)] = 1;
        lastCaster = i;
    }
    m_staticLast = lastCaster;
    // Drops the flags behind the last caster so that their count matches the trimmed range.
    m_staticCasterFlags.Resize(size_t(m_staticLast - m_staticFirst + 1));
}

void CEnvMapScene::SyncPhase()
{
    if (!GetCommandManager()) return;
    CWorldScene::SyncPhase();
    m_writeIndex ^= 1;
    // After the flip this is the slot Update has just filled, the same one Render will read.
    const uint32_t read = m_writeIndex ^ 1;
    Base3dWorld* world = GetWorld();
    if (!world || !world->GetPVSWorld()) {
        // Forgetting the range here makes a world that arrives later be searched afresh.
        m_staticFirst = m_staticLast = -1;
        for (uint32_t f = 0; f < kFaces; ++f) {
            m_faceVisibleFlags[f].Clear();
            m_faceVisibleIndices[f].Clear();
        }
        m_staticCasterFlags.Clear();
        return;
    }
    if (m_staticFirst == -1) FindStaticRange();
    if (m_staticFirst != -1) {
        const size_t count = size_t(m_staticLast - m_staticFirst + 1);
        // All faces are resized together, so face 0 stands for the others in this test.
        if (count != m_faceVisibleFlags[0].Count()) {
            for (auto& flags : m_faceVisibleFlags) {
                flags.Clear();
                flags.Resize(count);
            }
        }
    }
    for (uint32_t f = 0; f < kFaces; ++f) {
        // A face outside the mask keeps its old flags; Render leaves it disabled this frame, so
        // they are not read.
        if (!(m_faceMask[read] & (1u << f))) continue;
        ZUN::CGrowableArray<uint32_t>& flags = m_faceVisibleFlags[f];
        for (size_t i = 0; i < flags.Count(); ++i) flags[i] = 0;
        if (m_staticFirst == -1) continue;
        const ZUN::CGrowableArray<uint32_t>& visible = m_faceVisibleIndices[f];
        for (size_t k = 0; k < visible.Count(); ++k) {
            const size_t at = size_t(visible[k]) - size_t(m_staticFirst);
            if (at < flags.Count()) flags[at] = 1;
        }
    }
}

int CEnvMapScene::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    if (!(GetFlags() & 2) || !m_bReady) return 1;
    // The face callback carries no times, so they are kept here for RenderFace.
    m_fTime = time;
    m_fElapsed = elapsed;
    const uint32_t read = m_writeIndex ^ 1;
    ZUN::SCubeMapConfig& config = m_cubeMap.TempGetConfig();
    for (uint32_t f = 0; f < kFaces; ++f) {
        const bool on = (m_faceMask[read] & (1u << f)) != 0;
        config.faceEnabled[f] = on;
        config.faceUpdate[f] = on;
    }
    const SceneEnvSettings* env = GetWorld() ? GetWorld()->GetSceneEnvSettings() : nullptr;
    if (env) config.clearColour = env->m_sSky.BackgroundColorViewport.ToARGB();
    if (IRenderFunction* pre = GetPreRenderFunction()) pre->Render(device, GetRenderCamera(), time, elapsed);
    const ZUN::GVector3 centre = m_bounds[read].GetCentre();
    if (device) device->SetEnvReflCenterWorld(ZUN::GVector4{centre.x, centre.y, centre.z, 1.0f});
    // Lets RenderFace find the device when the cube map passes it no state context; valid only
    // during this call.
    m_pFaceDevice = device;
    // The object list handed over is not what gets drawn: the callback ignores it and runs the
    // scene's own sections.
    m_cubeMap.Render(device, m_noObjects, m_bounds[read]);
    m_pFaceDevice = nullptr;
    if (IRenderFunction* post = GetPostRenderFunction()) post->Render(device, GetRenderCamera(), time, elapsed);
    return 1;
}

void CEnvMapScene::RenderFaceCallback(void* user, ZUN::CRenderDeviceStateContext* context, ZUN::CCamera* camera,
                                      ZUN::TManager<ZUN::CObject3d>&, const ZUN::CFrustum*, uint32_t face)
{
    static_cast<CEnvMapScene*>(user)->RenderFace(context, camera, face);
}

// Draws every enabled section into one cube face. Sections of the envmap PVS class use the flags
// prepared by SyncPhase, the others the result of the visibility test made here with the face
// camera.
void CEnvMapScene::RenderFace(ZUN::CRenderDeviceStateContext* context, ZUN::CCamera* camera, uint32_t face)
{
    ZUN::CRenderDevice* device = context ? context->GetDevice() : m_pFaceDevice;
    if (!device || !camera || face >= kFaces) return;
    TestVisibility(*camera);
    for (size_t i = 0; i < GetEntryCount(); ++i) {
        SceneEntry& e = *GetEntry(i);
        CWorldRenderSection* section = e.section;
        if (!section) continue;
        const bool envSection = section->GetClassId() == kSectionEnvmapPVS;
        // Without a range there is neither a flag list nor a valid start index to pass on.
        if (envSection && m_staticFirst == -1) continue;
        if (!(section->GetEntryFlags(e) & 2)) continue;
        ZUN::CObject3d* light = section->IsAutoSetLight() ? section->GetSectionLight() : nullptr;
        ZUN::CRenderDeviceStateContext& states = section->GetStateContext();
        states.Open(device);
        section->ApplyRenderStates();
        if (light) device->SetLight(0, light);
        // Stays null for entries that skip the visibility check, so the section receives no list.
        const uint32_t* list = nullptr;
        if (envSection) {
            list = m_faceVisibleFlags[face].Data();
        } else if (e.visibilityCheckType != kSkipVisibility) {
            e.visibleFlagsCopy = e.visibleFlags;
            list = e.visibleFlagsCopy.Data();
        }
        // The faces are seen from inside the cube: their winding is inverted.
        const bool inverted = section->GetInvertedCull();
        section->SetInvertedCull(true);
        device->SetGlobalTextureLODBias(section->GetMipmapBias());
        if (e.preRenderFunction) e.preRenderFunction->Render(device, camera, m_fTime, m_fElapsed);
        // The start index tells the section which object flag 0 belongs to: the first caster for
        // the envmap class, object 0 otherwise.
        section->Render(device, camera, list, envSection ? uint32_t(m_staticFirst) : 0, m_fTime, m_fElapsed);
        if (e.postRenderFunction) e.postRenderFunction->Render(device, camera, m_fTime, m_fElapsed);
        // Cull mode, LOD bias and light are put back because the section and the device are used
        // again after this face.
        section->SetInvertedCull(inverted);
        device->SetGlobalTextureLODBias(0.0f);
        if (light) device->SetLight(0, nullptr);
        states.Close();
    }
}

} // namespace RenderLib
