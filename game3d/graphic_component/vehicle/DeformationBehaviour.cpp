/*
 * Passes the bone offsets of one deformable skeleton state on to the skinned objects of a car's
 * items. SetDeformables pairs objects by id, keeps the pairs as targets and builds their bone maps
 * from the source, which is why the source has to be there first. Update then pushes the offsets
 * when the state's changed flag is up or when Reset has raised m_bForce.
 */
#include "game3d/graphic_component/vehicle/DeformationBehaviour.h"

#include <cmath>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game/components/DeformableSkeletonState.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DeformationBehaviour> s_registerDeformation(DeformationBehaviour::kClassId);
}

DeformationBehaviour::DeformationBehaviour() : m_restOffsets(ZUN::DeformableSkinnedObject::kMaxBones, ZUN::GVector4{}) {}

DeformationBehaviour::~DeformationBehaviour() = default;

void DeformationBehaviour::SetDeformables(const ZUN::DeformableSkinnedObjectList* list)
{
    if (!list) return;
    m_targets.clear();
    for (size_t i = 0; i < GetItemCount(); ++i) {
        const GraphicItem* item = GetItem(i);
        for (size_t j = 0; item && j < item->GetObjectCount(); ++j) {
            const ZUN::CObject3d* object = item->GetEntry(j).object;
            if (!object) continue;
            ZUN::DeformableSkinnedObject* target = nullptr;
            for (const auto& candidate : *list)
                if (candidate && candidate->GetObject3d() && candidate->GetObject3d()->GetId() == object->GetId()) {
                    target = candidate.Get();
                    break;
                }
            if (!target) continue;
            // The target is kept before its map is built: with no skin controller, source or
            // skeleton it stays in the list and still gets offsets from Update.
            m_targets.emplace_back(target);
            target->SetOwnerList(list);
            auto* skin = static_cast<ZUN::SkinController*>(
                target->GetObject3d()->GetControllerById(ZUN::SkinController::kControllerId));
            if (!skin || !m_pSource) continue;
            const ZUN::CSkeleton* skeleton = skin->GetSkeleton(0);
            if (!skeleton) continue;
            const DeformableSkeletonState* state = m_pSource->GetDeformableSkeletonState();
            // The old targets are already cleared here, so a missing state or a bone count that
            // differs leaves the remaining objects without a target.
            if (!state || state->boneCount != skeleton->GetJointsNumber()) return;
            const ZUN::GVector3 offset = m_pSource->GetSkeletonOffset();
            std::vector<int32_t> map(state->boneCount, 0);
            // Searches the skin joint closest to the bone's shifted rest position. A bone at (1,
            // 0, 0) with offset (0, 0, 0.5) looks around (1, 0, 0.5), where a joint 0.1 away beats
            // one 0.5 away. Equal distances keep the lower joint index, several bones may share a
            // joint, and a bone that finds none keeps index 0.
            for (uint32_t b = 0; b < state->boneCount; ++b) {
                const ZUN::GVector3 rest = b < state->restPositions.size() ? state->restPositions[b] : ZUN::GVector3{};
                const float px = rest.x + offset.x, py = rest.y + offset.y, pz = rest.z + offset.z;
                float best = 1000000.0f;
                for (uint32_t k = 0; k < skeleton->GetJointsNumber(); ++k) {
                    const ZUN::CObject3d* joint = skeleton->GetJoint(k);
                    if (!joint) continue;
                    const ZUN::GMatrix& m = joint->GetLocalMatrix();
                    const float dx = m.m[3][0] - px, dy = m.m[3][1] - py, dz = m.m[3][2] - pz;
                    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
                    if (d < best) {
                        best = d;
                        map[b] = int32_t(k);
                    }
                }
            }
            target->SetBoneMap(map.data(), map.size());
        }
    }
}

void DeformationBehaviour::Update(BehaviourInput* input)
{
    if (!m_pSource) return;
    DeformableSkeletonState* state = m_pSource->GetDeformableSkeletonState();
    if (!state) return;
    const bool changed = state->changed != 0;
    // Lowered as soon as it is read, so one change is applied once and not in every later frame.
    state->changed = 0;
    if (!changed && !m_bForce) return;
    for (const auto& target : m_targets) target->ApplyBoneOffsets(state->offsets.data(), state->offsets.size());
    m_bForce = 0;
}

void DeformationBehaviour::Reset()
{
    for (const auto& target : m_targets) target->ApplyBoneOffsets(m_restOffsets.data(), m_restOffsets.size());
    // The state's own flag may be down after a reset; without this the targets would stay at the
    // rest offsets until the next change.
    m_bForce = 1;
}

} // namespace GCLib
