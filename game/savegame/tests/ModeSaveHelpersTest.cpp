// The saved modes' helpers: each names its package, and titles a single-slot save with the
// date and its mode's record (driver, rally, players, the championship's rally), a
// multi-slot save with its subtitle alone; the texts are bound for one operation.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/gamedata/config/modes/ChampionshipPartyConfig.h"
#include "game/gamedata/config/modes/RallyPartyConfig.h"
#include "game/gamedata/config/modes/SinglePlayerChampionshipConfig.h"
#include "game/gamedata/config/modes/SinglePlayerRallyConfig.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/savegame/CareerSaveHelper.h"
#include "game/savegame/ChampPartySaveHelper.h"
#include "game/savegame/ChampSaveHelper.h"
#include "game/savegame/RallyPartySaveHelper.h"
#include "game/savegame/RallySaveHelper.h"
#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/tests/SaveFolder.h"

using namespace SaveGame;

namespace ModeSaveHelpersTest {

// "Championship" keeps its saves in slots; the others one save an instance.
const char* kCore = R"(<SaveCore><PackageDescriptors>
  <PackageDescriptor><PackageId>Rally</PackageId><Name>Rally</Name>
    <HasUserDefinedName>yes</HasUserDefinedName><HasUserDefinedDescription>yes</HasUserDefinedDescription>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>PartyRally</PackageId><Name>PartyRally</Name>
    <HasUserDefinedName>yes</HasUserDefinedName><HasUserDefinedDescription>yes</HasUserDefinedDescription>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>Championship</PackageId><Name>Championship</Name>
    <HasUserDefinedName>yes</HasUserDefinedName><HasUserDefinedDescription>yes</HasUserDefinedDescription>
    <IsMultiSlot>yes</IsMultiSlot><NumSlots>4</NumSlots>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>PartyChampionship</PackageId><Name>PartyChampionship</Name>
    <HasUserDefinedName>yes</HasUserDefinedName><HasUserDefinedDescription>yes</HasUserDefinedDescription>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
  <PackageDescriptor><PackageId>Career</PackageId><Name>Career</Name>
    <HasUserDefinedName>yes</HasUserDefinedName><HasUserDefinedDescription>yes</HasUserDefinedDescription>
    <SaveFiles><SaveFile><Id>Body</Id><FileName>Body</FileName><Type>body</Type><Contains>serializable</Contains></SaveFile></SaveFiles>
  </PackageDescriptor>
</PackageDescriptors></SaveCore>)";

// Each test gets a fresh layer with the packages of kCore and a database that knows one driver,
// PILOT_A, and one rally, RALLY_A. A test that wants a failed lookup just uses another key.
// Configs and helpers are locals of the test bodies, so they are gone before TearDown destroys the
// database, and the layer, a member, outlives them.
struct ModeHelperFixture : ::testing::Test {
    SaveSystem::SaveSystemLayer layer;
    dbtest::ParseXmlText parse;

    // The layer is set up step by step: root folder, Initialize, configuration, packages. The
    // fatal assertions end SetUp at the first step that fails, and gtest then skips the test body,
    // so no test runs on a half-built layer.
    void SetUp() override
    {
        const std::string folder = SaveSystemTest::FreshFolder("modehelpers");
        layer.SetRootFolder(folder.c_str());
        layer.Initialize();
        std::string error;
        ASSERT_TRUE(layer.LoadConfiguration(SaveSystemTest::WriteLayerFiles(folder, kCore).c_str(), &error)) << error;
        ASSERT_TRUE(layer.PreparePackages());
        // Creates the global g_database that the next two lines read their lists from, so it has
        // to come first.
        DB::CreateDatabase("");
        Read(DB::g_database->m_PilotList, R"(<Pilot Key="PILOT_A"><CompleteName entry="DB_PILOT_A" row="0"/></Pilot>)");
        Read(DB::g_database->m_RallyList, R"(<Rally Key="RALLY_A"><Name entry="DB_RALLY_A" row="0"/><Stage>S0</Stage></Rally>)");
    }
    // The database is global, not a member, so it must be dropped here; otherwise one test's
    // records would still be there for the next.
    void TearDown() override { DB::DestroyDatabase(); }

    // Wraps the fragment in a root element, since an XML document has exactly one; the text may
    // therefore hold several sibling records. The function returns void because ASSERT_NE needs
    // that, and a failure there leaves only this function, not its caller.
    static void Read(IDataContentList& list, const std::string& xml)
    {
        dbtest::XmlText doc("List.xml", "<Root>" + xml + "</Root>");
        ASSERT_NE(doc.Root(), nullptr);
        list.ReadPackage(doc.Root(), DB::DefaultContentId);
    }
    // The mode's choices: three players, the known driver and rally.
    static void Choose(GameData::PlayerChoice& choice, const char* pilot = "PILOT_A", const char* rally = "RALLY_A")
    {
        // The tests look for this count as the text "3" in the title's NumPlayers.
        choice.SetNumPlayers(3);
        // Only the first player's driver is set, although there are three players; the titles
        // tested here expect no other driver.
        choice.m_aoPilotKey[0] = ZUN::CObjectId(pilot);
        choice.m_oRallyKey = ZUN::CObjectId(rally);
    }
    // Puts the championship at its first rally, as a started one is.
    static void AtFirstRally(GameData::BaseChampionshipConfig& config)
    {
        // The position is written through the class's metadata, by property name and from text.
        // The property is looked up on EventContainer, so the root container is cast to that same
        // type before it is handed over.
        const ZUN::Metadata::Property* current = GameData::EventContainer::GetMetaClass()->FindProperty("CurrentEvent");
        ASSERT_NE(current, nullptr);
        ASSERT_TRUE(current->SetFromText(static_cast<GameData::EventContainer*>(config.GetRootContainer()), 0, "0"));
        // Confirms that the property written is the one the config reports its rally from. Index 0
        // is what the titles show as rally 1.
        ASSERT_EQ(config.GetCurrentRallyIndex(), 0);
    }
    // Folds three outcomes into one comparable string: "(none)" when the title lacks the
    // parameter, "ref" when it refers to another text, and otherwise the literal text. The tables
    // can so state presence, kind and value in a single column.
    static std::u16string Param(const BaseCommonSaveHelper& helper, const char16_t* name)
    {
        const TextLib::TextEntryParam* p = helper.GetNameText().FindParam(name);
        if (!p) return u"(none)";
        return p->kind == TextLib::TextEntryParam::kReference ? u"ref" : std::u16string(p->text.c_str());
    }
    // The number of parameters a title has when the mode adds nothing, Min and Year among them.
    // Tests add the mode's own on top, so a stray or doubled parameter shows up in the count.
    static constexpr size_t kDateParams = 5;
};

TEST_F(ModeHelperFixture, ASingleSlotSaveIsTitledWithTheDateAndItsModesRecord)
{
    // The helpers get the addresses of these configs, so the configs are declared first and
    // destroyed last.
    GameData::SinglePlayerRallyConfig rally;
    GameData::RallyPartyConfig partyRally;
    GameData::ChampionshipPartyConfig partyChamp;
    Choose(rally.GetPlayerChoice());
    Choose(partyRally.GetPlayerChoice());
    Choose(partyChamp.GetPlayerChoice());
    // Only this config needs a position, because its title alone among the three carries
    // CurrentRally.
    AtFirstRally(partyChamp);
    RallySaveHelper rallyHelper;
    rallyHelper.SetConfig(&rally);
    RallyPartySaveHelper partyRallyHelper;
    partyRallyHelper.SetConfig(&partyRally);
    ChampPartySaveHelper partyChampHelper;
    partyChampHelper.SetConfig(&partyChamp);
    // The last four columns are results of Param. The Rally package, for example, expects
    // references for driver and rally but no player count, while PartyRally swaps the driver for
    // the count of 3.
    struct Case {
        BaseCommonSaveHelper* helper;
        const char* package;
        const char* subtitle;
        std::u16string name, rally, players, currentRally;
    } cases[] = {
        {&rallyHelper, "Rally", "SAVE_DATA_SUBTITLE_SP_RALLY", u"ref", u"ref", u"(none)", u"(none)"},
        {&partyRallyHelper, "PartyRally", "SAVE_DATA_SUBTITLE_HS_RALLY", u"(none)", u"ref", u"3", u"(none)"},
        {&partyChampHelper, "PartyChampionship", "SAVE_DATA_SUBTITLE_HS_CHAMPIONSHIP", u"(none)", u"(none)", u"3", u"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        BaseCommonSaveHelper& helper = *c.helper;
        helper.SetLayer(&layer);
        EXPECT_TRUE(helper.GetPackageId()->EqualsName(c.package));
        helper.Prepare(ZUN::CObjectId());
        EXPECT_FALSE(helper.IsMultiSlot());
        EXPECT_TRUE(helper.GetNameText().GetId().EqualsName(c.subtitle));
        EXPECT_NE(helper.GetNameText().FindParam(u"Min"), nullptr);
        EXPECT_NE(helper.GetNameText().FindParam(u"Year"), nullptr);
        EXPECT_EQ(Param(helper, u"Name"), c.name);
        EXPECT_EQ(Param(helper, u"Rally"), c.rally);
        EXPECT_EQ(Param(helper, u"NumPlayers"), c.players);
        EXPECT_EQ(Param(helper, u"CurrentRally"), c.currentRally);
        // The two binders exist only between Prepare and Release: they are looked up here and must
        // be gone again after Release below.
        EXPECT_NE(layer.GetBinder(*helper.GetPackageId(), ZUN::CObjectId("CustomName")), nullptr);
        EXPECT_NE(layer.GetBinder(*helper.GetPackageId(), ZUN::CObjectId("CustomDescription")), nullptr);
        EXPECT_EQ(helper.GetInstanceName(), nullptr) << "the queued operation names the instance";
        EXPECT_EQ(helper.GetInstanceIndex(), -1);
        helper.Release();
        EXPECT_EQ(layer.GetBinder(*helper.GetPackageId(), ZUN::CObjectId("CustomName")), nullptr);
        EXPECT_EQ(layer.GetBinder(*helper.GetPackageId(), ZUN::CObjectId("CustomDescription")), nullptr);
    }
}

TEST_F(ModeHelperFixture, AMultiSlotSaveShowsItsSubtitleAlone)
{
    GameData::SinglePlayerChampionshipConfig champ;
    Choose(champ.GetPlayerChoice());
    // The config has a driver, a rally and a current position, so the parameter count of 0 below
    // comes from the package being multi-slot and not from missing data.
    AtFirstRally(champ);
    ChampSaveHelper helper;
    helper.SetLayer(&layer);
    helper.SetConfig(&champ);
    helper.Prepare(ZUN::CObjectId());
    EXPECT_TRUE(helper.IsMultiSlot());
    EXPECT_TRUE(helper.GetNameText().GetId().EqualsName("SAVE_DATA_MULTISLOT_SUBTITLE_CHAMPIONSHIP"));
    EXPECT_EQ(helper.GetNameText().GetParamCount(), 0u) << "no date, no driver, no rally";
    helper.Release();
}

TEST_F(ModeHelperFixture, WithoutItsRecordOrWhatTheDatabaseDoesNotKnowOnlyTheDateIsSet)
{
    GameData::SinglePlayerRallyConfig unknown;
    Choose(unknown.GetPlayerChoice(), "PILOT_NOBODY", "RALLY_NOWHERE");
    RallySaveHelper withUnknowns;
    withUnknowns.SetConfig(&unknown);
    RallySaveHelper withoutRecord;
    // Two different causes must give the same title: keys the database cannot resolve, and no
    // config at all. In both cases the driver and rally are left out rather than set to something
    // empty, which leaves exactly the 5 date parameters.
    for (RallySaveHelper* helper : {&withUnknowns, &withoutRecord}) {
        helper->SetLayer(&layer);
        helper->Prepare(ZUN::CObjectId());
        EXPECT_TRUE(helper->GetNameText().GetId().EqualsName("SAVE_DATA_SUBTITLE_SP_RALLY"));
        EXPECT_EQ(helper->GetNameText().GetParamCount(), kDateParams);
        helper->Release();
    }
}

TEST_F(ModeHelperFixture, ANewChampionshipTitlesItsFirstRallyAsOneAndAnOperationForgetsTheLast)
{
    GameData::ChampionshipPartyConfig champ;
    Choose(champ.GetPlayerChoice());
    ChampPartySaveHelper helper;
    helper.SetLayer(&layer);
    helper.SetConfig(&champ);
    helper.Prepare(ZUN::CObjectId());
    EXPECT_EQ(Param(helper, u"CurrentRally"), u"0") << "not started: no rally yet";
    helper.Release();
    // The config changes between two operations of the same helper, so the second Prepare has to
    // read it anew: the rally goes from "0" to "1" and the players from 3 to 2.
    AtFirstRally(champ);
    champ.GetPlayerChoice().SetNumPlayers(2);
    helper.Prepare(ZUN::CObjectId());
    EXPECT_EQ(Param(helper, u"CurrentRally"), u"1");
    EXPECT_EQ(Param(helper, u"NumPlayers"), u"2");
    // 5 + 2 = 7: CurrentRally and NumPlayers replace those of the first operation. Had they been
    // appended to the old ones, the count would be higher.
    EXPECT_EQ(helper.GetNameText().GetParamCount(), kDateParams + 2);
    helper.Release();
}

// The career's operations go to its slot: the package's current one, else the first slot
// (no career saved in any).
TEST_F(ModeHelperFixture, ACareersOperationsGoToItsCurrentSlotElseTheFirst)
{
    CareerSaveHelper helper;
    helper.SetLayer(&layer);
    EXPECT_EQ(helper.GetInstanceIndex(), 0);
    // The helper is neither prepared again nor told about the change, so the index must be taken
    // from the layer's state at the time of the call.
    ASSERT_TRUE(layer.GetLayerState().SetCurrentInstance(CareerSaveHelper::kPackageId, "Career", 2));
    EXPECT_EQ(helper.GetInstanceIndex(), 2);
}

// The career's title: its driver while it has one, and its season counted from 1 (the
// count read without sign).
TEST_F(ModeHelperFixture, ACareerSaveIsTitledWithItsDriverAndItsSeasonCountedFromOne)
{
    GameData::CareerConfig career;
    CareerSaveHelper helper;
    helper.SetLayer(&layer);
    EXPECT_TRUE(helper.GetPackageId()->EqualsName("Career"));
    EXPECT_TRUE(CareerSaveHelper::kHelperName.EqualsName("CareerHelper"));
    // This first operation runs before SetConfig, to cover a helper without a career; the same
    // helper is then reused for all the cases below.
    helper.Prepare(ZUN::CObjectId());
    EXPECT_TRUE(helper.GetNameText().GetId().EqualsName("SAVE_DATA_SUBTITLE_CAREER"));
    EXPECT_EQ(helper.GetNameText().GetParamCount(), kDateParams) << "no career yet: the date alone";
    helper.Release();

    helper.SetConfig(&career);
    struct Case {
        int16_t season;
        std::u16string shown;
    };
    // The season is a signed 16-bit value. Read without sign, -1 becomes 65535, and adding 1 gives
    // 65536, so the sum must be made in a wider type; in 16 bits it would wrap to 0.
    const Case cases[] = {{0, u"1"}, {2, u"3"}, {int16_t(-1), u"65536"}};
    for (const Case& c : cases) {
        career.SeasonIndex = c.season;
        helper.Prepare(ZUN::CObjectId());
        EXPECT_EQ(Param(helper, u"Season"), c.shown);
        EXPECT_EQ(Param(helper, u"Name"), u"Player One") << "a new career's own driver, named by default";
        // The two beyond the date are Name and Season.
        EXPECT_EQ(helper.GetNameText().GetParamCount(), kDateParams + 2);
        EXPECT_NE(layer.GetBinder(*helper.GetPackageId(), ZUN::CObjectId("CustomName")), nullptr);
        EXPECT_EQ(helper.GetInstanceName(), nullptr);
        EXPECT_EQ(helper.GetInstanceIndex(), 0) << "the first slot: no career saved, none current";
        helper.Release();
        EXPECT_EQ(layer.GetBinder(*helper.GetPackageId(), ZUN::CObjectId("CustomName")), nullptr);
    }

    // The array is sized first so that element 0 exists when it is named.
    career.m_DynamicPilotAddon.m_aDynamicsPilot.Resize(1);
    career.m_DynamicPilotAddon.m_aDynamicsPilot[0].SetName(u"Vatanen");
    career.SeasonIndex = 0;
    helper.Prepare(ZUN::CObjectId());
    EXPECT_NE(Param(helper, u"Name"), u"(none)");
    // Searches for the name instead of comparing the whole text, as the complete name may hold
    // more than what was set. It also shows that the career's driver is literal text, where the
    // Rally package uses a reference.
    EXPECT_NE(Param(helper, u"Name").find(u"Vatanen"), std::u16string::npos) << "the driver's complete name";
    EXPECT_EQ(helper.GetNameText().GetParamCount(), kDateParams + 2);
    helper.Release();

    // A career whose save brought no driver of its own.
    career.m_DynamicPilotAddon.m_aDynamicsPilot.Clear();
    helper.Prepare(ZUN::CObjectId());
    EXPECT_EQ(Param(helper, u"Name"), u"(none)");
    // 5 + 1 = 6: Name is dropped and Season stays, so a missing driver does not cost the title its
    // season.
    EXPECT_EQ(helper.GetNameText().GetParamCount(), kDateParams + 1);
    helper.Release();
}

} // namespace ModeSaveHelpersTest
