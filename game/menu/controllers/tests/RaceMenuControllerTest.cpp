// The race menu's record as the page binds it ("Views.RaceMenuController/MenuData"): the
// driver whose turn it is with his flag, the coming stage with its surfaces, the rally's
// logo and flag and the ticker, refilled at each "REFRESH_INFO"; the leave events; and the
// time attack's active ghost entry ("Controller.PhantomStatus").
#include "game/menu/controllers/RaceMenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenuTestChoices.h"
#include "fsm/tests/RecordingFlow.h"
#include "cmake/TestTempFolder.h"
#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/flow/tests/StoredTrackTimes.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/menu/controllers/RaceMenuChampController.h"
#include "game/menu/controllers/RaceMenuRallyController.h"
#include "game/menu/controllers/RaceMenuSingleStageController.h"
#include "game/menu/controllers/RaceMenuTimeAttackController.h"
#include "game/menu/controllers/RaceMenuTournamentController.h"
#include "game/menu/controllers/RecordStatsController.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/StringRoutines.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace RaceMenuTest {

// A ghost module of which only the active slot is read.
class Ghosts : public IPhantomModule {
public:
    // Carries the interface's descriptor as its second argument, tying the class to
    // IPhantomModule; the results module below does the same.
    static constexpr ZUN::TypeDescriptor kOwn{"RaceMenuTestGhosts", &IPhantomModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetGhostData(GameData::GhostStore*) override {}
    void SetResultsTarget(GameData::GhostStore*, int32_t) override {}
    void SetResultsMode(int32_t) override {}
    void SelectGhost(uint32_t, bool) override {}
    void HideGhosts() override {}
    void StoreRun(int32_t) override {}
    bool HasSecondGhost() override { return false; }
    bool HasRecording(int32_t) const override { return false; }
    const GameData::PhantomDataSlots::Header* GetGhost(int32_t slot) const override
    {
        // Null for a slot other than the two it has, which is what the menu meets when the active
        // slot is 7.
        return slot == 0 || slot == 1 ? &slots[slot] : nullptr;
    }
    const std::vector<uint8_t>* GetRecording(int32_t) const override { return nullptr; }
    uint32_t FirstVisibleSlot() const override { return active; }
    void SetSecondGhostTime(uint32_t, uint32_t) override {}
    void AddLoadedGhost(const GameData::PhantomDataSlots::Header&, const std::vector<uint8_t>&, int32_t) override {}
    void ClearSlots() override {}
    uint32_t active = kNoSlot;
    // Both start empty; a test fills one with StoredGhost, whose m_bUsed flag marks it as holding
    // a run.
    GameData::PhantomDataSlots::Header slots[2];
};

// A stored ghost of the test's car: the own ghost (slot 0) with the driver's name.
GameData::PhantomDataSlots::Header StoredGhost(float seconds, int32_t lane = 0)
{
    // CAR_ONE is the vehicle in SetUp's database, so the car's name, brand picture and category
    // can be looked up from the ghost. The lane matters to the start lane test alone, hence its
    // default.
    GameData::PhantomDataSlots::Header ghost;
    ghost.m_bUsed = true;
    ghost.VehicleResults.fRaceTime = seconds;
    ghost.VehicleHash = ZUN::CObjectId("CAR_ONE");
    const std::u16string name = u"Ghost Driver";
    std::copy(name.begin(), name.end(), ghost.PilotName);
    ghost.StartingGridPos = lane;
    return ghost;
}

// In-race results that hold containers of one class.
class Results : public IInRaceResults {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"RaceMenuTestResults", &IInRaceResults::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool BuildResults() override { return false; }
    void ReleaseResults() override {}
    void UseAlternativeView() override {}
    bool GetCurrentResults() override { return false; }
    bool IsStageCommitted(const ZUN::CObjectId&) const override { return false; }
    bool HasStage(const ZUN::CObjectId&) const override { return false; }
    int32_t GetStageCounter(const ZUN::CObjectId&) const override { return 0; }
    int32_t GetCommittedIndex(const ZUN::CObjectId&) const override { return -1; }
    int32_t GetStagedIndex(const ZUN::CObjectId&) const override { return -1; }
    int32_t GetParticipantPosition(const ZUN::CObjectId&, const ParticipantId&) const override { return 0; }
    int32_t GetParticipantPositionAt(const ZUN::CObjectId&, const ParticipantId&, int32_t) const override { return 0; }
    bool CopyEntry(const ZUN::CObjectId&, GameData::EventResult&, int32_t, bool) const override { return false; }
    const GameData::EventResult* GetEntry(const ZUN::CObjectId&, int32_t, bool) const override { return nullptr; }
    bool CopyStageTotal(const ZUN::CObjectId&, GameData::EventResult&) const override { return false; }
    void SetCurrentEvent(GameData::EventContainer*) override {}
    void CommitStagedResults() override {}
    // `held` starts as an empty id, so a new module has no container until a test names one.
    bool HasContainer(const ZUN::CObjectId& type) const override { return type == held; }
    // These two counts steer the ticker: finished stages of the running rally and finished rallies
    // of the championship. At 0 the matching standings aren't shown, even when they hold rows.
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& container) const override
    {
        return container == ZUN::CObjectId("RallyContainer")          ? ralliesStages
               : container == ZUN::CObjectId("ChampionshipContainer") ? championshipRallies
                                                                        : 0;
    }
    // Hands out a copy, so the caller can't change the test's rows. False for a container of
    // another class leaves `out` untouched.
    bool GetStandings(const ZUN::CObjectId& container, GameData::EventResult& out) const override
    {
        if (container == ZUN::CObjectId("RallyContainer")) return out.CopyFrom(rally);
        if (container == ZUN::CObjectId("ChampionshipContainer")) return out.CopyFrom(championship);
        return false;
    }
    // Set to "PowerStageContainer" by the power stage test, the one that uses it.
    ZUN::CObjectId held;
    int32_t ralliesStages = 0;
    int32_t championshipRallies = 0;
    GameData::EventResult rally;
    GameData::EventResult championship;
};

// A database of two drivers of two nations, a stage on two surfaces and its rally.
class RaceMenuControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so it goes on counting across the tests of one run: the first works in
        // racemenu-1/, the second in racemenu-2/, and no test reads files another wrote.
        static int s_run = 0;
        // The database is read from the installation: a folder of this test's own.
        m_root = ZUN::GetInstallRoot();
        const std::string install = QelTest::TempFolder() + "racemenu-" + std::to_string(++s_run) + "/";
        m_folder = install + "Data/DB/";
        std::filesystem::create_directories(m_folder);
        // The install root is global. The old one is kept in m_root above and put back by
        // TearDown.
        ASSERT_TRUE(ZUN::SetInstallRoot(install.c_str()));
        // Two nations, so that the flags can be told apart: PILOT_A is from FRA and the rally from
        // FIN. A menu that mixed up the driver's flag and the stage's would show the wrong file.
        Write("DB_Nationality.xml", R"(<Nations>
  <Nation Key="FRA"><Texts entry="DB_NATION" row="0"/><FlagTexture>Flag_FRA.dds</FlagTexture></Nation>
  <Nation Key="FIN"><Texts entry="DB_NATION" row="1"/><FlagTexture>Flag_FIN.dds</FlagTexture></Nation>
</Nations>)");
        Write("DB_Terrains.xml", R"(<Terrains>
  <Terrain key="TARMAC"><Name entry="DB_TERRAIN" row="0"/><Picture>Tarmac.dds</Picture></Terrain>
  <Terrain key="GRAVEL"><Name entry="DB_TERRAIN" row="1"/><Picture>Gravel.dds</Picture></Terrain>
</Terrains>)");
        Write("DB_Pilots.xml", R"(<Pilots>
  <Pilot Key="PILOT_A"><CompleteName entry="DB_PILOT_A" row="0"/><Nation>FRA</Nation></Pilot>
  <Pilot Key="PILOT_B"><CompleteName entry="DB_PILOT_B" row="0"/><Nation>FIN</Nation></Pilot>
</Pilots>)");
        // STAGE_ONE has the full set of data and two surfaces, 70 and 30 percent. STAGE_TWO_LANES
        // carries the super stage mark, which makes the time attack ask for a lane, and has no
        // surfaces.
        Write("DB_Tracks.xml", R"(<Tracks>
  <Track key="STAGE_ONE"><Texts entry="DB_STAGE_ONE" row="0"/><Description entry="DB_STAGE_ONE_DESC" row="0"/>
    <Difficulty>7</Difficulty><Length>4200</Length><Picture>StageOne.dds</Picture>
    <Terrain Key="TARMAC"><Percentage>70</Percentage></Terrain><Terrain Key="GRAVEL"><Percentage>30</Percentage></Terrain></Track>
  <Track key="STAGE_TWO_LANES"><Texts entry="DB_STAGE_TWO" row="0"/><IsSuperSingleStage>true</IsSuperSingleStage></Track>
</Tracks>)");
        // Both stages belong to this rally, so the records test can add them up: 5 races on one
        // and 4 on the other give the rally's 9.
        Write("DB_Rallies.xml", R"(<Rallies>
  <Rally Key="RALLY_ONE"><Name entry="DB_RALLY_ONE" row="0"/><Description entry="DB_RALLY_ONE_DESC" row="0"/>
    <Stage>STAGE_ONE</Stage><Stage>STAGE_TWO_LANES</Stage><Nation>FIN</Nation><LogoBig>RallyOneBig.dds</LogoBig><Preview>RallyOnePreview.dds</Preview></Rally>
</Rallies>)");
        Write("DB_AvailableRallies.xml", "<AvailableRallies><Rally>RALLY_ONE</Rally></AvailableRallies>");
        Write("DB_Vehicles.xml", R"(<Vehicles>
  <Vehicle key="CAR_ONE"><Category>CAT_ONE</Category><Texts entry="DB_CAR_ONE" row="0"/><Manufacturer>MAKER_ONE</Manufacturer></Vehicle>
</Vehicles>)");
        // Different small and big pictures show which of the two a page took; the ghost list and
        // the record rows use the small one.
        Write("DB_Manufacturers.xml", R"(<Manufacturers>
  <Manufacturer Key="MAKER_ONE"><Name entry="DB_MAKER_ONE" row="0"/><BrandTextureName>MakerSmall.dds</BrandTextureName>
    <BrandTextureNameBig>MakerBig.dds</BrandTextureNameBig></Manufacturer>
</Manufacturers>)");
        // CAT_TWO, under which the records test also counts races, is left out here on purpose of
        // its sums: they come from the statistics, not from this list.
        Write("DB_Categories.xml", R"(<Categories><Category Key="CAT_ONE"><Name entry="DB_CAT_ONE" row="0"/></Category></Categories>)");
        // Turns XML parsing on for the loads and puts the manager's old options back after the
        // last one, since the manager is shared by the whole program.
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::CreateDatabase(m_folder.c_str());
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->LoadList(db->m_NationList, "DB_Nationality.xml"));
        EXPECT_TRUE(db->LoadList(db->m_TerrainList, "DB_Terrains.xml"));
        EXPECT_TRUE(db->LoadList(db->m_PilotList, "DB_Pilots.xml"));
        EXPECT_TRUE(db->LoadList(db->m_TrackList, "DB_Tracks.xml"));
        EXPECT_TRUE(db->LoadList(db->m_RallyList, "DB_Rallies.xml"));
        EXPECT_TRUE(db->LoadList(db->m_AvailableRallies, "DB_AvailableRallies.xml"));
        EXPECT_TRUE(db->LoadList(db->m_VehicleList, "DB_Vehicles.xml"));
        EXPECT_TRUE(db->LoadList(db->m_ManufacturerList, "DB_Manufacturers.xml"));
        EXPECT_TRUE(db->LoadList(db->m_CategoryList, "DB_Categories.xml"));
        GetXmlManager()->SetOptions(options);
        // Player indices count from 0. Index 0 has a driver of his own; 1 and 2 share PILOT_B, so
        // a menu that reads index 0 for a later player shows the wrong name.
        choices.SetPilot(0, ZUN::CObjectId("PILOT_A"));
        choices.SetPilot(1, ZUN::CObjectId("PILOT_B"));
        choices.SetPilot(2, ZUN::CObjectId("PILOT_B"));
        choices.SetTrack(ZUN::CObjectId("STAGE_ONE"));
        choices.SetRally(ZUN::CObjectId("RALLY_ONE"));
    }
    void TearDown() override
    {
        // The database goes while its folder is still the install root; then the root is put back
        // for other tests.
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Each file gets its XML declaration here, so the texts above start at their root element.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // LoadList opens it. Binary mode keeps the line ends as written.
        std::ofstream(m_folder + name, std::ios::binary) << "<?xml version=\"1.0\"?>\n" << text;
    }

    std::string m_root;
    std::string m_folder;
    // Registered by address with each test's CMacroController. The fixture outlives the test body,
    // so the module outlives the controller that uses it.
    MenuTestChoices choices;
};

// Compares the text's id and not its row: a match on "DB_TERRAIN" doesn't tell TARMAC's name, row
// 0, from GRAVEL's, row 1.
bool IsText(const TextLib::TextEntry& text, const char* id) { return text.HasId(ZUN::CObjectId(id)); }

} // namespace RaceMenuTest

using RaceMenuTest::RaceMenuControllerTest;

// Checks the record both ways, through the getter and through the published path. The objects are
// declared in the order they depend on each other: modules and registry first, the menu last, so
// that it is destroyed before what it uses.
TEST_F(RaceMenuControllerTest, ASinglePlayersMenuNamesHisDriverAndFlagTheStageAndTheRally)
{
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuSingleStageController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();

    // The page reaches the record through the published name.
    FrontEnd::RegistryPathReader read(&context);
    // Compares addresses: the path leads to the menu's own record and not to a copy, so a later
    // refresh is seen without publishing again.
    EXPECT_EQ(read.ResolveRegistryPathText("Views.RaceMenuController/MenuData"), &menu.GetMenuData());
    EXPECT_EQ(read.ResolveRegistryPathInt("Views.RaceMenuController/MenuData/DriverNumber"), 0);
    const DataView::RaceMenu& data = menu.GetMenuData();
    EXPECT_TRUE(RaceMenuTest::IsText(data.DriverName, "DB_PILOT_A"));
    ASSERT_NE(data.DriverFlag, nullptr);
    EXPECT_STREQ(data.DriverFlag, "Flag_FRA.dds") << "a single player's flag";
    EXPECT_STREQ(data.ColorName, "Default");
    // The stage from its track, with its surfaces and their shares.
    EXPECT_EQ(data.Stage.Key, ZUN::CObjectId("STAGE_ONE"));
    // The chosen stage doesn't name its rally in DB_Tracks.xml; the link comes from the rally's
    // stage list.
    EXPECT_EQ(data.Stage.OfficialRally, ZUN::CObjectId("RALLY_ONE"));
    EXPECT_TRUE(RaceMenuTest::IsText(data.Stage.Name, "DB_STAGE_ONE"));
    EXPECT_TRUE(RaceMenuTest::IsText(data.Stage.Description, "DB_STAGE_ONE_DESC"));
    EXPECT_EQ(data.Stage.Difficulty, 7);
    EXPECT_EQ(data.Stage.Length, 4200);
    EXPECT_STREQ(data.Stage.Preview, "StageOne.dds");
    ASSERT_EQ(data.Stage.Terrains.Count(), 2u);
    EXPECT_EQ(data.Stage.Terrains[0].Key, ZUN::CObjectId("TARMAC"));
    EXPECT_STREQ(data.Stage.Terrains[0].Picture, "Tarmac.dds");
    EXPECT_EQ(data.Stage.Terrains[0].Percentage, 70);
    // The shares stay in the file's order, 70 for TARMAC and 30 for GRAVEL.
    EXPECT_EQ(data.Stage.Terrains[1].Percentage, 30);
    EXPECT_TRUE(RaceMenuTest::IsText(data.Stage.Terrains[1].Name, "DB_TERRAIN"));
    // The rally's logo, its nation's flag, and its description as the ticker.
    EXPECT_STREQ(data.RallyLogoBig, "RallyOneBig.dds");
    EXPECT_STREQ(data.StageFlag, "Flag_FIN.dds");
    EXPECT_TRUE(RaceMenuTest::IsText(data.ScrollingText, "DB_RALLY_ONE_DESC"));

    // A second refresh fills the surfaces afresh, not twice.
    menu.SendEvent("REFRESH_INFO", ZUN::GVariant(), ZUN::CObjectId());
    // A refresh that appended without clearing would give four surfaces here.
    EXPECT_EQ(menu.GetMenuData().Stage.Terrains.Count(), 2u);
}

// With more than one player the number shown is the index plus one: current = 2 gives driver 3.
// The flag is an empty string, not null, because a refresh clears it and a party doesn't fill it
// again.
TEST_F(RaceMenuControllerTest, APartyShowsThePlayerWhoseTurnItIsWithoutAFlag)
{
    choices.SetNumPlayers(3);
    choices.current = 2;
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuSingleStageController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    const DataView::RaceMenu& data = menu.GetMenuData();
    EXPECT_EQ(data.DriverNumber, 3);
    EXPECT_EQ(menu.GetMenuKind(), 2);
    EXPECT_TRUE(RaceMenuTest::IsText(data.DriverName, "DB_PILOT_B")) << "the driver of player index 2";
    EXPECT_STREQ(data.DriverFlag, "");

    // A tournament numbers only a single player: its party keeps the number it had.
    ZUN::CXR_MetadataRegistryContext other;
    // Gets a registry of its own, because the first menu is still alive and keeps its names
    // published in `context`.
    RaceMenuTournamentController tournament(nullptr, &other, nullptr, &owner);
    tournament.OnActivate();
    EXPECT_EQ(tournament.GetMenuData().DriverNumber, 0);
    // The tournament reads player index 0 here, although current is still 2: hence PILOT_A and not
    // PILOT_B.
    EXPECT_TRUE(RaceMenuTest::IsText(tournament.GetMenuData().DriverName, "DB_PILOT_A"));
    EXPECT_TRUE(RaceMenuTest::IsText(tournament.GetMenuData().ScrollingText, "DB_RALLY_ONE_DESC"));
}

// A refresh overwrites a value when its lookup succeeds. The first activation fills everything;
// then stage, rally and driver are changed to ids the database doesn't hold. Names, surfaces and
// logo must survive, while the two flags are emptied before the lookups and stay so.
TEST_F(RaceMenuControllerTest, WhatCannotBeLookedUpKeepsItsValue)
{
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuSingleStageController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    choices.SetTrack(ZUN::CObjectId("NO_SUCH_STAGE"));
    choices.SetRally(ZUN::CObjectId("NO_SUCH_RALLY"));
    choices.SetPilot(0, ZUN::CObjectId("NO_SUCH_DRIVER"));
    menu.SendEvent("REFRESH_INFO", ZUN::GVariant(), ZUN::CObjectId());
    const DataView::RaceMenu& data = menu.GetMenuData();
    EXPECT_EQ(data.Stage.Key, ZUN::CObjectId("STAGE_ONE"));
    // The surfaces are kept as well, so the list may be cleared only after the track has been
    // found.
    EXPECT_EQ(data.Stage.Terrains.Count(), 2u);
    EXPECT_TRUE(RaceMenuTest::IsText(data.DriverName, "DB_PILOT_A"));
    EXPECT_STREQ(data.RallyLogoBig, "RallyOneBig.dds");
    EXPECT_TRUE(RaceMenuTest::IsText(data.ScrollingText, "DB_RALLY_ONE_DESC"));
    EXPECT_STREQ(data.DriverFlag, "") << "the flags are cleared at each refresh";
    EXPECT_STREQ(data.StageFlag, "");

    // Without the player's choices nothing but the flags is touched.
    ZUN::CXR_MetadataRegistryContext other;
    RaceMenuSingleStageController bare(nullptr, &other, nullptr, nullptr);
    bare.OnActivate();
    EXPECT_STREQ(bare.GetMenuData().DriverFlag, "");
    // Null is the value the record starts with, which shows that the refresh didn't reach the
    // logo. The flag above is "" because clearing it needs no choices.
    EXPECT_EQ(bare.GetMenuData().RallyLogoBig, nullptr);
    EXPECT_EQ(bare.GetMenuData().Stage.Terrains.Count(), 0u);
}

// Each event gets a new menu and flow, so the labels are those of one event. Three events share
// one outcome, LEAVE_RACE_CONFIRMED; the selection of the main menu has its own label. An event
// outside the table's pages fires nothing, and for this single-stage menu that includes
// START_STAGE.
TEST_F(RaceMenuControllerTest, LeavingTheRaceGoesOnAsBackAndFiresTheConfirmationAndTheMenusPagesTheirLabels)
{
    struct Case {
        const char* event;
        std::vector<std::string> labels;
    } cases[] = {
        {"CONFIRM_LEAVE_RACE", {"LEAVE_RACE_CONFIRMED"}},
        {"BACK", {"LEAVE_RACE_CONFIRMED"}},
        {"CONFIRM_LEAVE_RACE_TO_MAIN", {"LEAVE_RACE_CONFIRMED"}},
        {"LEAVE_TO_MAIN_SELECTED", {"LEAVE_RACE_TO_MAIN"}},
        {"START_STAGE", {}},
        {"SOMETHING_ELSE", {}},
        // The pages the flow opens from the menu's buttons go on as they are.
        {"CAR_SETUP", {"CAR_SETUP"}},
        {"REPAIR", {"REPAIR"}},
        {"RALLY_OVERVIEW", {"RALLY_OVERVIEW"}},
        {"CHAMP_OVERVIEW", {"CHAMP_OVERVIEW"}},
    };
    for (const Case& c : cases) {
        RecordingFlow flow;
        ZUN::CXR_MetadataRegistryContext context;
        // No owner and no activation: these events must work without modules and before the first
        // refresh.
        RaceMenuSingleStageController menu(nullptr, &context, &flow, nullptr);
        menu.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, c.labels) << c.event;
    }
}

// The published number is the active slot plus one, with 0 for no ghost: slot 0 gives 1 and slot 1
// gives 2. Slot 7, for which the module has no ghost, counts as none. The -1 is there until the
// first refresh and so differs from a known "none".
TEST_F(RaceMenuControllerTest, TheTimeAttackPublishesWhichGhostIsActive)
{
    struct Case {
        uint32_t active;
        int32_t selected;
    } cases[] = {{IPhantomModule::kNoSlot, 0}, {0, 1}, {1, 2}, {7, 0}};
    for (const Case& c : cases) {
        CMacroController owner;
        owner.RegisterModule(&choices);
        RaceMenuTest::Ghosts ghosts;
        ghosts.active = c.active;
        owner.RegisterModule(&ghosts);
        ZUN::CXR_MetadataRegistryContext context;
        RaceMenuTimeAttackController menu(nullptr, &context, nullptr, &owner);
        FrontEnd::RegistryPathReader read(&context);
        EXPECT_EQ(read.ResolveRegistryPathInt("Controller.PhantomStatus/SelectedPhantom"), -1) << "before the first refresh";
        // These names are published by the constructor, so a page can bind to them before the
        // first refresh has filled the records.
        for (const char* name : {"Controller.PhantomList", "Controller.UploadButton", "Controller.Upload"})
            EXPECT_NE(context.Find(name), nullptr) << name;
        menu.OnActivate();
        EXPECT_EQ(read.ResolveRegistryPathInt("Controller.PhantomStatus/SelectedPhantom"), c.selected) << c.active;
        // The single-stage part of the refresh ran too.
        EXPECT_TRUE(RaceMenuTest::IsText(menu.GetMenuData().ScrollingText, "DB_RALLY_ONE_DESC"));
    }
    // Without the ghost module the entry keeps its value.
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuTimeAttackController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    // Without the module the refresh has nothing to read and leaves the -1; it doesn't turn it
    // into 0.
    EXPECT_EQ(menu.GetPhantomStatus().SelectedPhantom, -1);
    // The names go with the controller.
    {
        // The registry outlives the controller here, which makes it possible to see that the
        // destructor withdrew both the time attack's names and those of the base menu.
        ZUN::CXR_MetadataRegistryContext gone;
        { RaceMenuTimeAttackController brief(nullptr, &gone, nullptr, &owner); }
        EXPECT_EQ(gone.Find("Controller.PhantomStatus"), nullptr);
        EXPECT_EQ(gone.Find(RaceMenuController::kPublishedName), nullptr);
    }
}

// The list has three fixed entries: no ghost, the player's own from slot 0 and the downloaded one
// from slot 1. An empty slot keeps its entry with ContainsData false, so the positions don't
// shift, and entry number and SelectedPhantom agree.
TEST_F(RaceMenuControllerTest, TheTimeAttackListsTheGhostsOfTheRallyAndDescribesTheOwnGhostsUpload)
{
    CMacroController owner;
    owner.RegisterModule(&choices);
    RaceMenuTest::Ghosts ghosts;
    // Slot 1 is left empty, so the first refresh shows the third entry without data.
    ghosts.slots[0] = RaceMenuTest::StoredGhost(61.5f);
    owner.RegisterModule(&ghosts);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuTimeAttackController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    const auto& list = menu.GetPhantomList().Phantoms;
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_STREQ(list[0].BarIcon, "Ghost_dis");
    EXPECT_TRUE(list[0].ShowEnabled);
    EXPECT_FALSE(list[0].ContainsData);
    EXPECT_TRUE(RaceMenuTest::IsText(list[0].Description, "GHOST_NONE"));

    EXPECT_STREQ(list[1].BarIcon, "ghost");
    EXPECT_TRUE(list[1].ContainsData);
    EXPECT_TRUE(list[1].ShowPreview);
    EXPECT_FLOAT_EQ(list[1].RaceTime, 61.5f);
    // Found by way of the ghost's car: CAR_ONE names MAKER_ONE, whose BrandTextureName is this
    // file.
    EXPECT_STREQ(list[1].BitmapCar, "MakerSmall.dds") << "the small brand picture";
    // From the rally's Preview, not from the picture of the stage, which is StageOne.dds.
    EXPECT_STREQ(list[1].BitmapPreview, "RallyOnePreview.dds");
    EXPECT_TRUE(RaceMenuTest::IsText(list[1].CarName, "DB_CAR_ONE"));
    EXPECT_TRUE(RaceMenuTest::IsText(list[1].BalloonText, "PLAYER_GHOST"));

    EXPECT_STREQ(list[2].BarIcon, "down_ghost");
    EXPECT_FALSE(list[2].ContainsData) << "no downloaded ghost";
    EXPECT_FALSE(list[2].ShowEnabled);
    // Null and a time of 0 are what an entry without a ghost has; the details are filled for a
    // used slot alone.
    EXPECT_EQ(list[2].BitmapCar, nullptr);
    EXPECT_FLOAT_EQ(list[2].RaceTime, 0.0f);
    EXPECT_TRUE(RaceMenuTest::IsText(list[2].Description, "GHOST_DOWNLOADED"));

    FrontEnd::RegistryPathReader read(&context);
    // The path counts from 0, so [1] is the own ghost, and a true flag reads as 1.
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller.PhantomList/Phantoms[1]/ContainsData"), 1);

    // A second refresh lists the three again, no more.
    ghosts.slots[1] = RaceMenuTest::StoredGhost(70.0f);
    menu.OnActivate();
    // Slot 1 was filled between the two refreshes: the third entry changes in place, and the count
    // stays at three.
    ASSERT_EQ(menu.GetPhantomList().Phantoms.Count(), 3u);
    EXPECT_TRUE(menu.GetPhantomList().Phantoms[2].ContainsData);
    EXPECT_TRUE(RaceMenuTest::IsText(menu.GetPhantomList().Phantoms[2].PlayerText, "ONLINE_GHOST"));
}

// The ghost must be strictly faster. Equal times of 61.0 offer nothing, 60.998 is 0.002 s better
// and does. In the last row 60 s would beat 3600 s by far, but the slot isn't marked as used, so
// its time must not count.
TEST_F(RaceMenuControllerTest, TheUploadIsOfferedOnlyForAnOwnGhostThatBeatsTheTimeLastUploaded)
{
    struct Case {
        float stored;
        float ghost;
        bool used;
        bool show;
    } cases[] = {{61.0f, 61.0f, true, false}, {61.0f, 60.998f, true, true}, {61.0f, 62.0f, true, false},
                 {3600.0f, 60.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.ghost << " " << c.used);
        CMacroController owner;
        owner.RegisterModule(&choices);
        RaceMenuTest::Ghosts ghosts;
        ghosts.slots[0] = RaceMenuTest::StoredGhost(c.ghost);
        ghosts.slots[0].m_bUsed = c.used;
        owner.RegisterModule(&ghosts);
        StoredTrackTimes custom; // the time of the ghost last uploaded for the stage
        // Kept by stage: the key must be the chosen track's, or the menu would compare against no
        // time for STAGE_ONE.
        custom.SetTrackTime(choices.GetTrackKey(), c.stored);
        owner.RegisterModule(&custom);
        ZUN::CXR_MetadataRegistryContext context;
        RaceMenuTimeAttackController menu(nullptr, &context, nullptr, &owner);
        menu.OnActivate();
        EXPECT_EQ(menu.GetUploadButton().Show, c.show);
    }
}

// The limit is 480 s, eight minutes, and belongs to the slow side: 479.9 asks for the
// confirmation, 480.0 opens the other dialog. The confirmed event is passed on to the flow under
// its own name.
TEST_F(RaceMenuControllerTest, UploadingAGhostAsksTheSlowOrTheConfirmDialogAndTheConfirmationFiresItsLabel)
{
    struct Case {
        float seconds;
        const char* dialog;
    } cases[] = {{479.9f, "DLG_UPLOAD_CONFIRM"}, {480.0f, "DLG_UPLOAD_TOO_SLOW"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CMacroController owner;
        owner.RegisterModule(&choices);
        RaceMenuTest::Ghosts ghosts;
        ghosts.slots[0] = RaceMenuTest::StoredGhost(c.seconds);
        owner.RegisterModule(&ghosts);
        ScriptedMessageDispatcher dispatcher;
        DialogHelper helper;
        helper.SetDispatcher(&dispatcher);
        // The menu asks for a dialog by a short name and the helper turns it into the dialog's id.
        // The ids differ from the names here, so the check below proves that the mapping was used.
        helper.SetDialog("UPLOAD_CONFIRM", "DLG_UPLOAD_CONFIRM");
        helper.SetDialog("UPLOAD_TOO_SLOW", "DLG_UPLOAD_TOO_SLOW");
        RecordingFlow flow;
        ZUN::CXR_MetadataRegistryContext context;
        RaceMenuTimeAttackController menu(nullptr, &context, &flow, &owner);
        menu.SetDialogHelper(&helper);
        // Sent before OnActivate on purpose. Slot 0 already holds a ghost, but the menu's list is
        // filled by a refresh, so there is nothing to upload yet.
        menu.SendEvent("UPLOAD_GHOST", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_TRUE(dispatcher.GetRequests().empty()) << "no ghost listed before a refresh";
        menu.OnActivate();
        menu.SendEvent("UPLOAD_GHOST", ZUN::GVariant(), ZUN::CObjectId());
        // Exactly one request: the early event wasn't kept and posted later.
        ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
        EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId(c.dialog)));
        menu.SendEvent("UPLOAD_CONFIRMED", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, std::vector<std::string>{"UPLOAD_CONFIRMED"});
    }
}

// A stage without two lanes starts at once and stores no lane, even with a ghost in lane 1. On the
// two-lane stage an active ghost decides: its lane 1 is stored and the start follows. Without a
// usable ghost the flow is sent to SELECT_LANE, and the answer comes back as START_POS_RIGHT,
// stored as 1, or START_POS_LEFT, stored as 0.
TEST_F(RaceMenuControllerTest, TheStartLaneIsChosenOrTakenFromTheActiveGhost)
{
    struct Case {
        const char* track;
        const char* event;
        uint32_t activeGhost;
        int32_t ghostLane;
        std::vector<std::string> labels;
        int32_t lane; // -1: none stored
    } cases[] = {
        {"STAGE_ONE", "START_TIME_ATTACK", 0, 1, {"DO_START_STAGE"}, -1},
        {"STAGE_TWO_LANES", "START_TIME_ATTACK", IPhantomModule::kNoSlot, 1, {"SELECT_LANE"}, -1},
        {"STAGE_TWO_LANES", "START_TIME_ATTACK", 0, 1, {"DO_START_STAGE"}, 1},
        {"STAGE_TWO_LANES", "START_TIME_ATTACK", 1, 1, {"SELECT_LANE"}, -1},
        {"STAGE_TWO_LANES", "START_POS_RIGHT", IPhantomModule::kNoSlot, 0, {"DO_START_STAGE"}, 1},
        {"STAGE_TWO_LANES", "START_POS_LEFT", IPhantomModule::kNoSlot, 0, {"DO_START_STAGE"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.track << " " << c.event << " " << c.activeGhost);
        // A copy for each row, so that a stage or lane set by one row isn't carried into the next.
        MenuTestChoices lanes = choices;
        lanes.SetTrack(ZUN::CObjectId(c.track));
        // A value that is neither lane. Starting from 0 would hide whether the left lane was
        // stored or nothing was.
        lanes.SetExtraValue(-1);
        CMacroController owner;
        owner.RegisterModule(&lanes);
        RaceMenuTest::Ghosts ghosts;
        // In the fourth row this is slot 1, which holds no run: the lane of slot 0 must not be
        // taken in its place.
        ghosts.active = c.activeGhost;
        ghosts.slots[0] = RaceMenuTest::StoredGhost(60.0f, c.ghostLane); // slot 1 stays empty
        owner.RegisterModule(&ghosts);
        RecordingFlow flow;
        ZUN::CXR_MetadataRegistryContext context;
        RaceMenuTimeAttackController menu(nullptr, &context, &flow, &owner);
        menu.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, c.labels);
        EXPECT_EQ(lanes.GetExtraValue(), c.lane);
    }
    // Without the player's choices a time attack starts at once.
    RecordingFlow flow;
    ZUN::CXR_MetadataRegistryContext context;
    // With no owner there is neither a stage nor a ghost to ask about; the start must still go
    // through and not stop at the lane choice.
    RaceMenuTimeAttackController menu(nullptr, &context, &flow, nullptr);
    menu.SendEvent("START_TIME_ATTACK", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"DO_START_STAGE"});
}

// The same menu is refreshed three times while its surroundings change: without a results module,
// with one that holds no container, and with one that holds the power stage's. The mark is worked
// out anew at each refresh, so a module registered after the menu was built is found too.
TEST_F(RaceMenuControllerTest, ThePowerStageMarkFollowsTheResultsContainers)
{
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuSingleStageController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    EXPECT_FALSE(menu.GetMenuData().IsCurrentAPowerStage) << "no results module";
    RaceMenuTest::Results results;
    owner.RegisterModule(&results);
    menu.OnActivate();
    EXPECT_FALSE(menu.GetMenuData().IsCurrentAPowerStage);
    results.held = ZUN::CObjectId("PowerStageContainer");
    menu.OnActivate();
    EXPECT_TRUE(menu.GetMenuData().IsCurrentAPowerStage);
    FrontEnd::RegistryPathReader read(&context);
    // The page sees the same value through the published path, where true reads as 1.
    EXPECT_EQ(read.ResolveRegistryPathInt("Views.RaceMenuController/MenuData/IsCurrentAPowerStage"), 1);
}

namespace RaceMenuTest {

// The player's statistics and the stages' record tables, registered while it lives.
struct RegisteredStats {
    // Both objects are registered by address in a registry shared by the program. The struct must
    // therefore outlive each use of the statistics in its test, so the tests declare it first.
    RegisteredStats()
    {
        stats.m_OfflineGameStats.Init(4, 8);
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
        dblib::GetGameStatsRegistry()->Register("GameStats::TracksRecordStats", &records,
                                                GameStats::TracksRecordStats::GetMetaClass());
    }
    // Takes the entries back before the members are destroyed, in the reverse order of their
    // registration; the registry would otherwise keep pointers to dead objects.
    ~RegisteredStats()
    {
        dblib::GetGameStatsRegistry()->Unregister(&records, GameStats::TracksRecordStats::GetMetaClass());
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    }
    // The stage raced and won that often in the category's cars.
    void Raced(const char* category, const char* stage, int32_t raced, int32_t won)
    {
        // The true makes the table claim a new entry when the category or stage isn't there yet,
        // so a test can name them in any order. The counts are added, so a second call for the
        // same pair goes on top of the first.
        GameStats::CategoryStats* entry = stats.m_OfflineGameStats.CategoriesStats.FindOrClaim(ZUN::CObjectId(category).Get64(), true);
        ASSERT_NE(entry, nullptr);
        GameStats::TrackStats* track = entry->General.Tracks.FindOrClaim(ZUN::CObjectId(stage).Get64(), true);
        // A fatal check inside a helper ends the helper and not the test; the counts then stay as
        // they were and the test's own checks fail later.
        ASSERT_NE(track, nullptr);
        track->RacedTimes += raced;
        track->Won += won;
    }
    GameStats::StatsContainer stats;
    GameStats::TracksRecordStats records;
};

GameStats::TrackRecord Record(const char16_t* name, const char* car, float seconds)
{
    GameStats::TrackRecord record;
    record.SetPlayerName(name);
    // Stored as the 64-bit form of the id. The car need not be in the database: the records test
    // uses an unknown one to see what its row shows.
    record.UsedCar = ZUN::CObjectId(car).Get64();
    record.RecordTime = seconds;
    return record;
}

} // namespace RaceMenuTest

// The sums run over all categories: STAGE_ONE was raced 3 + 2 = 5 times and won 1 + 2 = 3 times.
// The rally adds STAGE_TWO_LANES with 4 races and no win, which makes 9 and 3. STAGE_ELSEWHERE
// belongs to no rally, and its 9 would turn the rally's 9 into 18 if it were counted.
TEST_F(RaceMenuControllerTest, AStagesRecordsCountItsRacesAndItsRallysAndListItsTimesInTheirSlots)
{
    RaceMenuTest::RegisteredStats registered;
    registered.Raced("CAT_ONE", "STAGE_ONE", 3, 1);
    registered.Raced("CAT_TWO", "STAGE_ONE", 2, 2);
    registered.Raced("CAT_TWO", "STAGE_TWO_LANES", 4, 0);
    registered.Raced("CAT_TWO", "STAGE_ELSEWHERE", 9, 9);
    GameStats::SingleTrackRecordStats* table = registered.records.GetTrack(ZUN::CObjectId("STAGE_ONE").Get64());
    ASSERT_NE(table, nullptr);
    table->Records[0] = RaceMenuTest::Record(u"Fastest", "CAR_ONE", 181.25f);
    // Slot 1 stays empty between them. The list then has two rows, but the second keeps position
    // 3, so the position comes from the slot.
    table->Records[2] = RaceMenuTest::Record(u"Third", "NO_SUCH_CAR", 190.5f);

    DataView::TrackRecordsList records;
    // A leftover the fill has to replace: adding to it would give 80 in place of 3.
    records.TrackNumWon = 77;
    RecordStatsController::FillRecords(records, ZUN::CObjectId("STAGE_ONE"));
    EXPECT_EQ(records.TrackRacedTimes, 5) << "both categories";
    EXPECT_EQ(records.TrackNumWon, 3);
    EXPECT_EQ(records.RallyRacedTimes, 9) << "the rally's two stages";
    EXPECT_EQ(records.RallyNumWon, 3);
    ASSERT_EQ(records.Records.Count(), 2u);
    EXPECT_EQ(records.Records[0].Position, 1);
    EXPECT_EQ(std::u16string(records.Records[0].PlayerName), u"Fastest");
    EXPECT_STREQ(records.Records[0].CarLogo, "MakerSmall.dds");
    EXPECT_TRUE(RaceMenuTest::IsText(records.Records[0].VehicleName, "DB_CAR_ONE"));
    EXPECT_FLOAT_EQ(records.Records[0].RecordTime, 181.25f);
    EXPECT_EQ(records.Records[1].Position, 3) << "the slot, not the row";
    // The row is kept although its car isn't in the database; the logo becomes an empty string and
    // the time still counts.
    EXPECT_STREQ(records.Records[1].CarLogo, "") << "an unknown car has no brand";

    // A stage no rally holds: nothing, not even the rows.
    RecordStatsController::FillRecords(records, ZUN::CObjectId("STAGE_ELSEWHERE"));
    EXPECT_EQ(records.TrackRacedTimes, 0);
    // The two rows of the call before must be gone as well: the list is emptied even when the
    // stage can't be resolved.
    EXPECT_EQ(records.Records.Count(), 0u);

    // The race menu shows the best of them; a stage without rows keeps what was shown.
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuSingleStageController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    // The menu takes the first filled row, which is slot 0 with 181.25 s, and not the slower one
    // of 190.5 s.
    EXPECT_EQ(std::u16string(menu.GetMenuData().TrackRecord.PlayerName), u"Fastest");
    EXPECT_FLOAT_EQ(menu.GetMenuData().TrackRecord.RecordTime, 181.25f);
    // Empties both filled slots, so the stage has no rows left. The refresh below then finds
    // nothing to show and leaves the old record in place, unlike FillRecords, which clears its
    // list.
    table->Records[0] = GameStats::TrackRecord();
    table->Records[2] = GameStats::TrackRecord();
    menu.OnActivate();
    EXPECT_FLOAT_EQ(menu.GetMenuData().TrackRecord.RecordTime, 181.25f);
}

// The page starts on the stage from the player's choices and moves to another when GET_RECORDS
// brings its id. The statistics hold races for STAGE_TWO_LANES alone, so the 2 races and 1 win
// can't come from the stage shown first.
TEST_F(RaceMenuControllerTest, TheRecordsPageShowsTheStageItIsAskedFor)
{
    RaceMenuTest::RegisteredStats registered;
    registered.Raced("CAT_ONE", "STAGE_TWO_LANES", 2, 1);
    CMacroController owner;
    owner.RegisterModule(&choices);
    ZUN::CXR_MetadataRegistryContext context;
    RecordStatsController page(nullptr, &context, nullptr, &owner);
    EXPECT_TRUE(page.GetStage() == ZUN::CObjectId("STAGE_ONE")) << "the chosen stage at first";
    EXPECT_NE(context.Find("Controller"), nullptr);
    ZUN::GVariant stage;
    // The stage travels as an object id inside the event's value, not as a text.
    stage.SetObjectId(ZUN::CObjectId("STAGE_TWO_LANES").Get64());
    page.SendEvent("GET_RECORDS", stage, ZUN::CObjectId());
    EXPECT_TRUE(page.GetStage() == ZUN::CObjectId("STAGE_TWO_LANES"));
    EXPECT_EQ(page.GetRecords().TrackRacedTimes, 2);
    FrontEnd::RegistryPathReader read(&context);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Records/TrackNumWon"), 1);
}

namespace RaceMenuTest {

// The ticker's texts: templates that show their parameters, the drivers' names and the
// time formats.
class TickerTexts {
public:
    // The `line` argument replaces the plain template of the rally's entries; the cut-off test
    // passes a very long one. The parameters appear in the texts bare, so an expected string shows
    // exactly what the ticker filled in.
    explicit TickerTexts(std::u16string line = u"%%pos%% %%driver%% %%time%%;")
    {
        TextDictionaryBuilder builder;
        builder.Add("RALLY_STANDINGS", u"Rally: ");
        builder.Add("RALLY_STANDINGS_ENTRY", line);
        // A second text under the same id becomes row 1. Row 0 is the plain line and row 1 the
        // line of a player, with his colour in front; the tests pass these rows to SetTemplates.
        builder.Add("RALLY_STANDINGS_ENTRY", u"<%%color%%>%%pos%% %%driver%% %%time%%;");
        builder.Add("CHAMPIONSHIP_STANDINGS", u"Championship: ");
        builder.Add("CHAMPIONSHIP_STANDINGS_ENTRY", u"%%pos%% %%driver%% %%points%%;");
        builder.Add("CHAMPIONSHIP_STANDINGS_ENTRY", u"<%%color%%>%%pos%% %%driver%% %%points%%;");
        builder.Add("DB_PILOT_A", u"Anna");
        builder.Add("DB_PILOT_B", u"Bo");
        builder.Add("DB_RALLY_ONE_DESC", u"A rally in the north");
        builder.Add("DB_CAR_ONE", u"Ardena");
        builder.Add("DB_CAT_ONE", u"Group Q");
        // With these formats 125.5 s reads "02:05.50" and a gap of 2.25 s reads "+00:02.25": two
        // digits after the point, and a sign in the gap format alone.
        builder.Add("TIME_FORMAT_2", u"%%mm%%:%%ss%%.%%ms%%");
        builder.Add("TIME_GAP_FORMAT_1", u"%%sign%%%%mm%%:%%ss%%.%%ms%%");
        builder.Add("DNF", u"DNF");
        std::vector<uint8_t> image;
        std::string error;
        // EXPECT and not ASSERT, because a fatal check returns from its function and can't be used
        // in a constructor.
        EXPECT_TRUE(builder.Build(&image, &error)) << error;
        EXPECT_TRUE(m_set.AddDictionaryImage("Ticker", image.data(), image.size()));
        // The texts manager is global. The old one is remembered here and put back by the
        // destructor, so the object has to live as long as the test reads texts.
        m_previous = GetPlixTextsManager();
        SetPlixTextsManager(&m_texts);
    }
    ~TickerTexts() { SetPlixTextsManager(m_previous); }
    std::u16string Of(TextLib::TextEntry text) { return m_texts.GetText(text); }

private:
    TextDictionarySet m_set;
    // Works on m_set by address, so m_set must stay declared before it: members are built in this
    // order and destroyed in reverse.
    PlixTextsManager m_texts{&m_set};
    PlixTextsManager* m_previous = nullptr;
};

void AddRallyItem(GameData::EventResult& result, uint32_t index, const char* driver, float total, bool retired = false)
{
    // The new result is fetched again by `index`, so calls must pass 0, 1, 2 in turn. The
    // container must have been prepared with CreateRallyItems, or the cast below gives null. The
    // order of the calls is the order of the standings; nothing sorts by time here.
    ASSERT_TRUE(result.AddResult(ParticipantId(ZUN::CObjectId(driver)), ZUN::CObjectId(driver)));
    auto* item = dynamic_cast<GameData::RallyItemResults*>(result.GetResult(index));
    ASSERT_NE(item, nullptr);
    item->SetGameObjHash(ZUN::CObjectId(driver));
    item->SetTotalTime(total);
    item->SetRetired(retired);
}

void AddChampItem(GameData::EventResult& result, uint32_t index, const char* driver, int32_t points)
{
    // The same for a container made with CreateChampItems, with points in place of times.
    ASSERT_TRUE(result.AddResult(ParticipantId(ZUN::CObjectId(driver)), ZUN::CObjectId(driver)));
    auto* item = dynamic_cast<GameData::ChampItemResults*>(result.GetResult(index));
    ASSERT_NE(item, nullptr);
    item->SetGameObjHash(ZUN::CObjectId(driver));
    item->SetPoints(points);
}

} // namespace RaceMenuTest

// The menu shows the rally's description while no stage is done and the standings from the first
// stage on. The rows are there from the start, so it is the stage count that makes the change.
TEST_F(RaceMenuControllerTest, TheRallyTickerShowsTheDescriptionUntilAStageIsDoneThenTheTimesAndGaps)
{
    RaceMenuTest::TickerTexts texts;
    CMacroController owner;
    owner.RegisterModule(&choices);
    RaceMenuTest::Results results;
    ASSERT_TRUE(results.rally.CreateRallyItems(3));
    RaceMenuTest::AddRallyItem(results.rally, 0, "PILOT_B", 125.5f);
    RaceMenuTest::AddRallyItem(results.rally, 1, "PILOT_A", 127.75f);
    // In the standings but not in the database: his name comes out empty, which explains the two
    // blanks in the expected lines.
    RaceMenuTest::AddRallyItem(results.rally, 2, "PILOT_NOBODY", 190.0f);
    owner.RegisterModule(&results);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuRallyController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    EXPECT_EQ(texts.Of(menu.GetMenuData().ScrollingText), u"A rally in the north") << "no stage done yet";

    results.ralliesStages = 1;
    menu.OnActivate();
    // The leader shows his total, 125.5 s as 02:05.50. The others show the distance to him: 127.75
    // - 125.5 = 2.25 s and 190 - 125.5 = 64.5 s, that is +01:04.50. Anna is the single player's
    // driver, so her line uses the second template with the colour "SKIN".
    EXPECT_EQ(texts.Of(menu.GetMenuData().ScrollingText),
              u"Rally: 1 Bo 02:05.50;<SKIN>2 Anna +00:02.25;3  +01:04.50;")
        << "the player's own line in his template; the leader's time, the others' gaps";
    EXPECT_EQ(menu.GetMenuData().DriverNumber, 0);

    // In a party the players' lines take their colours, the others "Default".
    choices.SetNumPlayers(2);
    choices.current = 1;
    menu.OnActivate();
    // The colour number is the player's index plus one: Bo drives for index 1 and gets colour 2,
    // Anna for index 0 gets colour 1. The third driver belongs to no player and keeps the plain
    // template, which has no colour to show.
    EXPECT_EQ(texts.Of(menu.GetMenuData().ScrollingText),
              std::u16string(u"Rally: <") + ZUN::ConstructWideFromNarrow(DB::GetPartyColorName(2)) + u">1 Bo 02:05.50;<" +
                  ZUN::ConstructWideFromNarrow(DB::GetPartyColorName(1)) + u">2 Anna +00:02.25;3  +01:04.50;");
    // The turn is at index 1, so the number is 2.
    EXPECT_EQ(menu.GetMenuData().DriverNumber, 2);
}

// Drivers out of the rally (retired, or never started: their stages hold the -1 s no-time
// mark) show "DNF", not a gap worked out of those marks; the finishers keep theirs.
TEST_F(RaceMenuControllerTest, TheRallyTickerShowsDriversOutOfTheRallyAsNotFinished)
{
    RaceMenuTest::TickerTexts texts;
    RaceMenuTest::Results results;
    // Two stages done, which is why the total of a driver without any time is -2: the mark of -1 s
    // added twice.
    results.ralliesStages = 2;
    ASSERT_TRUE(results.rally.CreateRallyItems(3));
    // Totals chosen so that the gap can be checked by hand: 20.00 - 16.64 = 3.36 s for the second
    // driver.
    RaceMenuTest::AddRallyItem(results.rally, 0, "PILOT_A", 16.64f);
    RaceMenuTest::AddRallyItem(results.rally, 1, "PILOT_B", 20.0f);
    RaceMenuTest::AddRallyItem(results.rally, 2, "PILOT_NOBODY", -2.0f, true);
    // Used without a menu: BuildRally takes the results and the choices directly. The three
    // templates are the heading, the plain line and the player's line, and they must be set before
    // the first build.
    StandingsTicker ticker;
    ticker.SetTemplates(TextLib::TextEntry("RALLY_STANDINGS", 0), TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 0),
                        TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 1));
    TextLib::TextEntry out;
    ASSERT_TRUE(ticker.BuildRally(out, &results, &choices, 0));
    // Subtracting the leader's time from -2 would give -18.64 s for the last driver; the retired
    // flag has to be looked at before any arithmetic. He keeps his position and his line.
    EXPECT_EQ(texts.Of(out), u"Rally: <SKIN>1 Anna 00:16.64;2 Bo +00:03.36;3  DNF;");

    // Everyone out: the leader's line too.
    RaceMenuTest::Results out2;
    out2.ralliesStages = 1;
    ASSERT_TRUE(out2.rally.CreateRallyItems(2));
    RaceMenuTest::AddRallyItem(out2.rally, 0, "PILOT_B", -1.0f, true);
    RaceMenuTest::AddRallyItem(out2.rally, 1, "PILOT_NOBODY", -2.0f, true);
    ASSERT_TRUE(ticker.BuildRally(out, &out2, &choices, 0));
    // The first line normally shows a total, so it needs its own check: without it the leader
    // would show the time -1. Bo's line is plain, since the single player drives as Anna.
    EXPECT_EQ(texts.Of(out), u"Rally: 1 Bo DNF;2  DNF;");
}

// The running rally comes before the championship, and without either the ticker is empty. The
// counts change step by step on one menu, so each refresh must replace the text of the one before.
TEST_F(RaceMenuControllerTest, TheChampionshipTickerShowsTheRallyDuringItElseThePointsOrNothing)
{
    RaceMenuTest::TickerTexts texts;
    CMacroController owner;
    owner.RegisterModule(&choices);
    RaceMenuTest::Results results;
    ASSERT_TRUE(results.rally.CreateRallyItems(1));
    RaceMenuTest::AddRallyItem(results.rally, 0, "PILOT_A", 60.0f);
    // Rally rows and championship rows are held side by side from the start; the counts alone
    // decide which are shown.
    ASSERT_TRUE(results.championship.CreateChampItems(2));
    RaceMenuTest::AddChampItem(results.championship, 0, "PILOT_B", 25);
    RaceMenuTest::AddChampItem(results.championship, 1, "PILOT_A", 18);
    owner.RegisterModule(&results);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuChampController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    // The empty text still has to be set. The base menu's refresh puts the rally's description
    // there, and it would stay if nothing replaced it.
    EXPECT_EQ(texts.Of(menu.GetMenuData().ScrollingText), u"") << "no rally and no stage done: the description is replaced";

    results.championshipRallies = 1;
    menu.OnActivate();
    // Points are shown as they are, with no gap to the leader. Anna gets the player's template, as
    // in the rally.
    EXPECT_EQ(texts.Of(menu.GetMenuData().ScrollingText), u"Championship: 1 Bo 25;<SKIN>2 Anna 18;");

    // The championship count stays at 1, so both standings are available now and the rally has to
    // win.
    results.ralliesStages = 2;
    menu.OnActivate();
    EXPECT_EQ(texts.Of(menu.GetMenuData().ScrollingText), u"Rally: <SKIN>1 Anna 01:00.00;") << "the running rally";
}

// Each line is at least 202 characters long: 200 signs, the position and the semicolon. A dozen of
// them pass 2400 characters, more than the ticker's buffer takes, so the text has to be cut
// without failing the build.
TEST_F(RaceMenuControllerTest, ATickerLongerThanItsBufferIsCutAtTheCapacity)
{
    RaceMenuTest::TickerTexts texts(std::u16string(200, u'=') + u"%%pos%%;");
    RaceMenuTest::Results results;
    results.ralliesStages = 1;
    ASSERT_TRUE(results.rally.CreateRallyItems(StandingsTicker::kMaxEntries));
    // Distinct ids, none of them in the database, so no line is a player's and all use the long
    // plain template.
    for (uint32_t i = 0; i < StandingsTicker::kMaxEntries; ++i)
        RaceMenuTest::AddRallyItem(results.rally, i, ("PILOT_NOBODY_" + std::to_string(i)).c_str(), 100.0f + float(i));
    StandingsTicker ticker;
    ticker.SetTemplates(TextLib::TextEntry("RALLY_STANDINGS", 0), TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 0),
                        TextLib::TextEntry("RALLY_STANDINGS_ENTRY", 1));
    TextLib::TextEntry out;
    ASSERT_TRUE(ticker.BuildRally(out, &results, &choices, 0));
    EXPECT_EQ(ticker.GetLines().GetLength(), ZUN::FixedWideString2048::kCapacity);
    const std::u16string shown = texts.Of(out);
    // The text on screen is as long as the buffer, so nothing was lost or added on the way from
    // GetLines to the entry. The heading counts towards the capacity, and the cut falls at the
    // end.
    EXPECT_EQ(shown.size(), ZUN::FixedWideString2048::kCapacity);
    EXPECT_EQ(shown.substr(0, 7), u"Rally: ");
    // A second build starts afresh.
    ASSERT_TRUE(ticker.BuildRally(out, &results, &choices, 0));
    // Equal text shows that the lines were cleared first. Had the second build gone on from a full
    // buffer, its heading would have found no room.
    EXPECT_EQ(texts.Of(out), shown);
}

// The record holds finished strings and not text ids, so the texts must be installed before the
// refresh. The names are found from the ghost: CAR_ONE gives "Ardena", and its category CAT_ONE
// gives "Group Q".
TEST_F(RaceMenuControllerTest, TheUploadRecordNamesTheOwnGhostsCarCategoryAndTime)
{
    RaceMenuTest::TickerTexts texts;
    CMacroController owner;
    owner.RegisterModule(&choices);
    RaceMenuTest::Ghosts ghosts;
    ghosts.slots[0] = RaceMenuTest::StoredGhost(61.5f);
    owner.RegisterModule(&ghosts);
    ZUN::CXR_MetadataRegistryContext context;
    RaceMenuTimeAttackController menu(nullptr, &context, nullptr, &owner);
    menu.OnActivate();
    EXPECT_EQ(menu.GetUpload().Car, ZUN::TString("Ardena"));
    EXPECT_EQ(menu.GetUpload().Category, ZUN::TString("Group Q"));
    // 61.5 s in the time format: one minute, one second and fifty hundredths.
    EXPECT_EQ(menu.GetUpload().RaceTime, ZUN::TString("01:01.50"));
    // An empty slot leaves the record as it was.
    ghosts.slots[0].m_bUsed = false;
    menu.OnActivate();
    // The slot still holds its car and time; the cleared flag alone keeps the refresh away from
    // the record.
    EXPECT_EQ(menu.GetUpload().Car, ZUN::TString("Ardena"));
}
