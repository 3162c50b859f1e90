// The order the engine runs its worlds in: menu, race, then the rest.
#include "libs/renderlib/world/SortWorlds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "platform/render/World.h"

namespace {

// A world answering a chosen class id.
struct ClassedWorld : ZUN::CWorld {
    uint32_t id = 0;
    uint32_t GetClassId() const override { return id; }
};

ZUN::TRef<ZUN::CWorld> World(uint32_t classId)
{
    auto* w = MemNew<ClassedWorld>();
    w->id = classId;
    return ZUN::TRef<ZUN::CWorld>(w);
}

TEST(SortWorlds, TheMenuWorldRunsFirstTheGameWorldNextAndTheRestAfter)
{
    EXPECT_EQ(RenderLib::SSortWorlds::kMenuWorldClass, RenderLib::MenuWorld::kClassId);
    const uint32_t k2d = 0x76A2EEE7u; // the 2D layer's manager
    const ZUN::TRef<ZUN::CWorld> layer = World(k2d), game = World(RenderLib::SSortWorlds::kGameWorldClass),
                                 menu = World(RenderLib::SSortWorlds::kMenuWorldClass), other = World(0x1234u);
    std::vector<ZUN::CWorld*> worlds{layer.Get(), game.Get(), menu.Get()};
    std::stable_sort(worlds.begin(), worlds.end(), RenderLib::SSortWorlds());
    EXPECT_EQ(worlds, (std::vector<ZUN::CWorld*>{menu.Get(), game.Get(), layer.Get()}));
    // Two worlds of one rank are not ordered against each other (and a world not against
    // itself): the comparison stays a strict order a sort can rely on.
    const RenderLib::SSortWorlds before;
    EXPECT_FALSE(before(menu.Get(), menu.Get()));
    EXPECT_FALSE(before(game.Get(), game.Get()));
    EXPECT_FALSE(before(layer.Get(), other.Get()));
    EXPECT_FALSE(before(other.Get(), layer.Get()));
    EXPECT_TRUE(before(game.Get(), nullptr)) << "no world counts as one of the rest";
    EXPECT_FALSE(before(nullptr, game.Get()));
}

} // namespace
