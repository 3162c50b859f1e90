/*
 * Drives level-of-detail forcing and a preview placement from one editable record. Initialize
 * gathers the root objects; while the record is active, Update pushes the forcing and computes the
 * placement matrix, and PostUpdate writes that matrix to the roots. The matrix is kept in the
 * record, which carries it from one step to the next.
 */
#include "game3d/graphic_component/gclib/LodBehaviourDebug.h"

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

ZUN_METADATA_DEFINE(GraphicComponentInfo, "GraphicComponentInfo")
{
    c.Member("m_uiForcedLodLevel", &GraphicComponentInfo::m_uiForcedLodLevel);
    c.Member("m_bForceLodLevel", &GraphicComponentInfo::m_bForceLodLevel);
    c.Member("m_fDistance", &GraphicComponentInfo::m_fDistance);
    c.Member("m_szModelName", &GraphicComponentInfo::m_szModelName);
    c.Member("m_bActiveBehaviour", &GraphicComponentInfo::m_bActiveBehaviour);
    c.Member("m_bYRotationDeg", &GraphicComponentInfo::m_bYRotationDeg);
}

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, LodBehaviourDebug> s_registerLodDebug(LodBehaviourDebug::kClassId);

constexpr float kRadiansPerDegree = 0.01745329238474369f;
} // namespace

bool LodBehaviourDebug::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    owner->CollectRootObjects(&m_rootObjects);
    const GraphicConfigHandle* config = owner->GetGraphicConfig();
    const char* name = config ? config->GetComponentName() : nullptr;
    m_info.m_szModelName = name ? name : "";
    return true;
}

// Without forcing, the record's level is put back to 0, so a level typed earlier does not survive.
// The selection behaviours get the request first; the owner is asked directly when it has none.
void LodBehaviourDebug::ApplyForcing()
{
    const bool clear = !m_info.m_bForceLodLevel;
    const int32_t level = clear ? 0 : m_info.m_uiForcedLodLevel;
    m_info.m_uiForcedLodLevel = level;
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return;
    owner->CollectBehavioursByClassId(LodSelectionBehaviour::kClassId, &m_scratch);
    if (m_scratch.empty()) {
        if (!clear) owner->ForceLod(level);
        return;
    }
    for (GraphicBehaviourInterface* b : m_scratch) static_cast<LodSelectionBehaviour*>(b)->SetForcedLod(level, clear);
}

void LodBehaviourDebug::Update(BehaviourInput* input)
{
    // An inactive record leaves things as they are: a level forced earlier stays in the selection
    // behaviours.
    if (!m_info.m_bActiveBehaviour) return;
    ApplyForcing();
    ZUN::GMatrix& placement = m_info.m_mPlacement;
    if (m_info.m_pReference) {
        // Restarting from the reference keeps the offset from piling up over frames. Without a
        // reference the previous placement is turned further: at 2 degrees, 45 updates make 90.
        placement = *m_info.m_pReference;
        ZUN::GVector3 forward{placement.m[2][0], placement.m[2][1], placement.m[2][2]};
        // Unit length makes the distance independent of the reference's scale: an axis (0, 0, 2)
        // with distance 5 moves the model 5 along z, not 10.
        forward.Normalize();
        placement.m[3][0] += forward.x * m_info.m_fDistance;
        placement.m[3][1] += forward.y * m_info.m_fDistance;
        placement.m[3][2] += forward.z * m_info.m_fDistance;
    }
    ZUN::GMatrix rotation;
    D3DXMatrixRotationY(&rotation, m_info.m_bYRotationDeg * kRadiansPerDegree);
    ZUN::GMatrix::Multiply(placement, rotation, placement);
}

void LodBehaviourDebug::PostUpdate(BehaviourInput* input)
{
    if (!m_info.m_bActiveBehaviour) return;
    for (ZUN::CObject3d* object : m_rootObjects) SetObjectMatrix(object, m_info.m_mPlacement);
}

} // namespace GCLib
