/*
 * Finds the sub-meshes of the owner that a frustum touches and, among them, those inside a
 * rectangle on the x/z plane. FindVisibleMeshes only appends to the caller's lists; IsMeshVisible
 * answers from the lists given to SetVisibleMeshes, so a search changes nothing there until its
 * result is handed back. Meshes are matched by address.
 */
#include "platform/render/TessellatedHMeshController.h"

#include <algorithm>

#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

namespace ZUN {

namespace {

// The box of a sub-mesh in the world: its local box's corners through the owner's matrix.
GBox TessellatedSubMeshWorldBox(const GBox& local, const GMatrix& world)
{
    GBox out{};
    // Bit 0 of k picks x, bit 1 y and bit 2 z, so k = 5 is max.x, min.y, max.z. All eight are
    // needed because a rotation can make any corner the extreme one.
    for (int k = 0; k < 8; ++k) {
        const GVector3 corner{k & 1 ? local.max.x : local.min.x, k & 2 ? local.max.y : local.min.y,
                              k & 4 ? local.max.z : local.min.z};
        GVector3 at;
        corner.TransformCoord(at, world);
        // The first corner seeds both ends; growing from the zeroed box would stretch the result
        // to the world's origin.
        if (k == 0) out.min = out.max = at;
        out.min = GVector3{std::min(out.min.x, at.x), std::min(out.min.y, at.y), std::min(out.min.z, at.z)};
        out.max = GVector3{std::max(out.max.x, at.x), std::max(out.max.y, at.y), std::max(out.max.z, at.z)};
    }
    return out;
}

bool TessellatedListHolds(const CGrowableArray<CMesh*>& list, const CMesh* mesh)
{
    for (size_t i = 0; i < list.Count(); ++i)
        if (list[i] == mesh) return true;
    return false;
}

} // namespace

bool TessellatedHMeshController::AttachTo(CObject3d* object)
{
    if (!object) return false;
    if (object->GetControllerById(kControllerId)) return true;
    auto* controller = new TessellatedHMeshController();
    // Holds the controller through AddController; the release below gives this reference up
    // whether or not it was added.
    ObjectRef::AddRef(controller);
    const bool added = object->AddController(controller);
    ObjectRef::Release(controller);
    return added;
}

void TessellatedHMeshController::FindVisibleMeshes(const GVector4& rect, const CFrustum* frustum,
                                                   CGrowableArray<CMesh*>& visible, CGrowableArray<CMesh*>& second)
{
    ++m_finds;
    m_lastRect = rect;
    // The count and rectangle are recorded before this branch, so scripted searches show up in
    // them too.
    if (m_bScripted) {
        for (size_t i = 0; i < m_scriptedVisible.Count(); ++i) visible.PushBack(m_scriptedVisible[i]);
        for (size_t i = 0; i < m_scriptedSecond.Count(); ++i) second.PushBack(m_scriptedSecond[i]);
        return;
    }
    const CObject3d* owner = GetOwner();
    const auto* meshes = owner ? owner->GetMeshArray() : nullptr;
    if (!meshes) return;
    // min and max take the corners in either order: x of 10 and 0 gives 0.1 to 9.9. A rectangle
    // narrower than twice the margin leaves x0 above x1, and no box fits.
    const float x0 = std::min(rect.x, rect.z) + kMapMargin, x1 = std::max(rect.x, rect.z) - kMapMargin;
    const float z0 = std::min(rect.y, rect.w) + kMapMargin, z1 = std::max(rect.y, rect.w) - kMapMargin;
    const GMatrix& world = owner->GetWorldMatrix();
    for (const auto& held : *meshes) {
        CMesh* mesh = held.Get();
        if (!mesh) continue;
        GBox local;
        if (!mesh->GetLocalBoundingBoxSingleInstance(&local)) {
            visible.PushBack(mesh);
            continue;
        }
        const GBox box = TessellatedSubMeshWorldBox(local, world);
        if (frustum && !frustum->IntersectsBox(box)) continue;
        visible.PushBack(mesh);
        // Height plays no part. The whole box must fit: one reaching x = 9.95 fails against 9.9.
        if (x0 <= box.min.x && box.max.x <= x1 && z0 <= box.min.z && box.max.z <= z1) second.PushBack(mesh);
    }
}

void TessellatedHMeshController::SetVisibleMeshes(const CGrowableArray<CMesh*>& visible,
                                                  const CGrowableArray<CMesh*>& second)
{
    ++m_sets;
    m_givenVisible.Assign(visible);
    m_givenSecond.Assign(second);
}

bool TessellatedHMeshController::IsMeshVisible(const CMesh* mesh, bool& onHeightMap) const
{
    onHeightMap = false;
    // A mesh found only in the second list still counts as not visible.
    if (!mesh || !TessellatedListHolds(m_givenVisible, mesh)) return false;
    onHeightMap = TessellatedListHolds(m_givenSecond, mesh);
    return true;
}

} // namespace ZUN
