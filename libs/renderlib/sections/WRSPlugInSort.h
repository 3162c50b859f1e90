// The default plug-in ("Sort"): lists the visible objects' items afresh every frame, with
// the frame's camera depths, and has the sorter order them. Its items are pooled: once the
// pool has grown to the largest frame, a frame allocates nothing.
#pragma once
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"

namespace RenderLib {

class CWRSPlugInSort : public CWRSPlugInInterface {
public:
    static constexpr uint32_t kClassId = kPlugInSort;
    uint32_t GetClassId() const override { return kClassId; }
    void Clear() override;
    const SectionDrawList& GetDrawList(const uint32_t* visibility, uint32_t visibilityCount, uint32_t firstIndex,
                                       ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;

    size_t GetPoolSize() const { return m_pool.size(); }

private:
    void AddObjectItems(size_t index, ZUN::CCamera* camera);
    void AddItem(const SectionDrawItem& item);

    uint32_t m_itemCount = 0;
    std::vector<SectionDrawItem> m_pool;
    SectionDrawList m_drawList;
    std::vector<ZUN::CMesh*> m_meshes;
};

} // namespace RenderLib
