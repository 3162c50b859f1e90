// A match's rally or stage resolved over the sample database and an online content table.
#include "libs/onlinelib/OnlineContentLookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/iolib/RawInflater.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {


// The XML options, the install root, the database and the content table are all shared beyond one
// test. SetUp keeps the old options and root, and TearDown puts them back, so tests stay
// independent of their order.
class ContentLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample's XML sources are parsed as text.
        m_savedXmlOptions = GetXmlManager()->GetOptions();
        // The option must be in place before the database load further down, which parses those
        // sources.
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        // The database's "Data\..." files are read from the sample installation, whatever
        // folder the tests run in.
        m_savedRoot = ZUN::GetInstallRoot();
        // Both old values are saved before this first assertion: a fatal failure here ends SetUp,
        // yet TearDown still runs and restores them.
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        const std::string root = std::string(QEL_SAMPLE_FILES) + "/";
        ASSERT_NE(DB::LoadGameDatabase((root + "Data/DB/").c_str(), ""), nullptr);
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
    void TearDown() override
    {
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_savedXmlOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }
    uint32_t m_savedXmlOptions = 0;
    std::string m_savedRoot;
    // The table lists one rally and two tracks. TRACK_TEST_UP is also in the database, which lets
    // a test see which source wins; the FAR keys are in the table alone. A failed assertion leaves
    // only this helper, not the calling test.
    void TakeTable()
    {
        const std::vector<uint8_t> table =
            ContentTableTest::TableFile("<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_FAR\"/></RallyList>"
                         "<TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_FAR\"/><Track key=\"TRACK_TEST_UP\"/></TrackList></OnlineDlc>");
        ZUN::TString error;
        ASSERT_TRUE(DB::GetOnlineConfig().SetOnlineContentInfo(table.data(), table.size(), &error)) << error;
    }
};

} // namespace

TEST_F(ContentLookups, InstalledRecordsComeFromTheDatabaseEvenWhenTheTableListsThem)
{
    TakeTable();
    const ZUN::CObjectId up("TRACK_TEST_UP");
    ASSERT_NE(DB::FindTrack(up), nullptr);
    // Pointers are compared, so an equal copy made from the table would fail. The lookups by hash
    // and by id must both give the database's own record.
    EXPECT_EQ(FindTrackOrContentEntry(up.Hash32()), DB::FindTrack(up));
    EXPECT_EQ(FindTrackOrContentEntryById(up), DB::FindTrack(up));
    const ZUN::CObjectId sample("RALLY_SAMPLE");
    EXPECT_EQ(FindRallyOrContentEntry(sample.Hash32()), DB::FindRally(sample));
}

TEST_F(ContentLookups, MissingContentResolvesToTheTablesEntryOrNothing)
{
    const ZUN::CObjectId rally("RALLY_FAR");
    const ZUN::CObjectId track("TRACK_FAR");
    // Without a table the stand-ins have no entry to give.
    EXPECT_EQ(FindRallyOrContentEntry(rally.Hash32()), nullptr);
    // These lookups run before the table is taken, so the later hits can only come from it.
    EXPECT_EQ(FindTrackOrContentEntry(track.Hash32()), nullptr);

    TakeTable();
    const DB::Rally* far = FindRallyOrContentEntry(rally.Hash32());
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(far->GetId().IsEqual(rally));
    // The result is the very entry the table owns, not a copy, so it must not be kept past a Clear
    // of the table.
    EXPECT_EQ(far, DB::GetOnlineConfig().m_ContentInfo.GetRallies()[0].get());
    const DB::Track* farTrack = FindTrackOrContentEntryById(track);
    ASSERT_NE(farTrack, nullptr);
    EXPECT_TRUE(farTrack->GetId().IsEqual(track));
    // A key in neither source gives null, even with a table loaded.
    EXPECT_EQ(FindTrackOrContentEntry(ZUN::CObjectId("TRACK_NOWHERE").Hash32()), nullptr);
}
