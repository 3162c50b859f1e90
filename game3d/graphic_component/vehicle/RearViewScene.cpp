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

CRearViewScene::~CRearViewScene() { ReleaseCountedRef(m_pMirrorCamera); }

void CRearViewScene::SetMirrorCamera(ZUN::CCamera* camera) { ZUN::AssignRef(m_pMirrorCamera, camera); }

int CRearViewScene::Update(float time, float elapsed)
{
    const int result = CWorldScene::Update(time, elapsed);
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
