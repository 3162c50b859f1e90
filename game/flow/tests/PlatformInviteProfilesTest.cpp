/*
 * Passes an invitation from the platform's source through to a menu controller and checks what
 * each stage holds. A test posts a name and a player index at the source; Poll on the adapter
 * takes one waiting invitation, looks the player up in the profiles and, when one fits, tells the
 * controller through the invite module. The fixture owns that whole chain, and its members point
 * at one another, so their declaration order matters.
 */
#include "game/flow/modules/PlatformInviteProfiles.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/InviteModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/savesystem/PCProfileMng.h"
#include "platform/engine/InvitationSource.h"

namespace {

// A controller that counts the invitations reaching it.
struct InvitedController : CMacroController {
    void OnInviteRequest() override { ++invites; }
    int invites = 0;
};

class PlatformInvitesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.SetHandler(&controller);
        module.Unblock();
    }
    // Set up before the module listens: the manager's set-up forgets its listeners.
    struct Profiles : CXR_PCProfileMng {
        // SetUp would be too late for this, because `module` has been built with this manager by
        // then.
        Profiles() { Initialize(3712, 13677); }
    } profiles;
    ZUN::InvitationSource source;
    // Keeps the addresses of the two members above, so they are declared first and outlive it.
    PlatformInviteProfiles invites{&source, &profiles};
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase online{&mm};
    InviteModule module{&profiles, &invites, &online};
    InvitedController controller;
};

// Reads up to the first zero byte, so a profile id stored further on does not show. The module
// must hold data, as a null pointer cannot make a string.
std::string HeldText(const InviteModule& module)
{
    const uint8_t* data = module.GetInviteData();
    return std::string(reinterpret_cast<const char*>(data));
}

} // namespace

TEST_F(PlatformInvitesTest, AnInvitationPostedAtTheSourceReachesTheControllerOnTheNextPoll)
{
    EXPECT_FALSE(invites.Poll()) << "nothing posted";
    EXPECT_EQ(controller.invites, 0);
    ASSERT_TRUE(source.Post("Anna_R", 0));
    EXPECT_EQ(controller.invites, 0) << "nothing is told before the game's frame takes it";
    EXPECT_TRUE(invites.Poll());
    EXPECT_EQ(controller.invites, 1);
    EXPECT_EQ(source.GetWaitingCount(), 0u);
    EXPECT_EQ(module.GetInvitedIndex(), 0);
    EXPECT_EQ(module.GetInvitingIndex(), 0) << "the signed-in player was active";
    EXPECT_EQ(HeldText(module), "Anna_R");
    EXPECT_EQ(module.GetInviteData()[IInviteProfiles::kInviteDataSize - 1], 0);
    EXPECT_FALSE(invites.IsInviteForOtherPlayer());
    EXPECT_FALSE(invites.Poll()) << "each invitation once";
    EXPECT_EQ(controller.invites, 1);
}

TEST_F(PlatformInvitesTest, TheFriendsProfileIdFollowsHisNameInTheInvitationsData)
{
    // Four different bytes make the stored order visible: the lowest byte, 4, comes first.
    ASSERT_TRUE(source.Post("Anna_R", 0, 0x01020304));
    ASSERT_TRUE(invites.Poll());
    EXPECT_EQ(invites.GetInviterProfileId(), 0x01020304);
    const uint8_t* data = module.GetInviteData();
    EXPECT_EQ(HeldText(module), "Anna_R");
    const uint8_t id[] = {4, 3, 2, 1};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(data[IInviteProfiles::kInviteProfileOffset + i], id[i]) << i;
    // A name too long for its room is cut before the id, which it never overwrites.
    invites.DropInvite();
    ASSERT_TRUE(source.Post(std::string(2000, 'n'), 0, 5));
    ASSERT_TRUE(invites.Poll());
    data = module.GetInviteData();
    // One byte of the name's room is left for the closing zero.
    EXPECT_EQ(HeldText(module).size(), IInviteProfiles::kInviteNameBytes - 1);
    EXPECT_EQ(data[IInviteProfiles::kInviteProfileOffset], 5);
}

TEST_F(PlatformInvitesTest, WhoTheInvitationIsForDecidesWhetherItIsKeptAndForAnotherPlayer)
{
    struct Case {
        const char* what;
        int32_t player;
        int handled;
        bool holding;
        bool forOther;
        const char* outcome;
    };
    const Case cases[] = {
        {"the signed-in player", 0, 1, true, false, ""},
        {"another local player", 2, 1, true, true, ""},
        {"no profile of that number", 7, 0, false, false, "dropped Bert"},
        {"a negative player", -1, 0, false, false, "dropped Bert"},
    };
    for (const Case& c : cases) {
        // A new adapter for each case, so that neither a held invitation nor the last outcome
        // carries over from the case before.
        PlatformInviteProfiles fresh{&source, &profiles};
        module.SetProfiles(&fresh);
        controller.invites = 0;
        ASSERT_TRUE(source.Post("Bert", c.player)) << c.what;
        // True even for players 7 and -1: the result tells that an invitation was taken from the
        // source, not that it was kept.
        EXPECT_TRUE(fresh.Poll()) << c.what;
        EXPECT_EQ(controller.invites, c.handled) << c.what;
        EXPECT_EQ(fresh.IsHolding(), c.holding) << c.what;
        EXPECT_EQ(fresh.IsInviteForOtherPlayer(), c.forOther) << c.what;
        EXPECT_EQ(fresh.GetLastOutcome(), c.outcome) << c.what;
        // `fresh` ends with this pass of the loop, so the module is pointed back at the fixture's
        // adapter first.
        module.SetProfiles(&invites);
    }
}

TEST_F(PlatformInvitesTest, AcceptingLetsTheInvitationGoAndANewerOneReplacesTheHeldOne)
{
    ASSERT_TRUE(source.Post("Anna", 0));
    ASSERT_TRUE(source.Post("Carl", 0));
    // Invitations are taken in the order they were posted, one for each call.
    EXPECT_TRUE(invites.Poll());
    EXPECT_EQ(invites.GetInviter(), "Anna");
    EXPECT_TRUE(invites.Poll());
    EXPECT_EQ(invites.GetInviter(), "Carl");
    EXPECT_EQ(HeldText(module), "Carl");
    EXPECT_EQ(controller.invites, 2);
    module.AcceptInvite();
    EXPECT_FALSE(invites.IsHolding());
    EXPECT_EQ(invites.GetLastOutcome(), "accepted Carl");
    invites.DropInvite();
    EXPECT_EQ(invites.GetLastOutcome(), "accepted Carl") << "nothing held, nothing to drop";
}

TEST(PlatformInvites, WithoutAProfileManagerTheInvitationIsDropped)
{
    ZUN::InvitationSource source;
    PlatformInviteProfiles invites{&source, nullptr};
    // The outcome is only meaningful when no process-wide manager exists.
    if (GetProfileManager()) GTEST_SKIP() << "a process manager exists";
    ASSERT_TRUE(source.Post("Dora", 0));
    // False here, yet the invitation is used up, as the outcome below shows.
    EXPECT_FALSE(invites.Poll());
    EXPECT_FALSE(invites.IsHolding());
    EXPECT_EQ(invites.GetLastOutcome(), "dropped Dora");
    EXPECT_EQ(invites.GetActivePlayerIndex(), -1);
}
