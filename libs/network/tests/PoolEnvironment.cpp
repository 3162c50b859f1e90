// Every transport test runs with the online memory pool in place, as the game does.
#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"

namespace {

class PoolEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(CreateLockedHeap()); }
};

[[maybe_unused]] ::testing::Environment* const g_pool = ::testing::AddGlobalTestEnvironment(new PoolEnvironment);

} // namespace
