/*
 * Rebuilds the draw list from nothing each frame: it walks the visible objects, refreshes each
 * one's depth key, collects the meshes that apply and turns them into items, then sorts. Items
 * live in m_pool, whose first m_itemCount slots belong to the current frame, and m_drawList only
 * points at them. A returned list therefore holds only until the next call.
 */
#include "libs/renderlib/sections/WRSPlugInSort.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/render/TessellatedHMeshController.h"

namespace RenderLib {

static ZUN::TRegistrar<CWRSPlugInInterface, CWRSPlugInSort, unsigned int>
    s_WRSPlugInSortKind(CWRSPlugInSort::kClassId);

void CWRSPlugInSort::Clear()
{
    // The pool keeps its old items and its capacity; a count of 0 is what stops them being listed.
    m_drawList.clear();
    m_itemCount = 0;
    CWRSPlugInInterface::Clear();
}

const SectionDrawList& CWRSPlugInSort::GetDrawList(const uint32_t* visibility, uint32_t visibilityCount,
                                                   uint32_t firstIndex, ZUN::CRenderDevice* device,
                                                   ZUN::CCamera* camera)
{
    (void)device;
    m_itemCount = 0;
    m_drawList.clear();
    if (GetObjects() && GetObjects()->GetSize() > 0) {
        const ZUN::GMatrix view = ViewOf(camera);
        WalkVisible(visibility, visibilityCount, firstIndex, [&](size_t i) {
            // Objects out of view keep the key of the frame they were last seen in.
            UpdateDepth(i, view);
            AddObjectItems(i, camera);
        });
    }
    // Pointers are taken after the walk, because adding an item can reallocate the pool and move
    // those before it.
    for (uint32_t i = 0; i < m_itemCount; ++i) m_drawList.push_back(&m_pool[i]);
    if (GetSorter() && !m_drawList.empty()) {
        GetSorter()->Sort(m_drawList.data(), m_drawList.data() + m_drawList.size());
    }
    return m_drawList;
}

// Adds either a single self-drawn item or up to one item per mesh, never a mix.
void CWRSPlugInSort::AddObjectItems(size_t index, ZUN::CCamera* camera)
{
    SectionSortEntry& entry = Entry(index);
    ZUN::CObject3d* object = entry.object;
    if (object->IsHiddenInHierarchy()) return;
    m_meshes.clear();
    bool skinned = false;
    bool hasMeshArray = true;
    // The entry knows since the hand-over whether the object is a level-of-detail model.
    if (entry.tessellationController) {
        // The sub-meshes its controller was handed at the last synchronisation.
        const ZUN::CGrowableArray<ZUN::CMesh*>& given = entry.tessellationController->GetVisibleMeshes();
        for (size_t k = 0; k < given.Count(); ++k) m_meshes.push_back(given[k]);
    } else if (auto* lod = entry.lodModel ? static_cast<ZUN::CLODModel3d*>(object) : nullptr) {
        int32_t level = lod->GetActiveLOD();
        if (level < 0) level = lod->GetLODLevel(camera);
        lod->GetLODMeshes(uint32_t(level), m_meshes);
        skinned = object->GetClassId() == kClassSkinnedLODModel;
    } else if (object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) {
        // The levels that have instances this frame, each mesh pointed at its level's part.
        auto* model = static_cast<ZUN::CInstancingLODModel3d*>(object);
        uint32_t first = 0, last = 0;
        // The upper bound is exclusive: 1 and 3 cover levels 1 and 2, and equal bounds add
        // nothing.
        model->GetCurrentLodRange(&first, &last);
        for (uint32_t level = first; level < last; ++level) {
            for (uint32_t j = 0; j < model->GetNumLodMeshes(level); ++j) {
                if (model->SetCurrentInstanceBufferRange(level, j) == 1) m_meshes.push_back(model->GetMesh(level, j));
            }
        }
    } else {
        skinned = object->GetClassId() == kClassSkinnedObject;
        const auto* meshes = object->GetMeshArray();
        if (!meshes) {
            // A missing array makes the object draw itself, while an empty one adds no item.
            hasMeshArray = false;
        } else {
            for (const auto& mesh : *meshes) m_meshes.push_back(mesh.Get());
        }
    }
    if (!hasMeshArray) {
        AddItem(MakeItem(nullptr, object, &entry, false, true));
        return;
    }
    // One mesh the drawer cannot batch and the object draws all of itself.
    for (ZUN::CMesh* mesh : m_meshes) {
        // The meshes are tested before any item is added, so a refusal by a later mesh cannot
        // leave earlier ones listed beside the self-drawn item.
        if (PrepareSectionMesh(mesh)) {
            AddItem(MakeItem(nullptr, object, &entry, false, true));
            return;
        }
    }
    for (ZUN::CMesh* mesh : m_meshes) AddItem(MakeItem(mesh, object, &entry, skinned, false));
}

void CWRSPlugInSort::AddItem(const SectionDrawItem& made)
{
    // Copied because the visibility test below sets the tessellation flag on it.
    SectionDrawItem item = made;
    // A controller's mesh is drawn only when the controller reports it visible, flagged when
    // it lies on the height map.
    if (item.entry && item.entry->tessellationController && item.mesh &&
        !item.entry->tessellationController->IsMeshVisible(item.mesh, item.tessellation))
        return;
    if (m_itemCount == m_pool.size()) {
        m_pool.push_back(item);
    } else {
        SectionDrawItem& pooled = m_pool[m_itemCount];
        // These two values stay with the slot through reuse, so they come from whichever item held
        // it before; the rest is overwritten.
        const uint32_t groupOrder = pooled.groupOrder;
        const uint32_t sortedPosition = pooled.sortedPosition;
        pooled = item;
        pooled.groupOrder = groupOrder;
        pooled.sortedPosition = sortedPosition;
    }
    ++m_itemCount;
}

} // namespace RenderLib
