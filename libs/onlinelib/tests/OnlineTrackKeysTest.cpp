// The stage keys the online service reports a match's stage under, and the host's match
// parameters published to the match maker as session properties, over the sample database
// and an online content table naming a downloadable rally and its stages.
#include "libs/onlinelib/OnlineTrackKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/SpecialIds.h"
#include "libs/network/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"

namespace online_track_keys_test {

// A downloadable rally "Far" running the stage "Hill", and a stage "Lone" of no rally.
constexpr const char* kTable =
    "<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_FAR\"><GameSpyName>Far</GameSpyName>"
    "<Stage>TRACK_FAR</Stage></Rally></RallyList>"
    "<TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_FAR\"><GameSpyName>Hill</GameSpyName></Track>"
    "<Track key=\"TRACK_LONE\"><GameSpyName>Lone</GameSpyName></Track></TrackList></OnlineDlc>";

int32_t Folded(const char* id) { return int32_t(ZUN::CObjectId(id).Hash32()); }

class TrackKeys : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        const std::string root = std::string(QEL_SAMPLE_FILES) + "/";
        ASSERT_NE(DB::LoadGameDatabase((root + "Data/DB/").c_str(), ""), nullptr);
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
    void TearDown() override
    {
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        DB::DestroyDatabase();
        ShippedMatchDataFixture::TearDown();
    }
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
    const Case cases[] = {
        {"no stage", -1, "UNDEF"},
        {"the random stage", int32_t(DB::kRandomTrackId.Hash32()), "UNDEFINED STAGE"},
        {"a stage nobody knows", Folded("TRACK_NOWHERE"), "UNDEFINED STAGE"},
        {"a stage the online table's rally runs", Folded("TRACK_FAR"), "Far_Hill"},
        {"a stage of no rally", Folded("TRACK_LONE"), "Lone"},
    };
    for (const Case& c : cases) EXPECT_EQ(ONLINE::MakeTrackKey(c.track), c.key) << c.what;
}

TEST_F(TrackKeys, WithoutTheOnlineTableItsStagesAreUnknown)
{
    EXPECT_EQ(ONLINE::MakeTrackKey(Folded("TRACK_FAR")), "UNDEFINED STAGE");
}

namespace online_track_keys_test {

// The game's manager hosting a match in its lobby over a scripted match maker.
struct HostedMatch {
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
    const NET::CNetProperty* Property(const char* name) const
    {
        for (const NET::CNetProperty& p : mm.properties)
            if (p.GetName() == name) return &p;
        return nullptr;
    }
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
    ASSERT_TRUE(session->SetMatchAttribute("track", ZUN::GVariant::FromUInt(uint32_t(Folded("TRACK_FAR"))), false));
    ASSERT_EQ(match.mm.properties.size(), 1u) << "the stage goes as its key only";
    EXPECT_EQ(match.mm.properties[0].GetName(), "mapname");
    ASSERT_TRUE(match.mm.properties[0].IsText());
    EXPECT_STREQ(match.mm.properties[0].GetText(), "Far_Hill");

    ASSERT_TRUE(session->SetMatchAttribute("track", ZUN::GVariant::FromUInt(0xFFFFFFFFu), true));
    ASSERT_EQ(match.mm.properties.size(), 2u);
    EXPECT_STREQ(match.mm.properties[1].GetText(), "UNDEF");
}

TEST_F(TrackKeys, ACustomSettingIsPublishedUnderTheServicesKeyWithItsNumber)
{
    ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\OnlineToPlatform.xml"));
    HostedMatch match;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->SetMatchAttribute("damage", ZUN::GVariant::FromUInt(2), false));
    ASSERT_TRUE(session->SetMatchAttribute("dlc", ZUN::GVariant::FromUInt(6), false));
    const NET::CNetProperty* damage = match.Property("QEL_DAMAGE");
    ASSERT_NE(damage, nullptr) << "under the key the service reports it by";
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
    EXPECT_FALSE(session->SetMatchAttribute("damage", ZUN::GVariant::FromInt(2), false)) << "another kind";
    EXPECT_FALSE(session->SetMatchAttribute("weather", ZUN::GVariant::FromUInt(2), false)) << "an unknown name";
    EXPECT_TRUE(match.mm.properties.empty());

    // The template marks every parameter "custom"; one without the mark stays with the match.
    NamedParameterList* policy = nullptr;
    for (NamedParameterList& p : session->GetMatchData().GetRoot().GetChildren())
        if (std::string_view(p.GetName()) == "policy") policy = &p;
    ASSERT_NE(policy, nullptr);
    for (NamedParameterList::Attribute& a : policy->GetAttributes())
        if (std::string_view(a.m_szName) == "custom") a.m_Value = ZUN::GVariant::FromBool(false);
    ASSERT_TRUE(session->SetMatchAttribute("policy", ZUN::GVariant::FromUInt(1), false));
    EXPECT_TRUE(match.mm.properties.empty());
}

TEST_F(TrackKeys, AClientPublishesNothing)
{
    HostedMatch match;
    match.mm.host = false;
    ONLINE::OnlineSessionBase* session = match.manager.GetSession();
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->SetMatchAttribute("damage", ZUN::GVariant::FromUInt(2), false));
    EXPECT_TRUE(match.mm.properties.empty());
}
