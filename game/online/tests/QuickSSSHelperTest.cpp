// The quick super special stage's helper: going to the lobby closes the please-wait dialog,
// takes the quick client's lobby route, ends the pending search and fires "GOTO_LOBBY".
#include "game/online/QuickSSSHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/OLBaseViewHelper.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace {

struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

} // namespace

TEST(QuickSSSHelper, GoingToTheLobbyClosesTheWaitTakesTheQuickRouteAndFiresTheLabel)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager(&mm);
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper(&dialogs);
    manager.SetViewHelper(&helper);
    Labels labels;
    {
        QuickSSSHelper quick(&manager);
        EXPECT_EQ(quick.GetState(), 0);
        EXPECT_EQ(quick.GetManager(), &manager);
        helper.ShowPleaseWait(false, nullptr);
        ASSERT_TRUE(helper.IsPleaseWaitOpen());
        quick.SetSearchPending(true);
        quick.GoToLobby();
        EXPECT_FALSE(helper.IsPleaseWaitOpen());
        EXPECT_EQ(manager.GetLobbyRoute(), QuickSSSHelper::kQuickClientRoute);
        EXPECT_FALSE(quick.IsSearchPending());
        EXPECT_TRUE(labels.fired.empty()) << "no label target yet";

        quick.SetLabelTarget(&labels);
        quick.GoToLobby();
        EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
    }
    // Gone, it no longer follows the manager: the manager's events reach nobody freed.
    manager.Notify(0, 0);
}

TEST(QuickSSSHelper, WithoutAManagerOnlyTheLabelIsFired)
{
    QuickSSSHelper quick(nullptr);
    ASSERT_EQ(quick.GetManager(), ONLINE::CXR_OnlineManager::GetInstance());
    if (quick.GetManager()) GTEST_SKIP() << "a process-wide manager is set";
    Labels labels;
    quick.SetLabelTarget(&labels);
    quick.FinishPendingDialog();
    quick.GoToLobby();
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
}
