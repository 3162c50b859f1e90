/*
 * Checks a bounded first-in, first-out queue of game invitations and the parser for a text list of
 * friends. Posting adds an inviter's name and a player number, and taking hands out the oldest and
 * removes it. An empty name or a full queue makes a post fail without disturbing what waits. The
 * parser is called without a queue and shares no state with it.
 */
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
    // Fills the queue to its limit, so the next post is the first one too many.
    for (size_t i = 0; i < ZUN::InvitationSource::kMaxWaiting; ++i)
        ASSERT_TRUE(source.Post("Friend" + std::to_string(i), 0)) << i;
    EXPECT_FALSE(source.Post("OneTooMany", 0));
    EXPECT_EQ(source.GetWaitingCount(), ZUN::InvitationSource::kMaxWaiting);
    ZUN::InvitationSource::Invitation taken;
    ASSERT_TRUE(source.Take(taken));
    // The refused post pushed nothing out: the oldest entry is still first.
    EXPECT_EQ(taken.inviter, "Friend0");
    source.Clear();
    EXPECT_FALSE(source.Take(taken));
}

// The stand-in platform's friends: a name's account id, none for a name it does not list,
// and a malformed list refused whole with the entry named.
TEST(InvitationSource, FriendsListGivesTheirProfileIds)
{
    // 0 answers for a name that is not listed, which is why "guest=0" is refused as an entry.
    // "hos" shows that a name must match whole, and 2147483648 is one more than an int32_t holds.
    struct Case {
        const char* list;
        const char* name;
        bool ok;
        int32_t id;
        const char* named; // the entry a refusal names
    } cases[] = {
        {"host=123,guest=456", "guest", true, 456, ""},
        {"host=123,guest=456", "host", true, 123, ""},
        {"host=123,guest=456", "hos", true, 0, ""},
        {"Anna=2147483647", "Anna", true, 2147483647, ""},
        {"host=123,guest=0", "host", false, 0, "guest=0"},
        {"host=2147483648", "host", false, 0, "host=2147483648"},
        {"host=12a", "host", false, 0, "host=12a"},
        {"=5", "", false, 0, "=5"},
        {"host", "host", false, 0, "host"},
        {"host=1,,guest=2", "guest", false, 0, "\"\""},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the 0 of a refusal or an unlisted name must really
        // have been written.
        int32_t id = -1;
        std::string why;
        EXPECT_EQ(ZUN::InvitationSource::ReadFriendProfileId(c.list, c.name, id, why), c.ok) << c.list;
        EXPECT_EQ(id, c.id) << c.list;
        if (!c.ok) EXPECT_NE(why.find(c.named), std::string::npos) << why;
    }
}
