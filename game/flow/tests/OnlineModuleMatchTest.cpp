// The online module's match set-up over a manager whose scripted match maker holds the
// session: the match options the menus change while no session runs, the manager started
// with a match, the session's attributes set by the host, the local player's car sent to the
// session, and the online mode byte. The shipped match template and the sample database are
// read as the game reads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/OnlineModule.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"

namespace online_module_match_test {

// Drives an OnlineModule over a real manager and a scripted match maker, checking the module's
// return values against what reaches the manager, the session, the database configuration and the
// list of sent messages. SetMatchSetting writes to the module's own options while there is no
// session and to the session's match data once there is one, so cases that need a session call
// ReachLobby first. The derived fixture adds the sample database, where a driver's roster car is
// looked up. Sent messages pile up in the match maker, so cases clear them before the step they
// count.
struct SessionEvents : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
    std::vector<int32_t> events;
};

class OnlineModuleMatch : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        // The configuration outlives the fixture and one case writes the mode, so the old value is
        // kept here and put back in TearDown.
        savedMode = DB::GetOnlineConfig().m_iOnlineMode;
        // Made once the shipped template can be read: the manager's descriptions take its shape.
        manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
        module.Bind(nullptr, manager.get());
    }
    void TearDown() override
    {
        // Bind was given a plain pointer, and the module, a member, outlives the manager reset on
        // the next step. Unbinding first leaves it no pointer to a destroyed manager.
        module.Bind(nullptr, nullptr);
        manager.reset();
        DB::GetOnlineConfig().m_iOnlineMode = savedMode;
        ShippedMatchDataFixture::TearDown();
    }
    // Plays the match maker's part up to the lobby: two players, then the creating state for a
    // host or the joining state for a client, then the lobby. The last AddPlayer argument is host
    // for one player and !host for the other, so exactly one carries it in either role. Callers
    // check the returned session for null.
    ONLINE::OnlineSessionBase* ReachLobby(bool host)
    {
        mm.host = host;
        mm.AddPlayer(0x10, true, host);
        mm.AddPlayer(0x21, false, !host);
        // The match maker's own state changes before the manager is told, so both agree if it is
        // read during the call.
        mm.state = host ? ONLINE::OnlineManagerBase::kMMCreating : ONLINE::OnlineManagerBase::kMMJoining;
        manager->OnStateChanged(mm.state);
        mm.state = ONLINE::OnlineManagerBase::kMMLobby;
        manager->OnStateChanged(mm.state);
        return manager->GetSession();
    }
    size_t SentWithId(uint8_t id) const
    {
        size_t n = 0;
        // The first byte of a message is its id. The empty check comes first because an empty
        // message has no byte 0 to read.
        for (const auto& s : mm.sent) n += !s.bytes.empty() && s.bytes[0] == id ? 1 : 0;
        return n;
    }

    // Declared before the manager, which is built on its address; members are destroyed in reverse
    // order, so the match maker goes last.
    SessionTest::ScriptedMatchMaker mm;
    std::unique_ptr<ONLINE::CXR_OnlineManager> manager;
    OnlineModule module;
    int32_t savedMode = 0;
};

TEST_F(OnlineModuleMatch, WithoutASessionAnOptionTakesAValueOfItsOwnKindAndANewTrackStartsTheManagerAgain)
{
    ONLINE::MatchData* options = module.GetMatchSettings();
    ASSERT_NE(options, nullptr);
    // Fatal on purpose: the loop below dereferences this child.
    ASSERT_NE(options->GetRoot().FindChild("maxplayers"), nullptr) << "the shipped template was read";

    EXPECT_TRUE(module.SetMatchSetting("maxplayers", ZUN::GVariant::FromUInt(6), 0));
    EXPECT_EQ(options->GetInt("maxplayers"), 6);
    EXPECT_EQ(manager->GetState(), 0) << "only a new track starts the manager again";

    struct Refused {
        const char* what;
        const char* name;
        ZUN::GVariant value;
    };
    const Refused refused[] = {
        {"an unknown name", "weather", ZUN::GVariant::FromUInt(1)},
        {"text for a number", "maxplayers", ZUN::GVariant::FromText("8")},
        {"a signed number for an unsigned one", "maxplayers", ZUN::GVariant::FromInt(8)},
    };
    // Two of the refused values carry 8 while the option holds 6, so a value written or converted
    // despite the refusal would show in the number or in the type.
    for (const Refused& r : refused) {
        EXPECT_FALSE(module.SetMatchSetting(r.name, r.value, 0)) << r.what;
        EXPECT_EQ(options->GetInt("maxplayers"), 6) << r.what;
        EXPECT_EQ(options->GetRoot().FindChild("maxplayers")->GetValue().GetType(), ZUN::GVariant::kUInt) << r.what;
    }
    EXPECT_EQ(options->GetRoot().FindChild("weather"), nullptr) << "no option is added";

    EXPECT_TRUE(module.SetMatchSetting("track", ZUN::GVariant::FromUInt(0x1234u), 0));
    EXPECT_EQ(manager->GetState(), 2);
    // The hosted match has the new track and also the 6 players set earlier, which shows that the
    // whole set of options is handed over and not the track alone.
    EXPECT_EQ(manager->GetHostedMatch().GetInt("track"), 0x1234);
    EXPECT_EQ(manager->GetHostedMatch().GetInt("maxplayers"), 6);
}

TEST_F(OnlineModuleMatch, StartingOnlineHandsTheManagerTheMatchAndRestartingHandsItTheOptions)
{
    ONLINE::MatchData match;
    match.m_iMatchType = ONLINE::MatchData::kTypeChampionship;
    match.m_iKind = ONLINE::MatchData::kKindHosted;
    ASSERT_TRUE(match.SetUInt("numstages", 3));
    module.StartOnline(match);
    EXPECT_EQ(manager->GetState(), 2);
    EXPECT_EQ(manager->GetHostedMatch().m_iMatchType, ONLINE::MatchData::kTypeChampionship);
    EXPECT_EQ(manager->GetHostedMatch().m_iKind, ONLINE::MatchData::kKindHosted);
    EXPECT_EQ(manager->GetHostedMatch().GetInt("numstages"), 3);

    // Back to 0, so that the 2 checked below can only come from RestartOnline; setting numstages
    // does not start the manager.
    manager->SetState(0);
    ASSERT_TRUE(module.SetMatchSetting("numstages", ZUN::GVariant::FromUInt(5), 0));
    module.RestartOnline();
    EXPECT_EQ(manager->GetState(), 2);
    // The championship type is gone and numstages went from 3 to 5: the options replace the
    // earlier match instead of being merged into it.
    EXPECT_EQ(manager->GetHostedMatch().m_iMatchType, ONLINE::MatchData::kTypeNone);
    EXPECT_EQ(manager->GetHostedMatch().GetInt("numstages"), 5);

    // Without a manager nothing is started, nothing is set.
    OnlineModule alone;
    alone.StartOnline(match);
    alone.RestartOnline();
    EXPECT_EQ(alone.GetMatchSettings(), nullptr);
    EXPECT_FALSE(alone.SetMatchSetting("numstages", ZUN::GVariant::FromUInt(2), 0));
}

TEST_F(OnlineModuleMatch, WithASessionTheHostSetsTheAttributeAndANotifyingSetTellsEveryPlayer)
{
    ONLINE::OnlineSessionBase* session = ReachLobby(true);
    ASSERT_NE(session, nullptr);
    SessionEvents events;
    session->AddObserver(&events);
    const int32_t optionBefore = module.GetMatchSettings()->GetInt("damage");

    // Messages sent on the way to the lobby are dropped, so the counts below start from zero.
    mm.sent.clear();
    EXPECT_TRUE(module.SetMatchSetting("damage", ZUN::GVariant::FromUInt(2), 0));
    EXPECT_EQ(session->GetMatchData().GetInt("damage"), 2);
    EXPECT_EQ(SentWithId(ONLINE::kMsgMatchData), 0u) << "flags 0: nobody is told";
    EXPECT_TRUE(events.events.empty());

    // The last argument is now 1: the same call also sends one match data message and raises one
    // event.
    EXPECT_TRUE(module.SetMatchSetting("damage", ZUN::GVariant::FromUInt(1), 1));
    EXPECT_EQ(session->GetMatchData().GetInt("damage"), 1);
    EXPECT_EQ(SentWithId(ONLINE::kMsgMatchData), 1u);
    EXPECT_EQ(events.events, (std::vector<int32_t>{ONLINE::OnlineSessionBase::kEventMatchDataChanged}));

    EXPECT_FALSE(module.SetMatchSetting("damage", ZUN::GVariant::FromText("1"), 1)) << "another kind";
    // Still 1 from the set before, as the list was not cleared: the refused value sent nothing
    // although it asked to notify.
    EXPECT_EQ(SentWithId(ONLINE::kMsgMatchData), 1u);
    EXPECT_EQ(module.GetMatchSettings()->GetInt("damage"), optionBefore) << "the options stay for the next match";
    EXPECT_EQ(manager->GetState(), 0) << "a session's track does not start the manager again";
    // The observer is a local of this test, while the manager and its session last until TearDown.
    session->RemoveObserver(&events);
}

TEST_F(OnlineModuleMatch, AClientSetsNoAttribute)
{
    ONLINE::OnlineSessionBase* session = ReachLobby(false);
    ASSERT_NE(session, nullptr);
    const int32_t before = session->GetMatchData().GetInt("damage");
    mm.sent.clear();
    // Notifying is asked for, so the refusal has to prevent both the write and the message.
    EXPECT_FALSE(module.SetMatchSetting("damage", ZUN::GVariant::FromUInt(2), 1));
    EXPECT_EQ(session->GetMatchData().GetInt("damage"), before);
    EXPECT_EQ(SentWithId(ONLINE::kMsgMatchData), 0u);
}

TEST_F(OnlineModuleMatch, TheOnlineModeIsTheConfigurationsByte)
{
    // Two values, so a configuration that already held one of them cannot pass by itself.
    for (uint8_t mode : {uint8_t(101), uint8_t(104)}) {
        module.SetOnlineConfigByte(mode);
        EXPECT_EQ(DB::GetOnlineConfig().m_iOnlineMode, mode);
        EXPECT_EQ(module.GetOnlineConfigByte(), mode);
    }
}

// The sample database's official roster pairs each driver with his car.
class OnlineModulePlayerCar : public OnlineModuleMatch {
protected:
    void SetUp() override
    {
        OnlineModuleMatch::SetUp();
        // The sample's path is the disk's: read from the disk's root, then back to the sample.
        ZUN::SetInstallRoot("/");
        const std::string files = containerstest::SampleFiles();
        DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
        // Put back before the check below, so that a failed load does not leave the root at the
        // disk's for later tests.
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        ASSERT_NE(db, nullptr);
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
    }
    // GoogleTest also runs this after a fatal failure in SetUp, so there may be no database to
    // destroy.
    void TearDown() override
    {
        DB::DestroyDatabase();
        OnlineModuleMatch::TearDown();
    }
    const ZUN::CObjectId roster{"ROSTER_QEL"};
};

TEST_F(OnlineModulePlayerCar, TheLocalRecordTakesTheDriverAndHisRosterCarAndGoesToEveryPlayer)
{
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(roster, containerstest::kLaine);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(module.SendPlayerCar(containerstest::kLaine, roster), 0) << "no session";

    ONLINE::OnlineSessionBase* session = ReachLobby(true);
    ASSERT_NE(session, nullptr);
    ONLINE::PlayerData* local = session->GetLocalPlayerRecord();
    ASSERT_NE(local, nullptr);
    // Slot 0 holds the driver and slot 1 his car; 77 is a marker showing that slot 2 is not
    // overwritten.
    local->m_aChoiceIds[2] = 77; // the livery stays
    mm.sent.clear();
    EXPECT_EQ(module.SendPlayerCar(containerstest::kLaine, roster), 1);
    EXPECT_EQ(local->m_aChoiceIds[0], containerstest::kLaine.Get64());
    EXPECT_EQ(local->m_aChoiceIds[1], car->GetId().Get64());
    EXPECT_EQ(local->m_aChoiceIds[2], 77u);
    EXPECT_EQ(SentWithId(ONLINE::kMsgPlayerRecord), 1u);

    // A driver the roster does not hold drives nothing: the record stays as it was.
    mm.sent.clear();
    EXPECT_EQ(module.SendPlayerCar(ZUN::CObjectId("PILOT_NOBODY"), roster), 0);
    EXPECT_EQ(local->m_aChoiceIds[0], containerstest::kLaine.Get64());
    EXPECT_EQ(SentWithId(ONLINE::kMsgPlayerRecord), 0u);
}

TEST_F(OnlineModulePlayerCar, ADriverChosenInASessionGoesToItWithHisCarOfTheSessionsCategory)
{
    DefaultPlayerChoicesModule choices;
    choices.SetOnlineManager(manager.get());
    ASSERT_TRUE(choices.SetPilot(0, containerstest::kLaine)) << "no session: the choice alone";
    EXPECT_EQ(SentWithId(ONLINE::kMsgPlayerRecord), 0u);

    ONLINE::OnlineSessionBase* session = ReachLobby(true);
    ASSERT_NE(session, nullptr);
    // Set before the driver is chosen, because his car is found through it: category QEL gives the
    // official roster, and that roster's entry for the driver gives the car.
    ASSERT_TRUE(session->GetMatchData().SetUInt("category", ZUN::CObjectId("QEL").Hash32()));
    ASSERT_EQ(DB::GetOfficialRoster(ZUN::CObjectId("QEL"))->GetId(), roster);
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(roster, containerstest::kLaine);
    ASSERT_NE(car, nullptr);
    ONLINE::PlayerData* local = session->GetLocalPlayerRecord();
    ASSERT_NE(local, nullptr);
    mm.sent.clear();
    // The choices module reaches the session through the manager it was given; the fixture's
    // OnlineModule is not called here.
    ASSERT_TRUE(choices.SetPilot(1, containerstest::kLaine));
    EXPECT_EQ(local->m_aChoiceIds[0], containerstest::kLaine.Get64());
    EXPECT_EQ(local->m_aChoiceIds[1], car->GetId().Get64());
    EXPECT_EQ(SentWithId(ONLINE::kMsgPlayerRecord), 1u);

    // A refused driver reaches no session.
    mm.sent.clear();
    EXPECT_FALSE(choices.SetPilot(0, ZUN::CObjectId("PILOT_NOBODY")));
    EXPECT_EQ(SentWithId(ONLINE::kMsgPlayerRecord), 0u);
}

} // namespace online_module_match_test
