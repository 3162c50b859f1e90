/*
 * Runs the starting grid's controller over a real session and a race manager whose slots a test
 * fills by hand. A test sets up the players in GridRig, adds slots, and then makes the controller,
 * which combines the slots with the event's result into the rows the page shows. Later changes to
 * a slot's flags reach the rows only when the session or the race manager sends a notification.
 * Labels fired by the controller collect in LabelLog. The controller observes the session, the
 * race manager and an online owner, so it has to be destroyed before them; the tests declare it
 * after them for that reason.
 */
#include "game/online/controllers/OL_StartingGridController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/machine/IRaceMenuHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/tests/OnlineTestSupport.h"
#include "libs/db/ChampionshipPoints.h"
#include "libs/db/Database.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "platform/engine/FilePaths.h"

namespace {

// The race manager's player slots as a test sets them.
class SlotTable : public GameOnlineManagerBase {
public:
    explicit SlotTable(NET::MessageDispatcher& dispatcher) : GameOnlineManagerBase(nullptr, nullptr, dispatcher) {}
    // Null id: an empty slot.
    NetRaceParticipant* Add(uint64_t id, uint32_t flags, bool local = false)
    {
        NetRaceParticipant* p = nullptr;
        if (id) {
            p = MemNew<NetRaceParticipant>();
            p->key.id = id;
            p->flags = flags;
            p->local = local;
        }
        // An empty slot is stored and counted as well, so it keeps its place: the grid's row i
        // belongs to the i-th call of Add.
        m_apParticipants[m_iParticipantCount++] = p;
        return p;
    }
    void OnParticipantLeft(uint64_t) override {}
};

// Keeps each label as its own string in the order fired, so a test can check both which labels
// came and that no others did. It answers 1 to every label.
struct LabelLog : IFSMTransitionHandler {
    std::vector<std::string> labels;
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// The list index counts from 0 and is what the grid shows as the position, plus one: index 1 gives
// position 2.
GameData::OLPlayerData Player(uint64_t id, const char16_t* name, int32_t listIndex)
{
    GameData::OLPlayerData p;
    p.m_uiPlayerId = id;
    p.SetName(name);
    p.m_iListIndex = listIndex;
    return p;
}

constexpr uint32_t kPresent = NetRaceParticipant::kPresent;
// The local player and the rival have entries in the event's result. The stranger has none, so its
// slot finds no participant.
constexpr uint64_t kLocalId = 0x1111, kRivalId = 0x2222, kStrangerId = 0x9999;

// The dispatcher and the manager come before the session and the slots that are built on them.
// Controllers made from the rig point into it and must not outlive it.
struct GridRig {
    NET::MessageDispatcher dispatcher;
    OnlineManagerBase manager;
    ONLINE::OnlineSessionBase session{&manager, dispatcher};
    SlotTable slots{dispatcher};
    LabelLog log;
    GameData::OLPlayerData local = Player(kLocalId, u"Local", 0);
    GameData::OLPlayerData rival = Player(kRivalId, u"Rival", 1);

    // The event's result: the local player's, then the rival's, as the two stand when made.
    GameData::OLRaceResults result;

    GridRig() { local.m_bIsLocal = true; }
    // Clears and refills the result on each call, so players have to be changed before Make. The
    // items are created only while the result has no room, which lets Make be called more than
    // once on one rig. The local player goes in first and is therefore the first of the
    // head-to-head pair.
    const GameData::EventResult* Results()
    {
        result.Clear(false);
        if (result.GetMaxDim() == 0) EXPECT_TRUE(result.CreateOLSingleStageItems(16));
        EXPECT_TRUE(result.AddParticipantResult(local));
        EXPECT_TRUE(result.AddParticipantResult(rival));
        return &result;
    }
    OL_StartingGridController Make(ONLINE::OnlineSessionBase* withSession)
    {
        // Returned as a temporary, which is built directly in the caller's variable. The
        // controller registers itself as an observer by its address, so it must not be built in
        // one place and moved to another.
        return OL_StartingGridController(nullptr, nullptr, &log, nullptr, &slots, withSession, Results());
    }
};

// The sample installation's database with the lists a test loads into it, gone with the
// helper.
struct SampleDb {
    dbtest::ParseXmlText parse;
    // Read as a member initialiser, before the constructor's body changes the root.
    const std::string savedRoot = ZUN::GetInstallRoot();
    DB::Database* db = nullptr;
    SampleDb()
    {
        // The root is switched before the database is created. If creation fails, db stays null,
        // which is why the tests assert on it before loading a list.
        ZUN::SetInstallRoot("/");
        db = DB::CreateDatabase(onlinetest::SampleDbFolder().c_str());
    }
    ~SampleDb()
    {
        // The database goes first and the old root comes back afterwards, so a later test finds
        // both as they were.
        if (db) DB::DestroyDatabase();
        ZUN::SetInstallRoot(savedRoot.c_str());
    }
    // A copy would destroy the database and restore the root a second time.
    SampleDb(const SampleDb&) = delete;
    SampleDb& operator=(const SampleDb&) = delete;
};

std::u16string Nick(const DataView::OLStartingGridRow& row) { return std::u16string(row.PlayerNick.GetLiteralText()); }

} // namespace

// Fills four slots in the order rival, local, stranger, empty, so that slot order and list index
// disagree. The rows must follow the slots, while position, maker and flags come from the
// participant with the same id.
TEST(StartingGrid, RowsFollowTheSlotsWithEachParticipantsPlaceBrandAndFlags)
{
    // The makers the game ships.
    SampleDb sample;
    ASSERT_NE(sample.db, nullptr);
    ASSERT_TRUE(sample.db->LoadList(sample.db->m_ManufacturerList, "DB_Manufacturers.xml"));
    GridRig rig;
    DB::Vehicle car;
    car.m_oManufacturer = ZUN::CObjectId("MAKER_BOREAL");
    DB::Vehicle unknownMaker;
    unknownMaker.m_oManufacturer = ZUN::CObjectId("NO_SUCH_MAKER");
    // Cars and flags are set before Make, because the result is filled from the players at that
    // point.
    rig.local.m_pCar = &car;
    rig.rival.m_pCar = &unknownMaker;
    // This is the flag the grid shows as IsSpecialOpponent.
    rig.rival.m_bFlag3 = true;
    rig.slots.Add(kRivalId, kPresent);
    rig.slots.Add(kLocalId, kPresent, true);
    rig.slots.Add(kStrangerId, kPresent);
    rig.slots.Add(0, 0);
    {
        OL_StartingGridController grid = rig.Make(&rig.session);
        const auto& rows = grid.GetGrid().StartingGridRow;
        ASSERT_EQ(rows.Count(), 4u);

        EXPECT_EQ(Nick(rows[0]), u"Rival");
        // The rival sits in slot 0 but has list index 1, so the position is 1 + 1 = 2.
        EXPECT_EQ(rows[0].Position, 2) << "the grid index counted from 1, not the slot";
        EXPECT_STREQ(rows[0].CarLogo, "") << "a maker the database lacks has no logo";
        EXPECT_TRUE(rows[0].IsSpecialOpponent);
        EXPECT_FALSE(rows[0].IsLocalPlayer);

        EXPECT_EQ(Nick(rows[1]), u"Local");
        EXPECT_EQ(rows[1].Position, 1);
        EXPECT_EQ(rows[1].CarLogo, DB::FindManufacturer(car.m_oManufacturer)->m_szBrandTextureNameBig.c_str())
            << "the maker's big picture";
        EXPECT_TRUE(rows[1].IsLocalPlayer);
        EXPECT_FALSE(rows[1].IsSpecialOpponent);
        for (int i : {0, 1}) {
            EXPECT_STREQ(rows[i].Ready, "ol_NOready") << i;
            EXPECT_STREQ(rows[i].BigReady, "ol_NOready_2P") << i;
        }
        // A slot whose player has no participant shows as empty, like an empty slot.
        for (int i : {2, 3}) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(rows[i].PlayerNick.HasId(ZUN::CObjectId("EMPTY_STRING")));
            EXPECT_EQ(rows[i].PlayerNick.GetRow(), 3);
            EXPECT_FALSE(rows[i].PlayerNick.HasLiteralText());
            EXPECT_STREQ(rows[i].Ready, "ol_exit");
            EXPECT_STREQ(rows[i].BigReady, "ol_exit_2P");
            EXPECT_STREQ(rows[i].CarLogo, "");
            // Real positions start at 1, so 0 can stand for no position.
            EXPECT_EQ(rows[i].Position, 0);
            EXPECT_FALSE(rows[i].IsLocalPlayer || rows[i].IsSpecialOpponent);
        }
        // One registration with each of the two. The block ends the controller's life while the
        // rig lives on, so the counts can be read again after it.
        EXPECT_EQ(rig.slots.GetObserverCount(), 1u);
        EXPECT_EQ(rig.session.GetObserverCount(), 1u);
    }
    EXPECT_EQ(rig.slots.GetObserverCount(), 0u) << "the grid lets go of the race manager";
    EXPECT_EQ(rig.session.GetObserverCount(), 0u) << "and of the session";
}

// Two things that must not influence the row: markup in a name, and the participant's own
// disconnected mark when the slot says ready.
TEST(StartingGrid, NamesShowLiterallyAndALeftParticipantStartsExited)
{
    GridRig rig;
    // The full 31 units a participant's name holds, markup included, shown as written.
    const std::u16string longName = u"<b>%s</b>0123456789abcdefghijklmnopqrstuvwxyz";
    // The string has 45 units: 9 of markup, 10 digits and 26 letters. The name keeps the first 31,
    // so it ends with the letter l, and the %s in it must be shown and not filled in.
    rig.rival.SetName(longName.c_str());
    rig.rival.m_bDisconnected = true;
    rig.slots.Add(kRivalId, kPresent | NetRaceParticipant::kReady);
    OL_StartingGridController grid = rig.Make(&rig.session);
    const auto& row = grid.GetGrid().StartingGridRow[0];
    EXPECT_EQ(Nick(row), longName.substr(0, 31));
    EXPECT_TRUE(row.PlayerNick.GetId().IsEmpty()) << "no dictionary text behind the name";
    EXPECT_STREQ(row.Ready, "ol_ready") << "the race manager's own slot decides readiness";
}

// The present bit decides first: without it the row shows exited even when the ready bit is set.
// With it, either ready or loaded is enough for ready, and paused alone leaves the row not ready.
TEST(StartingGrid, ReadinessComesFromTheSlotsStatusBits)
{
    struct Case {
        uint32_t flags;
        const char* ready;
        const char* bigReady;
    } cases[] = {
        {0, "ol_exit", "ol_exit_2P"},
        {NetRaceParticipant::kReady, "ol_exit", "ol_exit_2P"},
        {kPresent, "ol_NOready", "ol_NOready_2P"},
        {kPresent | NetRaceParticipant::kPaused, "ol_NOready", "ol_NOready_2P"},
        {kPresent | NetRaceParticipant::kReady, "ol_ready", "ol_ready_2P"},
        {kPresent | NetRaceParticipant::kLoaded, "ol_ready", "ol_ready_2P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        GridRig rig;
        rig.slots.Add(kLocalId, c.flags, true);
        OL_StartingGridController grid = rig.Make(&rig.session);
        const auto& row = grid.GetGrid().StartingGridRow[0];
        EXPECT_STREQ(row.Ready, c.ready);
        EXPECT_STREQ(row.BigReady, c.bigReady);
    }
}

// The rows are a snapshot taken at construction and at each refresh. The test changes the flags
// behind the controller's back and expects no effect until a notification arrives.
TEST(StartingGrid, APlayerWhoLeavesShowsExitedAfterTheNextRefresh)
{
    GridRig rig;
    NetRaceParticipant* rival = rig.slots.Add(kRivalId, kPresent | NetRaceParticipant::kReady);
    rig.slots.Add(kLocalId, kPresent, true);
    OL_StartingGridController grid = rig.Make(&rig.session);
    const auto& rows = grid.GetGrid().StartingGridRow;
    ASSERT_STREQ(rows[0].Ready, "ol_ready");

    rival->flags = 0;
    EXPECT_STREQ(rows[0].Ready, "ol_ready") << "nothing moves before a refresh";
    // Compared with its earlier value, so the test does not depend on how many deliveries the
    // construction caused.
    const int32_t before = grid.GetRedeliveryCount();
    rig.session.Notify(OL_StartingGridController::kEventSessionPlayerLeft, 0);
    EXPECT_STREQ(rows[0].Ready, "ol_exit");
    EXPECT_STREQ(rows[0].BigReady, "ol_exit_2P");
    EXPECT_STREQ(rows[1].Ready, "ol_NOready");
    EXPECT_EQ(grid.GetRedeliveryCount(), before + 1) << "the page reads its rows again";

    // The race manager's own refreshes do the same for a player who became ready.
    rig.slots.GetParticipant(1)->flags |= NetRaceParticipant::kLoaded;
    rig.slots.Notify(OL_StartingGridController::kEventParticipantLoaded, 0);
    EXPECT_STREQ(rows[1].Ready, "ol_ready");
    EXPECT_STREQ(rows[0].Ready, "ol_exit");
    EXPECT_EQ(grid.GetRedeliveryCount(), before + 2);
}

// Losing the host makes the other players' rows show exited although their slots still say present
// and ready. The local player's row goes on following its own slot.
TEST(StartingGrid, WithoutTheHostOnlyTheLocalPlayerKeepsItsReadiness)
{
    {
        GridRig rig;
        rig.slots.Add(kRivalId, kPresent | NetRaceParticipant::kReady);
        rig.slots.Add(kLocalId, kPresent | NetRaceParticipant::kReady, true);
        OL_StartingGridController grid = rig.Make(&rig.session);
        EXPECT_FALSE(grid.IsHostLost());
        EXPECT_STREQ(grid.GetGrid().StartingGridRow[0].Ready, "ol_ready");
        rig.session.Notify(OL_StartingGridController::kEventSessionHostLost, 0);
        EXPECT_TRUE(grid.IsHostLost());
        EXPECT_STREQ(grid.GetGrid().StartingGridRow[0].Ready, "ol_exit");
        EXPECT_STREQ(grid.GetGrid().StartingGridRow[1].Ready, "ol_ready");
    }
    {
        // No session at all: the host counts as lost from the start; the grid still shows.
        GridRig rig;
        rig.slots.Add(kRivalId, kPresent | NetRaceParticipant::kReady);
        rig.slots.Add(kLocalId, kPresent, true);
        OL_StartingGridController grid = rig.Make(nullptr);
        EXPECT_TRUE(grid.IsHostLost());
        ASSERT_EQ(grid.GetGrid().StartingGridRow.Count(), 2u);
        // The rival's slot has the ready bit, yet the row shows exited: without a session this
        // rule applies from the first fill.
        EXPECT_STREQ(grid.GetGrid().StartingGridRow[0].Ready, "ol_exit");
        // Present but not ready, so the lost host does not change what the local slot says.
        EXPECT_STREQ(grid.GetGrid().StartingGridRow[1].Ready, "ol_NOready");
    }
}

// Checks which input fires which label and, just as much, which fires none. The same start event
// counts when it comes from the race manager and is ignored when it comes from the session.
TEST(StartingGrid, PageEventsAndTheRaceManagersStartFireTheirLabels)
{
    GridRig rig;
    rig.slots.Add(kLocalId, kPresent, true);
    OL_StartingGridController grid = rig.Make(&rig.session);
    // The page's EXIT is turned into the label of a question; CONFIRM_LEAVE_RACE goes on under its
    // own name.
    grid.SendEvent("EXIT", {}, {});
    grid.SendEvent("CONFIRM_LEAVE_RACE", {}, {});
    rig.session.Notify(OL_StartingGridController::kEventStartStage, 0);
    EXPECT_EQ(rig.log.labels, (std::vector<std::string>{"LEAVE_RACE_DIALOG", "CONFIRM_LEAVE_RACE"}))
        << "the start is the race manager's to give, not the session's";
    rig.slots.Notify(OL_StartingGridController::kEventStartStage, 0);
    EXPECT_EQ(rig.log.labels.back(), "START_STAGE");

    const int32_t before = grid.GetRedeliveryCount();
    // This page event fires no label but makes the page read its data again, so the count goes up
    // by one.
    grid.SendEvent("VIEW_DISPLAYED", {}, {});
    EXPECT_EQ(grid.GetRedeliveryCount(), before + 1);
    rig.slots.Notify(7, 0);
    rig.session.Notify(33, 0);
    EXPECT_EQ(rig.log.labels.size(), 3u) << "other notifications are ignored";
    EXPECT_EQ(grid.GetRedeliveryCount(), before + 1);
}

namespace {

// A value the page reads under "Controller/".
int32_t ReadInt(ZUN::CXR_MetadataRegistryContext& registry, const char* path)
{
    MetadataPath compiled;
    MetadataObjectList found;
    if (!compiled.ParseRegistered(path, &registry) || !compiled.Evaluate(found)) return -1;
    return found.GetCount() ? MetadataQuery::FirstResultInt(found) : -1;
}

// Gives 0 both for a path that cannot be resolved and for one without results, which is what a
// name taken out of the registry must lead to.
size_t CountResults(ZUN::CXR_MetadataRegistryContext& registry, const char* path)
{
    MetadataPath compiled;
    MetadataObjectList found;
    if (!compiled.ParseRegistered(path, &registry) || !compiled.Evaluate(found)) return 0;
    return found.GetCount();
}

// Counts what the session tells its listeners.
struct SessionEars : IObject {
    std::vector<int32_t> events;
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

// Has the online mode's name and the general mode's type as its base. The grid decides by the
// owner's type whether to listen to it.
const ZUN::TypeDescriptor kOnlineModeType{"OnlineMacroController", &CMacroController::kType};

// A mode that is (or is not) the online one, and tells its listeners when its race is over.
class Mode : public CMacroController, public IObject {
public:
    explicit Mode(bool online) : m_online(online) {}
    // The reported type is the one difference between the two kinds of mode, so a differing result
    // in a test comes from the type check alone.
    const ZUN::TypeDescriptor& GetType() const override { return m_online ? kOnlineModeType : kType; }

private:
    bool m_online;
};

} // namespace

// What the last grid showed outlives the page: the rows and the head-to-head header as they
// stood at the stage's start, with the pages opened and the stages started.
TEST(StartingGrid, TheLastGridShownIsKeptPastThePage)
{
    // Both counters are static and run on over the tests of the whole program, so they are
    // compared with their values at the start.
    const int32_t opened = OL_StartingGridController::GetOpenedCount();
    const int32_t started = OL_StartingGridController::GetStartedCount();
    GridRig rig;
    rig.slots.Add(kLocalId, kPresent, true);
    NetRaceParticipant* rival = rig.slots.Add(kRivalId, kPresent);
    {
        OL_StartingGridController grid = rig.Make(&rig.session);
        EXPECT_EQ(OL_StartingGridController::GetOpenedCount(), opened + 1);
        // Set after the page was made, so the kept rows can show ready only if they were taken
        // after the refresh and not at the opening.
        rival->flags |= NetRaceParticipant::kLoaded;
        rig.slots.Notify(OL_StartingGridController::kEventParticipantLoaded, 0);
        rig.slots.Notify(OL_StartingGridController::kEventStartStage, 0);
    }
    EXPECT_EQ(OL_StartingGridController::GetStartedCount(), started + 1);
    // Read after the block has destroyed the controller; the kept rows must not depend on it any
    // more.
    const auto& rows = OL_StartingGridController::GetLastShown().grid.StartingGridRow;
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows[0].PlayerNick.GetLiteralText(), u"Local");
    EXPECT_TRUE(rows[0].IsLocalPlayer);
    EXPECT_STREQ(rows[0].Ready, "ol_NOready");
    EXPECT_EQ(rows[1].PlayerNick.GetLiteralText(), u"Rival");
    EXPECT_EQ(rows[1].Position, 2);
    EXPECT_STREQ(rows[1].Ready, "ol_ready") << "the readiness as it stood at the start";
}

// Three lifetimes are checked: a controller that goes and takes its name along, one whose name was
// given to another object meanwhile, and one published through a prefixed context.
TEST(StartingGrid, ThePagesPathsReachThePublishedControllerUntilItGoes)
{
    GridRig rig;
    rig.slots.Add(kLocalId, kPresent, true);
    rig.slots.Add(kRivalId, kPresent);
    ZUN::CXR_MetadataRegistryContext registry;
    {
        // Built without a session, so LostConnectionToTheHost has a value other than 0 to read.
        OL_StartingGridController grid(nullptr, &registry, &rig.log, nullptr, &rig.slots, nullptr, rig.Results());
        ASSERT_EQ(OL_StartingGridController::GetMetaClass(), ZUN::Metadata::FindClass("OL_StartingGridController"));
        for (const char* member : {"Stage", "Rally", "GameMode", "CategoryIcon", "RallyLogo", "P1Logo", "P2Logo",
                                   "P1Pts", "P2Pts", "ShowScores2P", "StartingGrid", "LostConnectionToTheHost"})
            EXPECT_NE(OL_StartingGridController::GetMetaClass()->FindProperty(member), nullptr) << member;
        EXPECT_EQ(CountResults(registry, "Controller/StartingGrid/StartingGridRow"), 2u);
        // The path matches both rows; the first is the local player with list index 0, hence
        // position 1.
        EXPECT_EQ(ReadInt(registry, "Controller/StartingGrid/StartingGridRow/Position"), 1);
        EXPECT_EQ(ReadInt(registry, "Controller/LostConnectionToTheHost"), 1) << "no session";
        EXPECT_EQ(ReadInt(registry, "Controller/ShowScores2P"), 1);
        EXPECT_EQ(grid.GetTypeDescriptor()->GetId(), ZUN::CObjectId("OL_StartingGridController"));
    }
    EXPECT_EQ(registry.Find("Controller"), nullptr) << "the name goes with the controller";

    // A name re-bound to another object meanwhile stays.
    int32_t other = 7;
    {
        OL_StartingGridController grid(nullptr, &registry, &rig.log, nullptr, &rig.slots, nullptr, nullptr);
        // Binds the name to another object while the controller still lives. Its destructor must
        // look at what the name points to and leave a foreign entry alone, or this object would
        // vanish from the registry.
        registry.Insert("Controller", &other, nullptr, 0);
    }
    ASSERT_NE(registry.Find("Controller"), nullptr);
    EXPECT_EQ(registry.Find("Controller")->pObject, static_cast<void*>(&other));

    // In a page's prefixed context the controller is published under its plain name and
    // taken back under it: a page that outlives it reads nothing of it.
    ZUN::CXR_MetadataRegistryContext owner;
    ZUN::CXR_PrefixMetadataRegistryContext page(&owner, "StartingGrid");
    {
        OL_StartingGridController grid(nullptr, &page, &rig.log, nullptr, &rig.slots, nullptr, nullptr);
        // The same plain path works through the prefixed context, and after the block it must find
        // nothing there: a leftover entry would point to a destroyed controller.
        EXPECT_EQ(ReadInt(page, "Controller/LostConnectionToTheHost"), 1);
    }
    EXPECT_EQ(CountResults(page, "Controller/LostConnectionToTheHost"), 0u) << "the name goes with the controller";
}

// The series is prepared so that the head-to-head order is the reverse of the finishing order: the
// rival wins, but the local player stands first in the event's result. Swapped points or pictures
// would therefore be noticed.
TEST(StartingGrid, TheEventsNamesIconsAndHeadToHeadPoints)
{
    DB::Category category;
    category.m_szTextureLogoLeft = "cat_left";
    category.m_szTextureLogoRight = "cat_right";
    DB::Rally rally;
    rally.m_Name = TextLib::TextEntry("DB_RALLY_SAMPLE", 0);
    rally.m_szLogo = "rally_logo";
    DB::Track stage;
    stage.m_Texts = TextLib::TextEntry("DB_TRACK_SAMPLE", 2);
    // The points the game ships.
    SampleDb sample;
    ASSERT_NE(sample.db, nullptr);
    ASSERT_TRUE(sample.db->LoadList(sample.db->m_PointsTableList, "DB_PointsTables.xml"));
    DB::Pilot localDriver, rivalDriver;
    localDriver.m_szCarBigLeft = "local_left";
    localDriver.m_szCarBigRight = "local_right";
    rivalDriver.m_szCarBigLeft = "rival_left";
    rivalDriver.m_szCarBigRight = "rival_right";
    // The series' one race: the rival first, the local player second.
    GameData::OLChampionship series;
    series.SetLocalParticipant(kLocalId);
    // Done before the race is reported, since OnRaceFinished adds the points to a series that is
    // already set up and stands at its first race.
    series.Setup(2, 0, true, GameData::OLChampionship::kRuleChampionship);
    series.SetCurrentRaceToFirst();
    {
        // A rig of its own for the finished race, destroyed at the end of the block; the points
        // used below come from the series.
        GridRig race;
        race.rival.m_pDriver = &rivalDriver;
        GameData::OLRaceResults& finish = race.result;
        ASSERT_TRUE(finish.CreateOLSingleStageItems(16));
        int place = 0;
        for (const GameData::OLPlayerData* who : {&race.rival, &race.local}) {
            ASSERT_TRUE(finish.AddParticipantResult(*who));
            // The participant just added is the last one, at GetCount() - 1. The cast holds
            // because the items were created as single stage items above.
            auto* item = static_cast<GameData::OLSingleStageItemResult*>(finish.GetResult(finish.GetCount() - 1));
            // The rival gets 100 and the local player 101, so the rival takes the points of place
            // 0 and the local player those of place 1.
            item->GetLapResults().SetTotalLapTime(100.0f + float(place++));
            item->SetFinished(true);
        }
        series.OnRaceFinished(finish);
    }
    const int32_t rivalPoints = DB::GetChampionshipPoints(0), localPoints = DB::GetChampionshipPoints(1);
    // With equal points the checks below could not tell the two players apart.
    ASSERT_NE(rivalPoints, localPoints);
    // The mode shown is the event's mode less 101: 101 gives 0, 103 gives 2, 104 gives 3. Mode 104
    // takes the category's right logo, the other two the left. The scores are hidden in one case,
    // mode 104 with a race count of 1.
    struct Case {
        int32_t mode;
        int32_t races;
        const char* icon;
        int16_t shownMode;
        bool scores;
    } cases[] = {
        {101, 0, "cat_left", 0, true},
        {103, 0, "cat_left", 2, true},
        {104, 1, "cat_right", 3, false}, // the first race of a super special championship
        {104, 2, "cat_right", 3, true},
    };
    for (const Case& c : cases) {
        // Joins mode and race count in one number, so the two cases of mode 104 are told apart as
        // 1041 and 1042.
        SCOPED_TRACE(c.mode * 10 + c.races);
        GridRig rig;
        rig.local.m_pDriver = &localDriver;
        rig.rival.m_pDriver = &rivalDriver;
        // Only the local player has a slot. The rival's points and picture must still appear, as
        // the pair is taken from the event's result and not from the slots.
        rig.slots.Add(kLocalId, kPresent, true);
        OL_StartingGridController grid = rig.Make(&rig.session);
        OL_StartingGridController::Event event;
        event.mode = c.mode;
        event.category = &category;
        event.stage = &stage;
        event.rally = &rally;
        event.championshipRaces = c.races;
        event.series = &series;
        grid.SetEvent(event);
        EXPECT_EQ(grid.GetCategoryIcon(), c.icon);
        EXPECT_EQ(grid.GetGameMode(), c.shownMode);
        EXPECT_EQ(grid.ShowsScores2P(), c.scores);
        EXPECT_TRUE(grid.GetStage().HasId(ZUN::CObjectId("DB_TRACK_SAMPLE")));
        EXPECT_EQ(grid.GetStage().GetRow(), 2);
        EXPECT_TRUE(grid.GetRally().HasId(ZUN::CObjectId("DB_RALLY_SAMPLE")));
        EXPECT_EQ(grid.GetRallyLogo(), "rally_logo");
        EXPECT_EQ(grid.GetP1Points(), localPoints) << "the first result is the local player's";
        EXPECT_EQ(grid.GetP2Points(), rivalPoints);
        EXPECT_EQ(grid.GetP1Logo(), "local_left") << "the first driver's car from the left";
        EXPECT_EQ(grid.GetP2Logo(), "rival_right") << "the second's from the right";
    }
    // Without a category only the head-to-head pair is taken; a participant the standings
    // lack keeps 0, a driver-less one no picture.
    GridRig rig;
    // Gives the first player an id the series does not know, before Make copies it into the
    // result. The player is still the first of the pair but has no points to find.
    rig.local.m_uiPlayerId = kStrangerId;
    rig.rival.m_pDriver = &rivalDriver;
    OL_StartingGridController grid = rig.Make(&rig.session);
    OL_StartingGridController::Event event;
    event.mode = 104;
    event.series = &series;
    grid.SetEvent(event);
    EXPECT_TRUE(grid.GetCategoryIcon().empty());
    // The event's mode is 104, which gave 3 above; without a category the shown mode stays at 0.
    EXPECT_EQ(grid.GetGameMode(), 0);
    EXPECT_TRUE(grid.ShowsScores2P());
    EXPECT_EQ(grid.GetP1Points(), 0);
    EXPECT_EQ(grid.GetP2Points(), rivalPoints);
    EXPECT_TRUE(grid.GetP1Logo().empty()) << "no driver: no car picture";
    EXPECT_EQ(grid.GetP2Logo(), "rival_right");
    // Without the event's result both pictures are empty.
    OL_StartingGridController bare(nullptr, nullptr, &rig.log, nullptr, &rig.slots, &rig.session, nullptr);
    // The result is where the pair comes from, so without it there are no players to look up:
    // points stay 0 and pictures empty although the series is given.
    bare.SetEvent(event);
    EXPECT_TRUE(bare.GetP1Logo().empty() && bare.GetP2Logo().empty());
    EXPECT_EQ(bare.GetP1Points(), 0);
    EXPECT_EQ(bare.GetP2Points(), 0);
}

// SYNC_START has two effects when there is a session: its listeners hear that the local player is
// ready, and the running kick task is confirmed.
TEST(StartingGrid, SyncStartTellsTheSessionAndConfirmsTheSynchronisedStart)
{
    GridRig rig;
    rig.slots.Add(kLocalId, kPresent, true);
    SessionEars ears;
    // Registered before the controller is made, so anything the construction told the session
    // would be recorded too; the comparison with one event below rules that out.
    rig.session.AddObserver(&ears);
    ONLINE::SyncKickTask* task = rig.session.StartSyncKick(ONLINE::SyncKickTask::kKeyGoToRace, 10, true);
    ASSERT_NE(task, nullptr);
    {
        OL_StartingGridController grid = rig.Make(&rig.session);
        // Opening the page must not confirm the start by itself.
        EXPECT_FALSE(task->IsConfirmed());
        grid.SendEvent("SYNC_START", {}, {});
        EXPECT_TRUE(task->IsConfirmed());
        EXPECT_EQ(ears.events, (std::vector<int32_t>{OL_StartingGridController::kEventLocalReady}));
    }
    // The listener is declared after the rig and destroyed before it, so the session has to let go
    // of it first.
    rig.session.RemoveObserver(&ears);
    // Without a session the event goes nowhere.
    OL_StartingGridController alone = rig.Make(nullptr);
    alone.SendEvent("SYNC_START", {}, {});
    // The log belongs to the rig and covers both controllers: SYNC_START fires no label with or
    // without a session.
    EXPECT_TRUE(rig.log.labels.empty());
}

// The same notifications are sent to an online mode and to one that is not. Only the first is
// listened to, and its race-over event alone fires FINISHED.
TEST(StartingGrid, OnlyAnOnlineModesRaceOverFinishesThePage)
{
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        Mode mode(online);
        GridRig rig;
        {
            OL_StartingGridController grid(nullptr, nullptr, &rig.log, &mode, &rig.slots, &rig.session, nullptr);
            EXPECT_EQ(grid.ListensToOwner(), online);
            mode.Notify(OL_StartingGridController::kEventOwnerRaceOver, 0);
            // Another event from the same owner adds no second label.
            mode.Notify(5, 0);
            EXPECT_EQ(rig.log.labels, online ? std::vector<std::string>{"FINISHED"} : std::vector<std::string>{});
        }
        // The mode outlives the page, so an entry left in its observer list would point to a
        // destroyed controller.
        EXPECT_EQ(mode.GetObserverCount(), 0u) << "the page lets go of its mode";
    }
}

namespace {

// The race's controller as the grid sees it: how the race is to end.
struct LeavingRace : CMacroController, IRaceMenuHost {
    // Two counters for the two ways to force the race's end, so a test can tell which one was
    // called and how often.
    int32_t forced = 0;
    int32_t forcedToMain = 0;
    void SetExitForced() override { ++forced; }
    void SetExitForcedToMain() override { ++forcedToMain; }
};

} // namespace

// The page's way out only asks; the answer ends the race as left by the player before the
// label goes on, so that the online mode takes the player to its main page, not the lobby.
// Under an owner that is no race the answer still leaves.
TEST(StartingGrid, TheConfirmedLeaveEndsTheRaceAsForced)
{
    GridRig rig;
    rig.slots.Add(kLocalId, kPresent, true);
    LeavingRace race;
    // The race is handed over as the owner, a CMacroController; its counters move only if the grid
    // finds the IRaceMenuHost side of the same object.
    OL_StartingGridController grid(nullptr, nullptr, &rig.log, &race, &rig.slots, &rig.session, nullptr);
    grid.SendEvent("EXIT", {}, {});
    EXPECT_EQ(race.forced, 0) << "the question alone leaves nothing";
    EXPECT_EQ(rig.log.labels, (std::vector<std::string>{"LEAVE_RACE_DIALOG"}));
    grid.SendEvent("CONFIRM_LEAVE_RACE", {}, {});
    // One forced end and none to the main menu. A second call would show here as 2.
    EXPECT_EQ(race.forced, 1);
    EXPECT_EQ(race.forcedToMain, 0);
    EXPECT_EQ(rig.log.labels, (std::vector<std::string>{"LEAVE_RACE_DIALOG", "CONFIRM_LEAVE_RACE"}));

    // This owner has no IRaceMenuHost side, so there is no race to end, but the label must be
    // fired all the same or the player could not leave the page.
    Mode notARace(false);
    GridRig other;
    OL_StartingGridController alone(nullptr, nullptr, &other.log, &notARace, &other.slots, &other.session, nullptr);
    alone.SendEvent("CONFIRM_LEAVE_RACE", {}, {});
    EXPECT_EQ(other.log.labels, (std::vector<std::string>{"CONFIRM_LEAVE_RACE"}));
}
