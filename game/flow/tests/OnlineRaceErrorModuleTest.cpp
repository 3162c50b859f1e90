// The online error module of a running online race: errors pause the match while their
// dialog is open, joining errors are ignored, and only a network error leaves the race, as
// an error exit of the race controller unless another exit is under way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "game/flow/modules/OnlineRaceErrorModule.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/gamelib/tests/OnlineRaceSupport.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace online_race_error_test {

using Labels = std::vector<std::string>;

struct LabelLog : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.emplace_back(label.view()); }
    Labels fired;
};

// A running online match of two (the current race), an online manager whose errors the
// module handles, the dialogs going to a scripted dispatcher.
class OnlineRaceErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentRace = &rig.race;
        manager.SetViewHelper(&helper);
        module.SetDispatcher(&dialogs);
        module.Attach(&labels);
    }
    void TearDown() override { CurrentRace = nullptr; }
    void Report(int32_t code)
    {
        manager.ClearErrors();
        manager.ReportError(code, 0);
    }
    void Confirm() { module.GetResponse().SetResponse(ZUN::CObjectId("OK"), ZUN::GVariant()); }

    OnlineTest::OnlineRig rig{2, 0, 0};
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    LabelLog labels;
    OnlineRaceErrorModule module{&manager};
};

TEST_F(OnlineRaceErrorTest, AJoiningErrorNeitherPausesTheRaceNorShowsADialog)
{
    for (int32_t code : {40, 41}) {
        Report(code);
        EXPECT_FALSE(module.IsDialogOpen()) << code;
        EXPECT_FALSE(rig.race.IsOnlinePaused()) << code;
        EXPECT_TRUE(labels.fired.empty()) << code;
    }
}

TEST_F(OnlineRaceErrorTest, EachOtherErrorPausesTheMatchUntilConfirmedAndOnlyANetworkErrorLeaves)
{
    struct Case {
        int32_t code;
        bool endsWaitingNotice; // host and connection errors end the extra-time notice at once
        Labels labels;
    };
    const Case cases[] = {
        {42, true, {}},
        {46, false, {}},
        {38, false, {"ExitFromErrorLabel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        labels.fired.clear();
        ASSERT_TRUE(rig.race.StartExtraTime());
        ASSERT_TRUE(rig.race.IsExtraTimeRunning());
        const int stopped = rig.events.Count(RaceEvent_ExtraTimeStopped);

        Report(c.code);
        ASSERT_TRUE(module.IsDialogOpen());
        EXPECT_TRUE(dialogs.GetRequests().back().dialog.EqualsName("OL_DIALOG_ERROR"));
        EXPECT_TRUE(rig.race.IsOnlinePaused()) << "paused while the dialog is open";
        EXPECT_EQ(rig.race.IsExtraTimeRunning(), !c.endsWaitingNotice);
        EXPECT_TRUE(labels.fired.empty());

        Confirm();
        EXPECT_FALSE(rig.race.IsOnlinePaused()) << "the match runs on once confirmed";
        EXPECT_EQ(labels.fired, c.labels);
        // The kick resumes without the sound and so leaves the notice; the others end it.
        EXPECT_EQ(rig.race.IsExtraTimeRunning(), c.code == 46);
        EXPECT_EQ(rig.events.Count(RaceEvent_ExtraTimeStopped), stopped + (c.code == 46 ? 0 : 1));
        rig.race.StopExtraTime();
    }

    // A lost connection (the manager records an abandoned match itself, so its group is
    // driven directly): as a host error.
    labels.fired.clear();
    ASSERT_TRUE(rig.race.StartExtraTime());
    EXPECT_TRUE(module.ShowConnectionErrors());
    EXPECT_TRUE(rig.race.IsOnlinePaused());
    EXPECT_FALSE(rig.race.IsExtraTimeRunning());
    module.FireConnectionErrorLabel();
    EXPECT_FALSE(rig.race.IsOnlinePaused());
    EXPECT_TRUE(labels.fired.empty());
}

TEST_F(OnlineRaceErrorTest, ANetworkErrorMarksTheRaceControllersExitUnlessAnInvitationLeavesFirst)
{
    RaceMacroController controller(nullptr, 0);
    ASSERT_TRUE(controller.RegisterModule(&module));
    Report(38);
    Confirm();
    EXPECT_EQ(controller.GetExitKind(), RaceMacroController::kExitError);

    RaceMacroController invited(nullptr, 0);
    invited.OnInviteRequest();
    module.SetHandler(&invited);
    Report(38);
    Confirm();
    EXPECT_EQ(invited.GetExitKind(), RaceMacroController::kExitInvite);
    module.SetHandler(nullptr);
}

// The race controller's own module: registered as the race's error module, it hears the
// process's online manager only while the race state is active, and its network error
// leaves through the race flow as an error exit.
TEST_F(OnlineRaceErrorTest, TheRaceControllersOwnModuleHandlesErrorsWhileTheRaceStateIsActive)
{
    module.Detach();
    ONLINE::CXR_OnlineManager* process = ONLINE::CreateOnlineManager(std::make_unique<SessionTest::ScriptedMatchMaker>());
    ASSERT_NE(process, nullptr);
    process->SetViewHelper(&helper);
    auto report = [&](int32_t code) {
        process->ClearErrors();
        process->ReportError(code, 0);
    };
    {
        RaceMacroController controller(nullptr, 0);
        OnlineRaceErrorModule& own = controller.GetOnlineErrorModule();
        EXPECT_EQ(controller.GetModule<IErrorModule>(), &own);
        own.SetDispatcher(&dialogs);
        controller.SetLabelSink(&labels);

        report(38);
        EXPECT_FALSE(own.IsDialogOpen()) << "not active yet: the error is not the race's";
        controller.Activate();
        report(38);
        ASSERT_TRUE(own.IsDialogOpen());
        EXPECT_TRUE(rig.race.IsOnlinePaused());
        own.GetResponse().SetResponse(ZUN::CObjectId("OK"), ZUN::GVariant());
        EXPECT_EQ(labels.fired, Labels{"ExitFromErrorLabel"});
        EXPECT_EQ(controller.GetExitKind(), RaceMacroController::kExitError);

        controller.Deactivate();
        labels.fired.clear();
        report(38);
        EXPECT_FALSE(own.IsDialogOpen()) << "the race state left: the errors go elsewhere";
        EXPECT_TRUE(labels.fired.empty());
    }
    ONLINE::DestroyOnlineManager();
}

// A module made while a manager lived and never attached asks nothing of it when it goes
// (the address sanitizer sees a withdrawal from the freed manager).
TEST(OnlineRaceErrorModule, AModuleNeverAttachedLeavesTheManagerAlone)
{
    SessionTest::ScriptedMatchMaker mm;
    auto manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
    auto module = std::make_unique<OnlineRaceErrorModule>(manager.get());
    EXPECT_FALSE(module->IsAttached());
    manager.reset();
    module.reset();
}

TEST(OnlineRaceErrorModule, OutsideAnOnlineRaceNothingIsPausedAndTheModuleIsFoundAsTheErrorModule)
{
    CurrentRace = nullptr;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    OnlineRaceErrorModule module{&manager};
    EXPECT_FALSE(module.ShowJoinErrors());
    EXPECT_TRUE(module.ShowNetworkErrors()) << "the dialog is still shown";
    module.FireKickErrorLabel(); // no race: nothing to resume
    EXPECT_TRUE(module.GetTypeDescriptor()->IsA(IErrorModule::kType.GetId()));
}

} // namespace online_race_error_test
