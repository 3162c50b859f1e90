// The online page's own dialog: its answer holder reads closed until the page asks, the
// answer reaches it, one question at a time, and a page that goes leaves no dialog that
// would answer into it.
#include "game/online/views/OL_BaseView.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fsm/LayerMessage.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/menu/controllers/NavBarController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/genericlib/Memory.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Widget.h"

TEST(OLBaseViewDialog, ANewPageHoldsTheClosedAnswerWithTheNumberZero)
{
    OL_BaseView page(nullptr, "Page", nullptr);
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_EQ(page.GetPageResponse().GetResponseValue().GetType(), ZUN::GVariant::kInt);
    EXPECT_EQ(page.GetPageResponse().GetResponseValue().GetInt(), 0);
    EXPECT_FALSE(page.IsPageDialogOpen());
}

TEST(OLBaseViewDialog, ThePlayersAnswerReachesThePagesHolder)
{
    ScriptedMessageDispatcher dialogs;
    OL_BaseView page(nullptr, "Page", nullptr);
    page.SetDialogDispatcher(&dialogs);
    dialogs.SetAnswerDelay(0);
    DialogManager::ExpectedResponses answers{"YES", "NO"};
    const uint64_t request = page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_QUESTION"), &answers, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_EQ(dialogs.GetRequests()[0].id, request);
    EXPECT_EQ(dialogs.GetRequests()[0].response, &page.GetPageResponse());
    EXPECT_EQ(dialogs.GetRequests()[0].expected.size(), 2u);
    EXPECT_TRUE(page.IsPageDialogOpen());
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kWaitingResponseId));

    dialogs.SetAnswer("NO");
    dialogs.ProcessQueue();
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().EqualsName("NO"));
    EXPECT_FALSE(page.IsPageDialogOpen());
}

TEST(OLBaseViewDialog, ASecondQuestionClosesTheFirstWhoseAnswerNeverComes)
{
    ScriptedMessageDispatcher dialogs;
    OL_BaseView page(nullptr, "Page", nullptr);
    page.SetDialogDispatcher(&dialogs);
    page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_FIRST"), nullptr, nullptr);
    const uint64_t second = page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_SECOND"), nullptr, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    EXPECT_TRUE(dialogs.GetRequests()[1].open);
    EXPECT_EQ(page.GetPageDialogRequest(), second);
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kWaitingResponseId)) << "the second still waits";

    page.ClosePageDialog();
    EXPECT_FALSE(dialogs.GetRequests()[1].open);
    EXPECT_FALSE(page.IsPageDialogOpen());
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kClosedResponseId));
}

TEST(OLBaseViewDialog, APageThatGoesWithItsDialogOpenClosesIt)
{
    ScriptedMessageDispatcher dialogs;
    dialogs.SetAnswerDelay(0);
    auto page = std::make_unique<OL_BaseView>(nullptr, "Page", nullptr);
    page->SetDialogDispatcher(&dialogs);
    page->PostPageDialog(ZUN::CObjectId("OL_DIALOG_QUESTION"), nullptr, nullptr);
    page.reset();
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    // An answer now would go to a holder that is gone: none is given.
    dialogs.SetAnswer("OK");
    dialogs.ProcessQueue();
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

TEST(OLBaseViewDialog, WithoutADispatcherNothingIsAskedAndTheHolderStaysClosed)
{
    IMessageDispatcher* program = GetMessageDispatcher();
    SetMessageDispatcher(nullptr);
    OL_BaseView page(nullptr, "Page", nullptr);
    EXPECT_EQ(page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_QUESTION"), nullptr, nullptr), IMessageDispatcher::kNoRequest);
    EXPECT_FALSE(page.IsPageDialogOpen());
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kClosedResponseId));
    SetMessageDispatcher(program);
}

namespace {

// A page that records the labels it hears after the base.
struct HearingPage : OL_BaseView {
    using OL_BaseView::OL_BaseView;
    void OnOnlineFrameLabel(const char* label) override { heard.emplace_back(label); }
    std::vector<std::string> heard;
};

} // namespace

TEST(OLBaseViewNavigation, NavigationComingUpDuringAnOperationShowsTheWaitInsteadOfTellingThePage)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager(&mm);
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    manager.SetViewHelper(&helper);
    HearingPage page(nullptr, "Page", nullptr);
    page.SetOnlineManager(&manager);

    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_EQ(page.heard, std::vector<std::string>{"FRM_NAV_EN"}) << "idle: the page hears it";
    EXPECT_FALSE(helper.IsPleaseWaitOpen());

    manager.OnStateChanged(ONLINE::OnlineManagerBase::kMMSearching);
    ASSERT_NE(manager.GetPendingOperation(), ONLINE::OnlineManagerBase::kPendingNone);
    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_EQ(page.heard.size(), 1u) << "held back behind the wait";
    ASSERT_TRUE(helper.IsPleaseWaitOpen());
    EXPECT_FALSE(helper.IsBackEnabled());
    EXPECT_TRUE(helper.GetInfoText().empty());
    page.OnFrameLabel("FRM_other");
    EXPECT_EQ(page.heard.back(), "FRM_other") << "other labels pass";

    // A page that does not wait on entry hears it even now.
    page.SetWaitOnEntry(false);
    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_EQ(page.heard.back(), "FRM_NAV_EN");
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "one wait dialog";

    // Leaving the page closes the wait.
    page.OnShow();
    EXPECT_TRUE(page.IsListeningToManager());
    page.OnDetach();
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_FALSE(page.IsListeningToManager());
    manager.SetViewHelper(nullptr);
}

TEST(OLBaseViewNavigation, ShownThePageFindsItsNavigationBarsSixButtonsAndForgetsThemWhenTheBarGoes)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager(&mm);
    HearingPage page(nullptr, "Page", nullptr);
    page.SetOnlineManager(&manager);
    page.OnShow();
    EXPECT_EQ(page.GetNavBarView(), nullptr) << "no bar";

    auto* bar = MemNew<Widgets::View>(nullptr, "NavBarView", &page);
    page.AddChildView(bar);
    auto* plugin = MemNew<Widgets::Plugin>("NavBar", bar);
    bar->AddPlugin(plugin);
    auto* clip = MemNew<Widgets::Widget>("MOV_BTN_NAV");
    // All but the last extra button.
    for (int i = 0; i < OL_BaseView::kNavExtra4; ++i) clip->AddChild(MemNew<Widgets::Widget>(OL_BaseView::kNavButtonNames[i]));
    plugin->AddWidget(clip);
    page.OnShow();
    EXPECT_EQ(page.GetNavBarView(), bar);
    for (int i = 0; i < OL_BaseView::kNavExtra4; ++i) {
        ASSERT_NE(page.GetNavButton(i), nullptr) << OL_BaseView::kNavButtonNames[i];
        EXPECT_EQ(page.GetNavButton(i)->GetId(), ZUN::CObjectId(OL_BaseView::kNavButtonNames[i]));
    }
    EXPECT_EQ(page.GetNavButton(OL_BaseView::kNavExtra4), nullptr);
    EXPECT_EQ(page.GetNavButton(OL_BaseView::kNavButtonCount), nullptr);

    page.RemoveChildView(bar);
    EXPECT_EQ(page.GetNavBarView(), nullptr);
    EXPECT_EQ(page.GetNavButton(OL_BaseView::kNavConfirm), nullptr);
    MemDeleteObject(bar);
    page.OnDetach();
}

namespace {

// The shared nav bar the pages reach through the page factory: the bar's list of a menu
// state, its confirm, back and second extra buttons (the second hidden).
struct SharedNavBar : Widgets::Descriptors::IDataViewSource {
    SharedNavBar()
    {
        LayOut();
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(this);
    }
    ~SharedNavBar() { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr); }
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId()) ? &nav : nullptr;
    }
    // The list as a menu state lays it out.
    void LayOut()
    {
        const char* names[] = {"PCBTN_confirm", "PCBTN_back", "PCBTN_extra2"};
        const char* responses[] = {"CONFIRM", "BACK", "DEFAULT_SETTINGS"};
        nav.Buttons.Resize(std::size(names));
        for (size_t i = 0; i < std::size(names); ++i) {
            nav.Buttons.Row(i).Name.Set(names[i]);
            nav.Buttons.Row(i).Visible.Set(i != 2);
            nav.Buttons.Row(i).State.Set(CXR_ZOMultiStateObject::kDefault);
            nav.Buttons.Row(i).Response.Set(responses[i]);
        }
    }
    // "shown", "greyed" or "hidden" as the bar lays the entry out; "none" without it.
    std::string Of(const char* name)
    {
        const Widgets::DataView::Button* entry = nav.Buttons.FindButton(name);
        if (!entry) return "none";
        if (!entry->Visible.Get() || entry->State.Get() == CXR_ZOMultiStateObject::kHidden) return "hidden";
        return entry->State.Get() == CXR_ZOMultiStateObject::kDisabled ? "greyed" : "shown";
    }
    Widgets::DataView::NavBarDataView nav;
};

} // namespace

// A page shows, greys and hides its nav bar's buttons on the shared bar, whose page lays its
// buttons out from the shared list; the bar's list laid out anew by a new menu state gets
// the page's wishes again on its next frame, until the page leaves.
TEST(OLBaseViewNavigation, ThePagesButtonWishesReachTheSharedNavBarAndOutliveItsNewLayout)
{
    using State = CXR_ZOMultiStateObject;
    SharedNavBar bar;
    OL_BaseView page(nullptr, "Page", nullptr);
    page.OnShow();
    const struct Case {
        int32_t button;
        State::EState state;
        const char* name;
        const char* seen;
    } cases[] = {
        {OL_BaseView::kNavConfirm, State::kDisabled, "PCBTN_confirm", "greyed"},
        {OL_BaseView::kNavBack, State::kHidden, "PCBTN_back", "hidden"},
        {OL_BaseView::kNavExtra2, State::kDefault, "PCBTN_extra2", "shown"},
        {OL_BaseView::kNavConfirm, State::kDefault, "PCBTN_confirm", "shown"},
        {OL_BaseView::kNavBack, State::kDisabled, "PCBTN_back", "greyed"},
        {OL_BaseView::kNavExtra1, State::kDefault, "PCBTN_extra1", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(page.SetNavButtonState(c.button, c.state));
        EXPECT_EQ(page.GetNavButtonState(c.button), c.state);
        EXPECT_EQ(bar.Of(c.name), c.seen);
    }
    EXPECT_FALSE(page.SetNavButtonState(OL_BaseView::kNavButtonCount, State::kHidden)) << "no such button";
    EXPECT_FALSE(page.SetNavButtonState(-1, State::kHidden)) << "no such button";
    EXPECT_EQ(page.GetNavButtonState(OL_BaseView::kNavButtonCount), OL_BaseView::kNoNavButtonState);

    bar.LayOut();
    EXPECT_EQ(bar.Of("PCBTN_back"), "shown") << "a new state's list";
    page.Update(0.0f);
    EXPECT_EQ(bar.Of("PCBTN_confirm"), "shown");
    EXPECT_EQ(bar.Of("PCBTN_back"), "greyed") << "asked again";
    EXPECT_EQ(bar.Of("PCBTN_extra2"), "shown") << "asked again";
    EXPECT_FALSE(bar.nav.Buttons.IsChanged()) << "committed";

    // Shown anew, the page asks again for what it wants; left, it lets the bar be.
    page.OnShow();
    EXPECT_EQ(page.GetNavButtonState(OL_BaseView::kNavBack), OL_BaseView::kNoNavButtonState);
    EXPECT_TRUE(page.SetNavButtonState(OL_BaseView::kNavBack, State::kHidden));
    page.OnDetach();
    bar.LayOut();
    page.Update(0.0f);
    EXPECT_EQ(bar.Of("PCBTN_back"), "shown") << "the next page's bar";
    EXPECT_EQ(bar.Of("PCBTN_extra2"), "hidden");
}

namespace {

// An online page that writes down the transitions it is given.
class NavPressPage : public OL_BaseView {
public:
    NavPressPage() : OL_BaseView(nullptr, "Page", nullptr) {}
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override
    {
        heard.push_back(slot.name);
        kinds.push_back(slot.kind);
        return OL_BaseView::OnTransition(slot);
    }
    std::vector<std::string> heard;
    std::vector<int32_t> kinds;
};

} // namespace

// A page gives its nav bar's buttons their texts on the shared bar's entries, which the bar
// lays its buttons' texts out from; a button the bar does not list, or out of range, takes
// none.
TEST(OLBaseViewNavigation, ThePagesButtonTextsReachTheSharedNavBarsEntries)
{
    SharedNavBar bar;
    OL_BaseView page(nullptr, "Page", nullptr);
    page.OnShow();
    const struct Case {
        int32_t button;
        const char* id;
        uint16_t row;
        bool taken;
        const char* name;
    } cases[] = {
        {OL_BaseView::kNavExtra2, "OL_LEADERBOARD_BUTTONS", 4, true, "PCBTN_extra2"},
        {OL_BaseView::kNavBack, "CANCEL", 0, true, "PCBTN_back"},
        {OL_BaseView::kNavExtra2, "OL_LEADERBOARD_BUTTONS", 2, true, "PCBTN_extra2"},
        {OL_BaseView::kNavExtra1, "OL_UNDERLOBBY_TITLE", 0, false, "PCBTN_extra1"},
        {OL_BaseView::kNavButtonCount, "CANCEL", 0, false, nullptr},
        {-1, "CANCEL", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.id);
        EXPECT_EQ(page.SetNavButtonText(c.button, c.id, c.row), c.taken);
        if (!c.taken) continue;
        const Widgets::DataView::Button* entry = bar.nav.Buttons.FindButton(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Text.Get(), TextLib::TextEntry(c.id, c.row));
        EXPECT_FALSE(bar.nav.Buttons.IsChanged()) << "committed";
    }
    EXPECT_FALSE(page.SetNavButtonText(OL_BaseView::kNavConfirm, nullptr, 0)) << "no text";
    EXPECT_EQ(bar.nav.Buttons.FindButton("PCBTN_confirm")->Text.Get(), TextLib::TextEntry());
    page.OnDetach();
}

// A press of the shared bar's extra button reaches the page it serves as the page's own
// transition (the response its entry asks for); the confirm and back buttons' presses are
// the flow's, and a response no button asks for is nobody's.
TEST(OLBaseViewNavigation, TheSharedNavBarsExtraButtonsPressesReachThePage)
{
    SharedNavBar bar;
    NavPressPage page;
    page.OnShow();
    // The page shows its extra button, hidden in the bar's list.
    ASSERT_TRUE(page.SetNavButtonState(OL_BaseView::kNavExtra2, CXR_ZOMultiStateObject::kDefault));
    const struct Case {
        const char* response;
        bool taken;
    } cases[] = {
        {"DEFAULT_SETTINGS", true}, {"default_settings", true}, {"CONFIRM", false},
        {"BACK", false},            {"FILTER_CHANGE", false},   {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response ? c.response : "(none)");
        page.heard.clear();
        EXPECT_EQ(page.TakeNavBarPress(c.response), c.taken);
        if (c.taken) {
            ASSERT_EQ(page.heard.size(), 1u);
            EXPECT_EQ(page.heard[0], c.response);
            EXPECT_EQ(page.kinds[0], Widgets::View::kButtonTransitionKind);
        } else {
            EXPECT_TRUE(page.heard.empty());
        }
    }

    // A hidden or greyed button cannot be pressed.
    for (CXR_ZOMultiStateObject::EState state : {CXR_ZOMultiStateObject::kHidden, CXR_ZOMultiStateObject::kDisabled}) {
        SCOPED_TRACE(int(state));
        page.heard.clear();
        EXPECT_TRUE(page.SetNavButtonState(OL_BaseView::kNavExtra2, state));
        EXPECT_FALSE(page.TakeNavBarPress("DEFAULT_SETTINGS"));
        EXPECT_TRUE(page.heard.empty());
    }
    EXPECT_TRUE(page.SetNavButtonState(OL_BaseView::kNavExtra2, CXR_ZOMultiStateObject::kDefault));
    const int32_t taken = OL_BaseView::GetNavBarPresses().taken;

    // The controllers hand on the nav bar's page's messages only.
    LayerMessage message;
    message.message = ZUN::CObjectId("DEFAULT_SETTINGS");
    message.name = "DEFAULT_SETTINGS";
    message.target = LayerMessage::kBroadcast;
    message.sender = NavBarController::kType.GetId();
    page.heard.clear();
    EXPECT_TRUE(TakeNavBarPressOnPage(&page, message));
    EXPECT_EQ(page.heard.size(), 1u);
    EXPECT_EQ(OL_BaseView::GetNavBarPresses().taken, taken + 1);
    EXPECT_EQ(OL_BaseView::GetNavBarPresses().last, "DEFAULT_SETTINGS");
    EXPECT_EQ(OL_BaseView::GetNavBarPresses().page, "Page");
    message.sender = ZUN::CObjectId("OL_LobbyController");
    EXPECT_FALSE(TakeNavBarPressOnPage(&page, message)) << "another page's message";
    EXPECT_EQ(page.heard.size(), 1u);
    message.sender = NavBarController::kType.GetId();
    EXPECT_FALSE(TakeNavBarPressOnPage(nullptr, message));
    Widgets::View other(nullptr, "Other", nullptr);
    EXPECT_FALSE(TakeNavBarPressOnPage(&other, message)) << "not an online page";
    // A page holding the online page among its own views hands the press on.
    other.AddChildView(MemNew<NavPressPage>());
    auto* held = static_cast<NavPressPage*>(other.GetChildView(0));
    held->OnShow();
    EXPECT_TRUE(TakeNavBarPressOnPage(&other, message));
    EXPECT_EQ(held->heard.size(), 1u);
    held->OnDetach();
    page.OnDetach();
}
