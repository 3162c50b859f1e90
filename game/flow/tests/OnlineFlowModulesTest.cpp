// The online flow's modules: the error module's dialogs and recovery labels over a manager
// whose scripted match maker reports the errors, the invite and profile-change modules over
// a profile manager, and the online module's cycling step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fsm/FSMDescriptors.h"
#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/InviteModule.h"
#include "game/flow/modules/OnlineErrorModule.h"
#include "game/flow/modules/OnlineModule.h"
#include "game/flow/modules/ProfileChangeModule.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/dialogs/InputDialogBase.h"
#include "game/flow/states/DialogStateRows.h"
#include "game/flow/states/InternalVirtualKeyboardDialogState.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/FilePaths.h"

namespace online_flow_modules_test {

using Labels = std::vector<std::string>;

struct LabelLog : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.emplace_back(label.view()); }
    Labels fired;
};

std::string Param(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return std::string(p.second.GetStringRef().c_str());
    return "<none>";
}

// A manager over a scripted match maker, the error module attached to a label log, and the
// dialogs going to a scripted dispatcher.
class ErrorModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedMode = DB::GetOnlineConfig().m_iOnlineMode;
        manager.SetViewHelper(&helper);
        module.SetDispatcher(&dialogs);
        module.Attach(&labels);
    }
    void TearDown() override { DB::GetOnlineConfig().m_iOnlineMode = savedMode; }
    void Report(int32_t code, int32_t subcode)
    {
        manager.ClearErrors();
        manager.ReportError(code, subcode);
    }
    const ScriptedMessageDispatcher::Request& Last() const { return dialogs.GetRequests().back(); }
    void Answer(const char* answer)
    {
        module.GetResponse().SetResponse(ZUN::CObjectId(answer), ZUN::GVariant());
    }

    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    LabelLog labels;
    OnlineErrorModule module{&manager};
    int32_t savedMode = 0;
};

TEST(OnlineErrorTexts, OneTableOverCodesSubcodesAndTheSituation)
{
    using S = OnlineErrorModule::Situation;
    const S lobby{};
    const S race{false, false, true, 0};
    const S hostLobby{true, true, false, 0};
    const S hostRace2P{true, true, true, 104};
    const S hostLobby2P{true, true, false, 104};
    const S clientRace{true, false, true, 0};
    struct Case {
        int32_t code, subcode;
        S situation;
        const char* text;
    };
    const Case cases[] = {
        {40, 1, lobby, "DIALOG_OL_ROOM_FULL"},
        {41, 2, lobby, "DIALOG_OL_GAME_STARTED"},
        {40, 11, lobby, "DIALOG_OL_WRONG_PWD"},
        {40, 12, lobby, "DIALOG_OL_DLC_NEEDED"},
        {40, 14, lobby, "DIALOG_OL_KICKED_JOIN"},
        {40, 22, lobby, "DIALOG_OL_NEG_FAILED"},
        {40, 5, lobby, "DIALOG_OL_CANT_JOIN"},
        // Host dialog: by session and host flag, mode 104 and the race.
        {42, 0, lobby, "DIALOG_OL_HOST_CONN_LOST"},
        {42, 0, race, "DIALOG_OL_HOST_CONN_GAME"},
        {43, 0, clientRace, "DIALOG_OL_HOST_CONN_GAME"},
        {42, 0, hostLobby, "DIALOG_OL_HOST_ALONE"},
        {43, 0, hostRace2P, "DIALOG_OL_HOST_ALONE_2P"},
        {42, 0, hostLobby2P, "DIALOG_OL_HOST_ALONE_2PLOBB"},
        // Kick.
        {46, 13, lobby, "DIALOG_OL_KICKED"},
        {46, 14, lobby, "DIALOG_OL_KICKED_JOIN"},
        {46, 15, lobby, "DIALOG_OL_HOST_CONN_TIMEOUT"},
        {46, 1, lobby, "DIALOG_OL_HOST_CONN_LOST"},
        // Network.
        {38, 3, lobby, "DIALOG_OL_NETWORK_ERROR"},
        {38, 3, race, "DIALOG_OL_NETWORK_ERROR_GAME"},
        {44, 13, lobby, "DIALOG_OL_KICKED"},
        {38, 21, lobby, "DIALOG_OL_SHA1_FAILED"},
        {38, 22, lobby, "DIALOG_OL_FIREWALL_CONNECTION"},
        {38, 23, lobby, "DIALOG_OL_ALREADY_SIGNIN"},
        {45, 9, lobby, "DIALOG_OL_GS_CONN_LOST"},
        {45, 9, race, "DIALOG_OL_GS_CONN_LOST_GAME"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(OnlineErrorModule::DialogText(c.code, c.subcode, c.situation), c.text) << c.code << "/" << c.subcode;
}

TEST_F(ErrorModuleTest, AnErrorBecomesOneDialogAndItsOkFiresTheGroupsLabel)
{
    helper.ShowPleaseWait(false, nullptr);
    ASSERT_TRUE(helper.IsPleaseWaitOpen());
    Report(40, 1);
    ASSERT_EQ(dialogs.GetOpenCount(), 1u) << "the please-wait dialog made way for the error";
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_ERROR"));
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_ROOM_FULL");
    ASSERT_EQ(Last().expected.size(), 1u);
    EXPECT_TRUE(Last().expected[0].EqualsName("OK"));
    EXPECT_FALSE(manager.IsErrorReportingEnabled()) << "no other error while the player reads it";
    EXPECT_EQ(module.GetCurrentError().m_iCode, 40);
    EXPECT_TRUE(labels.fired.empty());

    // From the search results, a join error goes back to the search.
    manager.SetLobbyRoute(1);
    Answer("OK");
    EXPECT_EQ(labels.fired, (Labels{"Managable_ErrorSearch_Label"}));
    EXPECT_FALSE(module.IsDialogOpen());
    EXPECT_EQ(module.GetCurrentError().m_iCode, 37);
    EXPECT_TRUE(manager.IsErrorReportingEnabled());
}

TEST_F(ErrorModuleTest, EachGroupsOkFiresItsRecoveryLabel)
{
    struct Case {
        int32_t code, route;
        const char* label;
    };
    // (An abandoned match, 43, is the session's to record: its label is checked below.)
    const Case cases[] = {{40, 5, "Managable_ErrorFriends_Label"}, {41, 2, "Managable_Error_Label"},
                          {42, 0, "Managable_Error_Label"},        {46, 0, "Managable_Error_Label"},
                          {38, 0, "MM_Error_Label"}};
    for (const Case& c : cases) {
        labels.fired.clear();
        manager.SetLobbyRoute(c.route);
        Report(c.code, 0);
        ASSERT_TRUE(module.IsDialogOpen()) << c.code;
        Answer("OK");
        EXPECT_EQ(labels.fired, (Labels{c.label})) << c.code;
    }
    labels.fired.clear();
    module.FireConnectionErrorLabel();
    EXPECT_EQ(labels.fired, (Labels{"Managable_Error_Label"}));
}

// The shipped online flow read from the sample's files into `factory`; null when it is not
// there.
const Descriptor* LoadShippedOnlineFlow(CFSMFactory& factory)
{
    {
        FlowTest::ParseXml parse;
        const std::string saved = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        EXPECT_TRUE(factory.LoadDescriptorFile(QEL_SAMPLE_FILES "/Data/FSM/OnlineGameModeConf.xml"));
        ZUN::SetInstallRoot(saved.c_str());
    }
    return factory.FindFSMDescriptor("OnlineGameModeConf");
}

// Every recovery label the module fires, confirmed, is a jump of the shipped online flow to
// one of its states: a join refused goes back to the page it was tried from (the search
// results, the friends list, else the main page), a match lost to the main page, and the
// online service lost leaves the mode.
TEST_F(ErrorModuleTest, EveryRecoveryLabelIsAJumpOfTheShippedOnlineFlow)
{
    auto factory = FlowTest::MakeFactory();
    const Descriptor* flow = LoadShippedOnlineFlow(*factory);
    ASSERT_NE(flow, nullptr);
    // The flow's jumps (label name to state name) and its states.
    std::map<std::string, std::string> jumps;
    std::set<std::string> states;
    for (size_t i = 0; i < flow->GetChildCount(); ++i) {
        const Descriptor* child = flow->GetChild(i);
        ZUN::CObjectId kind;
        child->GetTypeId(kind);
        if (kind == kStateDescriptorKind) states.insert(child->GetName().c_str());
        if (kind != kLabelDescriptorKind) continue;
        ZUN::CGrowableArray<ZUN::TString> target;
        child->FindValues("StateName", target);
        if (target.Count() == 1) jumps[child->GetName().c_str()] = target[0].c_str();
    }
    struct Case {
        int32_t code, route;
        const char* state;
    };
    const Case cases[] = {
        {40, 1, "OnlineAvailableMatches"}, {40, 5, "OnlineFriends"}, {41, 5, "OnlineFriends"},
        {40, 2, "OnlineMainPage"},         {42, 0, "OnlineMainPage"}, {46, 0, "OnlineMainPage"},
        {38, 0, "Leave"},                  {44, 0, "Leave"},
    };
    for (const Case& c : cases) {
        labels.fired.clear();
        manager.SetLobbyRoute(c.route);
        Report(c.code, 0);
        ASSERT_TRUE(module.IsDialogOpen()) << c.code;
        Answer("OK");
        ASSERT_EQ(labels.fired.size(), 1u) << c.code;
        const auto jump = jumps.find(labels.fired[0]);
        ASSERT_NE(jump, jumps.end()) << labels.fired[0] << " (error " << c.code << ") is no jump of the flow";
        EXPECT_EQ(jump->second, c.state) << labels.fired[0];
        EXPECT_EQ(states.count(jump->second), 1u) << jump->second << " is no state of the flow";
    }
}

// The friends list's join and its empty password both bring up the keyboard for the match's
// password over the list, whose answers go back to the list's page.
TEST(ShippedOnlineFlow, TheFriendsListsJoinAndEmptyPasswordAskThePasswordOnTheKeyboard)
{
    auto factory = FlowTest::MakeFactory();
    const Descriptor* flow = LoadShippedOnlineFlow(*factory);
    ASSERT_NE(flow, nullptr);
    auto values = [&](const char* child, const char* property) {
        std::vector<std::string> out;
        for (size_t i = 0; i < flow->GetChildCount(); ++i) {
            if (flow->GetChild(i)->GetName() != child) continue;
            ZUN::CGrowableArray<ZUN::TString> found;
            flow->GetChild(i)->FindValues(property, found);
            for (const ZUN::TString& value : found) out.emplace_back(value.c_str());
        }
        return out;
    };
    const std::vector<std::string> friends = values("OnlineFriends", "Transition");
    for (const char* route : {"JOIN_FRIEND,FriendPassword", "EMPTY_PWD,FriendPassword", "BACK,OnlineMainPage"})
        EXPECT_EQ(std::count(friends.begin(), friends.end(), route), 1) << route;
    EXPECT_EQ(values("FriendPassword", "ResponseBinding"),
              (std::vector<std::string>{"Text_Entered,OL_PASS_GOT_TEXT", "Abort,OL_PASS_CANCEL"}));
    GameFlow::RegisterDialogStateCreators(*factory);
    FlowTest::FlowPtr built(factory->CreateFSM("OnlineGameModeConf", nullptr, nullptr));
    ASSERT_NE(built, nullptr);
    State* keyboard = built->FindState("FriendPassword");
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId("InternalVirtualKeyboardDialogState")));
    EXPECT_TRUE(keyboard->HasFlag(State::kDialogState)) << "shown over the list, which stays";
}

// The lobby's host selection leads through the single stage's rally and stage pages and back:
// the controller's "SELECT_RALLY" opens the rallies, its "SELECT_STAGE" the stages, a rally
// picked opens its stages and a stage picked brings the lobby again; each page's back goes a
// page back. Every route ends on a state of the flow, and the pages are the rally and stage
// pages with their own controllers.
TEST(ShippedOnlineFlow, TheLobbysHostSelectionGoesThroughTheRallyAndStagePagesBackToTheLobby)
{
    auto factory = FlowTest::MakeFactory();
    const Descriptor* flow = LoadShippedOnlineFlow(*factory);
    ASSERT_NE(flow, nullptr);
    auto values = [&](const std::string& child, const char* property) {
        std::vector<std::string> out;
        for (size_t i = 0; i < flow->GetChildCount(); ++i) {
            if (flow->GetChild(i)->GetName() != child.c_str()) continue;
            ZUN::CGrowableArray<ZUN::TString> found;
            flow->GetChild(i)->FindValues(property, found);
            for (const ZUN::TString& value : found) out.emplace_back(value.c_str());
        }
        return out;
    };
    struct Case {
        const char* state;
        const char* label;
        const char* target;
    };
    const Case cases[] = {
        {"OnlineLobby", "SELECT_RALLY", "OnlineRallySel"},   {"OnlineLobby", "SELECT_STAGE", "OnlineStageSel"},
        {"OnlineRallySel", "RALLY_SELECTED", "OnlineStageSel"}, {"OnlineRallySel", "BACK", "OnlineLobby"},
        {"OnlineRallySel", "MATCH_RALLY_SELECTED", "OnlineLobby"},
        {"OnlineStageSel", "STAGE_SELECTED", "OnlineLobby"},  {"OnlineStageSel", "BACK", "OnlineRallySel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.label);
        const std::vector<std::string> routes = values(c.state, "Transition");
        std::vector<std::string> targets;
        for (const std::string& route : routes)
            if (route.rfind(std::string(c.label) + ",", 0) == 0) targets.push_back(route.substr(route.find(',') + 1));
        EXPECT_EQ(targets, std::vector<std::string>{c.target});
        EXPECT_FALSE(values(c.target, "View").empty()) << c.target << " is no page state of the flow";
    }
    EXPECT_EQ(values("OnlineRallySel", "View")[0], "0,RallySel,RallySelectionController");
    EXPECT_EQ(values("OnlineStageSel", "View")[0], "0,StageSel,StageSelectionController");
}

// The keyboard answers its confirm with "Text_Entered" and the typed text and its back with
// "Abort": the password state of the shipped flow binds those answers, so that the page
// hears the password typed (or an empty one) and the cancel; an answer the keyboard never
// gives would leave the keyboard's confirm and back without effect.
TEST(ShippedOnlineFlow, TheFriendsPasswordStateTakesTheKeyboardsOwnAnswers)
{
    auto factory = FlowTest::MakeFactory();
    const Descriptor* flow = LoadShippedOnlineFlow(*factory);
    ASSERT_NE(flow, nullptr);
    RecordingFlow machine;
    InternalVirtualKeyboardDialogState password(&machine, "FriendPassword", nullptr);
    for (size_t i = 0; i < flow->GetChildCount(); ++i) {
        if (flow->GetChild(i)->GetName() != "FriendPassword") continue;
        ZUN::CGrowableArray<ZUN::TString> found;
        flow->GetChild(i)->FindValues("ResponseBinding", found);
        for (const ZUN::TString& value : found) password.AddResponseBinding(PropertyStringList32(value.c_str()));
    }
    ASSERT_FALSE(password.GetBindings().empty());
    ScriptedMessageDispatcher keyboard;
    IMessageDispatcher* previous = GetMessageDispatcher();
    SetMessageDispatcher(&keyboard);
    struct Case {
        ZUN::CObjectId answer;
        ZUN::GVariant value;
        const char* label;
    };
    const Case cases[] = {{InputDialogBase::kTextEntered, ZUN::GVariant::FromWideText(u"forest"), "OL_PASS_GOT_TEXT,forest"},
                          {InputDialogBase::kTextEntered, ZUN::GVariant::FromWideText(u""), "OL_PASS_GOT_TEXT,"},
                          {InputDialogBase::kAbort, ZUN::GVariant(), "OL_PASS_CANCEL"}};
    for (const Case& c : cases) {
        machine.returned.clear();
        password.Enter();
        password.GetResponse().SetResponse(c.answer, c.value);
        password.Update();
        EXPECT_EQ(machine.returned, (std::vector<std::string>{c.label})) << c.label;
        password.Exit();
    }
    SetMessageDispatcher(previous);
    EXPECT_TRUE(machine.labels.empty()) << "the answers go back to the list, not to the flow";
}

TEST_F(ErrorModuleTest, ASecondErrorClosesTheFirstDialogBeforeItsOwnIsPosted)
{
    Report(46, 13);
    ASSERT_TRUE(module.IsDialogOpen());
    const uint64_t first = module.GetDialogRequest();
    manager.EnableErrorReporting(true);
    Report(38, 22);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open) << "the first dialog is closed";
    EXPECT_TRUE(dialogs.GetRequests()[1].open);
    EXPECT_NE(module.GetDialogRequest(), first);
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_FIREWALL_CONNECTION");
    EXPECT_TRUE(labels.fired.empty()) << "closing the first is no answer";
    Answer("OK");
    EXPECT_EQ(labels.fired, (Labels{"MM_Error_Label"})) << "the label of the error shown";
}

TEST_F(ErrorModuleTest, TheConfirmedErrorIsForgottenWhileAnotherReportedUnderItsNoticeIsStillTold)
{
    using Pair = ONLINE::OnlineErrorPair;
    // A wrong password: the pages read it while its notice is up; confirmed, it is gone.
    manager.SetLobbyRoute(1);
    Report(40, 11);
    ASSERT_TRUE(module.IsDialogOpen());
    EXPECT_EQ(manager.GetError(), (Pair{40, 11})) << "still read while the notice is up";
    Answer("OK");
    EXPECT_EQ(labels.fired, (Labels{"Managable_ErrorSearch_Label"}));
    EXPECT_FALSE(manager.GetError().IsSet()) << "a retry finds no error left";
    EXPECT_FALSE(manager.HasError());
    manager.Update(0.01f);
    EXPECT_EQ(dialogs.GetRequests().size(), 1u) << "nothing more to tell";

    // The same refusal again under its notice is that notice: it is not told a second time.
    Report(40, 11);
    manager.ReportError(40, 11);
    manager.Update(0.01f);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u) << "held back while the notice is up";
    Answer("OK");
    manager.Update(0.01f);
    EXPECT_EQ(dialogs.GetRequests().size(), 2u) << "no second notice, nor one for an error that is gone";
    EXPECT_FALSE(manager.GetError().IsSet());

    // A kick under the refusal's notice is not the error answered: it stays and is told.
    Report(40, 11);
    manager.ReportError(46, 13);
    Answer("OK");
    EXPECT_EQ(manager.GetError(), (Pair{46, 13}));
    manager.Update(0.01f);
    ASSERT_EQ(dialogs.GetRequests().size(), 4u) << "told once the reporting is back";
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_KICKED");
    Answer("OK");
    EXPECT_FALSE(manager.GetError().IsSet());

    // A notice closed without the player's confirmation forgets nothing.
    Report(42, 0);
    Answer("CLOSED_RESPONSE");
    EXPECT_EQ(manager.GetError(), (Pair{42, 0}));
}

TEST_F(ErrorModuleTest, AnAnswerOtherThanOkFiresNothingAndResets)
{
    Report(42, 0);
    ASSERT_TRUE(module.IsDialogOpen());
    Answer("WAITING_RESPONSE");
    EXPECT_TRUE(module.IsDialogOpen()) << "waiting is no answer";
    Answer("CLOSED_RESPONSE");
    EXPECT_TRUE(labels.fired.empty());
    EXPECT_FALSE(module.IsDialogOpen());
    EXPECT_EQ(module.GetCurrentError().m_iCode, 37);
    EXPECT_TRUE(manager.IsErrorReportingEnabled());
    // A later answer to the closed dialog is nobody's.
    Answer("OK");
    EXPECT_TRUE(labels.fired.empty());
}

TEST_F(ErrorModuleTest, DisabledOrDetachedTheModuleShowsNothing)
{
    module.Disable();
    Report(40, 1);
    EXPECT_TRUE(dialogs.GetRequests().empty());
    module.Enable();
    module.Detach();
    Report(40, 1);
    EXPECT_TRUE(dialogs.GetRequests().empty());
    module.FireHostErrorLabel();
    EXPECT_TRUE(labels.fired.empty()) << "no label without a target";
    module.Attach(&labels);
    EXPECT_TRUE(module.IsEnabled());
    Report(40, 1);
    EXPECT_EQ(dialogs.GetOpenCount(), 1u);
}

// A race variant that takes the errors straight to the labels.
struct LabelOnlyModule : OnlineErrorModule {
    using OnlineErrorModule::OnlineErrorModule;
    bool ShowKickErrors() override { return false; }
};

TEST(OnlineErrorModuleVariant, AGroupNotShownGoesStraightToItsLabelAndTheModuleClosesItsDialogWhenItGoes)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    LabelLog labels;
    {
        LabelOnlyModule module(&manager);
        module.SetDispatcher(&dialogs);
        module.Attach(&labels);
        manager.ReportError(46, 13);
        EXPECT_TRUE(dialogs.GetRequests().empty());
        EXPECT_EQ(labels.fired, (Labels{"Managable_Error_Label"}));
        manager.ClearErrors();
        manager.ReportError(40, 2);
        EXPECT_EQ(dialogs.GetOpenCount(), 1u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "closed with the module";
    EXPECT_EQ(manager.GetObserverCount(), 0u) << "its listener is gone from the manager";
}

// A controller that counts what reaches it.
struct CountingController : CMacroController {
    void OnProfileChange() override { ++profileChanges; }
    void OnInviteRequest() override { ++invites; }
    int profileChanges = 0;
    int invites = 0;
};

// A module that is no controller, handed where a controller is asked for.
struct NotAController : CMacroController {
    const ZUN::TypeDescriptor& GetType() const override { return kOther; }
    static constexpr ZUN::TypeDescriptor kOther{"NotAController", nullptr};
};

// The invitation's side of the profiles: a recording stand-in.
struct RecordingInvites : IInviteProfiles {
    bool HasPlayer(int32_t index) const override { return index >= 0 && index < 2; }
    int32_t GetActivePlayerIndex() const override { return active; }
    void CopyInviteData(uint8_t (&destination)[kInviteDataSize]) const override
    {
        for (uint32_t i = 0; i < kInviteDataSize; ++i) destination[i] = uint8_t(i * 7 + 1);
    }
    void AcceptInvite() override { ++accepted; }
    void DropInvite() override { ++dropped; }
    bool IsInviteForOtherPlayer() const override { return false; }
    int32_t active = 0;
    int accepted = 0;
    int dropped = 0;
};

// A manager that takes the invitations whose first byte it is told for its match, and keeps
// what it was asked about.
struct MatchingManager : ONLINE::OnlineManagerBase {
    using OnlineManagerBase::OnlineManagerBase;
    bool IsInvitationForThisMatch(const void* invitation) const override
    {
        ++asked;
        return static_cast<const uint8_t*>(invitation)[0] == matchByte;
    }
    uint8_t matchByte = 1;
    mutable int asked = 0;
};

class InviteProfilesTest : public ::testing::Test {
protected:
    void SetUp() override { profiles.Initialize(3712, 13677); }
    CXR_ProfileMng profiles;
    RecordingInvites invites;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase online{&mm};
    CountingController controller;
};

TEST_F(InviteProfilesTest, AnInviteWhileBlockedWaitsForUnblockAndReachesTheHandlerOnce)
{
    InviteModule module(&profiles, &invites, &online);
    module.SetHandler(&controller);
    EXPECT_TRUE(module.IsBlocked()) << "blocked until a phase lets it through";
    EXPECT_TRUE(profiles.Notify(InviteModule::kInviteReceived, 1));
    EXPECT_TRUE(module.IsPending());
    EXPECT_EQ(controller.invites, 0);
    EXPECT_EQ(module.GetInvitedIndex(), 1);
    EXPECT_EQ(module.GetInvitingIndex(), 0);
    // The invitation's bytes are kept whole, as given.
    for (uint32_t i : {0u, 513u, IInviteProfiles::kInviteDataSize - 1})
        EXPECT_EQ(module.GetInviteData()[i], uint8_t(i * 7 + 1)) << i;

    module.Unblock();
    EXPECT_EQ(controller.invites, 1);
    EXPECT_FALSE(module.IsPending());
    module.Block();
    module.Unblock();
    EXPECT_EQ(controller.invites, 1) << "once";
    EXPECT_EQ(invites.accepted, 0);
}

TEST_F(InviteProfilesTest, AWithdrawnOrUnknownPlayersInviteAndADisabledModuleReachNoOne)
{
    InviteModule module(&profiles, &invites, &online);
    module.SetHandler(&controller);
    profiles.Notify(InviteModule::kInviteReceived, 0);
    profiles.Notify(InviteModule::kInviteWithdrawn, 0);
    module.Unblock();
    EXPECT_EQ(controller.invites, 0) << "withdrawn";
    module.Block();
    profiles.Notify(InviteModule::kInviteReceived, 3);
    EXPECT_EQ(invites.dropped, 1) << "no profile for that player: dropped";
    EXPECT_FALSE(module.IsPending());
    profiles.Notify(InviteModule::kInviteReceived, 0);
    module.Disable();
    profiles.Notify(InviteModule::kInviteReceived, 0);
    module.Unblock();
    EXPECT_EQ(controller.invites, 0) << "disabled: the pending invite is dropped and new ones ignored";
}

TEST_F(InviteProfilesTest, AnInviteToTheMatchJoinedIsAcceptedAtOnceForTheActivePlayerOnly)
{
    MatchingManager matching{&mm};
    InviteModule module(&profiles, &invites, &matching);
    module.SetHandler(&controller);
    module.Unblock();

    // Not logged in: the manager is not asked, the controller decides.
    profiles.Notify(InviteModule::kInviteReceived, 0);
    EXPECT_EQ(matching.asked, 0);
    EXPECT_EQ(controller.invites, 1);
    EXPECT_EQ(invites.accepted, 0);

    matching.SetLoginLevel(3);
    struct Case {
        const char* what;
        int32_t invited;
        uint8_t matchByte;
        int accepted;
        int handled;
    };
    const Case cases[] = {
        {"the match joined, the active player", 0, 1, 1, 0},
        {"the match joined, another player", 1, 1, 0, 1},
        {"another match", 0, 2, 0, 1},
    };
    for (const Case& c : cases) {
        invites.accepted = 0;
        controller.invites = 0;
        matching.matchByte = c.matchByte;
        profiles.Notify(InviteModule::kInviteReceived, c.invited);
        EXPECT_EQ(invites.accepted, c.accepted) << c.what;
        EXPECT_EQ(controller.invites, c.handled) << c.what;
        EXPECT_FALSE(module.IsPending()) << c.what;
    }
    matching.SetLoginLevel(0);

    // The plain manager takes no invitation for its match.
    ONLINE::OnlineManagerBase plain{&mm};
    plain.SetLoginLevel(3);
    EXPECT_FALSE(plain.IsInvitationForThisMatch(module.GetInviteData()));
    plain.SetLoginLevel(0);
}

TEST_F(InviteProfilesTest, AHandlerNotDerivedFromTheMacroControllerBecomesNull)
{
    InviteModule invite(&profiles, &invites, &online);
    ProfileChangeModule profile(&profiles);
    NotAController other;
    invite.SetHandler(&controller);
    invite.SetHandler(&other);
    EXPECT_EQ(invite.GetHandler(), nullptr);
    profile.SetHandler(&controller);
    profile.SetHandler(&other);
    EXPECT_EQ(profile.GetHandler(), nullptr);

    invite.SetHandler(&controller);
    EXPECT_EQ(invite.ClearHandler(&other), &controller) << "another controller is not forgotten";
    EXPECT_EQ(invite.GetHandler(), &controller);
    EXPECT_EQ(invite.ClearHandler(&controller), &controller);
    EXPECT_EQ(invite.GetHandler(), nullptr);
}

TEST_F(InviteProfilesTest, ASignInChangeWaitsWhileBlockedAndReachesTheHandlerOnce)
{
    ProfileChangeModule module(&profiles);
    module.SetHandler(&controller);
    profiles.Notify(ProfileChangeModule::kActiveProfileChanged, 0);
    EXPECT_TRUE(module.IsProfileChangePending());
    EXPECT_EQ(controller.profileChanges, 0);
    module.Unblock();
    EXPECT_EQ(controller.profileChanges, 1);
    EXPECT_FALSE(module.IsProfileChangePending());

    // Another player's sign-in reaches no one's profile change.
    profiles.Notify(0x1, 2);
    EXPECT_EQ(controller.profileChanges, 1);
    EXPECT_FALSE(module.IsOtherChangePending());

    EXPECT_FALSE(module.Disable());
    profiles.Notify(ProfileChangeModule::kActiveProfileChanged, 0);
    EXPECT_FALSE(module.IsProfileChangePending()) << "disabled";
    module.Enable();
    module.Block();
    profiles.Notify(ProfileChangeModule::kActiveProfileChanged, 0);
    EXPECT_TRUE(module.IsProfileChangePending());
    module.Disable();
    module.Unblock();
    EXPECT_EQ(controller.profileChanges, 1) << "disabling drops what waited";
}

TEST(OnlineModuleSteps, TheStepCyclesThroughFourValuesBothWays)
{
    OnlineModule module;
    EXPECT_EQ(module.NextStep(3), 0);
    EXPECT_EQ(module.PreviousStep(0), 3);
    EXPECT_EQ(module.NextStep(1), 2);
    EXPECT_EQ(module.PreviousStep(2), 1);
    EXPECT_EQ(module.GetStep(), 0);
    for (int32_t expected : {1, 2, 3, 0}) EXPECT_EQ(module.AdvanceStep(), expected);
    EXPECT_EQ(module.GetStep(), 0);
    EXPECT_EQ(module.GetSessionState(), 0) << "no session";
    EXPECT_FALSE(module.IsHost());
}

} // namespace online_flow_modules_test
