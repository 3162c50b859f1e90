// "Presort": static geometry ordered once. The first list after the objects change holds
// every mesh of every object (one group per level of a level-of-detail model), sorted
// once; each frame only marks which items the camera sees.
#pragma once
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"

namespace RenderLib {

class CWRSPlugInPresort : public CWRSPlugInInterface {
public:
    static constexpr uint32_t kClassId = kPlugInPresort;
    CWRSPlugInPresort() = default;
    uint32_t GetClassId() const override { return kClassId; }
    void Clear() override;
    const SectionDrawList& GetDrawList(const uint32_t* visibility, uint32_t visibilityCount, uint32_t firstIndex,
                                       ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;

    bool IsBuilt() const { return m_bBuilt; }
    // Every item, in presorted order.
    const SectionDrawList& GetPresortedList() const { return m_presorted; }

protected:
    // Realtime: each frame gathers the visible items into a list of their own.
    explicit CWRSPlugInPresort(bool realtime) : m_bRealtime(realtime) {}

private:
    using Group = std::vector<SectionDrawItem>;
    using Record = std::vector<Group>;

    void Build(ZUN::CCamera* camera);
    void BuildRecord(size_t index);
    void Mark(SectionDrawItem& item);

    std::vector<Record> m_records;
    SectionDrawList m_presorted;
    SectionDrawList m_visible;
    std::vector<uint32_t> m_visiblePositions;
    std::vector<uint32_t> m_recordOfObject;
    int32_t m_currentLOD = 0;
    uint32_t m_currentRecord = 0;
    bool m_bBuilt = false;
    std::vector<ZUN::CMesh*> m_meshes;
    bool m_bRealtime = false;
};

} // namespace RenderLib
