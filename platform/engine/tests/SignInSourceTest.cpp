/*
 * Checks the queue that carries player numbers from Post to Take, oldest first. Repeats are kept
 * as separate entries, and a refused call changes neither the queue nor the caller's variable.
 */
#include "platform/engine/SignInSource.h"

#include <gtest/gtest.h>

TEST(SignInSource, HandsEachChangeOnceOldestFirst)
{
    ZUN::SignInSource source;
    ASSERT_TRUE(source.Post(0));
    ASSERT_TRUE(source.Post(3));
    ASSERT_TRUE(source.Post(0));
    EXPECT_EQ(source.GetWaitingCount(), 3u);
    int32_t player = -1;
    for (int32_t expected : {0, 3, 0}) {
        ASSERT_TRUE(source.Take(player));
        EXPECT_EQ(player, expected);
    }
    EXPECT_FALSE(source.Take(player));
    EXPECT_EQ(player, 0) << "a failed take leaves what it was given";
}

TEST(SignInSource, RefusesPlayersOutsideTheSlotsAndAFullQueue)
{
    ZUN::SignInSource source;
    // kPlayerCount itself is the first number past the last slot.
    for (int32_t player : {-1, ZUN::SignInSource::kPlayerCount, 100})
        EXPECT_FALSE(source.Post(player)) << player;
    EXPECT_EQ(source.GetWaitingCount(), 0u);
    // The players repeat 0, 1, 2, 3, so only the queue's length can cause the refusal that
    // follows.
    for (size_t i = 0; i < ZUN::SignInSource::kMaxWaiting; ++i) ASSERT_TRUE(source.Post(int32_t(i % 4))) << i;
    EXPECT_FALSE(source.Post(1));
    EXPECT_EQ(source.GetWaitingCount(), ZUN::SignInSource::kMaxWaiting);
    int32_t player = -1;
    ASSERT_TRUE(source.Take(player));
    EXPECT_EQ(player, 0);
    source.Clear();
    EXPECT_FALSE(source.Take(player));
}
