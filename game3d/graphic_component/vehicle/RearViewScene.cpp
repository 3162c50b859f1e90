#include "game3d/graphic_component/vehicle/RearViewScene.h"

#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/PVSWorld.h"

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
    ReleaseCountedRef(m_pMirrorCamera);
    ReleaseCountedRef(m_pRearCamera);
}

bool CRearViewScene::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                RenderLib::RenderTargetInterface* targets, RenderLib::Base3dWorld* world,
                                const char* params)
{
    if (!CWorldScene::Initialize(device, threads, targets, world, params)) return false;
    if (!m_pRearCamera) {
        m_pRearCamera = new ZUN::CCamera();
        ZUN::ObjectRef::AddRef(m_pRearCamera);
        m_pRearCamera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
        m_pRearCamera->SetProjection(90.0f * 0.017453292f, 1.0f, 1.0f, 1000.0f);
        SetMirrorCamera(m_pRearCamera);
    }
    return true;
}

ZUN::GMatrix CRearViewScene::RearCameraMatrix(const ZUN::GMatrix& source)
{
    // Half a turn about Y negates the X and Z axes; the position stays.
    ZUN::GMatrix m = source;
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = -source.m[0][c];
        m.m[2][c] = -source.m[2][c];
    }
    return m;
}

void CRearViewScene::SyncPhase()
{
    CWorldScene::SyncPhase();
    ZUN::CPVSWorld* pvs = GetWorld() ? GetWorld()->GetPVSWorld() : nullptr;
    if (!pvs) {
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
    const size_t count = size_t(m_pvsRangeEnd - m_pvsRangeStart) + 1;
    if (m_staticFlags.Count() != count && !m_staticFlags.Resize(count)) return;
    for (uint8_t& f : m_staticFlags) f = 0;
    for (uint32_t index : m_mirrorIndices)
        if (index >= m_pvsRangeStart && index <= m_pvsRangeEnd) m_staticFlags[index - m_pvsRangeStart] = 1;
}

void CRearViewScene::SetMirrorCamera(ZUN::CCamera* camera) { ZUN::AssignRef(m_pMirrorCamera, camera); }

int CRearViewScene::Update(float time, float elapsed)
{
    const int result = CWorldScene::Update(time, elapsed);
    if (m_pRearCamera) {
        if (ZUN::CCamera* source = GetSourceCamera())
            m_pRearCamera->SetLocalMatrix(RearCameraMatrix(source->GetLocalMatrix()));
        m_pRearCamera->SetProjection(60.0f * 0.017453292f, 1.51f, 0.5f, 150.0f);
    }
    RenderLib::Base3dWorld* world = GetWorld();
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
    pvs->ComputeVisibilityRange(m_pMirrorCamera, m_pvsRangeStart, end, m_visibleIndices, 0);
    m_mirrorIndices.Clear();
    const ZUN::TManager<ZUN::CObject3d>& objects = pvs->GetObjectManager();
    for (uint32_t index : m_visibleIndices) {
        const ZUN::CObject3d* object = objects.GetAt(index);
        if (!object || object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
        if (HasRearViewMirrorCast(object)) m_mirrorIndices.PushBack(index);
    }
}
