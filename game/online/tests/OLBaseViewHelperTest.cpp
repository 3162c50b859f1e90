// The online pages' dialog helper: one please-wait dialog whose texts change in place, the
// drop-down it closes, and the empty answer that tells every waiter once.
#include "game/online/dialogs/OLBaseViewHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dialogs/ScriptedMessageDispatcher.h"

namespace {

std::string RequestParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetStringRef();
    return "<none>";
}

// Tests presence alone: a parameter posted with the value false or 0 still counts as there.
bool RequestHasParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return true;
    return false;
}

// Counts calls and does not just set a flag, so a test can tell one notification from two.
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
    // The reference is read only before the next call that can post, because a growing request
    // list may move its elements.
    const auto& posted = dialogs.GetRequests()[0];
    EXPECT_TRUE(posted.dialog.EqualsName("ONLINE_PLEASE_WAIT"));
    EXPECT_TRUE(posted.expected.empty());
    EXPECT_TRUE(RequestHasParam(posted, "IsBackEnabled"));
    EXPECT_EQ(RequestParam(posted, "InfoText"), "OL_CONNECTING");

    // No new request carries the second text, so the new state is read from the helper itself.
    helper.ShowPleaseWait(false, "OL_SEARCHING");
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "no second dialog";
    EXPECT_EQ(helper.GetInfoText(), "OL_SEARCHING");
    EXPECT_FALSE(helper.IsBackEnabled());

    helper.FinishPendingResponse(false);
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    // The request list is a history: the closed dialog leaves the open count at 0 but keeps its
    // entry, which is why the next post makes the size 2.
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
    helper.ShowPleaseWait(false, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u) << "closed, it is posted again";
    // A false back flag and a null text leave their parameters out altogether; they are not posted
    // as false or as an empty string.
    EXPECT_FALSE(RequestHasParam(dialogs.GetRequests()[1], "IsBackEnabled"));
    EXPECT_FALSE(RequestHasParam(dialogs.GetRequests()[1], "InfoText"));
}

TEST(OLBaseViewHelper, PostingThePleaseWaitDialogClosesAnOpenDropDown)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    const uint64_t car = 0x1122334455667788ull;
    // With the flag set and a car id passed, all three entries appear.
    helper.ShowLeaderboardDropDown(7, 3, true, &car);
    ASSERT_TRUE(helper.IsDropDownOpen());
    const auto& drop = dialogs.GetRequests()[0];
    EXPECT_TRUE(drop.dialog.EqualsName("LEADERBOARD_DROP_DOWN"));
    EXPECT_TRUE(RequestHasParam(drop, "PLAYER_STATS"));
    EXPECT_TRUE(RequestHasParam(drop, "GHOST_DOWNLOAD"));
    EXPECT_TRUE(RequestHasParam(drop, "CAR_INFO"));
    helper.ShowPleaseWait(false, nullptr);
    EXPECT_FALSE(helper.IsDropDownOpen());
    // The request is fetched again by index, since the post may have invalidated the earlier
    // reference. Entry 0 is the drop-down, now closed, and entry 1 the please-wait dialog.
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    EXPECT_TRUE(dialogs.GetRequests()[1].open);
}

TEST(OLBaseViewHelper, TheEmptyAnswerCarriesTheEmptyIdAndNotifiesEachObserverOnce)
{
    // Built without a dispatcher, because answering needs no dialog.
    CXR_OLBaseViewHelper helper;
    CountingObserver a, b;
    ASSERT_TRUE(helper.GetResponse().Subscribe(&a));
    ASSERT_TRUE(helper.GetResponse().Subscribe(&b));
    helper.GiveEmptyAnswer();
    const ZUN::CObjectId answer = helper.GetResponse().GetResponseId();
    EXPECT_EQ(answer.Get64(), 0x33FF64F132C2B49Dull);
    // The type is checked as well as the value, so an unset variant cannot pass for the integer 0.
    EXPECT_EQ(helper.GetResponse().GetResponseValue().GetType(), ZUN::GVariant::kInt);
    EXPECT_EQ(helper.GetResponse().GetResponseValue().GetInt(), 0);
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 1);
    // A reset tells no one.
    helper.GetResponse().Reset();
    EXPECT_EQ(a.heard, 1);
    // The observers are declared after the helper and so are destroyed before it. Unsubscribing
    // first keeps the response from holding pointers to dead objects.
    helper.GetResponse().Unsubscribe(&a);
    helper.GetResponse().Unsubscribe(&b);
}

namespace {

// Gives the variant itself, so that floats, integers and booleans can be read with their own type.
// The pointer leads into the request and is null when the name is absent, so check it before use.
const ZUN::GVariant* FindParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return &p.second;
    return nullptr;
}

} // namespace

TEST(OLBaseViewHelper, OnePlayerMenuServesEveryPageAndOpeningOneClosesTheOther)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    helper.ShowPlayerMenu(0x51, false, false, false);
    ASSERT_TRUE(helper.IsPlayerMenuOpen());
    EXPECT_FALSE(helper.IsDropDownOpen()) << "a match player's menu, not a row's";
    EXPECT_TRUE(dialogs.GetRequests()[0].dialog.EqualsName("ONLINE_DROP_DOWN"));
    EXPECT_EQ(helper.GetPlayerMenuPlayer(), 0x51u);

    // A leaderboard page asks: the lobby's menu goes first, one menu stays.
    helper.ShowLeaderboardMenu(4, 2, false, nullptr);
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_TRUE(dialogs.GetRequests()[1].dialog.EqualsName("LEADERBOARD_DROP_DOWN"));
    EXPECT_FALSE(FindParam(dialogs.GetRequests()[1], "MUTE_PLAYER")) << "a row's menu has no mute entry";
    EXPECT_TRUE(helper.IsDropDownOpen());
    // 0 means that no match player owns the open menu; opening a row's menu clears the id 0x51 set
    // before.
    EXPECT_EQ(helper.GetPlayerMenuPlayer(), 0u);
    EXPECT_EQ(helper.GetDropDownContextValue(), 4);
    EXPECT_EQ(helper.GetDropDownContextNumber(), 2);
    EXPECT_EQ(dialogs.GetOpenCount(), 1u);

    // And back: the row's menu goes, its context with it.
    helper.ShowPlayerMenu(0x52, false, true, false);
    EXPECT_FALSE(dialogs.GetRequests()[1].open);
    EXPECT_EQ(dialogs.GetOpenCount(), 1u);
    EXPECT_FALSE(helper.IsDropDownOpen());
    EXPECT_EQ(helper.GetDropDownContextValue(), 0);
    EXPECT_EQ(helper.GetPlayerMenuEntries(), (std::vector<std::string>{"PLAYER_STATS", "UNMUTE_PLAYER"}));
    // These totals count posts and do not fall when a menu closes: two player menus and one
    // leaderboard menu make the three requests of this test.
    EXPECT_EQ(helper.GetPlayerMenuPostCount(), 2);
    EXPECT_EQ(helper.GetLeaderboardMenuPostCount(), 1);
    helper.ClosePlayerMenu();
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
    EXPECT_EQ(helper.GetPlayerMenuPlayer(), 0u);
}

TEST(OLBaseViewHelper, AnAnchoredMenuIsPlacedBesideItsAnchorAndOpensUpwards)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    // The menu's box is derived from the anchor's position: x runs from 100 to 100 + 645 = 745,
    // and y from 40 to 40 + 2 = 42.
    const CXR_OLBaseViewHelper::MenuAnchor anchor{100.0f, 40.0f, 1, 0};
    helper.ShowPlayerMenu(0x51, false, false, true, &anchor);
    // Posting the second menu closes the first, but both requests stay readable as entries 0 and
    // 1.
    helper.ShowLeaderboardMenu(0, 0, true, nullptr, &anchor);
    const struct Case {
        size_t request;
        const char* name;
        float value;
    } cases[] = {
        {0, "ABS_POS_X_START", 100.0f}, {0, "ABS_POS_X_END", 745.0f}, {0, "ABS_POS_Y_START", 40.0f},
        {0, "ABS_POS_Y_END", 42.0f},    {1, "ABS_POS_X_END", 745.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.request) + " " + c.name);
        const ZUN::GVariant* value = FindParam(dialogs.GetRequests()[c.request], c.name);
        // The fatal check comes before the dereference, so a missing parameter ends the test with
        // the traced case name and not with a crash.
        ASSERT_NE(value, nullptr);
        EXPECT_FLOAT_EQ(value->GetFloat(), c.value);
    }
    // Both menus got the same anchor with alignment 1 and 0. The player's menu passes these on,
    // while the leaderboard's menu replaces them with 2 and 2.
    const struct Alignment {
        size_t request;
        int32_t h, v;
    } alignments[] = {{0, 1, 0}, {1, 2, 2}};
    for (const Alignment& a : alignments) {
        const ScriptedMessageDispatcher::Request& r = dialogs.GetRequests()[a.request];
        ASSERT_TRUE(FindParam(r, "ALIGNMENT_H") && FindParam(r, "ALIGNMENT_V") && FindParam(r, "IS_UPPER_PLACED"));
        EXPECT_EQ(FindParam(r, "ALIGNMENT_H")->GetInt(), a.h) << "the leaderboard's menu aligns by 2 both ways";
        EXPECT_EQ(FindParam(r, "ALIGNMENT_V")->GetInt(), a.v);
        EXPECT_TRUE(FindParam(r, "IS_UPPER_PLACED")->GetBool());
    }
    helper.ShowPlayerMenu(0x51, false, false, true);
    EXPECT_FALSE(FindParam(dialogs.GetRequests()[2], "ALIGNMENT_H")) << "no anchor, the movie's own place";
}

TEST(OLBaseViewHelper, TheOpenPlayerMenuFollowsItsAnchorAndThePlayersVoiceState)
{
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    const CXR_OLBaseViewHelper::MenuAnchor moved{300.0f, 80.0f, 0, 1};
    // An update without an open menu is dropped, not kept for the next menu: the count stays at 0.
    helper.UpdatePlayerMenu(moved, true);
    EXPECT_EQ(helper.GetPlayerMenuUpdateCount(), 0) << "no menu open, nothing follows";

    helper.ShowPlayerMenu(0x51, false, false, true);
    // The voice state is passed again with each update, so the mute entry changes while the menu
    // is open. KICK_PLAYER stays because the menu was opened with it.
    helper.UpdatePlayerMenu(moved, true);
    EXPECT_EQ(helper.GetPlayerMenuEntries(), (std::vector<std::string>{"PLAYER_STATS", "UNMUTE_PLAYER", "KICK_PLAYER"}))
        << "muted since it opened";
    EXPECT_FLOAT_EQ(helper.GetPlayerMenuAnchor().x, 300.0f);
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "the same dialog, not a second";

    helper.ShowLeaderboardMenu(1, 1, false, nullptr);
    // The update is ignored for a row's menu, so the count stays at the 1 from the player's menu
    // above.
    helper.UpdatePlayerMenu(moved, false);
    EXPECT_EQ(helper.GetPlayerMenuEntries(), std::vector<std::string>{"PLAYER_STATS"}) << "a row's menu keeps its entries";
    EXPECT_EQ(helper.GetPlayerMenuUpdateCount(), 1);
}
