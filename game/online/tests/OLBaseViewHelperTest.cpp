// The online pages' dialog helper: one please-wait dialog whose texts change in place, the
// drop-down it closes, and the empty answer that tells every waiter once.
#include "game/online/OLBaseViewHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dialogs/ScriptedMessageDispatcher.h"

namespace {

std::string Param(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetStringRef();
    return "<none>";
}

bool HasParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return true;
    return false;
}

struct CountingObserver : DialogEventsObserver {
    void OnDialogEvent() override { ++heard; }
    int heard = 0;
};

} // namespace

TEST(OLBaseViewHelper, PleaseWaitTwicePostsOneDialogAndTheSecondCallChangesItsInfoText)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    helper.ShowPleaseWait(true, "OL_CONNECTING");
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    const auto& posted = dialogs.GetRequests()[0];
    EXPECT_TRUE(posted.dialog.EqualsName("ONLINE_PLEASE_WAIT"));
    EXPECT_TRUE(posted.expected.empty());
    EXPECT_TRUE(HasParam(posted, "IsBackEnabled"));
    EXPECT_EQ(Param(posted, "InfoText"), "OL_CONNECTING");

    helper.ShowPleaseWait(false, "OL_SEARCHING");
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "no second dialog";
    EXPECT_EQ(helper.GetInfoText(), "OL_SEARCHING");
    EXPECT_FALSE(helper.IsBackEnabled());

    helper.FinishPendingResponse(false);
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
    helper.ShowPleaseWait(false, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u) << "closed, it is posted again";
    EXPECT_FALSE(HasParam(dialogs.GetRequests()[1], "IsBackEnabled"));
    EXPECT_FALSE(HasParam(dialogs.GetRequests()[1], "InfoText"));
}

TEST(OLBaseViewHelper, PostingThePleaseWaitDialogClosesAnOpenDropDown)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    const uint64_t car = 0x1122334455667788ull;
    helper.ShowLeaderboardDropDown(7, 3, true, &car);
    ASSERT_TRUE(helper.IsDropDownOpen());
    const auto& drop = dialogs.GetRequests()[0];
    EXPECT_TRUE(drop.dialog.EqualsName("LEADERBOARD_DROP_DOWN"));
    EXPECT_TRUE(HasParam(drop, "PLAYER_STATS"));
    EXPECT_TRUE(HasParam(drop, "GHOST_DOWNLOAD"));
    EXPECT_TRUE(HasParam(drop, "CAR_INFO"));
    helper.ShowPleaseWait(false, nullptr);
    EXPECT_FALSE(helper.IsDropDownOpen());
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    EXPECT_TRUE(dialogs.GetRequests()[1].open);
}

TEST(OLBaseViewHelper, TheEmptyAnswerCarriesTheEmptyIdAndNotifiesEachObserverOnce)
{
    CXR_OLBaseViewHelper helper;
    CountingObserver a, b;
    ASSERT_TRUE(helper.GetResponse().Subscribe(&a));
    ASSERT_TRUE(helper.GetResponse().Subscribe(&b));
    helper.GiveEmptyAnswer();
    const ZUN::CObjectId answer = helper.GetResponse().GetResponseId();
    EXPECT_EQ(answer.Get64(), 0x33FF64F132C2B49Dull);
    EXPECT_EQ(helper.GetResponse().GetResponseValue().GetType(), ZUN::GVariant::kInt);
    EXPECT_EQ(helper.GetResponse().GetResponseValue().GetInt(), 0);
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 1);
    // A reset tells no one.
    helper.GetResponse().Reset();
    EXPECT_EQ(a.heard, 1);
    helper.GetResponse().Unsubscribe(&a);
    helper.GetResponse().Unsubscribe(&b);
}
