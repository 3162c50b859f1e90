// The work that builds a resource made of files alone: a resource type without a
// construction command of its own.
#pragma once
#include "game3d/resources/IGameGraphicResourceManager.h"
#include "game3d/resources/ResourceWorkParams.h"
#include "game3d/resources/WorkBase.h"

namespace ResourceManagement {

class LoadFilesWork : public WorkWP<ResourceWorkParams, IGameGraphicResourceManager> {
public:
    static constexpr uint64_t kTypeId = 0xEEC759015BD60F88ull;

    uint64_t GetTypeId() const override { return kTypeId; }
    // The works registry's creator: a new work without target, null when the engine
    // allocator has no room.
    static WorkBase* Create();

protected:
    // False without a target.
    bool DoWork() override;
};

} // namespace ResourceManagement
