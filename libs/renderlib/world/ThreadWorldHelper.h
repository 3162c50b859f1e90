// A world handed to or taken from the engine's live worlds at the engine's next
// synchronisation point, when no frame is updating or drawing them: the hand-over holds the
// world until then, adds or removes it, reorders the live worlds when asked, and tells its
// caller through the completion it was given.
#pragma once
#include <cstdint>

#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CThreadManager;
class CWorld;
class CWorldManager;
} // namespace ZUN

namespace RenderLib {

// What a hand-over does, in this order: add, remove, then reorder.
enum WorldChangeFlags : uint32_t {
    kWorldChangeAdd = 1,
    kWorldChangeRemove = 2,
    kWorldChangeSort = 4,
};

// Told on the engine's thread at the synchronisation point (null: nobody is told).
using WorldChangeCallback = void (*)(void* context, ZUN::CWorld* world);
struct WorldChangeCompletion {
    WorldChangeCallback added = nullptr;
    WorldChangeCallback removed = nullptr;
    void* context = nullptr;
};

// Posts the change to the engine's thread manager: adding is 1 (5 with the reorder),
// removing 2 (6). False, nothing posted and nobody told, without a manager, a list of worlds
// or a world, or when memory runs out.
bool PostWorldChange(ZUN::CThreadManager* threads, ZUN::CWorldManager* worlds, ZUN::CWorld* world, uint32_t flags,
                     const WorldChangeCompletion& completion = {});

} // namespace RenderLib

namespace ZUN {

// The hand-over itself: one per change, freed by the thread manager once it has run.
template <typename Sort>
class CThreadWorldHelper final : public ThreadSync {
public:
    // Holds a reference to the world until the change has run.
    CThreadWorldHelper(CWorldManager* worlds, CWorld* world, uint32_t flags,
                       const RenderLib::WorldChangeCompletion& completion);
    ~CThreadWorldHelper() override;
    CThreadWorldHelper(const CThreadWorldHelper&) = delete;
    CThreadWorldHelper& operator=(const CThreadWorldHelper&) = delete;

protected:
    bool ThirdHook() override;

private:
    CWorldManager* m_pWorlds;
    CWorld* m_pWorld;
    uint32_t m_flags;
    RenderLib::WorldChangeCompletion m_completion;
};

} // namespace ZUN
