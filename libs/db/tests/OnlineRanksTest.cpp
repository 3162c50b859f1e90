// The online ranks: reading "Data\OnlineRanks.xml", the rank look-ups and the points tables
// the online session awards experience from, and the online service's content table.
#include "libs/db/OnlineRanks.h"

#include <gtest/gtest.h>

#include "libs/db/DataContent.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/OnlineContentInfo.h"
#include "libs/db/RefusedValues.h"
#include "libs/db/StageRecords.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/iolib/RawInflater.h"

namespace {

// DB::OnlineRanks is filled from one XML text and asked for ranks, bounds and points;
// DB::OnlineContentInfo is filled from compressed blocks, whole and damaged. The Ranks fixture
// parses and reads this text afresh for each test, so fault counts start at zero. Values refused
// while reading go to a RefusedValues log, whereas look-ups that cannot be answered raise the
// object's own fault count. The numbers expected in the fixture's tests are worked from these
// rows, so changing a row changes them.
const char* const kRanks =
    "<OnlineRanks DisconnectionNegativePoints=\"-40\" DisconnectionNegativeMinPoints=\"-10\">"
    "<Mode value=\"normal\"><Category key=\"HallOfFame\"><Level experiencePoints=\"100\"/>"
    "<Level experiencePoints=\"250\"/><Level experiencePoints=\"500\"/></Category>"
    "<Category key=\"QEL\"><Level experiencePoints=\"50\"/></Category></Mode>"
    "<mode value=\"sss\"><Category key=\"HallOfFame\"><Level experiencePoints=\"7\"/></Category></mode>"
    "<PositionToPoints><Points stagepoints=\"1\" rallypoints=\"100\" champpoints=\"10\"/>"
    "<Points stagepoints=\"2\" rallypoints=\"0\" champpoints=\"0\"/><Points stagepoints=\"3\"/>"
    "<Points stagepoints=\"4\"/><Points stagepoints=\"5\"/><Points stagepoints=\"6\"/>"
    "<Points stagepoints=\"7\"/><Points stagepoints=\"8\"/></PositionToPoints>"
    "<PositionToPoints mode=\"SSS\"><Points stagepoints=\"30\"/><Points stagepoints=\"40\"/></PositionToPoints>"
    "<GreenSectors><Points points=\"5\"/><Points points=\"10\"/><Points points=\"20\"/></GreenSectors>"
    "<Gap><Points seconds=\"5\" points=\"10\"/><Points seconds=\"15\" points=\"20\"/>"
    "<Points seconds=\"30\" points=\"40\"/></Gap>"
    "<RallyLengthMultiplier><StagesMultiplier stages=\"4\" multi=\"0.5\"/><StagesMultiplier stages=\"8\" multi=\"1.0\"/>"
    "<StagesMultiplier stages=\"12\" multi=\"1.5\"/></RallyLengthMultiplier>"
    "<ChampLengthMultiplier><RalliesMultiplier rallies=\"3\" multi=\"0.333\"/></ChampLengthMultiplier>"
    "<RankList><Rank entry=\"R_ROOKIE\" row=\"0\" icon=\"rookie\"/><Rank entry=\"R_PRO\" row=\"1\" icon=\"pro\"/></RankList>"
    "</OnlineRanks>";

struct Ranks : ::testing::Test {
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on an empty table.
        ASSERT_NE(doc.Root(), nullptr);
        ranks.Read(doc.Root());
    }
    dbtest::XmlText doc{"ranks.xml", kRanks};
    DB::OnlineRanks ranks;
};

} // namespace

TEST_F(Ranks, TheFileFillsBothModesEveryTableAndTheRootValues)
{
    EXPECT_EQ(ranks.m_iDisconnectionNegativePoints, -40);
    EXPECT_EQ(ranks.m_iDisconnectionNegativeMinPoints, -10);
    const DB::OnlineRanks::Thresholds* sss = ranks.FindThresholds(DB::OnlineRanks::DefaultCategory(), true);
    ASSERT_NE(sss, nullptr) << "\"sss\" fills the super special stage map";
    ASSERT_EQ(sss->Count(), 1u);
    EXPECT_EQ((*sss)[0], 7u);
    // QEL has levels only in the normal mode, and the super special look-up does not fall back to
    // them.
    EXPECT_EQ(ranks.FindThresholds(ZUN::CObjectId("QEL"), true), nullptr);
    ASSERT_NE(ranks.FindThresholds(ZUN::CObjectId("QEL"), false), nullptr);
    // The two PositionToPoints elements fill separate tables: the one without a mode the normal
    // one, the one marked "SSS" the super special one.
    EXPECT_EQ(ranks.m_aPositionPoints.Count(), 8u);
    EXPECT_EQ(ranks.m_aSuperSpecialPositionPoints.Count(), 2u);
    EXPECT_EQ(ranks.m_aGreenSectorPoints.Count(), 3u);
    EXPECT_EQ(ranks.m_aGapPoints.Count(), 3u);
    EXPECT_EQ(ranks.m_aRalliesMultipliers.Count(), 1u);
    ASSERT_EQ(ranks.m_aRanks.Count(), 2u);
    EXPECT_EQ(ranks.m_aRanks[1].m_sIcon, u"pro");
    EXPECT_TRUE(ranks.m_aRanks[1].m_oName.GetId().IsEqual(ZUN::CObjectId("R_PRO")));
    EXPECT_EQ(ranks.m_aRanks[1].m_oName.GetRow(), 1);
}

TEST_F(Ranks, RanksBoundsAndProgressFollowTheThresholds)
{
    // The rank is one more than the number of thresholds reached. With 100, 250 and 500, 99 points
    // give 1, 100 give 2, 499 give 3 and 500 give 4, which is also the highest rank. A null
    // category means the default one.
    const struct {
        int32_t points;
        int32_t rank;
    } cases[] = {{-5, 1}, {0, 1}, {99, 1}, {100, 2}, {499, 3}, {500, 4}, {100000, 4}};
    for (const auto& c : cases) EXPECT_EQ(ranks.GetRank(c.points, nullptr, false), c.rank) << c.points;
    EXPECT_EQ(ranks.GetMaxRank(nullptr, false), 4);
    const ZUN::CObjectId qel("QEL");
    EXPECT_EQ(ranks.GetRank(50, &qel, false), 2);
    EXPECT_EQ(ranks.GetRank(6, nullptr, true), 1);
    EXPECT_EQ(ranks.GetRank(7, nullptr, true), 2);

    // A rank runs from its own threshold to one below the next: rank 3 from 250 to 499. Rank 1
    // starts at 0, and the top rank has no upper end, which is given as -1.
    const struct {
        int32_t rank, lowest, highest;
    } bounds[] = {{1, 0, 99}, {3, 250, 499}, {4, 500, -1}};
    for (const auto& b : bounds) {
        // Starts at a value no answer has, so a bound left unwritten shows.
        int32_t lo = -9, hi = -9;
        ranks.GetRankBounds(nullptr, false, b.rank, &lo, &hi);
        EXPECT_EQ(lo, b.lowest) << b.rank;
        EXPECT_EQ(hi, b.highest) << b.rank;
    }
    // 175 points are rank 2, which spans 100 to 250: (175 - 100) / (250 - 100) is 0.5. Negative
    // points give 0 and the top rank gives 1.
    EXPECT_FLOAT_EQ(ranks.GetRankProgress(175, nullptr, false), 0.5f);
    EXPECT_FLOAT_EQ(ranks.GetRankProgress(-1, nullptr, false), 0.0f);
    EXPECT_FLOAT_EQ(ranks.GetRankProgress(500, nullptr, false), 1.0f);
}

TEST_F(Ranks, RankLevelsAreTensCappedAtTheRankList)
{
    // The level is the rank divided by ten, cut to the last index of the rank list: 5 gives 0, 10
    // gives 1, and 25 would give 2 but is held at 1.
    EXPECT_EQ(ranks.GetRankLevelOfRank(25), 1) << "two entries: capped at 1";
    EXPECT_EQ(ranks.GetRankLevelOfRank(5), 0);
    EXPECT_EQ(ranks.GetRankLevelOfRank(10), 1);
    // This one takes points, not a rank: 499 points are rank 3, hence level 0.
    EXPECT_EQ(ranks.GetRankLevel(499, false), 0);
    ASSERT_NE(ranks.GetRankLevelIcon(25), nullptr);
    EXPECT_EQ(*ranks.GetRankLevelIcon(25), u"pro");
    EXPECT_EQ(*ranks.GetRankLevelIcon(3), u"rookie");
}

TEST_F(Ranks, PointsTablesMultipliersGapsAndGreenSectors)
{
    // The first row whose stage count is not below the one asked for decides: 3 uses the row for
    // 4, 9 uses the row for 12. Past the last row, as with 13, the multiplier is 1.
    const struct {
        uint32_t count;
        float multiplier;
    } stages[] = {{3, 0.5f}, {8, 1.0f}, {9, 1.5f}, {13, 1.0f}};
    for (const auto& s : stages) EXPECT_FLOAT_EQ(ranks.GetStagesMultiplier(s.count), s.multiplier) << s.count;

    // The position counts from 0 and the table is read from its end: the row is participants - 1 -
    // position, so 0 of 8 takes row 7 and 7 of 8 takes row 0.
    EXPECT_EQ(ranks.GetPositionStagePoints(0, 8, false), 8) << "the winner takes the table's last entry";
    EXPECT_EQ(ranks.GetPositionStagePoints(7, 8, false), 1) << "the last takes its first";
    EXPECT_EQ(ranks.GetPositionStagePoints(0, 2, true), 40);
    // Position 7 of 8 takes row 0 with 100 rally points, and 9 stages fall under the row for 12.
    EXPECT_EQ(ranks.GetPositionRallyPoints(7, 8, 9), 150) << "100 x 1.5";
    EXPECT_EQ(ranks.GetPositionChampPoints(7, 8, 2), 3) << "10 x 0.333, truncated";

    // The highest threshold not above the gap applies: 29.9 still counts as 15 and 120 as 30.
    // Below the first threshold, points and threshold are both 0; the threshold variable starts at
    // 99 to prove that it is written.
    const struct {
        float gap;
        int32_t points;
        uint32_t threshold;
    } gaps[] = {{4.9f, 0, 0}, {5.0f, 10, 5}, {15.0f, 20, 15}, {29.9f, 20, 15}, {120.0f, 40, 30}, {-1.0f, 0, 0}};
    for (const auto& g : gaps) {
        uint32_t threshold = 99;
        EXPECT_EQ(ranks.GetGapPoints(g.gap, &threshold), g.points) << g.gap;
        EXPECT_EQ(threshold, g.threshold) << g.gap;
    }
    // The number of sectors picks the row counted from one: 2 gives the second row's 10. None
    // gives 0, and more than the table holds gives the last row's 20.
    EXPECT_EQ(ranks.GetGreenSectorPoints(0), 0);
    EXPECT_EQ(ranks.GetGreenSectorPoints(2), 10);
    EXPECT_EQ(ranks.GetGreenSectorPoints(7), 20);
    // The answers outside the tables above, such as 13 stages, a negative gap or 7 sectors, are
    // ordinary results and not faults.
    EXPECT_EQ(ranks.GetFaultCount(), 0u);
}

TEST_F(Ranks, LookUpsTheTableCannotAnswerGiveZeroOrRankOneAndAreReported)
{
    const ZUN::CObjectId missing("NO_SUCH_CATEGORY");
    EXPECT_EQ(ranks.GetRank(1000, &missing, false), 1);
    EXPECT_EQ(ranks.GetFaultCount(), 1u);
    EXPECT_NE(ranks.GetLastFault().find("category"), std::string::npos);
    // Nine participants need nine rows, and positions for three end at 2. Each of these calls adds
    // a fault, which brings the count from 1 to 3.
    EXPECT_EQ(ranks.GetPositionStagePoints(0, 9, false), 0) << "a table of 8 for 9 participants";
    EXPECT_EQ(ranks.GetPositionStagePoints(3, 3, false), 0) << "a position past the participants";
    EXPECT_EQ(ranks.GetFaultCount(), 3u);
    // A second object that never read anything, with a fault count of its own. Both look-ups on
    // its empty tables are faults, and the threshold is still set to 0.
    DB::OnlineRanks empty;
    uint32_t threshold = 7;
    EXPECT_EQ(empty.GetGapPoints(10.0f, &threshold), 0);
    EXPECT_EQ(threshold, 0u);
    EXPECT_EQ(empty.GetGreenSectorPoints(3), 0);
    EXPECT_EQ(empty.GetFaultCount(), 2u);
    EXPECT_EQ(empty.GetRankLevelEntry(3), nullptr);
}

TEST(OnlineRanksReading, NegativeOrFallingThresholdsAreRefusedAndReported)
{
    dbtest::XmlText doc("ranks_bad.xml",
                        "<OnlineRanks><Mode value=\"x\"><Category key=\"HallOfFame\">"
                        "<Level experiencePoints=\"-3\"/><Level experiencePoints=\"20\"/>"
                        "<Level experiencePoints=\"10\"/><Level experiencePoints=\"many\"/>"
                        "<Level experiencePoints=\"30\"/></Category></Mode>"
                        "<Gap><Points seconds=\"-1\" points=\"3\"/></Gap></OnlineRanks>");
    ASSERT_NE(doc.Root(), nullptr);
    // Has to exist before Read, as it collects what is refused during its lifetime.
    DB::RefusedValues log;
    DB::OnlineRanks ranks;
    ranks.Read(doc.Root());
    const DB::OnlineRanks::Thresholds* t = ranks.FindThresholds(DB::OnlineRanks::DefaultCategory(), false);
    ASSERT_NE(t, nullptr);
    // Traced in order: -3 is negative, 20 is kept, 10 falls below 20, "many" is no number, 30 is
    // kept. The three refusals and the gap of -1 seconds make the four log entries. The mode value
    // "x" is not the super special one, so the levels land in the normal map.
    ASSERT_EQ(t->Count(), 2u);
    EXPECT_EQ((*t)[0], 20u);
    EXPECT_EQ((*t)[1], 30u);
    EXPECT_EQ(ranks.m_aGapPoints.Count(), 0u);
    EXPECT_EQ(log.GetEntries().Count(), 4u);
}

namespace {

// Builds a block as SetFromBlock takes it: the length of the XML, the length of the trailing
// bytes, then both parts, all compressed together. xmlLengthDelta falsifies only the stated XML
// length; the bytes stay the same.
std::vector<uint8_t> ContentBlock(const std::string& xml, const std::string& trailing, int32_t xmlLengthDelta = 0)
{
    std::vector<uint8_t> raw;
    auto put = [&](uint32_t v) {
        // Lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) raw.push_back(uint8_t(v >> (8 * i)));
    };
    put(uint32_t(int32_t(xml.size()) + xmlLengthDelta));
    put(uint32_t(trailing.size()));
    raw.insert(raw.end(), xml.begin(), xml.end());
    raw.insert(raw.end(), trailing.begin(), trailing.end());
    std::vector<uint8_t> packed;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(DeflateZlibBlock(raw.data(), raw.size(), packed));
    return packed;
}

// The dlc attribute of a list names the package of each record inside it, which is what
// FindPackage gives back.
const char* const kContentXml =
    "<OnlineDlc><DataContentList><DataContent Key=\"DLC_ONE\"/></DataContentList>"
    "<RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_X\"/></RallyList>"
    "<TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_Y\"/><Track key=\"TRACK_Z\"/></TrackList></OnlineDlc>";

} // namespace

TEST(OnlineContentInfo, ABlockGivesItsRecordsTheirPackagesAndTheTrailingBytes)
{
    DB::OnlineContentInfo info;
    // The trailing bytes pass through a C string, so a zero byte among them would end them early.
    const std::vector<uint8_t> block = ContentBlock(kContentXml, "\x01\x02\x03");
    ZUN::TString error;
    ASSERT_TRUE(info.SetFromBlock(block.data(), block.size(), &error)) << error;
    EXPECT_TRUE(info.IsAvailable());
    EXPECT_EQ(info.GetDataContents().size(), 1u);
    ASSERT_EQ(info.GetRallies().size(), 1u);
    ASSERT_EQ(info.GetTracks().size(), 2u);
    const ZUN::CObjectId* package = info.FindPackage(info.GetTracks()[1]->GetId());
    ASSERT_NE(package, nullptr);
    EXPECT_TRUE(package->IsEqual(ZUN::CObjectId("DLC_ONE")));
    EXPECT_NE(info.FindPackage(info.GetRallies()[0]->GetId()), nullptr);
    EXPECT_EQ(info.GetTrailingBlock(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(OnlineContentInfo, ARefusedBlockChangesNothing)
{
    DB::OnlineContentInfo info;
    const std::vector<uint8_t> good = ContentBlock(kContentXml, "T");
    // A valid block comes first, so that "unchanged" can be told from "empty": two tracks, the
    // trailing byte T, and availability must survive every refusal below.
    ASSERT_TRUE(info.SetFromBlock(good.data(), good.size()));

    std::vector<uint8_t> cut = good;
    // A zlib stream ends with a four-byte checksum, so this one is incomplete.
    cut.resize(cut.size() - 3);
    // One byte over the limit once inflated, though the compressed block is small: the inflated
    // size is what counts.
    std::vector<uint8_t> zeros(DB::OnlineContentInfo::kMaxInflatedSize + 1, 0);
    std::vector<uint8_t> tooBig;
    ASSERT_TRUE(DeflateZlibBlock(zeros.data(), zeros.size(), tooBig));
    // The stated XML length is 2 too long with only one trailing byte behind it, so the two
    // lengths together reach past the data.
    const std::vector<uint8_t> lengthPastEnd = ContentBlock(kContentXml, "T", 2);
    // The lengths are right here, but the elements are left open, so the refusal comes from the
    // XML.
    const std::vector<uint8_t> badXml = ContentBlock("<OnlineDlc><RallyList>", "");
    const std::vector<uint8_t> noLengths = [] {
        std::vector<uint8_t> p;
        // It inflates properly to four bytes, while the two lengths alone take eight.
        const uint8_t four[4] = {0, 0, 0, 0};
        DeflateZlibBlock(four, 4, p);
        return p;
    }();
    const std::vector<uint8_t> notZlib = {0x12, 0x34, 0x56};
    const std::vector<uint8_t>* blocks[] = {&cut, &tooBig, &lengthPastEnd, &badXml, &noLengths, &notZlib};
    // The same object goes through all six blocks without being refilled, so a change made by one
    // of them would also show in the next.
    for (const std::vector<uint8_t>* block : blocks) {
        ZUN::TString error;
        EXPECT_FALSE(info.SetFromBlock(block->data(), block->size(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(info.GetTracks().size(), 2u) << error;
        EXPECT_EQ(info.GetTrailingBlock(), std::vector<uint8_t>{'T'}) << error;
        EXPECT_TRUE(info.IsAvailable());
    }
}
