/*
 * Renders the view behind the car into its own targets, with a separate visibility pass for static
 * objects. Update places the rear camera and starts the visibility task, the task fills the index
 * lists, SyncPhase turns them into flags, and Render passes those flags to the static section. The
 * lists are shared between the task and SyncPhase, so the task has to be finished before SyncPhase
 * reads them. What the mirror shows of the static range therefore comes from an earlier update's
 * task.
 */
#include "game3d/graphic_component/vehicle/RearViewScene.h"

#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/TargetSet.h"
#include "libs/renderlib/sections/RenderFunction.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/PVSWorld.h"
#include "platform/render/Objects3dManager.h"

namespace {

constexpr uint64_t kRearViewMirrorCast = ZUN::Hash64("RearViewMirrorCast");

ZUN::TRegistrar<RenderLib::CWorldScene, CRearViewScene, unsigned int> s_rearViewScene(CRearViewScene::kClassId);

} // namespace

bool HasRearViewMirrorCast(const ZUN::CObject3d* object)
{
    const ZUN::GVariant* v = ZUN::GetObjPropertyByHash(object, kRearViewMirrorCast);
    return v && v->GetBool();
}

CRearViewScene::~CRearViewScene()
{
    ReleaseCountedRef(m_pRearColour);
    ReleaseCountedRef(m_pRearDepth);
    ReleaseCountedRef(m_pRearSecond);
    // After Initialize the mirror camera and the rear camera are the same object; each member
    // holds its own reference, so each is released.
    ReleaseCountedRef(m_pMirrorCamera);
    ReleaseCountedRef(m_pRearCamera);
}

void CRearViewScene::CoverRearTarget(ZUN::CCamera* camera) const
{
    if (!camera || !m_pRearColour) return;
    ZUN::SViewport viewport;
    viewport.Width = m_pRearColour->GetWidth();
    viewport.Height = m_pRearColour->GetHeight();
    camera->SetViewport(viewport);
}

bool CRearViewScene::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                RenderLib::RenderTargetInterface* targets, RenderLib::Base3dWorld* world,
                                const char* params)
{
    if (!CWorldScene::Initialize(device, threads, targets, world, params) || !targets) return false;
    ZUN::AssignRef(m_pRearColour, targets->GetTarget(RenderLib::kTargetRearView));
    ZUN::AssignRef(m_pRearDepth, targets->GetTarget(RenderLib::kTargetRearViewDepth));
    ZUN::AssignRef(m_pRearSecond, targets->GetTarget(RenderLib::kTargetRearViewSecond));
    // A repeated Initialize takes the targets again but keeps the existing rear camera, and with
    // it any mirror camera set since.
    if (!m_pRearCamera) {
        m_pRearCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
        m_pRearCamera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
        // The factor converts degrees to radians. These values last only until the first Update,
        // which sets its own projection.
        m_pRearCamera->SetProjection(90.0f * 0.017453292f, 1.0f, 1.0f, 1000.0f);
        CoverRearTarget(m_pRearCamera);
        SetMirrorCamera(m_pRearCamera);
    }
    return true;
}

ZUN::GMatrix CRearViewScene::RearCameraMatrix(const ZUN::GMatrix& source)
{
    // Half a turn about Y negates the X and Z axes; the position stays.
    ZUN::GMatrix m = source;
    // A forward axis of (0, 0, 1) becomes (0, 0, -1) and a right axis of (1, 0, 0) becomes (-1, 0,
    // 0). Negating two axes is a true rotation; negating only one would flip the image and the
    // winding of the triangles.
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = -source.m[0][c];
        m.m[2][c] = -source.m[2][c];
    }
    return m;
}

void CRearViewScene::SyncPhase()
{
    CWorldScene::SyncPhase();
    // Update changes only the rear camera; the camera used by Render receives that state here, at
    // the synchronisation point.
    if (m_pRearCamera && GetRenderCamera() && GetCommandManager()) GetRenderCamera()->Copy(*m_pRearCamera);
    ZUN::CPVSWorld* pvs = GetWorld() ? GetWorld()->GetPVSWorld() : nullptr;
    if (!pvs) {
        // Forgetting the range makes the "Static" lookup below run again once a visibility
        // database is available.
        m_pvsRangeStart = m_pvsRangeEnd = kNoRange;
        m_staticFlags.Clear();
        m_mirrorIndices.Clear();
        return;
    }
    if (m_pvsRangeStart == kNoRange) {
        uint32_t first = 0, last = 0;
        if (pvs->FindNamedRange("Static", &first, &last) && first <= last) {
            m_pvsRangeStart = first;
            m_pvsRangeEnd = last;
        }
    }
    if (m_pvsRangeStart == kNoRange || m_pvsRangeEnd == kNoRange) return;
    // Both ends are included, so a range of 100 to 149 needs 50 flags.
    const size_t count = size_t(m_pvsRangeEnd - m_pvsRangeStart) + 1;
    if (m_staticFlags.Count() != count && !m_staticFlags.Resize(count)) return;
    // The mirror list names only the objects to show, so the old flags must be cleared before the
    // new ones are set.
    for (uint32_t& f : m_staticFlags) f = 0;
    // The flags are relative to the range start: with a start of 100, index 103 sets flag 3. The
    // bounds test matters because SetPVSRange may have changed the range after the list was made.
    for (uint32_t index : m_mirrorIndices)
        if (index >= m_pvsRangeStart && index <= m_pvsRangeEnd) m_staticFlags[index - m_pvsRangeStart] = 1;
}

void CRearViewScene::SetMirrorCamera(ZUN::CCamera* camera) { ZUN::AssignRef(m_pMirrorCamera, camera); }

int CRearViewScene::Update(float time, float elapsed)
{
    const int result = CWorldScene::Update(time, elapsed);
    // Without a source camera the rear camera keeps its last position, while its projection and
    // viewport are still renewed.
    if (m_pRearCamera) {
        if (ZUN::CCamera* source = GetSourceCamera())
            m_pRearCamera->SetLocalMatrix(RearCameraMatrix(source->GetLocalMatrix()));
        m_pRearCamera->SetProjection(60.0f * 0.017453292f, 1.51f, 0.5f, 150.0f);
        CoverRearTarget(m_pRearCamera);
    }
    RenderLib::Base3dWorld* world = GetWorld();
    // The task needs a range, so none starts until SyncPhase has found one or SetPVSRange has
    // given it. The task receives a plain pointer to this scene, which must outlive it.
    if (world && world->GetSourceWorld() && m_pvsRangeStart != kNoRange)
        world->RunTask(&CRearViewScene::VisibilityTaskEntry, this);
    return result;
}

void CRearViewScene::VisibilityTaskEntry(void* scene) { static_cast<CRearViewScene*>(scene)->VisibilityTask(); }

void CRearViewScene::VisibilityTask()
{
    ZUN::CPVSWorld* pvs = GetWorld() ? GetWorld()->GetPVSWorld() : nullptr;
    if (!m_pMirrorCamera || !pvs) return;
    m_visibleIndices.Clear();
    // A range to the last possible index stays whole rather than wrapping to nothing.
    const uint32_t end = m_pvsRangeEnd == kNoRange ? kNoRange : m_pvsRangeEnd + 1;
    // The end passed here is one past the last index, so a stored range of 100 to 149 is asked as
    // 100 to 150.
    pvs->ComputeVisibilityRange(m_pMirrorCamera, m_pvsRangeStart, end, m_visibleIndices, 0);
    m_mirrorIndices.Clear();
    const ZUN::TManager<ZUN::CObject3d>& objects = pvs->GetObjectManager();
    for (uint32_t index : m_visibleIndices) {
        const ZUN::CObject3d* object = objects.GetAt(index);
        if (!object || object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
        if (HasRearViewMirrorCast(object)) m_mirrorIndices.PushBack(index);
    }
}

int CRearViewScene::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    // A scene that is switched off reports 1, the same as success, because drawing nothing is not
    // a failure.
    if (!(GetFlags() & 2) || !device) return 1;
    ZUN::CCamera* camera = GetRenderCamera();
    CoverRearTarget(camera);
    device->BeginScene(GetName().c_str());
    if (camera) camera->BeginCameraUpdate(device);
    // This hook runs before the mirror's targets are bound, and its counterpart at the end runs
    // after they are closed, so neither draws with that binding in place.
    if (RenderLib::IRenderFunction* pre = GetPreRenderFunction()) pre->Render(device, camera, time, elapsed);

    ZUN::CRenderDeviceTargetContext targets(device);
    ZUN::ITexture* const colours[2] = {m_pRearColour, m_pRearSecond};
    targets.SetRenderTarget(colours, 2, m_pRearDepth);
    // A viewport of zero width means none was set, and the device's current one is left alone.
    if (camera && camera->GetViewport().Width) device->SetViewport(camera->GetViewport());
    device->ClearRenderTarget(ZUN::kClearColor | ZUN::kClearDepth, ZUN::GColor::FromARGB(0xFFFFFFFFu), 1.0f, 0);

    int result = 1;
    for (size_t i = 0; i < GetEntryCount(); ++i) {
        RenderLib::SceneEntry& e = *GetEntry(i);
        if (!IsDrawn(e)) continue;
        RenderLib::CWorldRenderSection* section = e.section;
        RenderLib::TargetSet set;
        ResolveEntryTargets(e, set);
        section->SetTargets(device, set);
        ZUN::CObject3d* light = section->IsAutoSetLight() ? section->GetSectionLight() : nullptr;
        if (light) device->SetLight(0, light);
        ZUN::CRenderDeviceStateContext& states = section->GetStateContext();
        // The states are opened before the section applies its own and closed after the entry's
        // last hook, so both hooks run inside them. The mipmap bias and light 0 are also put back
        // before the next entry.
        states.Open(device);
        section->ApplyRenderStates();
        device->SetGlobalTextureLODBias(section->GetMipmapBias());
        if (e.preRenderFunction) e.preRenderFunction->Render(device, camera, time, elapsed);
        // The mirror's static section sees only what the mirror's own test found: with no
        // flags (no visibility database yet) it has nothing to draw rather than everything.
        const uint32_t* list = nullptr;
        bool draw = true;
        if (section->GetId() == kStaticSectionId) {
            list = m_staticFlags.Data();
            draw = m_staticFlags.Count() != 0;
        } else if (e.visibilityCheckType != RenderLib::kSkipVisibility) {
            // The section draws from this copy rather than from the entry's own visibility flags.
            e.visibleFlagsCopy = e.visibleFlags;
            list = e.visibleFlagsCopy.Data();
        }
        // A failure is only remembered: the hook and the clean-up below still run, and the
        // remaining entries are still drawn.
        if (draw && section->Render(device, camera, list, 0, time, elapsed) != 1) result = 0;
        if (e.postRenderFunction) e.postRenderFunction->Render(device, camera, time, elapsed);
        device->SetGlobalTextureLODBias(0.0f);
        if (light) device->SetLight(0, nullptr);
        states.Close();
    }
    device->SetLight(0, nullptr);
    // The resolve comes while the mirror's targets are still bound; closing the target context
    // first would end that binding.
    device->Resolve(kResolveFlags);
    targets.Close();
    if (RenderLib::IRenderFunction* post = GetPostRenderFunction()) post->Render(device, camera, time, elapsed);
    if (camera) camera->EndCameraUpdate();
    device->EndScene();
    return result;
}
