// The ghost leaderboard page's dialogs: which dialog each operation posts with which answers
// and texts, the phase it leaves, and what happens when the page's dialogs are unavailable.
#include "game/online/OL_LeaderboardGhostController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/dialogs/ScriptedMessageDispatcher.h"

namespace leaderboard_ghost_test {

using Controller = OL_LeaderboardGhostController;

std::string Param(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetStringRef();
    return "<none>";
}

std::u16string WideParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetWStringRef();
    return u"<none>";
}

class LeaderboardGhostDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Controller::Online online;
        online.isServiceUsable = [this] { return usable; };
        online.errorText = [](int32_t code) { return code == 5 ? "DIALOG_OL_SERVICE_DOWN" : "DIALOG_OL_GENERIC"; };
        online.startDownload = [this](NET::GameClipData& clip) {
            asked.push_back(clip.fileId);
            return answer;
        };
        controller.SetOnline(std::move(online));
    }
    const ScriptedMessageDispatcher::Request& Last() const { return dialogs.GetRequests().back(); }

    bool usable = true;
    int32_t answer = 1;
    std::vector<int32_t> asked;
    ScriptedMessageDispatcher dialogs;
    Controller controller{nullptr, nullptr, nullptr, nullptr, &dialogs};
};

TEST_F(LeaderboardGhostDialogs, EachTransferCodeShowsItsText)
{
    const std::pair<int32_t, const char*> cases[] = {
        {7, "DIALOG_OL_CLIP_NOT_AVAIL"},   {14, "DIALOG_OL_CLIP_NO_LOGIN"}, {15, "DIALOG_OL_CLIP_NO_LOGIN"},
        {16, "DIALOG_OL_CLIP_NO_PRIV"},    {17, "DIALOG_OL_CLIP_FRIEND_ONLY"}, {18, "DIALOG_OL_CLIP_TIMEOUT"},
        {19, "DIALOG_OL_CLIP_ERROR"},      {0, "DIALOG_OL_CLIP_ERROR"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        controller.ShowDownloadError(code);
        const auto& posted = Last();
        EXPECT_TRUE(posted.dialog.EqualsName("OL_DIALOG_ERROR"));
        EXPECT_EQ(Param(posted, "errortext"), text);
        ASSERT_EQ(posted.expected.size(), 1u);
        EXPECT_TRUE(posted.expected[0].EqualsName("OK"));
        EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog);
        EXPECT_EQ(dialogs.GetOpenCount(), 1u) << "the previous dialog is closed first";
    }
}

TEST_F(LeaderboardGhostDialogs, AStartedDownloadPostsTheDownloadDialogAndEntersPhase0)
{
    controller.StartGhostDownload(4242, 0x1122334455ull, 987654321, 77);
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_GHOST_DOWNLOAD"));
    EXPECT_TRUE(Last().expected.empty());
    EXPECT_TRUE(Last().params.empty());
    EXPECT_EQ(asked, (std::vector<int32_t>{4242}));
    EXPECT_EQ(controller.GetClipRequest().id, 0x1122334455ull);
    EXPECT_EQ(controller.GetClipRequest().value, 987654321);
    EXPECT_EQ(controller.GetClipRequest().extra.GetInt32(), 77);
    EXPECT_EQ(controller.GetClipRequest().clip.GetSize(), Controller::kClipBytes);
    EXPECT_EQ(controller.GetPhase(), Controller::kDownloading);
    EXPECT_TRUE(controller.IsDialogOpen());
}

TEST_F(LeaderboardGhostDialogs, ADownloadThatDoesNotStartShowsItsErrorAtOnce)
{
    answer = 15;
    controller.StartGhostDownload(4242, 1, 2, 3);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open) << "the download dialog closes";
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_ERROR"));
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_CLIP_NO_LOGIN");
    EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog);
}

TEST_F(LeaderboardGhostDialogs, ErrorsWhileUnavailablePostNothingButSetThePhase)
{
    usable = false;
    controller.ShowDownloadError(15);
    EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog);
    controller.ShowServiceError(5);
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    controller.SetPhase(Controller::kIdle);
    controller.ShowNetworkError();
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    EXPECT_TRUE(controller.HasNetworkError());
    EXPECT_TRUE(dialogs.GetRequests().empty());

    // In its ghost-download state the page shows them whatever the service.
    controller.SetGhostDownloadState(true);
    EXPECT_TRUE(controller.IsAvailable());
    controller.ShowDownloadError(19);
    EXPECT_EQ(dialogs.GetRequests().size(), 1u);
}

TEST_F(LeaderboardGhostDialogs, ServiceAndNetworkErrorsUseTheSecondHolder)
{
    controller.ShowServiceError(5);
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_SERVICE_DOWN");
    EXPECT_EQ(controller.GetPhase(), Controller::kServiceErrorDialog);
    EXPECT_TRUE(controller.IsLoginDialogOpen());
    EXPECT_FALSE(controller.IsDialogOpen());
    EXPECT_FALSE(controller.HasNetworkError());
    controller.ShowNetworkError();
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_NETWORK_ERROR");
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_ERROR"));
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    EXPECT_TRUE(controller.HasNetworkError());
    EXPECT_EQ(dialogs.GetOpenCount(), 1u);
}

TEST_F(LeaderboardGhostDialogs, AClipOfAnotherTimeAsksWithBothTimes)
{
    controller.StartGhostDownload(1, 2, 3, 4);
    controller.AskClipMismatch(95.25f, 61.5f);
    const auto& posted = Last();
    EXPECT_TRUE(posted.dialog.EqualsName("DOWNLOAD_CLIP_NOT_MATCH"));
    ASSERT_EQ(posted.expected.size(), 2u);
    EXPECT_TRUE(posted.expected[0].EqualsName("YES"));
    EXPECT_TRUE(posted.expected[1].EqualsName("NO"));
    EXPECT_EQ(WideParam(posted, "rtime"), u"01:35.250");
    EXPECT_EQ(WideParam(posted, "ctime"), u"01:01.500");
    EXPECT_EQ(controller.GetPhase(), Controller::kAsking);
    EXPECT_EQ(dialogs.GetOpenCount(), 1u) << "the download dialog was closed first";
}

TEST_F(LeaderboardGhostDialogs, AControllerGoingAwayClosesItsDialogs)
{
    {
        Controller gone(nullptr, nullptr, nullptr, nullptr, &dialogs);
        Controller::Online online;
        online.isServiceUsable = [] { return true; };
        gone.SetOnline(std::move(online));
        gone.ShowDownloadError(7);
        gone.ShowNetworkError();
        EXPECT_EQ(dialogs.GetOpenCount(), 2u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

} // namespace leaderboard_ghost_test
