// The friends page: its rows show the entries' numbers and ready pictures, the list holds
// fifty entries scrolled by the pad's up and down, and "INVITE_FRIEND" is the page's own.
#include "game/online/views/OL_FriendsListView.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

namespace friends_list_view_test {

// A row button as the page descriptor makes it: the two labels, the picture and the clip.
struct Row {
    // Each child is assigned to its member inside the AddChild call, so the test can read the very
    // objects that the page finds under the button.
    Row()
    {
        button.AddChild(player = MemNew<Widgets::Label>("TXT_player"));
        button.AddChild(status = MemNew<Widgets::Label>("TXT_status"));
        button.AddChild(picture = MemNew<Widgets::Bitmap>("IMG_status"));
        button.AddChild(load = MemNew<Widgets::Widget>("MOV_load"));
        // Both start hidden, so finding them visible later proves that OnRowShown showed them.
        picture->SetVisible(false);
        load->SetVisible(false);
    }
    Widgets::Widget button{"BTN_friend00"};
    Widgets::Label* player = nullptr;
    Widgets::Label* status = nullptr;
    Widgets::Bitmap* picture = nullptr;
    Widgets::Widget* load = nullptr;
};

// Reads the literal text, so the rows' numbers have to be set as plain text rather than through a
// text id.
std::u16string Shown(const Widgets::Label& label) { return std::u16string(label.GetText().GetLiteralText().c_str()); }

TEST(FriendsListView, ARowShowsItsEntrysNumberAndTheReadyPictureOfOddEntries)
{
    OL_FriendsListView page{nullptr, ZUN::TString("OnlineFriends"), nullptr};
    // The number shown is the item's index plus one, and the picture goes by the index: item 48
    // shows "49" and is even, so "ol_NOready"; item 49 shows "50" and is odd, so "ol_ready". Keep
    // the items rising, as the furthest entry is expected to equal the item just shown.
    const struct {
        int32_t item;
        const char16_t* number;
        const char* picture;
    } cases[] = {{0, u"1", "ol_NOready"}, {1, u"2", "ol_ready"}, {48, u"49", "ol_NOready"}, {49, u"50", "ol_ready"}};
    for (const auto& each : cases) {
        // A fresh row for each case keeps the texts and visibility of the case before from
        // satisfying the checks.
        Row row;
        page.OnRowShown(each.item, &row.button);
        EXPECT_EQ(Shown(*row.player), each.number) << each.item;
        EXPECT_EQ(Shown(*row.status), each.number) << each.item;
        EXPECT_TRUE(row.picture->IsVisible());
        EXPECT_TRUE(row.load->IsVisible());
        EXPECT_EQ(page.GetFurthestEntry(), each.item);
        EXPECT_STREQ(page.GetFurthestTexture(), each.picture);
    }
    // An earlier entry shown again leaves the furthest one.
    Row again;
    // Item 3 lies before 49, so the furthest entry stays, yet the row itself is still filled in
    // with 3 + 1 = 4.
    page.OnRowShown(3, &again.button);
    EXPECT_EQ(page.GetFurthestEntry(), 49);
    EXPECT_EQ(Shown(*again.player), u"4");
}

TEST(FriendsListView, TheListHoldsFiftyEntriesAndThePadsDownAndUpStepThroughThem)
{
    OL_FriendsListView page{nullptr, ZUN::TString("OnlineFriends"), nullptr};
    page.OnShow();
    EXPECT_EQ(page.GetScroller().GetItemCount(), OL_FriendsListView::kEntryCount);
    EXPECT_EQ(page.GetScroller().GetConfiguration().visibleCount, OL_FriendsListView::kVisibleRows);
    EXPECT_FALSE(page.IsScrollEnabled()) << "not before the page's entry is over";
    // This label ends the page's entry; scrolling is off until it arrives, so it has to come
    // before the presses below.
    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_TRUE(page.IsScrollEnabled());

    for (int32_t code : {int32_t(CXR_ZInputMng::kPovDown), int32_t(CXR_ZInputMng::kJoy1Down)}) {
        SInputMessage press{};
        press.code = int8_t(code);
        // False tells that the page took the press itself. The request is 1 while the button is
        // held and returns to 0 on release, which leaves the next code a clean start.
        EXPECT_FALSE(page.OnInputPress(press)) << "down is the list's: code " << code;
        EXPECT_EQ(page.GetScroller().GetRequest(), 1);
        EXPECT_FALSE(page.OnInputRelease(press));
        EXPECT_EQ(page.GetScroller().GetRequest(), 0);
    }
    SInputMessage up{};
    up.code = CXR_ZInputMng::kJoy1Up;
    EXPECT_FALSE(page.OnInputPress(up));
    // No update runs between the presses, so the list has not moved from its first entry and up
    // has nowhere to go.
    EXPECT_EQ(page.GetScroller().GetRequest(), 0) << "nothing before the first entry";
}

TEST(FriendsListView, InviteFriendIsThePagesOwnTransition)
{
    OL_FriendsListView page{nullptr, ZUN::TString("OnlineFriends"), nullptr};
    CXR_ZTransitionSlot invite;
    // The lower-case name is deliberate: the page has to match its transition without regard to
    // case. A result of 0 means it was taken, and another name has to give something else.
    invite.Set("invite_friend", 0, nullptr);
    EXPECT_EQ(page.OnTransition(invite), 0);
    CXR_ZTransitionSlot other;
    other.Set("SOMETHING_ELSE", 0, nullptr);
    EXPECT_NE(page.OnTransition(other), 0);
}

} // namespace friends_list_view_test
