/*
 * Builds draw items for the objects' meshes once, sorts them once, and then each frame only
 * decides which are visible. Build fills m_records, nested as object, level group and item, and
 * m_presorted points into it; GetDrawList walks the visible objects and marks the items of the
 * group that applies. In realtime mode the marked positions are gathered into m_visible; otherwise
 * the whole list is returned with its flags set. SetObjects goes through Clear, which is what
 * makes the next call build again.
 */
#include "libs/renderlib/sections/WRSPlugInPresort.h"

#include <algorithm>

#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/render/TessellatedHMeshController.h"

namespace RenderLib {

static ZUN::TRegistrar<CWRSPlugInInterface, CWRSPlugInPresort, unsigned int>
    s_WRSPlugInPresortKind(CWRSPlugInPresort::kClassId);

// The items point at the base's sort entries, so both are dropped together; resetting m_bBuilt
// makes the next GetDrawList that has objects build afresh.
void CWRSPlugInPresort::Clear()
{
    CWRSPlugInInterface::Clear();
    m_bBuilt = false;
    m_currentLOD = 0;
    m_currentRecord = 0;
    m_presorted.clear();
    m_visible.clear();
    m_visiblePositions.clear();
    m_records.clear();
    m_recordOfObject.clear();
}

void CWRSPlugInPresort::BuildRecord(size_t index)
{
    SectionSortEntry& entry = Entry(index);
    ZUN::CObject3d* object = entry.object;
    m_records.emplace_back();
    Record& record = m_records.back();
    const bool skinned = object->GetControllerById(kSkinControllerId) != nullptr;
    bool lastPrepared = false;
    bool selfDrawn = false;
    auto addGroup = [&](const std::vector<ZUN::CMesh*>& meshes, bool groupSkinned) {
        record.emplace_back();
        for (ZUN::CMesh* mesh : meshes) {
            lastPrepared = PrepareSectionMesh(mesh);
            record.back().push_back(MakeItem(mesh, object, &entry, groupSkinned, false));
        }
    };
    if (auto* lod = dynamic_cast<ZUN::CLODModel3d*>(object)) {
        for (uint32_t l = 0; l < lod->GetLODCount(); ++l) {
            lod->GetLODMeshes(l, m_meshes);
            addGroup(m_meshes, skinned);
        }
    } else if (object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) {
        auto* model = static_cast<ZUN::CInstancingLODModel3d*>(object);
        for (uint32_t l = 0; l < model->GetLODCount(); ++l) {
            // The scratch list is shared by all levels; without this, level 1 would repeat the
            // meshes of level 0.
            m_meshes.clear();
            for (uint32_t j = 0; j < model->GetNumLodMeshes(l); ++j) m_meshes.push_back(model->GetMesh(l, j));
            addGroup(m_meshes, false);
        }
    } else {
        const auto* meshes = object->GetMeshArray();
        if (!meshes || meshes->empty()) {
            selfDrawn = true;
        } else {
            m_meshes.clear();
            for (const auto& mesh : *meshes) m_meshes.push_back(mesh.Get());
            addGroup(m_meshes, skinned);
        }
    }
    // The object's own drawing, selected like a level when nothing else can draw it.
    if (lastPrepared || selfDrawn) {
        // For an object without meshes this is group 0, the one GetDrawList picks for an object
        // without levels.
        record.emplace_back();
        record.back().push_back(MakeItem(nullptr, object, &entry, false, true));
    }
}

// Depth keys come from the camera of the first call after a hand-over; later calls return at once,
// so moving the camera does not reorder the list.
void CWRSPlugInPresort::Build(ZUN::CCamera* camera)
{
    if (m_bBuilt) return;
    m_currentLOD = 0;
    m_currentRecord = 0;
    m_records.clear();
    m_recordOfObject.clear();
    const ZUN::GMatrix view = ViewOf(camera);
    for (size_t i = 0; i < GetEntryCount(); ++i) {
        UpdateDepth(i, view);
        m_recordOfObject.push_back(uint32_t(m_records.size()));
        BuildRecord(i);
    }
    m_presorted.clear();
    // Addresses are taken only after all records are complete, as a growing group would move its
    // items.
    for (Record& record : m_records) {
        for (Group& group : record) {
            for (SectionDrawItem& item : group) m_presorted.push_back(&item);
        }
    }
    // An item is marked at most once a frame, so with this capacity the per-frame lists never
    // reallocate.
    if (m_bRealtime) {
        m_visible.clear();
        m_visiblePositions.clear();
        m_visible.reserve(m_presorted.size());
        m_visiblePositions.reserve(m_presorted.size());
    }
    // Without a sorter the list keeps the order it was built in.
    if (GetSorter() && !m_presorted.empty()) {
        GetSorter()->Sort(m_presorted.data(), m_presorted.data() + m_presorted.size());
    }
    // Positions are valid only after the sort; Mark stores them as indexes into m_presorted.
    for (size_t p = 0; p < m_presorted.size(); ++p) m_presorted[p]->sortedPosition = uint32_t(p);
    m_bBuilt = true;
}

// Also gives a self-drawn item a matrix, which MakeItem left null.
void CWRSPlugInPresort::Mark(SectionDrawItem& item)
{
    item.visible = true;
    item.worldMatrix = &item.object->GetWorldMatrix();
    if (m_bRealtime) m_visiblePositions.push_back(item.sortedPosition);
}

const SectionDrawList& CWRSPlugInPresort::GetDrawList(const uint32_t* visibility, uint32_t visibilityCount,
                                                      uint32_t firstIndex, ZUN::CRenderDevice* device,
                                                      ZUN::CCamera* camera)
{
    (void)device;
    if (!GetObjects() || GetObjects()->GetSize() == 0) return m_presorted;
    Build(camera);
    if (m_bRealtime) {
        m_visiblePositions.clear();
        m_visible.clear();
    } else {
        // Flags outlast the frame, so the last frame's marks are wiped; realtime mode relies on
        // the position list instead.
        for (SectionDrawItem* item : m_presorted) item->visible = false;
    }
    WalkVisible(visibility, visibilityCount, firstIndex, [&](size_t i) {
        const SectionSortEntry& entry = GetEntry(i);
        m_currentLOD = 0;
        if (entry.lodModel) {
            auto* lod = static_cast<ZUN::CLODModel3d*>(entry.object);
            m_currentLOD = lod->GetActiveLOD();
            // A negative active level means none is held, so the camera decides.
            if (m_currentLOD < 0) m_currentLOD = lod->GetLODLevel(camera);
        }
        m_currentRecord = m_recordOfObject[i];
        Record& record = m_records[m_currentRecord];
        if (entry.tessellationController) {
            // The meshes the controller was handed, each flagged when it lies on the height map.
            for (Group& group : record)
                for (SectionDrawItem& item : group) {
                    item.tessellation = false;
                    if (entry.tessellationController->IsMeshVisible(item.mesh, item.tessellation)) Mark(item);
                }
        } else if (entry.object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) {
            // Every level with instances, or only the level the model is held at.
            auto* model = static_cast<ZUN::CInstancingLODModel3d*>(entry.object);
            const ZUN::CInstancingLODModel3d::Config* config = model->GetConfig();
            for (uint32_t g = 0; g < record.size(); ++g) {
                // When the model is held at level 1 of three, groups 0 and 2 are passed over.
                if (config->m_bFirstSwitch && int32_t(g) != config->m_iLevel) continue;
                for (uint32_t j = 0; j < record[g].size(); ++j) {
                    if (model->SetCurrentInstanceBufferRange(g, j) == 1) Mark(record[g][j]);
                }
            }
        } else if (m_currentLOD >= 0 && size_t(m_currentLOD) < record.size()) {
            // Objects without levels arrive here with level 0; a level outside the record marks
            // nothing.
            for (SectionDrawItem& item : record[size_t(m_currentLOD)]) Mark(item);
        }
    });
    if (!m_bRealtime) return m_presorted;
    // Objects are walked in section order, so positions may come as 7, 2, 5; sorted to 2, 5, 7
    // they follow the presorted order without calling the sorter again.
    std::sort(m_visiblePositions.begin(), m_visiblePositions.end());
    for (uint32_t position : m_visiblePositions) m_visible.push_back(m_presorted[position]);
    return m_visible;
}

} // namespace RenderLib
