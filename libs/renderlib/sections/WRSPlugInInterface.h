// A section's plug-in: turns the section's objects into the ordered list of draw items the
// mesh drawer draws, with the sorter it was given.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/renderlib/sections/SectionDrawItem.h"
#include "libs/renderlib/sections/Sorter.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"
#include "libs/renderlib/util/AllocatedObject.h"

namespace ZUN {
class CCamera;
class CRenderDevice;
} // namespace ZUN

namespace RenderLib {

class CWorldRenderSection;

using SectionDrawList = std::vector<SectionDrawItem*>;

class CWRSPlugInInterface : public CAllocatedObject {
public:
    ~CWRSPlugInInterface() override;
    uint32_t GetClassId() const override = 0;

    // The section the plug-in works for (not counted: the section owns the plug-in).
    void SetSection(CWorldRenderSection* section) { m_pSection = section; }
    CWorldRenderSection* GetSection() const { return m_pSection; }
    // Holds a reference to the sorter; null for none.
    void SetSorter(CSorter* sorter);
    CSorter* GetSorter() const { return m_pSorter; }

    // Called once the section is initialised with its world.
    virtual void Initialize() {}
    // Forgets every object handed over.
    virtual void Clear();
    // The section's objects changed: one sort entry per object, in the section's order.
    virtual void SetObjects(ZUN::TManager<ZUN::CObject3d>& objects);
    // The items to draw this frame, in drawing order. `visibility` (null: every object
    // visible) holds one flag per object from `firstIndex` on, 1 meaning visible. The list
    // belongs to the plug-in and holds until the next call, SetObjects or Clear.
    virtual const SectionDrawList& GetDrawList(const uint32_t* visibility, uint32_t visibilityCount,
                                               uint32_t firstIndex, ZUN::CRenderDevice* device,
                                               ZUN::CCamera* camera) = 0;

    size_t GetEntryCount() const { return m_entries.size(); }
    const SectionSortEntry& GetEntry(size_t i) const { return m_entries[i]; }

protected:
    ZUN::TManager<ZUN::CObject3d>* GetObjects() const { return m_pObjects; }
    SectionSortEntry& Entry(size_t i) { return m_entries[i]; }
    // The inverse of the camera's world matrix (identity without a camera).
    static ZUN::GMatrix ViewOf(ZUN::CCamera* camera);
    // Stores the entry's camera depth key under the view matrix.
    void UpdateDepth(size_t i, const ZUN::GMatrix& view);
    // Calls `visit(i)` for every object the frame shows, walking from `firstIndex`.
    template <typename Visit>
    void WalkVisible(const uint32_t* visibility, uint32_t visibilityCount, uint32_t firstIndex, Visit visit)
    {
        // Objects that arrived after the last hand-over (or all, after a Clear) have no
        // entry yet and wait for the next one.
        const size_t objectCount = m_pObjects ? m_pObjects->GetSize() : 0;
        const size_t count = objectCount < m_entries.size() ? objectCount : m_entries.size();
        for (size_t i = firstIndex, pos = 0; i < count; ++i, ++pos) {
            if (visibility && pos >= visibilityCount) break;
            // Hidden itself or under a hidden object (a rim's disc under its hidden rim).
            if (m_entries[i].object->IsHiddenInHierarchy()) continue;
            if (visibility && visibility[pos] != 1) continue;
            visit(i);
        }
    }
    static SectionDrawItem MakeItem(ZUN::CMesh* mesh, ZUN::CObject3d* object, SectionSortEntry* entry,
                                    bool skinned, bool selfDrawn);

private:
    ZUN::TManager<ZUN::CObject3d>* m_pObjects = nullptr;
    CSorter* m_pSorter = nullptr;
    std::vector<SectionSortEntry> m_entries;
    CWorldRenderSection* m_pSection = nullptr;
};

} // namespace RenderLib
