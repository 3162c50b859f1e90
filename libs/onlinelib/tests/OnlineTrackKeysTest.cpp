// The stage keys the online service reports a match's stage under, and the host's match
// parameters published to the match maker as session properties, over the sample database
// and an online content table naming a downloadable rally and its stages.
#include "libs/onlinelib/OnlineTrackKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmake/TestTempFolder.h"

#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/SpecialIds.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/StatisticsDescription.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"
#include "libs/onlinelib/tests/NamedInstallation.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

namespace online_track_keys_test {

// A downloadable rally "Far" running the stage "Hill", a stage "Near" of its pack that it
// does not list, and a stage "Lone" of a pack without a rally.
constexpr const char* kTable =
    "<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_FAR\"><GameSpyName>Far</GameSpyName>"
    "<Stage>TRACK_FAR</Stage></Rally></RallyList>"
    "<TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_FAR\"><GameSpyName>Hill</GameSpyName></Track>"
    "<Track key=\"TRACK_NEAR\"><GameSpyName>Near</GameSpyName></Track></TrackList>"
    "<TrackList dlc=\"DLC_TWO\"><Track key=\"TRACK_LONE\"><GameSpyName>Lone</GameSpyName></Track></TrackList>"
    "</OnlineDlc>";

// The id's 32-bit hash as the signed number the key functions take. A hash with its top bit set
// becomes negative, and casting back to uint32_t gives the same bits again.
int32_t Folded(const char* id) { return int32_t(ZUN::CObjectId(id).Hash32()); }


// Loads the sample database from its own installation and starts each test without an online
// content table. Tests that need the downloadable stages call TakeTable themselves.
class TrackKeys : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, since the root it restores is the one
        // from before this class set its own.
        ShippedMatchDataFixture::SetUp();
        // The fixture brings the earlier root back.
        const std::string root = OnlineTest::NamedInstallation("named-installation");
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
        ASSERT_NE(DB::LoadGameDatabase((root + "/Data/DB/").c_str(), ""), nullptr);
        // Checks one known stage up front, so a wrong or empty database fails here and not as a
        // puzzling key mismatch later.
        ASSERT_NE(DB::FindTrack(ZUN::CObjectId("TRACK_TEST_UP")), nullptr);
        // The online configuration is global; a table left by an earlier test would add stages to
        // the keys and counts.
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
    void TearDown() override
    {
        // Clears the global ruleset pointer, so no later test reads statistics through a
        // description set up during this one.
        NET::CGS_Stats::SetRuleset(nullptr);
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        DB::DestroyDatabase();
        ShippedMatchDataFixture::TearDown();
    }
    // Packs the XML above into a content table's file form and hands it to the configuration, as
    // if it had been received online. It has to run before RebuildTrackKeys for the rebuild to see
    // these stages.
    void TakeTable()
    {
        const std::vector<uint8_t> table = ContentTableTest::TableFile(kTable);
        ZUN::TString error;
        ASSERT_TRUE(DB::GetOnlineConfig().SetOnlineContentInfo(table.data(), table.size(), &error)) << error;
    }
};

} // namespace online_track_keys_test

using namespace online_track_keys_test;

TEST_F(TrackKeys, AStageIsKeyedByItsRallyAndItsNameAndNoStageByTheFixedTexts)
{
    TakeTable();
    struct Case {
        const char* what;
        int32_t track;
        const char* key;
    };
    // A key is the rally's name, an underscore and the stage's name: Far and Hill give Far_Hill.
    // TRACK_NEAR is not listed by the rally but shares its pack DLC_ONE, so it is keyed under Far
    // too. DLC_TWO has no rally, which leaves the bare name Lone. No stage (-1) has a text of its
    // own, apart from the one for random and unknown stages.
    const Case cases[] = {
        {"no stage", -1, "UNDEF"},
        {"the random stage", int32_t(DB::kRandomTrackId.Hash32()), "UNDEFINED STAGE"},
        {"a stage nobody knows", Folded("TRACK_NOWHERE"), "UNDEFINED STAGE"},
        {"an installed stage", Folded("TRACK_TEST_UP"), "Sample_TestUp"},
        {"a stage the online table's rally runs", Folded("TRACK_FAR"), "Far_Hill"},
        {"a stage of that rally's pack", Folded("TRACK_NEAR"), "Far_Near"},
        {"a stage of no rally", Folded("TRACK_LONE"), "Lone"},
    };
    for (const Case& c : cases) EXPECT_EQ(ONLINE::MakeTrackKey(c.track), c.key) << c.what;
}

TEST_F(TrackKeys, ARebuildKeysTheInstalledAndTheOnlineStagesAndFindsThemBack)
{
    TakeTable();
    ONLINE::RebuildTrackKeys();
    struct Case {
        const char* key;
        int32_t track;
    };
    // UNDEFINED STAGE is also made for stages nobody knows, but it reads back only as the random
    // stage, so that direction loses the id.
    const Case cases[] = {
        {"UNDEF", -1},
        {"UNDEFINED STAGE", int32_t(DB::kRandomTrackId.Hash32())},
        {"Sample_TestUp", Folded("TRACK_TEST_UP")},
        {"Sample_TestDown", Folded("TRACK_TEST_DOWN")},
        {"Sample_TestSSS", Folded("TRACK_TEST_SSS")},
        {"Coast_CoastOpen", Folded("TRACK_COAST_OPEN")},
        {"Coast_CoastLocked", Folded("TRACK_COAST_LOCKED")},
        {"Coast_CoastSSS", Folded("TRACK_COAST_SSS")},
        {"Far_Hill", Folded("TRACK_FAR")},
        {"Far_Near", Folded("TRACK_NEAR")},
        {"Lone", Folded("TRACK_LONE")},
    };
    for (const Case& c : cases) EXPECT_EQ(ONLINE::FindTrackByKey(c.key), c.track) << c.key;
    // Eleven entries: the two fixed texts, three Sample stages, three Coast stages and three from
    // the online table. The exact count shows that the rebuild enters nothing else.
    EXPECT_EQ(ONLINE::GetTrackKeyCount(), std::size(cases));
    // Every stage's key, made alone, reads back to it.
    for (const Case& c : cases)
        if (c.track != -1 && c.track != int32_t(DB::kRandomTrackId.Hash32()))
            EXPECT_EQ(ONLINE::FindTrackByKey(ONLINE::MakeTrackKey(c.track)), c.track) << c.key;
}

TEST_F(TrackKeys, AnUnknownKeyIsZeroAndIsNotEntered)
{
    ONLINE::RebuildTrackKeys();
    const size_t before = ONLINE::GetTrackKeyCount();
    // Zero means unknown and is distinct from -1, which is a known answer meaning no stage.
    EXPECT_EQ(ONLINE::FindTrackByKey("Nowhere_AtAll"), 0);
    EXPECT_EQ(ONLINE::FindTrackByKey(""), 0);
    EXPECT_EQ(ONLINE::GetTrackKeyCount(), before) << "texts from other machines do not grow the table";
    EXPECT_EQ(ONLINE::FindTrackByKey("Far_Hill"), 0) << "no online table yet";

    // A rebuild starts over: the table's stages come and go with it.
    TakeTable();
    ONLINE::RebuildTrackKeys();
    EXPECT_EQ(ONLINE::FindTrackByKey("Far_Hill"), Folded("TRACK_FAR"));
    DB::GetOnlineConfig().m_ContentInfo.Clear();
    ONLINE::RebuildTrackKeys();
    // The key is gone after the rebuild, and the count below is back at its first value, so a
    // rebuild drops old entries instead of adding to them.
    EXPECT_EQ(ONLINE::FindTrackByKey("Far_Hill"), 0);
    EXPECT_EQ(ONLINE::GetTrackKeyCount(), before);
}

TEST_F(TrackKeys, EachRallyGetsItsGhostTableOnceFromTheTemplate)
{
    // The description has to be loaded before the rebuild, because the rebuild adds the ghost
    // tables to it.
    ASSERT_TRUE(ONLINE::LoadStatisticsDescription());
    // Held by reference, so the counts below see the tables the rebuild adds.
    const NET::AtlasRuleset& tables = ONLINE::GetStatisticsDescription();
    const uint32_t shipped = tables.GetTableCount();
    const NET::AtlasTable* ghostTemplate = tables.FindTableByAlias("GHOST_DLCTABLE");
    // The ghost tables are made from this template; without it the counts below could not grow.
    ASSERT_NE(ghostTemplate, nullptr);
    TakeTable();
    ONLINE::RebuildTrackKeys();
    // The three are Sample, Coast and Far. The stage Lone belongs to no rally, so nothing is added
    // for it.
    EXPECT_EQ(tables.GetTableCount(), shipped + 3) << "one for each installed rally, one for the online one";
    for (const char* alias : {"GHOST_Sample", "GHOST_Coast", "GHOST_Far"}) {
        const NET::AtlasTable* table = tables.FindTableByAlias(alias);
        ASSERT_NE(table, nullptr) << alias;
        EXPECT_STREQ(table->GetName(), alias);
        // Adding 6 skips the prefix GHOST_, so GHOST_Far is looked up as Far.
        EXPECT_EQ(ONLINE::StatKeys::GetGhostTableId(alias + 6), table->GetId()) << "found by the rally's name";
    }
    ONLINE::RebuildTrackKeys();
    EXPECT_EQ(tables.GetTableCount(), shipped + 3) << "a table that stands is not made again";

    // The name is put behind GHOST_, and a table of that alias already exists, so none is added
    // and the answer is false.
    EXPECT_FALSE(ONLINE::AddGhostTable("RALLY_SAMPLE")) << "the shipped description has \"GHOST_RALLY_SAMPLE\"";
    EXPECT_FALSE(ONLINE::AddGhostTable("")) << "a rally without a name has none";
    EXPECT_EQ(tables.GetTableCount(), shipped + 3);
}

TEST_F(TrackKeys, WithoutTheGhostTemplateNoGhostTableIsMade)
{
    ASSERT_FALSE(ONLINE::LoadStatisticsDescription("Data/NoSuchRuleset.xml"));
    TakeTable();
    ONLINE::RebuildTrackKeys();
    // After the failed load the description holds no tables, the template included, and the
    // rebuild adds none.
    EXPECT_EQ(ONLINE::GetStatisticsDescription().GetTableCount(), 0u);
    EXPECT_EQ(ONLINE::FindTrackByKey("Far_Hill"), Folded("TRACK_FAR")) << "the keys do not need the tables";
}

TEST_F(TrackKeys, WithoutTheOnlineTableItsStagesAreUnknown)
{
    // SetUp cleared the content table and this test does not take one, so the stage falls back to
    // the text for unknown stages.
    EXPECT_EQ(ONLINE::MakeTrackKey(Folded("TRACK_FAR")), "UNDEFINED STAGE");
}

namespace online_track_keys_test {

// The game's manager hosting a match in its lobby over a scripted match maker.
struct HostedMatch {
    // Brings the manager to the lobby the way a real match does, through creating. The host flag,
    // the player and the dispatcher are in place before the first state change, and the scripted
    // state is set before each call so that both sides agree on it.
    HostedMatch()
    {
        mm.host = true;
        mm.AddPlayer(0x10, true, true);
        manager.SetDispatcher(&dispatcher);
        mm.state = ONLINE::OnlineManagerBase::kMMCreating;
        manager.OnStateChanged(mm.state);
        mm.state = ONLINE::OnlineManagerBase::kMMLobby;
        manager.OnStateChanged(mm.state);
    }
    // Finds the first property of that name, or null. The match maker's list grows with each
    // publish, so after two publishes of one name this gives the older one. The pointer is into
    // that list and must not be kept across another publish.
    const NET::CNetProperty* Property(const char* name) const
    {
        for (const NET::CNetProperty& p : mm.properties)
            if (p.GetName() == name) return &p;
        return nullptr;
    }
    // Match maker and dispatcher come before the manager, which is given pointers to both, so they
    // are destroyed after it.
    SessionTest::ScriptedMatchMaker mm;
    NET::MessageDispatcher dispatcher;
    ONLINE::CXR_OnlineManager manager{&mm};
};

} // namespace online_track_keys_test

TEST_F(TrackKeys, TheHostsStageIsPublishedAsTheMapNameUnderItsKey)
{
    TakeTable();
    HostedMatch match;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    // The attribute is unsigned, so the signed id is cast back to the hash's own bits.
    ASSERT_TRUE(session->SetMatchAttribute("track", ZUN::GVariant::FromUInt(uint32_t(Folded("TRACK_FAR"))), false));
    ASSERT_EQ(match.mm.properties.size(), 1u) << "the stage goes as its key only";
    EXPECT_EQ(match.mm.properties[0].GetName(), "mapname");
    ASSERT_TRUE(match.mm.properties[0].IsText());
    EXPECT_STREQ(match.mm.properties[0].GetText(), "Far_Hill");

    // All bits set is -1 as a signed number, the id for no stage.
    ASSERT_TRUE(session->SetMatchAttribute("track", ZUN::GVariant::FromUInt(0xFFFFFFFFu), true));
    // The scripted match maker appends what is published, so the new map name is the second entry
    // and the first is still there.
    ASSERT_EQ(match.mm.properties.size(), 2u);
    EXPECT_STREQ(match.mm.properties[1].GetText(), "UNDEF");
}

TEST_F(TrackKeys, ACustomSettingIsPublishedUnderTheServicesKeyWithItsNumber)
{
    // This file supplies the names the service knows the settings by. It gives damage the key
    // QEL_DAMAGE and has none for dlc.
    ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\OnlineToPlatform.xml"));
    HostedMatch match;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->SetMatchAttribute("damage", ZUN::GVariant::FromUInt(2), false));
    ASSERT_TRUE(session->SetMatchAttribute("dlc", ZUN::GVariant::FromUInt(6), false));
    const NET::CNetProperty* damage = match.Property("QEL_DAMAGE");
    ASSERT_NE(damage, nullptr) << "under the key the service reports it by";
    // The attribute was set as unsigned, yet the property goes out as a signed 32-bit number.
    EXPECT_TRUE(damage->IsInt32());
    EXPECT_EQ(damage->GetInt32(), 2);
    const NET::CNetProperty* dlc = match.Property("dlc");
    ASSERT_NE(dlc, nullptr) << "no key given: its own name";
    EXPECT_EQ(dlc->GetInt32(), 6);
    EXPECT_EQ(match.mm.properties.size(), 2u);
}

TEST_F(TrackKeys, RefusedValuesAndParametersWithoutTheCustomMarkAreNotPublished)
{
    HostedMatch match;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    // The same number 2 is accepted for damage when it is unsigned; here it is the kind of the
    // value that is refused.
    EXPECT_FALSE(session->SetMatchAttribute("damage", ZUN::GVariant::FromInt(2), false)) << "another kind";
    EXPECT_FALSE(session->SetMatchAttribute("weather", ZUN::GVariant::FromUInt(2), false)) << "an unknown name";
    EXPECT_TRUE(match.mm.properties.empty());

    // The template marks every parameter "custom"; one without the mark stays with the match.
    NamedParameterList* policy = nullptr;
    // Names are C strings, so they are wrapped in string_view to compare the text and not the
    // pointers.
    for (NamedParameterList& p : session->GetMatchData().GetRoot().GetChildren())
        if (std::string_view(p.GetName()) == "policy") policy = &p;
    ASSERT_NE(policy, nullptr);
    for (NamedParameterList::Attribute& a : policy->GetAttributes())
        if (std::string_view(a.m_szName) == "custom") a.m_Value = ZUN::GVariant::FromBool(false);
    // The call still succeeds: the match takes the value, and only the publishing is left out.
    // That is different from the refused values above, which return false.
    ASSERT_TRUE(session->SetMatchAttribute("policy", ZUN::GVariant::FromUInt(1), false));
    EXPECT_TRUE(match.mm.properties.empty());
}

TEST_F(TrackKeys, AClientPublishesNothing)
{
    HostedMatch match;
    // The flag is cleared after the session was made as host, so it is the state at the time of
    // the call that decides.
    match.mm.host = false;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->SetMatchAttribute("damage", ZUN::GVariant::FromUInt(2), false));
    EXPECT_TRUE(match.mm.properties.empty());
}
