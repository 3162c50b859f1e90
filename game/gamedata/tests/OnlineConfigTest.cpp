// The online configuration's records: the shipped "Data\OLConfig.xml" values and their
// defaults, the experience gains summed per category, and the pending results list.
#include <gtest/gtest.h>

#include "GameDataTestSupport.h"
#include "OnlineTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/gamedata/online/PendingResultsList.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"

namespace {

// Builds the path of the shipped file in the form Load expects. The parent steps are resolved
// first, and then the leading slash is cut off, since the tests' root is the whole disk and the
// path has to be relative to it.
std::string ShippedOLConfig()
{
    namespace fs = std::filesystem;
    // Relative to the tests' installation root, the whole disk.
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data/OLConfig.xml")
        .string()
        .substr(1);
}

} // namespace

TEST(OnlineConfigValues, WithoutTheFileEveryTimerIsZeroAndTheNotFinishedTimeIsSixty)
{
    gamedatatest::XmlFiles files;
    DB::OnlineConfigValues v;
    ZUN::TString error;
    // A failed load returns false and fills in the reason, while the values stay at their defaults
    // and remain usable.
    EXPECT_FALSE(v.Load("Data\\absent\\OLConfig.xml", &error));
    EXPECT_FALSE(error.empty()) << "the reason comes back";
    EXPECT_EQ(v.m_fRallyNotFinishedOrNotPlayedTime, 60.0f);
    EXPECT_EQ(v.m_uiLobbyTimer, 0u);
    EXPECT_EQ(v.m_fMaxGapTimer, 0.0f);
    for (uint32_t t : v.m_aResultsTimeouts) EXPECT_EQ(t, 0u);
    for (uint32_t t : v.m_aDisconnectionTimeouts) EXPECT_EQ(t, 0u);
    EXPECT_TRUE(v.m_aRTTQualityThresholds.Empty());
    // The shared configuration has the same default when no file was loaded; the penalties in the
    // series tests count on it.
    EXPECT_EQ(DB::GetOnlineConfig().GetNotFinishedTime(), 60.0f);
}

TEST(OnlineConfigValues, TheShippedFileGivesTimersBothTimeoutGroupsAndThresholds)
{
    gamedatatest::XmlFiles files;
    DB::OnlineConfigValues v;
    ZUN::TString error;
    ASSERT_TRUE(v.Load(ShippedOLConfig().c_str(), &error)) << error;
    // The file's 120 replaces the default of 60, so this also shows that the value was really
    // read.
    EXPECT_EQ(v.m_fRallyNotFinishedOrNotPlayedTime, 120.0f);
    EXPECT_EQ(v.m_uiLobbyTimer, 90u);
    EXPECT_EQ(v.m_fMaxGapTimer, 30.5f);
    const uint32_t results[] = {20, 30, 15, 40, 60, 45, 90};
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(v.m_aResultsTimeouts[i], results[i]) << i;
    const uint32_t disconnections[] = {25, 35, 50};
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(v.m_aDisconnectionTimeouts[i], disconnections[i]) << i;
    // The sessions' quality table holds its round-trip thresholds from the highest down
    // (its last, 60 ms, stays below them).
    const int32_t thresholds[] = {300, 160, 80};
    ASSERT_EQ(v.m_aRTTQualityThresholds.Count(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(v.m_aRTTQualityThresholds[i], thresholds[i]) << i;
}

TEST(OnlineConfigValues, AnAbsentAttributeKeepsItsValue)
{
    gamedatatest::XmlFiles files;
    dbtest::XmlText doc("olconfig_partial.xml",
                        "<OLConfig><Timers MaxGapTimer=\"2.5\"/><Timeouts><Results Rally=\"7\"/></Timeouts>"
                        "<Unknown LobbyTimer=\"5\"/></OLConfig>");
    ASSERT_NE(doc.Root(), nullptr);
    DB::OnlineConfigValues v;
    // 11 differs from the default 0 and from the 5 in the unknown element, so the check below
    // tells a kept value from a reset one and from one read in the wrong place.
    v.m_uiLobbyTimer = 11;
    v.Read(doc.Root());
    EXPECT_EQ(v.m_uiLobbyTimer, 11u);
    EXPECT_EQ(v.m_fMaxGapTimer, 2.5f);
    // Rally is entry 3 of the results timeouts, the one that holds 40 in the shipped file. Its
    // neighbours keep 0.
    EXPECT_EQ(v.m_aResultsTimeouts[3], 7u);
    EXPECT_EQ(v.m_aResultsTimeouts[0], 0u);
    EXPECT_EQ(v.m_fRallyNotFinishedOrNotPlayedTime, 60.0f);
}

class OnlineCategories : public onlinetest::ShippedDatabase {};

TEST_F(OnlineCategories, GainsWithoutCategoryCountForTheMatchCategory)
{
    DB::OnlineCategoryEntry qel, sqel, none;
    qel.Set(0, "QEL");
    sqel.Set(3, "SQEL");
    none.Set(5, "");
    // Both categories must be found. A null one would count as uncategorised and blur the sums
    // below.
    ASSERT_NE(qel.m_pCategory, nullptr);
    ASSERT_NE(sqel.m_pCategory, nullptr);
    EXPECT_EQ(qel.m_pCategory, DB::FindCategory(ZUN::CObjectId("QEL")));
    EXPECT_EQ(none.m_pCategory, nullptr);
    EXPECT_EQ(sqel.m_iIndex, 3);

    DB::ExperienceGainList gains;
    EXPECT_EQ(gains.m_iOnlineMode, 100);
    // Gains without a category are credited to this one when points are asked for by category.
    gains.m_pMatchCategory = qel.m_pCategory;
    auto gain = [](int32_t points, const DB::Category* c, bool sss) {
        DB::ExperienceGain g;
        g.m_iPoints = points;
        g.m_pCategory = c;
        g.m_bSuperSpecialStage = sss;
        return g;
    };
    gains.Add(gain(10, nullptr, false));
    gains.Add(gain(20, qel.m_pCategory, true));
    gains.Add(gain(-4, sqel.m_pCategory, true));
    gains.Add(gain(100, nullptr, true));
    // 10 + 20 - 4 + 100 = 126; with the flag set the first gain drops out, which leaves 116.
    EXPECT_EQ(gains.GetTotalPoints(false), 126);
    EXPECT_EQ(gains.GetTotalPoints(true), 116) << "super special stage gains only";
    // 20 of its own plus the uncategorised 10 and 100 make 130. With the flag the 10 is left out,
    // giving 120.
    EXPECT_EQ(gains.GetCategoryPoints(qel.m_pCategory, false), 130) << "the match category takes the uncategorised";
    EXPECT_EQ(gains.GetCategoryPoints(qel.m_pCategory, true), 120);
    EXPECT_EQ(gains.GetCategoryPoints(sqel.m_pCategory, false), -4);
    // Null asks for all categories, not for the gains without one, which would be 110.
    EXPECT_EQ(gains.GetCategoryPoints(nullptr, false), 126);
    gains.Clear();
    EXPECT_EQ(gains.GetCount(), 0u);
    // Clear drops the match category along with the gains, so it has to be set again before the
    // next match is summed.
    EXPECT_EQ(gains.m_pMatchCategory, nullptr);
}

TEST(OnlineConfig, AMissingAwardIsADefaultGain)
{
    DB::OnlineConfig config;
    DB::ExperienceGain win;
    win.m_iPoints = 50;
    config.AddExperienceAward(ZUN::CObjectId("WIN"), win);
    EXPECT_EQ(config.GetExperienceAward(ZUN::CObjectId("WIN")).m_iPoints, 50);
    // An unknown name is no error: the result is a default gain, which by its points alone looks
    // like an award worth nothing.
    const DB::ExperienceGain missing = config.GetExperienceAward(ZUN::CObjectId("NONE"));
    EXPECT_EQ(missing.m_iPoints, 0);
    EXPECT_EQ(missing.m_oDetail.GetLiteralText(), u"EMPTY_STRING");
    EXPECT_EQ(missing.m_pCategory, nullptr);
}

TEST(OnlineConfig, AwardsAreReadByNameWithTheirPointsIconAndLastTitleALaterOneReplacing)
{
    gamedatatest::XmlFiles files;
    dbtest::XmlText doc("ranks_awards.xml",
                        "<OnlineRanks><SimpleExperience name=\"WIN\" points=\"50\" icon=\"cup\">"
                        "<Name entry=\"T_FIRST\" row=\"0\"/><Name entry=\"T_WIN\" row=\"2\"/></SimpleExperience>"
                        "<SimpleExperience name=\"LOSS\" points=\"-5\"/>"
                        "<simpleexperience name=\"DUP\" points=\"1\"/><SimpleExperience name=\"DUP\" points=\"9\"/>"
                        "<Mode value=\"SSS\"/><SimpleExperience points=\"nonsense\" name=\"BAD\"/></OnlineRanks>");
    ASSERT_NE(doc.Root(), nullptr);
    DB::OnlineConfig config;
    config.ReadAwards(doc.Root());
    // WIN, LOSS, DUP and BAD make four: the two DUP elements share one entry, and Mode is not an
    // award.
    EXPECT_EQ(config.GetExperienceAwardCount(), 4u);
    const DB::ExperienceGain win = config.GetExperienceAward(ZUN::CObjectId("WIN"));
    EXPECT_EQ(win.m_iPoints, 50);
    EXPECT_EQ(win.m_sIcon, u"cup");
    EXPECT_TRUE(win.m_oTitle.GetId().IsEqual(ZUN::CObjectId("T_WIN"))) << "the last name counts";
    EXPECT_EQ(win.m_oTitle.GetRow(), 2);
    const DB::ExperienceGain loss = config.GetExperienceAward(ZUN::CObjectId("LOSS"));
    EXPECT_EQ(loss.m_iPoints, -5);
    EXPECT_TRUE(loss.m_sIcon.empty());
    EXPECT_EQ(config.GetExperienceAward(ZUN::CObjectId("DUP")).m_iPoints, 9) << "the later one replaces";
    // The award is still stored and counted although its points could not be read.
    EXPECT_EQ(config.GetExperienceAward(ZUN::CObjectId("BAD")).m_iPoints, 0) << "points that do not read stay 0";
}

TEST(OnlineConfig, TheShippedRanksGiveTheSamplesAwards)
{
    gamedatatest::XmlFiles files;
    std::string path = ShippedOLConfig();
    // The ranks file lies beside the configuration, so the last occurrence of the file name is
    // swapped and the folder kept.
    path.replace(path.rfind("OLConfig.xml"), std::string("OLConfig.xml").size(), "OnlineRanks.xml");
    DB::OnlineConfig config;
    ZUN::TString error;
    ASSERT_TRUE(config.LoadAwards(path.c_str(), &error)) << error;
    EXPECT_EQ(config.GetExperienceAward(ZUN::CObjectId("EXP_WIN")).m_iPoints, 50);
    EXPECT_EQ(config.GetExperienceAward(ZUN::CObjectId("EXP_DISCONNECTED")).m_iPoints, -40);
    // Uses the configuration filled above, so that the count below can show a failed load leaves
    // the earlier awards in place.
    EXPECT_FALSE(config.LoadAwards("Data\\absent\\OnlineRanks.xml", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(config.GetExperienceAwardCount(), 3u) << "a file that is not there changes nothing";
}

// A key is the id, the kind and the super special flag together. Three adds and two resolves leave
// a count of 1; the add with the flag set has its own entry.
TEST(PendingResultsList, AKeyAddedThreeTimesAndResolvedTwiceKeepsOne)
{
    GameData::PendingResultsList list;
    EXPECT_FALSE(list.IsActive());
    const ZUN::CObjectId qel("QEL");
    for (int i = 0; i < 3; ++i) list.Add(qel, 0, false);
    list.Add(qel, 0, true);
    list.Resolve(qel, 0, false);
    list.Resolve(qel, 0, false);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetEntry(0).m_uiCount, 1u);
    // The count falls to 0, which removes the entry and shifts the later ones down. An index held
    // across Resolve may then name another entry.
    list.Resolve(qel, 0, false);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(list.GetEntry(0).m_bSuperSpecialStage) << "the later entry moved up";
    // Resolving a key that is not in the list changes nothing.
    list.Resolve(ZUN::CObjectId("SQEL"), 0, true);
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(PendingResultsList, TenKeysAtMostAndTenRacesAKey)
{
    GameData::PendingResultsList list;
    // Kinds 0 to 10 make eleven different keys; the eleventh is dropped and the first ten stay.
    for (uint8_t kind = 0; kind < 11; ++kind) list.Add(ZUN::CObjectId("QEL"), kind, false);
    EXPECT_EQ(list.GetCount(), 10u);
    // A full list still counts up a key it already holds. This one would reach 1 + 15 = 16 but
    // stops at 10.
    for (int i = 0; i < 15; ++i) list.Add(ZUN::CObjectId("QEL"), 0, false);
    EXPECT_EQ(list.GetEntry(0).m_uiCount, 10u);
    list.SetActive(true);
    // Reset clears the active flag as well as the entries.
    list.Reset();
    EXPECT_FALSE(list.IsActive());
    EXPECT_EQ(list.GetCount(), 0u);
}
