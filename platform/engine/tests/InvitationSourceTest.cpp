#include "platform/engine/InvitationSource.h"

#include <gtest/gtest.h>

TEST(InvitationSource, HandsEachInvitationOnceOldestFirst)
{
    ZUN::InvitationSource source;
    ASSERT_TRUE(source.Post("Anna", 0));
    ASSERT_TRUE(source.Post("Bert", 2));
    EXPECT_EQ(source.GetWaitingCount(), 2u);
    ZUN::InvitationSource::Invitation taken;
    ASSERT_TRUE(source.Take(taken));
    EXPECT_EQ(taken.inviter, "Anna");
    EXPECT_EQ(taken.player, 0);
    ASSERT_TRUE(source.Take(taken));
    EXPECT_EQ(taken.inviter, "Bert");
    EXPECT_EQ(taken.player, 2);
    EXPECT_FALSE(source.Take(taken));
    EXPECT_EQ(taken.inviter, "Bert") << "a failed take leaves what it was given";
}

TEST(InvitationSource, RefusesAnEmptyInviterAndAFullQueue)
{
    ZUN::InvitationSource source;
    EXPECT_FALSE(source.Post("", 0));
    EXPECT_EQ(source.GetWaitingCount(), 0u);
    for (size_t i = 0; i < ZUN::InvitationSource::kMaxWaiting; ++i)
        ASSERT_TRUE(source.Post("Friend" + std::to_string(i), 0)) << i;
    EXPECT_FALSE(source.Post("OneTooMany", 0));
    EXPECT_EQ(source.GetWaitingCount(), ZUN::InvitationSource::kMaxWaiting);
    ZUN::InvitationSource::Invitation taken;
    ASSERT_TRUE(source.Take(taken));
    EXPECT_EQ(taken.inviter, "Friend0");
    source.Clear();
    EXPECT_FALSE(source.Take(taken));
}
