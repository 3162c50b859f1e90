// The software-skinned controllers of a world (counted, each once): skinned together by one
// task of the update side, and synchronised together at the synchronisation point.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/render/Manager.h"
#include "platform/render/SkinController.h"

namespace ZUN {

class SkinControllerManager : public TManager<SkinController> {
public:
    // Skins every controller whose software skinning is on.
    void DoSoftwareSkinning();
    // Every software-skinned controller hands its skinned vertices to the render side.
    void SynchronizeSoftwareSkinnedMeshes();

    uint32_t GetSoftwareSkinningRuns() const { return m_skinningRuns.load(); }
    uint32_t GetSynchronizeRuns() const { return m_syncRuns; }

private:
    std::atomic<uint32_t> m_skinningRuns{0};
    uint32_t m_syncRuns = 0;
};

} // namespace ZUN
