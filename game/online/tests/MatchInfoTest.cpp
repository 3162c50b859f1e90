// The option lists of the match pages and what the details page shows of a match found, on
// the sample installation's database and online descriptions.
#include "game/online/controllers/MatchInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/online/controllers/MatchOptions.h"
#include "game/online/controllers/OL_CreateMatchController.h"
#include "game/online/controllers/OL_SearchMatchController.h"
#include "game/online/views/OL_CreateMatchView.h"
#include "game/online/views/OL_SearchMatchView.h"
#include "game/online/views/OL_SearchResultInfoView.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/LabelSwitch.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"

namespace match_info_test {

// A downloadable rally and its stage this installation lacks.
constexpr const char* kTable =
    "<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_FAR\"><Name entry=\"DB_RALLY_FAR\" row=\"0\"/>"
    "<Stage>TRACK_FAR</Stage></Rally></RallyList>"
    "<TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_FAR\"><Texts entry=\"DB_TRACK_FAR\" row=\"0\"/></Track></TrackList>"
    "</OnlineDlc>";

// Match attributes, category lookups and option values hold an identifier as its 32-bit hash,
// while the database lookups by name take the full id. The tests therefore pass names through here
// whenever they build a match or compare an option's value.
uint32_t Fold(const char* id) { return ZUN::CObjectId(id).Hash32(); }

// Fixture for the tests below: each one runs on a freshly loaded sample database, with no online
// content table, a search at its defaults and a stored match offering no content packs. The
// current search and the stored match are shared by the whole process, so both are put back
// afterwards and no test depends on which one ran before it.
class MatchInfoPage : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the database is loaded and goes down after it is
        // destroyed. An ASSERT that fails in SetUp makes gtest skip the test's body, so no test
        // runs without a database.
        ShippedMatchDataFixture::SetUp();
        ASSERT_NE(DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/"), nullptr);
        // With the table empty, a rally that is not installed can only show the placeholder entry.
        // A test that wants the downloadable names loads kTable itself.
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        // The search pages open on the current search and the creation page on the stored
        // match: each test starts from fresh ones.
        OL_SearchMatchController::CurrentSearch().ResetToDefaults();
        // The copy has to be taken before the next line changes the description, or TearDown would
        // put back the zeroed pack mask instead of what was stored.
        m_oStoredMatch.Copy(OL_CreateMatchController::StoredDescription());
        OL_CreateMatchController::StoredDescription().SetUInt("dlc", 0);
    }
    void TearDown() override
    {
        // The steps undo SetUp roughly backwards. The content table is cleared here too, since
        // some tests load one and it lives in the global online configuration, not in the database
        // object.
        OL_SearchMatchController::CurrentSearch().ResetToDefaults();
        OL_CreateMatchController::StoredDescription().Copy(m_oStoredMatch);
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        DB::DestroyDatabase();
        ShippedMatchDataFixture::TearDown();
    }
    // Builds the smallest match description the fillers need. Damage is fixed at 2, which the
    // checks on Damages rely on. The attribute checks are EXPECTs because a gtest ASSERT cannot be
    // used in a function that returns a value; an attribute that is refused still fails the
    // calling test.
    ONLINE::MatchData Match(int32_t mode, uint32_t rally, uint32_t track, uint32_t policy)
    {
        ONLINE::MatchData match;
        match.m_iMatchType = mode;
        EXPECT_TRUE(match.SetUInt("rally", rally));
        EXPECT_TRUE(match.SetUInt("track", track));
        EXPECT_TRUE(match.SetUInt("policy", policy));
        EXPECT_TRUE(match.SetUInt("damage", 2));
        return match;
    }

private:
    // What the stored match held before the test, written back by TearDown.
    ONLINE::MatchData m_oStoredMatch;
};

// A content helper holding the packages given as installed.
class InstalledPacks : public ContentHelper {
public:
    ~InstalledPacks() override { m_installed.clear(); }
    // Counts the packages held and reads no folder, so what counts as installed is decided by Hold
    // alone.
    int32_t ScanFolders() override { return int32_t(m_installed.size()); }
    bool LoadAll(ILoadResult*) override { return false; }
    // Replaces the whole set, so each call states everything that is installed and nothing is left
    // over from an earlier call.
    void Hold(const std::vector<ContentHelper::Package>& packages) { m_installed = packages; }
};

// The process's content helper for a scope: the earlier one comes back at its end.
struct HelperInUse {
    // The initializer reads the current instance before the body replaces it; the other way round,
    // the new helper would be remembered as the earlier one. Only the pointer is kept, so the
    // helper must outlive this object. Null is accepted and stands for having no helper.
    explicit HelperInUse(ContentHelper* helper) : previous(ContentHelper::GetInstance())
    {
        ContentHelper::SetInstance(helper);
    }
    // Because each object remembers its own predecessor, scopes can be nested: an inner one
    // holding null gives way to the outer one's helper when it ends.
    ~HelperInUse() { ContentHelper::SetInstance(previous); }
    ContentHelper* previous;
};

// Stands in for the state machine that the controllers are constructed with. Labels fired and
// dialog exits are swallowed, so events can be sent to a controller without any page change
// following.
struct NoLabels : IFSMTransitionHandler {
    int32_t FireLabel(const char*) override { return 0; }
    void ExitDialogState(const char*) override {}
};

// Reads a number out of a text entry's named parameter. A missing parameter gives -1, which
// differs from every progress number the tests expect, so it shows up as a failed comparison. A
// parameter that is not a number makes std::stoi throw.
int32_t Param(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    // Copying the UTF-16 units one by one into a char string is enough here because the parameters
    // read are plain decimal digits.
    return param ? std::stoi(std::string(param->text.begin(), param->text.end())) : -1;
}

// The expected names and picture are read from the database records rather than written out, so
// the test checks that the 32-bit hashes in the match lead back to the right records and does not
// depend on the sample's texts.
TEST_F(MatchInfoPage, AChosenRallyAndStageShowTheirNamesAndPicture)
{
    const DB::Rally* rally = DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"));
    const DB::Track* track = DB::FindTrack(ZUN::CObjectId("TRACK_TEST_UP"));
    // Both pointers are dereferenced below, so a missing record must end the test here.
    ASSERT_TRUE(rally && track);
    DataView::OLMatchInfo info;
    MatchInfo::Fill(info, Match(101, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_UP"), 0));
    EXPECT_TRUE(info.ValidInfo);
    EXPECT_EQ(info.RallyName.GetId(), rally->m_Name.GetId());
    EXPECT_STREQ(info.RallyPicture, rally->m_szOLIcon.c_str());
    EXPECT_EQ(info.StageName.GetId(), track->m_Texts.GetId());
    EXPECT_EQ(info.Damages, 2);
    EXPECT_EQ(info.MatchStatus.GetId(), ZUN::CObjectId("OL_MATCH_INLOBBY"));
    EXPECT_EQ(info.StageNumOf.GetId(), ZUN::CObjectId("EMPTY_STRING")) << "a single stage has no progress";
}

// Two values mean that no rally is chosen: the hash of the invalid rally id and kUnset. Policy
// alone then picks the text: 1 gives the voting texts, 0 and 2 give the host's choice.
TEST_F(MatchInfoPage, NothingChosenYetShowsTheVotingOrTheHostsChoice)
{
    const struct Case {
        uint32_t rally;
        uint32_t policy;
        const char* rallyText;
        const char* stageText;
    } cases[] = {
        {DB::kInvalidRallyId.Hash32(), 1, "OL_VOTING_RALLY", "OL_VOTING_TRACK"},
        {MatchInfo::kUnset, 1, "OL_VOTING_RALLY", "OL_VOTING_TRACK"},
        {MatchInfo::kUnset, 0, "OL_HOST_SELECT_RALLY", "OL_HOST_SELECT_STAGE"},
        {DB::kInvalidRallyId.Hash32(), 2, "OL_HOST_SELECT_RALLY", "OL_HOST_SELECT_STAGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rallyText);
        DataView::OLMatchInfo info;
        // The stage passed is a real one on purpose. If the filler looked at the stage without
        // first checking the rally, its name would appear here and the stage check would fail.
        MatchInfo::Fill(info, Match(102, c.rally, Fold("TRACK_TEST_UP"), c.policy));
        EXPECT_EQ(info.RallyName.GetId(), ZUN::CObjectId(c.rallyText));
        EXPECT_STREQ(info.RallyPicture, "notselected_olpic");
        EXPECT_EQ(info.StageName.GetId(), ZUN::CObjectId(c.stageText)) << "no stage shown without a rally";
    }
}

// The same match is filled twice, before and after the online table is loaded. The picture is the
// placeholder's both times; only the names change, from the placeholder's own to the table's
// entries.
TEST_F(MatchInfoPage, ARallyNotInstalledShowsTheDownloadableEntry)
{
    DataView::OLMatchInfo info;
    MatchInfo::Fill(info, Match(101, Fold("RALLY_FAR"), Fold("TRACK_FAR"), 0));
    EXPECT_STREQ(info.RallyPicture, "no_DLC_olpic");
    EXPECT_EQ(info.RallyName.GetId(), DB::FindRally(DB::kNoDlcRallyId)->m_Name.GetId())
        << "without the online table: the placeholder's own name";

    // The table goes in as the bytes of a table file, the form SetOnlineContentInfo takes. The
    // ASSERT prints the parser's message, since the checks after it mean nothing without a table.
    const std::vector<uint8_t> table = ContentTableTest::TableFile(kTable);
    ZUN::TString error;
    ASSERT_TRUE(DB::GetOnlineConfig().SetOnlineContentInfo(table.data(), table.size(), &error)) << error;
    MatchInfo::Fill(info, Match(101, Fold("RALLY_FAR"), Fold("TRACK_FAR"), 0));
    EXPECT_STREQ(info.RallyPicture, "no_DLC_olpic");
    EXPECT_EQ(info.RallyName.GetId(), ZUN::CObjectId("DB_RALLY_FAR"));
    EXPECT_EQ(info.StageName.GetId(), ZUN::CObjectId("DB_TRACK_FAR"));
}

// The stage shown is the one being raced, which is the number already raced plus one: 2 raced of 5
// shows 3 of 5, and 0 of 3 shows 1 of 3. A rally of one stage shows no progress, nor does a single
// stage match (mode 101), even with counts of 2 and 5 set.
TEST_F(MatchInfoPage, ASeriesShowsHowFarItHasCome)
{
    const struct Case {
        int32_t mode;
        uint32_t raced, stages;
        int32_t num, total; // -1: no progress
    } cases[] = {{103, 2, 5, 3, 5}, {102, 0, 1, -1, -1}, {102, 0, 3, 1, 3}, {104, 1, 3, 2, 3}, {101, 2, 5, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.raced << " of " << c.stages);
        ONLINE::MatchData match = Match(c.mode, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_UP"), 0);
        ASSERT_TRUE(match.SetUInt("champstatus", c.raced));
        ASSERT_TRUE(match.SetUInt("numstages", c.stages));
        // This flag alone turns the status from the lobby text of the first test to the racing
        // one.
        match.SetInProgress(true);
        DataView::OLMatchInfo info;
        MatchInfo::Fill(info, match);
        EXPECT_EQ(info.MatchStatus.GetId(), ZUN::CObjectId("OL_MATCH_INRACE"));
        if (c.num < 0) {
            EXPECT_EQ(info.StageNumOf.GetId(), ZUN::CObjectId("EMPTY_STRING"));
            // The empty entry is not asked for its num and total parameters; only a progress text
            // is expected to carry them.
            continue;
        }
        EXPECT_EQ(info.StageNumOf.GetId(), ZUN::CObjectId("PROGRESS_FRACTION"));
        EXPECT_EQ(Param(info.StageNumOf, u"num"), c.num);
        EXPECT_EQ(Param(info.StageNumOf, u"total"), c.total);
    }
}

// A search result's row takes every field of the match found: its host (cut to 32 units),
// players (at least one) of its room, mode, the race running only while its race information
// is below 2, the category's left logo (the first category for one not known here), privacy,
// packs (locked unless all installed), names, policy, a series' progress and damage.
TEST_F(MatchInfoPage, ASearchRowTakesEveryFieldOfTheMatchFound)
{
    // The records give the expected names for the cases with a chosen rally, where the case's own
    // text is null.
    const DB::Rally* rally = DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"));
    const DB::Track* track = DB::FindTrack(ZUN::CObjectId("TRACK_TEST_UP"));
    const DB::Category* second = DB::FindCategory(ZUN::CObjectId("SQEL"));
    // Looked up by the same unknown hash that the voting case uses as its category, so this is the
    // fallback record. It must differ from the other category, or the logo check could not tell a
    // category that was found from the fallback.
    const DB::Category* first = DB::FindCategoryByHash32(0x12345678u, false);
    ASSERT_TRUE(rally && track && second && first && first != second);
    // 40 units against the 32 a row keeps, so the cut is exercised. The cases hold only a view of
    // it, so it has to be declared before them and live as long.
    const std::u16string longName(40, u'x');
    const struct Case {
        const char* what;
        int32_t mode;
        uint32_t rally, track, policy, category;
        int32_t players;
        bool playing;
        uint32_t raceInfo, privacy, packs, installed, raced, stages;
        std::u16string_view host;
        // Expected.
        int32_t shownPlayers;
        // A row is locked when the match asks for a pack bit that is not installed: packs 0x6 with
        // 0x4 installed lacks bit 1 and locks, 0x4 with 0x4 does not, and a match without packs is
        // open even when nothing is installed.
        bool started, locked;
        const DB::Category* logo;
        const char* rallyText; // null: the rally's own name
        const char* stageText; // null: the stage's own name
        // The row's progress counts from one as the details do, so 2 raced of 5 gives 3 and 5.
        // Where there is no progress to show it falls back to 1 and 1: the single stage with 4 and
        // 6 set, and the super special stage with 1 and 3 set whose rally is not chosen yet.
        int32_t racedShown, totalShown;
    } cases[] = {
        {"a rally in its third stage", 102, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_UP"), 2, Fold("SQEL"), 3, true, 1, 1,
         0x4, 0x4, 2, 5, u"host", 3, true, false, second, nullptr, nullptr, 3, 5},
        {"a championship whose race ended", 103, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_UP"), 0, Fold("QEL"), 0, true,
         2, 0, 0x6, 0x4, 0, 1, longName, 1, false, true, first, nullptr, nullptr, 1, 1},
        {"a single stage still voting", 101, MatchInfo::kUnset, MatchInfo::kUnset, 1, 0x12345678u, 2, false, 0, 0, 0,
         0, 4, 6, u"voter", 2, false, false, first, "OL_VOTING_RALLY", "OL_VOTING_TRACK", 1, 1},
        {"a super special stage the host chooses", 104, DB::kInvalidRallyId.Hash32(), Fold("TRACK_TEST_UP"), 2,
         Fold("QEL"), 1, true, 0, 0, 0x2, 0x0, 1, 3, u"sss", 1, true, true, first, "OL_HOST_SELECT_RALLY",
         "OL_HOST_SELECT_STAGE", 1, 1},
    };
    int32_t position = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ONLINE::MatchData match = Match(c.mode, c.rally, c.track, c.policy);
        ASSERT_TRUE(match.SetUInt("category", c.category));
        ASSERT_TRUE(match.SetUInt("maxplayers", 8));
        ASSERT_TRUE(match.SetUInt("raceinfo", c.raceInfo));
        ASSERT_TRUE(match.SetUInt("privacy", c.privacy));
        ASSERT_TRUE(match.SetUInt("dlc", c.packs));
        ASSERT_TRUE(match.SetUInt("champstatus", c.raced));
        ASSERT_TRUE(match.SetUInt("numstages", c.stages));
        match.SetInProgress(c.playing);
        DataView::OLSearchResultsRow row;
        DataViewFiller::FillOLSearchResultsRow(row, ++position, c.host, c.players, match, c.installed);
        EXPECT_EQ(row.Position, position);
        // The view spans the whole array, and the name ends at the first zero unit. If there is
        // none, find returns npos and min brings it down to the array's size, so a name that fills
        // the array is compared without reading past it.
        const std::u16string_view name(row.MatchName, std::size(row.MatchName));
        EXPECT_EQ(name.substr(0, std::min(name.find(u'\0'), name.size())), c.host.substr(0, 32));
        EXPECT_EQ(row.NumberOfPlayers, c.shownPlayers);
        EXPECT_EQ(row.MaxNumberOfPlayers, 8);
        EXPECT_EQ(row.GameMode, c.mode);
        EXPECT_EQ(row.RaceStarted, c.started);
        EXPECT_EQ(row.CategoryLogo, c.logo->m_szTextureLogoLeft.c_str());
        EXPECT_EQ(row.PrivateMatch, c.privacy == 1);
        EXPECT_EQ(uint32_t(row.DLCMask), c.packs);
        EXPECT_EQ(row.DLCLocked, c.locked);
        // A null expected text means that the rally was chosen, so the row must carry the
        // database's own name entry; the stage below works the same way.
        EXPECT_EQ(row.RallyName.GetId(), c.rallyText ? ZUN::CObjectId(c.rallyText) : rally->m_Name.GetId());
        EXPECT_EQ(row.StageName.GetId(), c.stageText ? ZUN::CObjectId(c.stageText) : track->m_Texts.GetId());
        EXPECT_EQ(uint32_t(row.VotingStyle), c.policy);
        EXPECT_EQ(row.RacedStages, c.racedShown);
        EXPECT_EQ(row.TotalStages, c.totalShown);
        EXPECT_EQ(row.Damages, 2);
    }
}

// A row of a rally this installation lacks names the online table's entry, as its details do.
TEST_F(MatchInfoPage, ASearchRowOfARallyNotInstalledNamesTheDownloadableEntry)
{
    // Without this table the row could only name the placeholder, so it has to be loaded before
    // the row is filled.
    const std::vector<uint8_t> table = ContentTableTest::TableFile(kTable);
    ZUN::TString error;
    ASSERT_TRUE(DB::GetOnlineConfig().SetOnlineContentInfo(table.data(), table.size(), &error)) << error;
    DataView::OLSearchResultsRow row;
    DataViewFiller::FillOLSearchResultsRow(row, 1, u"far", 1, Match(101, Fold("RALLY_FAR"), Fold("TRACK_FAR"), 0), 0);
    EXPECT_EQ(row.RallyName.GetId(), ZUN::CObjectId("DB_RALLY_FAR"));
    EXPECT_EQ(row.StageName.GetId(), ZUN::CObjectId("DB_TRACK_FAR"));
    // The details are filled from the same match and compared with the row itself, so the two
    // fillers cannot drift apart in how they name a rally that is not installed.
    DataView::OLMatchInfo info;
    MatchInfo::Fill(info, Match(101, Fold("RALLY_FAR"), Fold("TRACK_FAR"), 0));
    EXPECT_EQ(info.RallyName.GetId(), row.RallyName.GetId());
    EXPECT_EQ(info.StageName.GetId(), row.StageName.GetId());
}

// A creation list starts at its first real value, 0 for the policy. A search list puts an entry of
// all ones, labelled as not important, in front, so the same policies stand one index higher:
// three entries when creating, four when searching.
TEST_F(MatchInfoPage, ASearchListOpensWithAnyAndACreationListDoesNot)
{
    DataView::OptionsList created;
    MatchOptions::FillStagePolicy(created);
    ASSERT_EQ(created.Option.Count(), 3u);
    EXPECT_EQ(created.Option[0].Value.GetUInt(), 0u);
    EXPECT_EQ(created.Option[2].Name.GetId(), ZUN::CObjectId("OL_STAGE_SELECTION_POLICY"));
    EXPECT_EQ(created.Option[2].Name.GetRow(), 2);

    NoLabels labels;
    // Filling the option lists needs neither a view nor a registry, so the controller is made with
    // only the label handler.
    OL_SearchMatchController search(nullptr, nullptr, &labels, nullptr);
    search.FillOptionLists();
    for (DataView::OptionsList* list : {&search.GetPolicyOptions(), &search.GetDamageOptions(),
                                        &search.GetCategoryOptions(), &search.GetRallyOptions()}) {
        ASSERT_GE(list->Option.Count(), 1u);
        EXPECT_EQ(list->Option[0].Value.GetUInt(), 0xFFFFFFFFu);
        EXPECT_EQ(list->Option[0].Name.GetId(), ZUN::CObjectId("OL_SEARCH_NOT_IMPORTANT"));
    }
    EXPECT_EQ(search.GetPolicyOptions().Option.Count(), 4u) << "any and the three policies";
    EXPECT_EQ(search.GetRallyOptions().Option[1].Value.GetUInt(), Fold("RALLY_SAMPLE")) << "then the rallies";
    EXPECT_EQ(search.GetStageOptions().Option.Count(), 0u) << "no stages before a rally is chosen";
    // Filling again must replace the entries. If it appended, the policy list would hold eight
    // instead of four.
    search.FillOptionLists();
    EXPECT_EQ(search.GetPolicyOptions().Option.Count(), 4u) << "made afresh";
    EXPECT_EQ(search.GetMaxPlayersOptions().Option.Count(), 0u) << "a search asks for no number of players";
    EXPECT_EQ(search.GetDLCYesNoOptions().Option.Count(), 0u) << "nor for content packs";
}

// Each list is compared by its values in order, so a missing, extra or misplaced number fails.
TEST_F(MatchInfoPage, NumberListsAndAStagesList)
{
    const struct Case {
        void (*fill)(DataView::OptionsList&);
        std::vector<uint32_t> values;
    } cases[] = {{&MatchOptions::FillNumbers3To7, {3, 4, 5, 6, 7}},
                 {&MatchOptions::FillNumbers3To13, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                 {&MatchOptions::FillNumbers2To16, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                 {&MatchOptions::FillOneOrThree, {1, 3}},
                 {&MatchOptions::FillYesNo, {0, 1}}};
    for (const Case& c : cases) {
        DataView::OptionsList list;
        // The first of two fills in a row. The second must start from an empty list, or the values
        // would appear twice.
        c.fill(list);
        c.fill(list);
        std::vector<uint32_t> values;
        for (const DataView::Option& o : list.Option) values.push_back(o.Value.GetUInt());
        EXPECT_EQ(values, c.values);
    }
    DataView::OptionsList stages;
    MatchOptions::FillStagesOfRally(stages, Fold("RALLY_SAMPLE"));
    std::vector<uint32_t> values;
    for (const DataView::Option& o : stages.Option) values.push_back(o.Value.GetUInt());
    EXPECT_EQ(values, (std::vector<uint32_t>{Fold("TRACK_TEST_UP"), Fold("TRACK_TEST_SSS"), Fold("TRACK_TEST_DOWN")}));
    // The list still holds the three stages of the fill above, so this shows that an unknown rally
    // empties it rather than leaving the old stages in place.
    MatchOptions::FillStagesOfRally(stages, Fold("NO_SUCH_RALLY"));
    EXPECT_EQ(stages.Option.Count(), 0u);
}

// Super special stages are listed across rallies, not for a chosen one, so the list is filled
// without a rally and has entries as soon as the search lists are made.
TEST_F(MatchInfoPage, TheSuperSpecialStageListHoldsTheSuperStagesAndTheSearchOneOpensWithAny)
{
    DataView::OptionsList superStages;
    MatchOptions::FillSuperSpecialStages(superStages);
    MatchOptions::FillSuperSpecialStages(superStages);
    ASSERT_EQ(superStages.Option.Count(), 2u) << "made afresh: the sample's two super special stages";
    const char* const names[] = {"TRACK_TEST_SSS", "TRACK_COAST_SSS"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(superStages.Option[i].Value.GetUInt(), Fold(names[i]));
        EXPECT_EQ(superStages.Option[i].Name.GetId(), ZUN::CObjectId((std::string("DB_") + names[i]).c_str()))
            << "labelled with its name";
    }

    NoLabels labels;
    OL_SearchMatchController search(nullptr, nullptr, &labels, nullptr);
    search.FillOptionLists();
    const DataView::OptionsList& searched = search.GetSSStageOptions();
    // The two stages plus the leading any entry, which moves the first stage to index 1.
    ASSERT_EQ(searched.Option.Count(), 3u);
    EXPECT_EQ(searched.Option[0].Value.GetUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(searched.Option[1].Value.GetUInt(), Fold("TRACK_TEST_SSS"));
}

// The content-pack list: the installed packs holding an available rally, by pack number;
// the installed-content mask: their bits.
// The sample's packs are the game's own (number 0) and pack 1 (number 33, no rally of its
// own); a second pack (number 2) is read in with a rally, pack 1 is given one.
TEST_F(MatchInfoPage, TheContentPackListAndTheInstalledMaskHoldTheInstalledPacksWithRallies)
{
    // The test adds packs and rallies to the loaded database, so it needs the database object
    // itself and not only the lookup functions.
    DB::Database* db = DB::GetQueriedDatabase();
    ASSERT_NE(db, nullptr);
    const ZUN::CObjectId second("DLC_PACK_2");
    // The pack's documents are written in the test's own folder (the installation is the sample's).
    auto read = [](const char* name, const std::string& text) {
        // The install root is a process-wide setting. Its text is copied here because it is
        // switched to the temporary folder while the document is made and must then be put back,
        // or later reads would look for the sample's files in the wrong place.
        const std::string root = ZUN::GetInstallRoot();
        EXPECT_TRUE(ZUN::SetInstallRoot(QelTest::TempFolder().c_str()));
        auto doc = std::make_unique<dbtest::XmlText>(name, text);
        ZUN::SetInstallRoot(root.c_str());
        return doc;
    };
    const auto packs = read("PackContents.xml",
                            "<DataContents><DataContent Key=\"DLC_PACK_2\"><Name entry=\"DB_CONTENT_PACK2\" row=\"0\"/>"
                            "<OrderIndex>2</OrderIndex></DataContent></DataContents>");
    ASSERT_NE(packs->Root(), nullptr);
    // The entries are read in under the pack's own id, which is the handle UnloadPackage takes at
    // the end of the test.
    db->m_DataContentList.ReadPackage(packs->Root(), second);

    auto installed = [](std::initializer_list<const char*> ids) {
        std::vector<ContentHelper::Package> out;
        for (const char* id : ids) {
            ContentHelper::Package package;
            package.id = ZUN::CObjectId(id);
            out.push_back(package);
        }
        return out;
    };
    // Reduces a list to pairs of pack id and sort index and keeps the list's order, so one
    // comparison checks which packs are listed, their numbers and how they are sorted.
    auto listed = [](const DataView::OptionsList& list) {
        std::vector<std::pair<uint64_t, int32_t>> out;
        for (const DataView::Option& o : list.Option) out.emplace_back(o.Value.GetObjectId(), o.SortIndex);
        return out;
    };
    // The online manager's installed-content mask holds the bits of the packs listed (a
    // pack's bit is its number modulo 32), so what a host offers is what a joiner presents.
    InstalledPacks helper;
    // Declared after the helper and so destroyed before it: the process gets its earlier helper
    // back while this one still exists, and is not left with a pointer to a dead object.
    const HelperInUse inUse(&helper);
    // Sets the installed packages and collects the mask in one step. The mask takes no list of its
    // own; it asks the process's content helper, which is why the helper has to be in use here.
    auto mask = [&](const std::vector<ContentHelper::Package>& packages) {
        helper.Hold(packages);
        return ONLINE::CXR_OnlineManager::CollectInstalledContentMask();
    };
    const uint64_t base = ZUN::CObjectId("DEFAULT_CONTENT").Get64();
    const uint64_t first = ZUN::CObjectId("DLC_PACK_1").Get64();
    DataView::OptionsList list;
    MatchOptions::FillContentPacks(list, installed({}));
    EXPECT_EQ(list.Option.Count(), 0u) << "nothing installed";
    EXPECT_EQ(mask(installed({})), 0u);
    // All three packs are installed, but at this point only the default content has an available
    // rally, so it alone is listed and the mask is just its bit 0.
    MatchOptions::FillContentPacks(list, installed({"DEFAULT_CONTENT", "DLC_PACK_1", "DLC_PACK_2"}));
    EXPECT_EQ(listed(list), (std::vector<std::pair<uint64_t, int32_t>>{{base, 0}}))
        << "the packs without a rally are left out";
    ASSERT_EQ(list.Option.Count(), 1u);
    EXPECT_EQ(list.Option[0].Name.GetId(), ZUN::CObjectId("DB_CONTENT_BASE"));
    EXPECT_EQ(mask(installed({"DEFAULT_CONTENT", "DLC_PACK_1", "DLC_PACK_2"})), 0x1u) << "nor in the mask";

    const auto rallies = read("PackRallies.xml", "<AvailableRallies><Rally>RALLY_SAMPLE_COAST</Rally></AvailableRallies>");
    ASSERT_NE(rallies->Root(), nullptr);
    // One document is read in twice under different owners, which gives both packs the same rally
    // and makes both eligible for the list.
    db->m_AvailableRallies.ReadPackage(rallies->Root(), ZUN::CObjectId("DLC_PACK_1"));
    db->m_AvailableRallies.ReadPackage(rallies->Root(), second);
    // The packages are handed over as 33, 2, 0 and must come out as 0, 2, 33, so the order is the
    // list's work and not the caller's. Their bits are 1, 2 and 0, since 33 modulo 32 is 1, and
    // together they make 0x7.
    MatchOptions::FillContentPacks(list, installed({"DLC_PACK_1", "DLC_PACK_2", "DEFAULT_CONTENT"}));
    MatchOptions::FillContentPacks(list, installed({"DLC_PACK_1", "DLC_PACK_2", "DEFAULT_CONTENT"}));
    EXPECT_EQ(listed(list),
              (std::vector<std::pair<uint64_t, int32_t>>{{base, 0}, {second.Get64(), 2}, {first, 33}}))
        << "made afresh, by pack number";
    EXPECT_EQ(mask(installed({"DLC_PACK_1", "DLC_PACK_2", "DEFAULT_CONTENT"})), 0x7u) << "pack 33 is bit 1";
    MatchOptions::FillContentPacks(list, installed({"DLC_PACK_1"}));
    EXPECT_EQ(listed(list), (std::vector<std::pair<uint64_t, int32_t>>{{first, 33}})) << "only the installed";
    EXPECT_EQ(mask(installed({"DLC_PACK_1"})), 0x2u);
    EXPECT_EQ(mask(installed({"DLC_PACK_9"})), 0x0u) << "a package the database has no pack for";
    {
        // Puts null in place for this block only; when it closes, the helper set above is in use
        // again.
        const HelperInUse none(nullptr);
        EXPECT_EQ(ONLINE::CXR_OnlineManager::CollectInstalledContentMask(), 0u) << "no helper, nothing installed";
    }
    // Takes out what the test read in, in the reverse order of reading: the rallies of both packs
    // first, then the description of the second pack.
    db->m_AvailableRallies.UnloadPackage(second);
    db->m_AvailableRallies.UnloadPackage(ZUN::CObjectId("DLC_PACK_1"));
    db->m_DataContentList.UnloadPackage(second);
}

// Checks the sample's data rather than code: a rally added without an online picture, or with a
// picture that has no texture description, fails here by name.
TEST_F(MatchInfoPage, EveryOfferedRallyHasAnOnlinePictureBuiltFromItsSource)
{
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    DB::GetAvailableRallyIds(ids);
    // Guards against an empty or nearly empty list, with which the loop below would pass without
    // checking much.
    ASSERT_GE(ids.Count(), 2u);
    for (const ZUN::CObjectId& id : ids) {
        const DB::Rally* rally = DB::FindRally(id);
        ASSERT_NE(rally, nullptr);
        const std::string picture = rally->m_szOLIcon.c_str();
        SCOPED_TRACE(picture);
        EXPECT_FALSE(picture.empty()) << "the details page would show an empty picture";
        // The graphics folder's picture is built from its text description.
        std::ifstream source(std::string(QEL_SAMPLE_FILES "/GfxPak/") + picture + ".tex.txt");
        EXPECT_TRUE(source.good()) << "no texture source for the rally's picture";
    }
}

// The picture and the panel are decided separately. The picture needs details that are present,
// valid and name a picture; the panel simply follows the flag passed in, even when the details are
// invalid.
TEST_F(MatchInfoPage, TheDetailsViewShowsTheRallysPictureOrTheNoMatchOne)
{
    DataView::OLMatchInfo chosen;
    MatchInfo::Fill(chosen, Match(101, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_UP"), 0));
    // Each variant is a copy of good details with one field changed, so a different result can
    // only come from that field.
    DataView::OLMatchInfo invalid = chosen;
    invalid.ValidInfo = false;
    DataView::OLMatchInfo unpictured = chosen;
    unpictured.RallyPicture = "";
    const struct Case {
        const char* name;
        const DataView::OLMatchInfo* info;
        bool panel;
        const char* picture;
    } cases[] = {
        {"a chosen rally", &chosen, true, "OLPic_Sample.dds"},
        {"the race information hidden", &chosen, false, "OLPic_Sample.dds"},
        {"invalid details", &invalid, true, OL_SearchResultInfoView::kNoMatchPicture},
        {"a rally without a picture", &unpictured, true, OL_SearchResultInfoView::kNoMatchPicture},
        {"no details", nullptr, false, OL_SearchResultInfoView::kNoMatchPicture},
    };
    // One view serves every case in turn, so each Show must fully replace what the one before it
    // left, such as the sample picture before the invalid details.
    OL_SearchResultInfoView view(nullptr, "OnlineMatchInfo", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.Show(c.info, c.panel);
        EXPECT_EQ(view.GetShownPicture(), ZUN::CObjectId(c.picture));
        EXPECT_EQ(view.IsPanelShown(), c.panel);
        EXPECT_EQ(view.GetPictureWidth(), 0u) << "a page without a movie holds no texture";
    }
}

// A match parameter page as the program makes it: the view bound to its controller, which
// publishes itself in the page's registry and refreshes the view.
template <typename View, typename Controller>
struct ParamsPage {
    // The order of these members matters. The controller is built from the addresses of the view,
    // the registry and the labels, so it is declared last: it is constructed after them and
    // destroyed before them.
    ZUN::CXR_MetadataRegistryContext registry;
    NoLabels labels;
    View view{nullptr, "Page", nullptr};
    Controller controller{&view, &registry, &labels, nullptr};
    ParamsPage() { view.SetController(&controller); }
    // Unbinds while both objects still exist. The controller is destroyed before the view, which
    // would otherwise be left pointing at a controller that is gone.
    ~ParamsPage() { view.SetController(nullptr); }
    int32_t RowsWithoutOption() const
    {
        int32_t without = 0;
        for (int32_t row = 0; row < OL_BaseMatchParamsView::kRows; ++row) without += view.GetRow(row).enabled ? 0 : 1;
        return without;
    }
};

// Walks both pages through the game modes and compares the rows in use from top to bottom, then
// the mode's picture and icon. Rows in use come first, so their number equals the length of the
// expected list of kinds.
TEST_F(MatchInfoPage, TheParameterRowsFollowTheGameModeWithItsPicture)
{
    const struct Case {
        bool search;
        int32_t mode;
        int32_t inUse;
        // A kind number belongs to its own page and is not shared by both. On the creation page 7
        // is the number of players, while on the search page 7 is the rally filter and 8 the stage
        // filter.
        std::vector<int32_t> kinds;
        const char* picture;
        const char* icon;
    } cases[] = {
        // Without content packs the creation page's package row has no option.
        {false, 101, 5, {1, 2, 7, 3, 0}, "ol_gamemode_singlestage", "single_stage"},
        {false, 102, 6, {1, 2, 4, 7, 3, 0}, "ol_gamemode_singlerally", "single_rally"},
        {false, 103, 6, {1, 2, 5, 7, 3, 0}, "ol_gamemode_champ", "championship"},
        {true, -1, 4, {1, 2, 3, 0}, "ol_gamemode_notimportant", nullptr},
        {true, 101, 6, {1, 2, 3, 0, 7, 8}, "ol_gamemode_singlestage", "single_stage"},
        {true, 103, 5, {1, 2, 3, 0, 5}, "ol_gamemode_champ", "championship"},
        {true, 104, 6, {1, 2, 3, 0, 6, 9}, "ol_gamemode_sss", "special_07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search ? "search " : "create ") + std::to_string(c.mode));
        // Only one of the two pages is made for a case. Both pointers are declared outside the
        // branches because the view pointer used by the checks points into the page, which must
        // live to the end of the loop's body.
        std::unique_ptr<ParamsPage<OL_CreateMatchView, OL_CreateMatchController>> create;
        std::unique_ptr<ParamsPage<OL_SearchMatchView, OL_SearchMatchController>> search;
        OL_BaseMatchParamsView* view = nullptr;
        if (c.search) {
            search = std::make_unique<ParamsPage<OL_SearchMatchView, OL_SearchMatchController>>();
            // The page data must arrive first, as the view answers them by asking the controller
            // to set itself up. A mode change sent before that would be followed by the set-up.
            search->view.ReceiveData(&search->registry);
            search->controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(c.mode));
            view = &search->view;
        } else {
            create = std::make_unique<ParamsPage<OL_CreateMatchView, OL_CreateMatchController>>();
            create->view.ReceiveData(&create->registry);
            create->controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(c.mode));
            view = &create->view;
        }
        EXPECT_EQ(view->GetInitsSent(), 1) << "the first page data ask the controller to set up";
        EXPECT_EQ(view->GetGameMode(), c.mode);
        EXPECT_EQ(view->GetRowsInUse(), c.inUse);
        std::vector<int32_t> kinds;
        for (int32_t row = 0; row < OL_BaseMatchParamsView::kRows; ++row) {
            const OL_BaseMatchParamsView::Row& shown = view->GetRow(row);
            if (!shown.enabled) {
                // A row not in use carries the page's no-option kind instead of keeping the kind
                // an earlier mode gave it.
                EXPECT_EQ(shown.kind, view->GetNoOptionKind()) << "row " << row;
                continue;
            }
            kinds.push_back(shown.kind);
            // The search's stage filter has no entries before a rally is chosen.
            if (!(c.search && shown.kind == OL_SearchMatchController::kRowStage))
                EXPECT_GT(shown.entries, 0) << "kind " << shown.kind << " shows its list";
            // The model reports the index of its last entry, so the number of entries is one more.
            // An empty list reports -1 and gives 0.
            EXPECT_EQ(shown.entries, view->GetKindModel(shown.kind)->GetLast() + 1);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_STREQ(view->GetShownPicture(), c.picture);
        if (c.icon) EXPECT_STREQ(view->GetShownIcon(), c.icon);
        else EXPECT_EQ(view->GetShownIcon(), nullptr) << "any mode hides the icon";
    }
}

TEST_F(MatchInfoPage, TheSearchFiltersOpenOnAnyAndANewRallyResetsTheStageFilter)
{
    ParamsPage<OL_SearchMatchView, OL_SearchMatchController> page;
    page.view.ReceiveData(&page.registry);
    page.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(101));
    // The model is fetched once and asked again after later events, so the test also relies on the
    // view refilling the same model rather than replacing it.
    const PTK_ListModel* stages = page.view.GetKindModel(OL_SearchMatchController::kRowStage);
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->GetLast(), -1) << "any rally: no stage to filter on";
    // Row 5 is the rally: its second entry is the first rally of the database.
    page.controller.HandleEvent("ChangedOption,4", ZUN::GVariant::FromInt(1));
    EXPECT_GT(stages->GetLast(), 0) << "the chosen rally's stages follow the any-value entry";
    // Picks a stage other than the any entry, since otherwise the reset below would have nothing
    // to undo.
    page.controller.HandleEvent("ChangedOption,5", ZUN::GVariant::FromInt(2));
    EXPECT_EQ(page.view.GetRow(5).value, 2);
    // Index 2 is another rally than the one chosen before, so the stage list changes under the
    // filter.
    page.controller.HandleEvent("ChangedOption,4", ZUN::GVariant::FromInt(2));
    EXPECT_EQ(page.view.GetRow(5).value, 0) << "a new rally puts the stage filter back to any";
    for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(page.view.GetRow(row).value, 0) << "row " << row << " opens on any";
}

// The filters written into a search description and read back: the mode (any as 100), the
// four shared filters, and by mode the rally, the stage and the number of stages; the most
// players and the content packs stay as the description had them.
TEST_F(MatchInfoPage, TheSearchFiltersAreWrittenIntoTheSearchByModeAndReadBack)
{
    constexpr uint32_t any = 0xFFFFFFFFu;
    using C = OL_SearchMatchController;
    // The inputs are indexes into the lists, where 0 is any, and the outputs are the values
    // written. In the first 101 case, policy index 3 writes 2 and stage index 2 writes the rally's
    // second stage. In the 102 case, stages index 2 writes 4, as that list starts at 3; in the 103
    // case, index 4 writes 6.
    struct Case {
        int32_t mode;
        // Chosen indexes: privacy, policy, damage, rally, stage, rally stages, championship
        // stages, super special stage, super special stages.
        int32_t privacy, policy, damage, rally, stage, rallyStages, champStages, superStage, superStages;
        int32_t writtenMode;
        uint32_t privacyValue, policyValue, damageValue, rallyValue, trackValue, stagesValue;
    };
    const Case cases[] = {
        {C::kAnyMode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, any, any, any, any, any, any},
        // Any mode writes no rally, stage nor count whatever the rows hold.
        {C::kAnyMode, 1, 2, 3, 1, 2, 2, 2, 1, 2, 100, 0, 1, 2, any, any, any},
        {101, 1, 3, 1, 1, 2, 2, 2, 1, 2, 101, 0, 2, 0, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_SSS"), any},
        {101, 2, 0, 0, 1, 0, 0, 0, 0, 0, 101, 1, any, any, Fold("RALLY_SAMPLE"), any, any},
        {102, 0, 1, 2, 1, 3, 2, 4, 1, 2, 102, any, 0, 1, Fold("RALLY_SAMPLE"), any, 4},
        {103, 0, 0, 0, 1, 1, 2, 4, 1, 2, 103, any, any, any, any, any, 6},
        // A super special stage is searched for with the rally that runs it.
        {104, 0, 0, 0, 0, 0, 1, 1, 1, 2, 104, any, any, any, Fold("RALLY_SAMPLE"), Fold("TRACK_TEST_SSS"), 3},
        {104, 0, 0, 0, 1, 1, 1, 1, 0, 1, 104, any, any, any, any, any, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " rally " + std::to_string(c.rally) + " stage " + std::to_string(c.stage));
        NoLabels labels;
        OL_SearchMatchController search(nullptr, nullptr, &labels, nullptr);
        // The lists come first because an index only means something once they are filled, and the
        // mode is set before the choices, as on the page.
        search.FillOptionLists();
        search.SetGameMode(c.mode);
        search.SetOptionIndex(0, c.privacy);
        // The category is index 1 in every case, so the check below can compare it with the second
        // option of the category list.
        search.SetOptionIndex(1, 1);
        search.SetOptionIndex(2, c.policy);
        search.SetOptionIndex(3, c.damage);
        // The rally goes in before the stage, because the stage list belongs to the chosen rally
        // and a new rally puts the stage filter back to any.
        search.SetOptionIndex(C::kRowRally, c.rally);
        search.SetOptionIndex(C::kRowStage, c.stage);
        search.SetOptionIndex(4, c.rallyStages);
        search.SetOptionIndex(5, c.champStages);
        search.SetOptionIndex(C::kRowSuperStage, c.superStage);
        search.SetOptionIndex(6, c.superStages);
        ONLINE::MatchData written;
        // These two are set beforehand to values that can be recognised, so that a write that
        // touched them would be seen.
        written.SetUInt("maxplayers", 8);
        written.SetUInt("dlc", 4);
        search.WriteToMatchData(written);
        EXPECT_EQ(written.m_iMatchType, c.writtenMode);
        EXPECT_EQ(uint32_t(written.GetInt("privacy")), c.privacyValue);
        EXPECT_EQ(uint32_t(written.GetInt("category")), search.GetCategoryOptions().Option[1].Value.GetUInt());
        // GetInt is signed, so the all-ones any value needs the cast to compare equal to the
        // unsigned expectation.
        EXPECT_EQ(uint32_t(written.GetInt("policy")), c.policyValue);
        EXPECT_EQ(uint32_t(written.GetInt("damage")), c.damageValue);
        EXPECT_EQ(uint32_t(written.GetInt("rally")), c.rallyValue);
        EXPECT_EQ(uint32_t(written.GetInt("track")), c.trackValue);
        EXPECT_EQ(uint32_t(written.GetInt("numstages")), c.stagesValue);
        EXPECT_EQ(written.GetInt("maxplayers"), 8) << "a search asks for no number of players";
        EXPECT_EQ(written.GetInt("dlc"), 4) << "nor for content packs";

        // Read back, the filters stand where the search was written from.
        OL_SearchMatchController reread(nullptr, nullptr, &labels, nullptr);
        reread.FillOptionLists();
        reread.ReadFromMatchData(written);
        EXPECT_EQ(reread.GetGameMode(), c.mode) << "mode 100 is any mode";
        // The round trip is checked on a second written description, not on the row indexes. A
        // filter that the mode does not write, such as the rally in any mode, is lost on the way,
        // yet both descriptions must still agree.
        ONLINE::MatchData again;
        again.SetUInt("maxplayers", 8);
        again.SetUInt("dlc", 4);
        reread.WriteToMatchData(again);
        for (const char* key : {"privacy", "category", "policy", "damage", "rally", "track", "numstages"})
            EXPECT_EQ(again.GetInt(key), written.GetInt(key)) << key;
    }
}

// Covers descriptions that did not come from the filters themselves: a mode of 0, a policy outside
// 0 to 2 and a rally the database lacks. Each falls back to any rather than to a wrong entry.
TEST_F(MatchInfoPage, AValueNoFilterEntryHoldsReadsAsAnyAndModeZeroAsAnyMode)
{
    NoLabels labels;
    OL_SearchMatchController search(nullptr, nullptr, &labels, nullptr);
    search.FillOptionLists();
    ONLINE::MatchData stored;
    stored.m_iMatchType = 0;
    stored.SetUInt("policy", 7);
    stored.SetUInt("rally", Fold("NO_SUCH_RALLY"));
    // 3 is an entry of all three lists of stage counts, so each of the kinds 4, 5 and 6 can stand
    // on it whichever mode is active.
    stored.SetUInt("numstages", 3);
    search.ReadFromMatchData(stored);
    EXPECT_EQ(search.GetGameMode(), OL_SearchMatchController::kAnyMode);
    EXPECT_EQ(search.GetChosenValue(2), 0xFFFFFFFFu) << "no policy 7: any";
    EXPECT_EQ(search.GetChosenValue(OL_SearchMatchController::kRowRally), 0xFFFFFFFFu);
    EXPECT_EQ(search.GetStageOptions().Option.Count(), 0u) << "any rally lists no stage";
    // The stage counts of every mode read the one attribute.
    for (int32_t kind : {4, 5, 6}) EXPECT_EQ(search.GetChosenValue(kind), 3u) << "kind " << kind;
}

// The create page's package drop-down over five packages: three rows at a time, the scroll
// bar shown, ticked by the mask; it shows only while the content row says yes.
TEST_F(MatchInfoPage, ThePackageDropDownShowsThreePackagesAtATimeBelowTheContentRowOnYes)
{
    ParamsPage<OL_CreateMatchView, OL_CreateMatchController> page;
    // The packages are put straight into the controller's own list, before the page data arrive,
    // because the sample installation has too few packs to need scrolling.
    DataView::OptionsList& packs = page.controller.GetDLCList();
    packs.Option.Clear();
    for (int32_t number : {1, 2, 3, 4, 5}) {
        DataView::Option pack;
        pack.Value.SetObjectId(ZUN::CObjectId(("PACK_" + std::to_string(number)).c_str()).Get64());
        pack.Name = TextLib::TextEntry("DB_CONTENT_PACK1", 0);
        // The sort index is the pack's number, and it is this number, not the position in the
        // list, that gives the pack its bit in the mask.
        pack.SortIndex = number;
        packs.Option.PushBack(pack);
    }
    page.view.ReceiveData(&page.registry);
    EXPECT_EQ(packs.Option.Count(), 5u) << "the page's set-up lists the packages only when the page is made";
    page.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(101));
    ASSERT_EQ(page.view.GetRowsInUse(), 6) << "packages with content: the content row is in use";
    ASSERT_EQ(page.view.GetRow(5).kind, OL_CreateMatchView::kContentKind);
    EXPECT_FALSE(page.view.IsDropDownShown()) << "the content row says no";
    // Bits 2 and 4 are the packs numbered 2 and 4, which stand at list positions 1 and 3, so those
    // are the ticked ones in the table below.
    page.controller.SetDLCMask((1 << 2) | (1 << 4));
    page.controller.HandleEvent("ChangedOption,5", ZUN::GVariant::FromInt(1));
    EXPECT_TRUE(page.view.IsDropDownShown());
    EXPECT_TRUE(page.view.IsScrollBarShown());
    // The highest package the top row can start at: 5 packages less 3 rows.
    EXPECT_EQ(page.view.GetScrollMaximum(), 2);
    // The scroll bar spans the packages the top row can start at.
    EXPECT_EQ(page.view.GetScrollBar().GetMinimum(), 0);
    EXPECT_EQ(page.view.GetScrollBar().GetMaximum(), 2);
    EXPECT_TRUE(page.view.GetScrollBar().HasRange());
    EXPECT_EQ(page.view.GetPackageCount(), 5);
    const bool ticked[] = {false, true, false, true, false};
    // Checks the window on the list: box b shows the package at first + b, ticked by that package
    // and not by the box, so the ticks must move along with the scrolling.
    auto expectRows = [&](int32_t first) {
        EXPECT_EQ(page.view.GetFirstPackage(), first);
        EXPECT_EQ(page.view.GetScrollBar().GetCurrent(), first) << "the scroll bar stands on the first row's package";
        for (int32_t box = 0; box < OL_CreateMatchView::kPackageRows; ++box) {
            const OL_CreateMatchView::PackageBox& shown = page.view.GetPackageBox(box);
            EXPECT_TRUE(shown.enabled) << "box " << box;
            EXPECT_EQ(shown.package, first + box);
            EXPECT_EQ(shown.checked, ticked[first + box]) << "box " << box;
        }
    };
    expectRows(0);
    // Down from the bottom box scrolls until the last package is in the bottom row.
    for (int32_t first : {1, 2, 2}) {
        // The controller is told the number of rows before each press, since it needs it to know
        // where scrolling stops. The third press changes nothing: at 2 the bottom row already
        // shows the last package.
        page.controller.HandleEvent("SET_NUMBER_OF_ROWS", ZUN::GVariant::FromInt(3));
        page.controller.HandleEvent("DOWN_ON_BOTTOM_BUTTON", ZUN::GVariant());
        expectRows(first);
    }
    page.controller.HandleEvent("UP_ON_TOP_BUTTON", ZUN::GVariant());
    expectRows(1);
    page.controller.HandleEvent("UP_ON_TOP_BUTTON", ZUN::GVariant());
    // The first package is already in the top row after the press before this one, so this press
    // leaves the drop-down instead of scrolling: the first package stays 0 and the controller's
    // row count becomes -1.
    page.controller.HandleEvent("UP_ON_TOP_BUTTON", ZUN::GVariant());
    expectRows(0);
    EXPECT_EQ(page.controller.GetPackageRows(), -1) << "up from the top left the drop-down";
    // Ticking the second box of the rows asks for that package's bit.
    page.controller.HandleEvent("CHANGED_DLC_SEL,0", ZUN::GVariant::FromInt(1));
    // Index 0 of the event is the package at the top of the list, whose number is 1, so bit 1
    // joins the bits 2 and 4 that were already set.
    EXPECT_EQ(page.controller.GetDLCMask(), (1 << 1) | (1 << 2) | (1 << 4));
    page.controller.HandleEvent("ChangedOption,5", ZUN::GVariant::FromInt(0));
    EXPECT_FALSE(page.view.IsDropDownShown()) << "no: the drop-down goes";
    EXPECT_STREQ(page.view.GetShownPicture(), "ol_gamemode_singlestage");
}

// With no more packages than rows there is nothing to scroll, and a box without a package is
// switched off as well as clear. With no packages at all, the content row itself is not in use.
TEST_F(MatchInfoPage, FewerPackagesThanRowsLeaveTheRestOffAndNoScrollBar)
{
    struct Case {
        std::vector<int32_t> numbers;
        // A pack's bit is its number modulo 32. In the last case the packs 32, 7 and 9 have the
        // bits 0, 7 and 9, so a mask with bit 7 alone ticks only the middle box.
        uint32_t mask;
        std::vector<int32_t> checked; // per box: 1 ticked, 0 clear, -1 off
    };
    const Case cases[] = {
        {{}, 0u, {-1, -1, -1}},
        {{3}, 1u << 3, {1, -1, -1}},
        // Pack 0 has content too: bit 0.
        {{0}, 1u, {1, -1, -1}},
        // Pack 32 stands for bit 0 as pack 0 would.
        {{32, 7}, 1u, {1, 0, -1}},
        {{32, 7, 9}, 1u << 7, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers.size());
        ParamsPage<OL_CreateMatchView, OL_CreateMatchController> page;
        // Empties whatever the controller listed when it was made, so that the page holds exactly
        // the case's packages.
        page.controller.GetDLCList().Option.Clear();
        for (int32_t number : c.numbers) {
            DataView::Option pack;
            pack.SortIndex = number;
            page.controller.GetDLCList().Option.PushBack(pack);
        }
        page.view.ReceiveData(&page.registry);
        page.controller.SetDLCMask(int32_t(c.mask));
        page.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(102));
        // A single rally uses six rows, and the content row becomes the seventh when there is a
        // package to offer.
        EXPECT_EQ(page.view.GetRowsInUse(), c.numbers.empty() ? 6 : 7) << "the content row with packages only";
        EXPECT_FALSE(page.view.IsScrollBarShown());
        EXPECT_EQ(page.view.GetScrollMaximum(), 0);
        EXPECT_FALSE(page.view.GetScrollBar().HasRange()) << "without a range the bar hides itself";
        for (int32_t box = 0; box < OL_CreateMatchView::kPackageRows; ++box) {
            const OL_CreateMatchView::PackageBox& shown = page.view.GetPackageBox(box);
            EXPECT_EQ(shown.enabled, c.checked[box] >= 0) << "box " << box;
            EXPECT_EQ(shown.checked, c.checked[box] == 1) << "box " << box;
        }
    }
}

// The drop-down hangs below the row this function returns, so three things must hold at once: the
// row is of the content kind, it is in use and its value is 1. Otherwise the result is -1 and
// there is no drop-down.
TEST_F(MatchInfoPage, ADropDownRowIsTheContentRowInUseStandingOnYes)
{
    using Row = OL_BaseMatchParamsView::Row;
    struct Case {
        std::vector<Row> rows;
        int32_t expected;
    };
    const Case cases[] = {
        {{}, -1},
        {{Row{1, true, 1}, Row{8, true, 0}}, -1},
        {{Row{1, true, 1}, Row{8, true, 1}}, 1},
        {{Row{8, false, 1}}, -1},
        {{Row{3, true, 1}, Row{7, true, 1}, Row{8, true, 1}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The rows are passed as a pointer and a count, so the empty case has a count of 0 and no
        // row to read. The 8 is the content kind the rows are matched against.
        EXPECT_EQ(OL_CreateMatchView::DropDownRow(c.rows.data(), int32_t(c.rows.size()), 8), c.expected);
    }
}

// The rows of a match parameter page as switches of its view, as the page descriptors make
// them.
template <typename Page>
void AddRowSwitches(Page& page)
{
    // The names run from SubOption0 upwards, and RowSwitch looks the switches up by the same
    // names, so the two must be kept in step.
    for (int32_t row = 0; row < OL_BaseMatchParamsView::kRows; ++row)
        page.view.AddPlugin(MemNew<Widgets::LabelSwitch>(("SubOption" + std::to_string(row)).c_str(), &page.view));
    // The view is shown only after all its switches have been added. Tests that use this call it
    // before the page data arrive, so the first values already have switches to go to.
    page.view.OnShow();
}

// Gives a row's switch, or null when AddRowSwitches was not called for the page, which the tests
// check before use. The cast is unchecked and relies on these names being given only to switches.
Widgets::Switch* RowSwitch(OL_BaseMatchParamsView& view, int32_t row)
{
    return static_cast<Widgets::Switch*>(view.FindPlugin(("SubOption" + std::to_string(row)).c_str()));
}

// Every event the controller handles sets "SettingSwitch"; restoring the stored choices
// clears it until the next event.
TEST_F(MatchInfoPage, EveryEventSetsTheSettingSwitchAndRestoringTheStoredChoicesClearsIt)
{
    // The cases run in order on two controllers that keep their state. Each reset comes after an
    // event that set the flag, so a false result shows that it was cleared and not merely that it
    // had its initial value.
    const struct Case {
        bool search;
        const char* event;
        bool setting;
    } cases[] = {
        {false, "Init", true},          {false, "ChangedGameMode", true}, {false, "OL_ResetDefaults", false},
        {false, "ChangedOption,0", true}, {false, "OL_ResetDefaults", false}, {false, "SET_NUMBER_OF_ROWS", true},
        {true, "Init", true},           {true, "OL_ResetFilters", false},  {true, "ChangedGameMode", true},
        {true, "OL_ResetFilters", false}, {true, "ChangedOption,1", true},
    };
    // No row switches are added to these pages, so the reset moves no switch and nothing is told
    // back. With switches the echoes would set the flag again, as the next test shows.
    ParamsPage<OL_CreateMatchView, OL_CreateMatchController> create;
    ParamsPage<OL_SearchMatchView, OL_SearchMatchController> search;
    EXPECT_FALSE(create.controller.IsSettingSwitch()) << "a new controller has applied nothing";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search ? "search " : "create ") + c.event);
        OL_BaseMatchParamsController& controller =
            c.search ? static_cast<OL_BaseMatchParamsController&>(search.controller) : create.controller;
        controller.HandleEvent(c.event, ZUN::GVariant::FromInt(c.search ? 101 : 102));
        EXPECT_EQ(controller.IsSettingSwitch(), c.setting);
    }
}

// The values the controller sets are applied without coming back as the player's changes;
// only the values the restored choices move are told back, once each.
TEST_F(MatchInfoPage, TheRowsEchoOnlyTheValuesTheRestoredChoicesApply)
{
    ParamsPage<OL_CreateMatchView, OL_CreateMatchController> page;
    AddRowSwitches(page);
    ASSERT_NE(RowSwitch(page.view, 1), nullptr);
    page.view.ReceiveData(&page.registry);
    ASSERT_EQ(page.view.GetInitsSent(), 1);
    bool moved = false;
    // If every stored choice stood on its first entry, applying them would move no switch, and the
    // check for zero changes below would prove nothing.
    for (int32_t row = 0; row < OL_BaseMatchParamsView::kRows; ++row) moved = moved || RowSwitch(page.view, row)->GetValue() != 0;
    ASSERT_TRUE(moved) << "the stored choices stand some row off its first entry";
    EXPECT_EQ(page.view.GetChangesSent(), 0) << "the stored choices the page opened on are not the player's";
    page.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(103));
    EXPECT_EQ(page.view.GetChangesSent(), 0) << "nor are the rows of a new mode";
    // The player steps the policy row.
    Widgets::Switch* policy = RowSwitch(page.view, 1);
    // Steps to whichever of the first two entries is not current, so the value really changes
    // whatever the stored policy was.
    policy->ChangeValue(policy->GetValue() == 0 ? 1 : 0, true);
    EXPECT_EQ(page.view.GetChangesSent(), 1);
    EXPECT_EQ(page.view.GetEchoesSent(), 0);
    // The stored single stage comes back with the switch clear: each row it moved says so.
    page.controller.HandleEvent("OL_ResetDefaults", ZUN::GVariant());
    EXPECT_GT(page.view.GetEchoesSent(), 0);
    // Echoes are counted among the changes as well, so the total is the player's one step plus
    // every echo.
    EXPECT_EQ(page.view.GetChangesSent(), 1 + page.view.GetEchoesSent());
    EXPECT_EQ(page.view.GetGameMode(), 101);
    // The reset clears the flag first; the echoes then reach the controller as ordinary events,
    // and each of them sets it again.
    EXPECT_TRUE(page.controller.IsSettingSwitch()) << "the echoes are events the controller handled";
    const int32_t echoed = page.view.GetEchoesSent();
    page.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(102));
    EXPECT_EQ(page.view.GetEchoesSent(), echoed) << "after the reset's echoes the rows are quiet again";
}

// The shared nav bar that the pages' scrolling text goes to.
struct NavBarSource : Widgets::Descriptors::IDataViewSource {
    // Hands out the one model for the nav bar's class id and null for any other, so a page that
    // asks for something else finds nothing.
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId()) ? &nav : nullptr;
    }
    Widgets::DataView::NavBarDataView nav;
};

// The game mode switch's description (index 0 of the page's description text) is the nav
// bar's text when the page opens; a row's is its kind's (index kind + 1), the content row's
// its own, and a row without an option has none.
TEST_F(MatchInfoPage, TheFocusedSwitchsDescriptionIsTheNavBarsText)
{
    NavBarSource source;
    // The factory is shared by the whole process and the source is a local of this test, so it has
    // to be taken out again before the test returns. The checks in between are EXPECTs, which do
    // not leave early.
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&source);
    // For a single rally the row at position 2 is the rally stages, kind 4, so its text index is
    // 5; position 3 is the number of players, kind 7, giving 8. In an any-mode search, position 3
    // is privacy, kind 0, giving 1.
    const struct Case {
        bool search;
        int32_t target;
        const char* text;
        uint16_t index;
    } cases[] = {
        {false, OL_BaseMatchParamsView::kDescribeMode, "SCROLL_BAR_ONLINE_CREATE", 0},
        // A single rally: category, policy, rally stages, most players, damage, privacy,
        // content.
        {false, 0, "SCROLL_BAR_ONLINE_CREATE", 2},
        {false, 2, "SCROLL_BAR_ONLINE_CREATE", 5},
        {false, 3, "SCROLL_BAR_ONLINE_CREATE", 8},
        {false, 6, "SCROLL_BAR_ONLINE_CREATE_DLC", 0},
        {true, OL_BaseMatchParamsView::kDescribeMode, "SCROLL_BAR_ONLINE_SEARCH", 0},
        // Any mode's search: category, policy, damage, privacy, then no filter.
        {true, 3, "SCROLL_BAR_ONLINE_SEARCH", 1},
        {true, 4, "EMPTY_STRING", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search ? "search " : "create ") + std::to_string(c.target));
        ParamsPage<OL_CreateMatchView, OL_CreateMatchController> create;
        ParamsPage<OL_SearchMatchView, OL_SearchMatchController> search;
        DataView::Option pack;
        // One package is enough to bring the content row into use at position 6, which one of the
        // creation cases needs.
        pack.SortIndex = 3;
        create.controller.GetDLCList().Option.PushBack(pack);
        OL_BaseMatchParamsView& view = c.search ? static_cast<OL_BaseMatchParamsView&>(search.view) : create.view;
        // The nav bar model outlives the pages, so it is blanked for each case; otherwise the text
        // left by the previous case could pass for this one's.
        source.nav.Description.GetValue().SetFromName("EMPTY_STRING", 0);
        // The view is shown before any page data arrive, so the opening description must not
        // depend on them.
        view.OnShow();
        EXPECT_EQ(source.nav.Description.Get().GetId(), ZUN::CObjectId(c.search ? "SCROLL_BAR_ONLINE_SEARCH" : "SCROLL_BAR_ONLINE_CREATE"))
            << "the page opens on the game mode switch's description";
        EXPECT_EQ(source.nav.Description.Get().GetRow(), 0);
        view.ReceiveData(c.search ? &search.registry : &create.registry);
        // Only the creation page changes its mode. The search page stays on any mode with its four
        // filters, which leaves the row at position 4 without an option.
        if (!c.search) create.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(102));
        EXPECT_TRUE(view.ShowDescriptionOf(c.target));
        EXPECT_EQ(source.nav.Description.Get().GetId(), ZUN::CObjectId(c.text));
        EXPECT_EQ(source.nav.Description.Get().GetRow(), c.index);
        EXPECT_EQ(view.GetDescribed(), c.target);
    }
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    ParamsPage<OL_CreateMatchView, OL_CreateMatchController> alone;
    // The call reports false and records no described switch, so a page does not believe its text
    // is shown when there is no nav bar to show it.
    EXPECT_FALSE(alone.view.ShowDescriptionOf(OL_BaseMatchParamsView::kDescribeMode)) << "no nav bar, nothing shown";
    EXPECT_EQ(alone.view.GetDescribed(), OL_BaseMatchParamsView::kDescribeNone);
}

// The rows a game mode leaves without an option are not shown, the rows in use are, and a
// mode with more rows shows again the ones a mode with fewer hid.
TEST_F(MatchInfoPage, TheRowsAGameModeLeavesUnusedAreNotShown)
{
    // The modes go up, down and up again, so the row at position 5 is hidden, shown, hidden and
    // shown. Hiding that worked only once, or was not undone, would fail here.
    const struct Case {
        int32_t mode;
        int32_t inUse;
    } cases[] = {{101, 5}, {102, 6}, {101, 5}, {103, 6}};
    ParamsPage<OL_CreateMatchView, OL_CreateMatchController> page;
    AddRowSwitches(page);
    page.view.ReceiveData(&page.registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        page.controller.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(c.mode));
        ASSERT_EQ(page.view.GetRowsInUse(), c.inUse);
        for (int32_t row = 0; row < OL_BaseMatchParamsView::kRows; ++row) {
            Widgets::Switch* shown = RowSwitch(page.view, row);
            ASSERT_NE(shown, nullptr);
            // Visibility is checked twice: against the view's own record of the row, and against
            // the expected count, which also shows that the rows in use are the topmost ones
            // without a gap.
            EXPECT_EQ(shown->IsVisible(), page.view.GetRow(row).enabled) << "row " << row;
            EXPECT_EQ(shown->IsVisible(), row < c.inUse) << "row " << row;
        }
    }
}

} // namespace match_info_test
