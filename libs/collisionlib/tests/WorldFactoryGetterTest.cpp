// The physics world factory is made on first use and kept; a failed allocation leaves none
// and the next call makes it.
#include "libs/collisionlib/PhysicsWorldFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Allocator.h"

TEST(WorldFactoryGetterDeathTest, MadeOnFirstUseKeptAfterwardsAndTriedAgainAfterAFailedAllocation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own: nothing there has made the factory yet.
    EXPECT_EXIT(
        {
            using Physics::WorldFactory;
            bool ok = !WorldFactory::HasInstance();
            ZUN::GetAllocatorStats().failNext = 1;
            ok = ok && WorldFactory::GetInstance() == nullptr && !WorldFactory::HasInstance();
            WorldFactory* made = WorldFactory::GetInstance();
            ok = ok && made != nullptr && WorldFactory::GetInstance() == made && made->GetBuilder() == nullptr;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
