// The root objects of a world's object table: each hierarchy's top once, in table order,
// never one the caller's array holds already; through a world resource as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game3d/resources/CollectRootObjects.h"
#include "game3d/resources/WorldResource.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/World.h"

using ResourceManagement::WorldResource;
using ZUN::CObject3d;

namespace {

// A world whose table lists the objects named, each hanging below the object its parent
// index names (-1: none). The world holds the only references.
class RootObjects : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (world) ZUN::ObjectRef::Release(world);
    }
    void Build(const std::vector<int>& parents)
    {
        world = MemNew<ZUN::CWorld>();
        ASSERT_NE(world, nullptr);
        ZUN::ObjectRef::AddRef(world);
        for (size_t i = 0; i < parents.size(); ++i) objects.push_back(new CObject3d());
        for (size_t i = 0; i < parents.size(); ++i) {
            if (parents[i] >= 0) objects[size_t(parents[i])]->AddChild(objects[i]);
            ASSERT_TRUE(world->GetObjectManager().Add(objects[i]));
        }
    }
    std::vector<CObject3d*> Objects(const std::vector<int>& indices) const
    {
        std::vector<CObject3d*> out;
        for (int i : indices) out.push_back(objects[size_t(i)]);
        return out;
    }

    ZUN::CWorld* world = nullptr;
    std::vector<CObject3d*> objects; // held by the world
};

TEST_F(RootObjects, EachHierarchysTopIsAppendedOnceInTableOrder)
{
    struct Case {
        const char* name;
        std::vector<int> parents; // per object of the table
        std::vector<int> before;  // objects the array holds before the call
        std::vector<int> after;
    };
    const Case cases[] = {
        {"an empty table adds nothing", {}, {}, {}},
        {"everything below one root", {-1, 0, 1, 0, 2}, {}, {0}},
        {"children listed before their root", {2, 2, -1}, {}, {2}},
        {"two hierarchies and a lone object", {-1, 0, -1, 2, -1}, {}, {0, 2, 4}},
        {"a root the array holds is not added again", {-1, 0, -1, 2}, {2}, {2, 0}},
        {"nothing new when the array holds every root", {-1, 0, -1}, {0, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (world) ZUN::ObjectRef::Release(world);
        world = nullptr;
        objects.clear();
        Build(c.parents);
        std::vector<CObject3d*> roots = Objects(c.before);
        CollectRootObjects(world->GetObjectManager(), &roots);
        EXPECT_EQ(roots, Objects(c.after));
    }
}

TEST_F(RootObjects, AWorldResourceGivesTheRootsOfItsWorld)
{
    Build({-1, 0, -1, 2});
    WorldResource resource({ZUN::CObjectId("Scene"), -1}, nullptr);
    std::vector<CObject3d*> roots;
    CollectRootObjects(&resource, &roots);
    EXPECT_TRUE(roots.empty()) << "no world yet";
    resource.SetObject(world);
    CollectRootObjects(&resource, &roots);
    EXPECT_EQ(roots, Objects({0, 2}));
    CollectRootObjects(&resource, &roots);
    EXPECT_EQ(roots, Objects({0, 2})) << "a second pass finds every root there";
    CollectRootObjects(static_cast<const WorldResource*>(nullptr), &roots);
    CollectRootObjects(&resource, nullptr);
    EXPECT_EQ(roots.size(), 2u);
    resource.ReleaseContents();
}

} // namespace
