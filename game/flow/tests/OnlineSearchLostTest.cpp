// The online search lost with its line to the service: the matches page waits on the search
// behind the wait dialog, the match maker fails the search, and the online error module puts
// its notice up. Whatever the order of the page's frames and the failure, nothing is put up
// over the notice afterwards, so the player's ok answers the notice and the flow leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "game/flow/modules/OnlineErrorModule.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace online_search_lost_test {

struct LabelLog : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.emplace_back(label.view()); }
    std::vector<std::string> fired;
};

// A match maker that takes the search and never answers it (its line is about to go).
struct SilentSearchMaker : SessionTest::ScriptedMatchMaker {
    void SearchSessions(NET::CGS_NetSessionQueryFormat*, int32_t, NET::CNetSearchCompleteCallback* cb, HostOrder) override
    {
        callback = cb;
    }
    NET::CNetSearchCompleteCallback* callback = nullptr;
};

// The online menus of one run: the manager over that match maker, its view helper and the
// error module posting to one scripted dispatcher, the flow's labels logged.
struct OnlineMenus {
    SilentSearchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    LabelLog labels;
    OnlineErrorModule errors{&manager};
    OnlineMenus()
    {
        manager.SetViewHelper(&helper);
        errors.SetDispatcher(&dialogs);
        errors.Attach(&labels);
    }
    // The dialog the player sees and answers: the last one posted still open.
    const ScriptedMessageDispatcher::Request* Top() const
    {
        const auto& requests = dialogs.GetRequests();
        for (auto r = requests.rbegin(); r != requests.rend(); ++r)
            if (r->open) return &*r;
        return nullptr;
    }
    std::string Posted() const
    {
        std::string names;
        for (const auto& r : dialogs.GetRequests())
            names += std::string(names.empty() ? "" : ", ") +
                     (r.dialog.EqualsName("OL_DIALOG_ERROR")      ? "OL_DIALOG_ERROR"
                      : r.dialog.EqualsName("ONLINE_PLEASE_WAIT") ? "ONLINE_PLEASE_WAIT"
                                                                  : "other");
        return names;
    }
};

} // namespace online_search_lost_test

namespace osl = online_search_lost_test;

TEST(OnlineSearchLost, NoWaitIsPutUpOverTheFailuresNoticeSoTheOkAnswersItAndTheFlowLeaves)
{
    const struct {
        // Frames of the matches page before the line is lost, and after it.
        int framesBefore;
        int framesAfter;
        const char* posted;
    } cases[] = {
        // The failure told before the page's first frame: the page has heard of no search yet
        // and must not take a search that ended for one still running.
        {0, 3, "OL_DIALOG_ERROR"},
        // The failure told behind the page's own wait: that wait goes, and stays gone.
        {1, 3, "ONLINE_PLEASE_WAIT, OL_DIALOG_ERROR"},
        {4, 3, "ONLINE_PLEASE_WAIT, OL_DIALOG_ERROR"},
    };
    for (const auto& c : cases) {
        osl::OnlineMenus menus;
        ONLINE::SearchManagerBase* search = menus.manager.GetSearchManager();
        ASSERT_NE(search, nullptr);
        // The online main page asks the search, then the flow opens the matches page.
        search->StartSearch(true, nullptr);
        ASSERT_NE(menus.mm.callback, nullptr);
        OL_SearchResultController page(nullptr, nullptr, nullptr, nullptr);
        page.SetOnlineManager(&menus.manager);
        for (int i = 0; i < c.framesBefore; ++i) page.Update(0.016f);
        EXPECT_EQ(menus.helper.IsPleaseWaitOpen(), c.framesBefore > 0) << c.framesBefore;

        menus.manager.OnFailure(ONLINE::OnlineManagerBase::kFailSearch, 0);
        for (int i = 0; i < c.framesAfter; ++i) {
            page.Update(0.016f);
            menus.helper.Update(0.016f);
        }

        EXPECT_EQ(menus.Posted(), c.posted) << c.framesBefore;
        EXPECT_FALSE(menus.helper.IsPleaseWaitOpen()) << c.framesBefore;
        EXPECT_FALSE(page.IsWaiting()) << c.framesBefore;
        EXPECT_EQ(menus.dialogs.GetOpenCount(), 1u) << c.framesBefore;
        const ScriptedMessageDispatcher::Request* top = menus.Top();
        ASSERT_NE(top, nullptr) << c.framesBefore;
        ASSERT_TRUE(top->dialog.EqualsName("OL_DIALOG_ERROR")) << c.framesBefore;

        // The player's ok goes to the one dialog up, the notice, whose answer leaves the
        // online mode; the page, still on screen for that frame, puts nothing up.
        menus.dialogs.QueueAnswer("OK");
        menus.dialogs.ProcessQueue(); // the notice's frame on screen
        menus.dialogs.ProcessQueue();
        page.Update(0.016f);
        menus.helper.Update(0.016f);
        EXPECT_EQ(menus.labels.fired, (std::vector<std::string>{"MM_Error_Label"})) << c.framesBefore;
        EXPECT_EQ(menus.helper.GetAbortCount(), 0) << "no wait was there to take the ok";
        EXPECT_EQ(menus.dialogs.GetOpenCount(), 0u) << c.framesBefore;
        EXPECT_EQ(menus.Posted(), c.posted) << c.framesBefore;
    }
}
