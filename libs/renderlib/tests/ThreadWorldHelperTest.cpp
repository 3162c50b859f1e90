// Worlds handed to and taken from the engine's live worlds at the synchronisation point:
// nothing changes before it, a change holds its world until then, removing lets the world go
// with its last reference, and the reorder puts the menu world first and the race's next.
#include "libs/renderlib/world/ThreadWorldHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/SortWorlds.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/World.h"
#include "platform/render/WorldManager.h"

namespace thread_world_helper_test {

// A world answering a chosen class id, saying when it goes.
struct CountedWorld : ZUN::CWorld {
    CountedWorld(uint32_t classId, bool* gone) : id(classId), destroyed(gone) {}
    ~CountedWorld() override
    {
        if (destroyed) *destroyed = true;
    }
    uint32_t GetClassId() const override { return id; }
    uint32_t id;
    bool* destroyed;
};

struct Heard {
    std::vector<ZUN::CWorld*> added, removed;
    static void Added(void* self, ZUN::CWorld* w) { static_cast<Heard*>(self)->added.push_back(w); }
    static void Removed(void* self, ZUN::CWorld* w) { static_cast<Heard*>(self)->removed.push_back(w); }
    RenderLib::WorldChangeCompletion Completion() { return {&Added, &Removed, this}; }
};

std::vector<ZUN::CWorld*> Live(const ZUN::CWorldManager& worlds)
{
    std::vector<ZUN::CWorld*> out;
    for (size_t i = 0; i < worlds.GetWorldCount(); ++i) out.push_back(worlds.GetWorldAt(i));
    return out;
}

TEST(WorldHandOver, WorldsJoinAtTheSynchronisationPointAndTheReorderPutsMenuAndRaceFirst)
{
    using namespace RenderLib;
    ZUN::CThreadManager threads;
    ZUN::CWorldManager worlds;
    const ZUN::TRef<ZUN::CWorld> layer(MemNew<CountedWorld>(0x76A2EEE7u, nullptr));
    const ZUN::TRef<ZUN::CWorld> game(MemNew<CountedWorld>(SSortWorlds::kGameWorldClass, nullptr));
    const ZUN::TRef<ZUN::CWorld> menu(MemNew<CountedWorld>(SSortWorlds::kMenuWorldClass, nullptr));
    Heard heard;
    ASSERT_TRUE(PostWorldChange(&threads, &worlds, layer.Get(), kWorldChangeAdd, heard.Completion()));
    ASSERT_TRUE(PostWorldChange(&threads, &worlds, game.Get(), kWorldChangeAdd, heard.Completion()));
    EXPECT_EQ(worlds.GetWorldCount(), 0u) << "nothing before the synchronisation point";
    EXPECT_TRUE(heard.added.empty());
    threads.RunFrame();
    EXPECT_EQ(Live(worlds), (std::vector<ZUN::CWorld*>{layer.Get(), game.Get()})) << "added as posted, not reordered";
    EXPECT_EQ(heard.added, (std::vector<ZUN::CWorld*>{layer.Get(), game.Get()}));

    ASSERT_TRUE(PostWorldChange(&threads, &worlds, menu.Get(), kWorldChangeAdd | kWorldChangeSort, heard.Completion()));
    threads.RunFrame();
    EXPECT_EQ(Live(worlds), (std::vector<ZUN::CWorld*>{menu.Get(), game.Get(), layer.Get()}));
    threads.RunFrame();
    EXPECT_EQ(worlds.GetWorldCount(), 3u) << "each change runs once";
    EXPECT_EQ(heard.added.size(), 3u);
    EXPECT_TRUE(heard.removed.empty());
    worlds.RemoveAll();
}

TEST(WorldHandOver, ARemovedWorldGoesWithItsLastReferenceAfterItsCallerIsTold)
{
    using namespace RenderLib;
    ZUN::CThreadManager threads;
    ZUN::CWorldManager worlds;
    bool gone = false;
    // The caller keeps no reference of its own: the hand-over holds the world until it ran.
    auto* world = MemNew<CountedWorld>(SSortWorlds::kMenuWorldClass, &gone);
    Heard heard;
    ASSERT_TRUE(PostWorldChange(&threads, &worlds, world, kWorldChangeAdd, heard.Completion()));
    threads.RunFrame();
    ASSERT_FALSE(gone);
    ASSERT_EQ(worlds.GetWorldCount(), 1u);
    ASSERT_TRUE(PostWorldChange(&threads, &worlds, world, kWorldChangeRemove | kWorldChangeSort, heard.Completion()));
    EXPECT_EQ(worlds.GetWorldCount(), 1u) << "still drawn until the synchronisation point";
    threads.RunFrame();
    EXPECT_EQ(worlds.GetWorldCount(), 0u);
    EXPECT_EQ(heard.removed, std::vector<ZUN::CWorld*>{world});
    EXPECT_TRUE(gone) << "the list's reference was the last";

    // A change that never runs (the engine goes first) still lets its world go.
    bool orphanGone = false;
    {
        ZUN::CThreadManager shortLived;
        ASSERT_TRUE(PostWorldChange(&shortLived, &worlds, MemNew<CountedWorld>(0x1234u, &orphanGone), kWorldChangeAdd));
    }
    EXPECT_TRUE(orphanGone);
    EXPECT_EQ(worlds.GetWorldCount(), 0u);
}

TEST(WorldHandOver, WithoutAManagerAListOrAWorldNothingIsPosted)
{
    ZUN::CThreadManager threads;
    ZUN::CWorldManager worlds;
    const ZUN::TRef<ZUN::CWorld> world(MemNew<CountedWorld>(0x1234u, nullptr));
    EXPECT_FALSE(RenderLib::PostWorldChange(nullptr, &worlds, world.Get(), RenderLib::kWorldChangeAdd));
    EXPECT_FALSE(RenderLib::PostWorldChange(&threads, nullptr, world.Get(), RenderLib::kWorldChangeAdd));
    EXPECT_FALSE(RenderLib::PostWorldChange(&threads, &worlds, nullptr, RenderLib::kWorldChangeAdd));
    threads.RunFrame();
    EXPECT_EQ(worlds.GetWorldCount(), 0u);
}

} // namespace thread_world_helper_test
