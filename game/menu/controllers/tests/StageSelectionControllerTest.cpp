// The stage pages on the sample installation: the chosen rally's stages, the highlighted
// stage's record in every description ("---" and an hour without one), the length in the
// player's unit, the statistics, the picks of open and locked stages, and the super
// special stages of every rally with the rally of the picked one.
#include "game/menu/controllers/StageSelectionController.h"

#include <gtest/gtest.h>

#include <string>

#include "EventSetupTestSupport.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/menu/controllers/RallySelectionController.h"
#include "game/menu/controllers/SSStageSelectionController.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"

namespace {

// The stages' record tables, registered while it lives.
struct RegisteredRecords {
    // The registry receives the address of a member, so the destructor has to take it out again
    // before the records die. A table left behind would also change what later tests see as a
    // stage without a record.
    RegisteredRecords()
    {
        dblib::GetGameStatsRegistry()->Register("GameStats::TracksRecordStats", &records,
                                                GameStats::TracksRecordStats::GetMetaClass());
    }
    ~RegisteredRecords() { dblib::GetGameStatsRegistry()->Unregister(&records, GameStats::TracksRecordStats::GetMetaClass()); }
    // ASSERT_NE returns from this function alone, so after an unknown stage the calling test
    // records a failure and carries on without the record.
    void Set(const char* stage, const char16_t* holder, float seconds)
    {
        GameStats::SingleTrackRecordStats* table = records.GetTrack(ZUN::CObjectId(stage).Get64());
        ASSERT_NE(table, nullptr);
        // Entry 0 is the one the page shows as the stage's record. Holder, car and time are filled
        // together because the page displays all three.
        table->Records[0].SetPlayerName(holder);
        table->Records[0].UsedCar = ZUN::CObjectId("CAR_ARDENA_A1").Get64();
        table->Records[0].RecordTime = seconds;
    }
    GameStats::TracksRecordStats records;
};

std::u16string StageParam(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    // The marker keeps a missing parameter apart from one that is present with an empty text, so a
    // wrong name in a test does not pass as an empty value.
    return param ? std::u16string(param->text) : u"(none)";
}

// The page with its stage lengths set by the test.
class LengthsPage : public StageSelectionController {
public:
    using StageSelectionController::StageSelectionController;
    // The descriptions hold finished text, so changing the lengths alone would not show. They have
    // to be filled again afterwards, and this is also the moment when a unit set earlier takes
    // effect.
    void SetLength(int32_t metres)
    {
        for (DataView::Stage& stage : m_rally.Stages.Stage) stage.Length = metres;
        FillStageDescriptions();
    }
};

} // namespace

using EventSetupTest::EventSetupPages;

TEST_F(EventSetupPages, AStageWithoutRecordShowsNoHolderAndAnHour)
{
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE");
    StageSelectionController page(nullptr, &registry, &flow, &owner);
    ASSERT_EQ(page.GetRally().Stages.Stage.Count(), 3u);
    EXPECT_EQ(std::u16string(page.GetRecord().PlayerName), u"---");
    EXPECT_FLOAT_EQ(page.GetRecord().RecordTime, 3600.0f);
    for (const DataView::Stage& stage : page.GetRally().Stages.Stage) {
        EXPECT_EQ(StageParam(stage.Description, u"Time"), u"60:00:0");
        EXPECT_EQ(StageParam(stage.Description, u"Name"), u"---");
    }
    // No record also means no car to take a logo from, so the pointer stays null instead of
    // pointing to an empty name.
    EXPECT_EQ(page.GetStats().PlayerCarLogo, nullptr);
}

TEST_F(EventSetupPages, TheHighlightedStagesRecordGoesIntoEveryDescriptionAndTheStatistics)
{
    // The records are registered before the page is built and, being declared first, are withdrawn
    // after it is gone.
    RegisteredRecords kept;
    // 65.007 seconds are 1 minute, 5 seconds and 7 milliseconds, which gives 01:05:7.
    // TRACK_TEST_SSS is the stage at index 1 of the sample rally, the one highlighted below.
    kept.Set("TRACK_TEST_SSS", u"Ace", 65.007f);
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE");
    StageSelectionController page(nullptr, &registry, &flow, &owner);
    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1));
    EXPECT_EQ(page.GetCurrentStage(), 1);
    EXPECT_EQ(std::u16string(page.GetRecord().PlayerName), u"Ace");
    // The loop covers every stage and not just the highlighted one, since all descriptions carry
    // the record of the current highlight.
    for (const DataView::Stage& stage : page.GetRally().Stages.Stage) {
        EXPECT_EQ(StageParam(stage.Description, u"Time"), u"01:05:7") << "milliseconds without leading zeros";
        EXPECT_EQ(StageParam(stage.Description, u"Name"), u"Ace");
    }
    EXPECT_STREQ(page.GetStats().PlayerCarLogo, "Ardena.dds");
    EXPECT_TRUE(page.GetStats().StageRecord.HasId(ZUN::CObjectId("TIME_FORMAT_2")));

    // Back on a stage without one.
    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0));
    // Stage 2 is read although stage 0 is highlighted, which shows that the old holder's time was
    // replaced in the other descriptions too.
    EXPECT_EQ(StageParam(page.GetRally().Stages.Stage[2].Description, u"Time"), u"60:00:0");
    // A highlight past the list keeps what was shown.
    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(7));
    // The rally has three stages, so index 7 finds none. The 3600 seconds shown for stage 0 must
    // remain.
    EXPECT_FLOAT_EQ(page.GetRecord().RecordTime, 3600.0f);
}

TEST_F(EventSetupPages, TheLengthIsShownInThePlayersUnit)
{
    TextDictionaryBuilder builder;
    std::string error;
    std::vector<uint8_t> image;
    // The dictionary holds just the two unit names. It is built in memory from source text, so the
    // test depends on no installed language file.
    ASSERT_TRUE(builder.ParseSource("METERS = m\nYARDS = yd\n", &error)) << error;
    ASSERT_TRUE(builder.Build(&image, &error)) << error;
    // Both the image and the dictionary set are declared before the page, so the texts outlive the
    // page that is given a pointer to them.
    TextDictionarySet texts;
    ASSERT_TRUE(texts.AddDictionaryImage("Test.ztd", image.data(), image.size()));

    choices.rally = ZUN::CObjectId("RALLY_SAMPLE");
    LengthsPage page(nullptr, &registry, &flow, &owner);
    page.SetDictionaries(&texts);
    // 5000 metres divided by 0.9144 are about 5468.07 yards, shown as the whole number 5468. With
    // kilometres chosen the length stays in metres, 5000.
    const struct {
        bool km;
        const char16_t* length;
        const char* unit;
    } cases[] = {{false, u"5468", "YARDS"}, {true, u"5000", "METERS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit comes first because SetLength is what writes the descriptions again. In the
        // other order the text would still show the previous unit.
        page.SetKm(c.km);
        page.SetLength(5000);
        const TextLib::TextEntry& text = page.GetRally().Stages.Stage[0].Description;
        EXPECT_EQ(StageParam(text, u"Length"), c.length);
        const TextLib::TextEntryParam* unit = text.FindParam(u"SpeedUnit");
        ASSERT_NE(unit, nullptr);
        // The unit travels in the description as an id and not as finished text, so the id's name
        // is compared.
        EXPECT_TRUE(unit->id.EqualsName(c.unit));
    }
}

TEST_F(EventSetupPages, ALockedStageIsHighlightedButNotPicked)
{
    // In this rally stage 0 is open, stage 1 is locked and stage 2 is the super special stage
    // chosen here.
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE_COAST");
    choices.track = ZUN::CObjectId("TRACK_COAST_SSS");
    StageSelectionController page(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(page.GetInitialFocus(), 2) << "the chosen stage";
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(1));
    // Picking a locked stage still moves the highlight to it. What has to stay untouched is the
    // flow, which gets no label, and the chosen track.
    EXPECT_EQ(page.GetCurrentStage(), 1);
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_TRUE(choices.track.EqualsName("TRACK_COAST_SSS"));
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(0));
    ASSERT_EQ(flow.labels.size(), 1u);
    EXPECT_EQ(flow.labels[0], "STAGE_SELECTED");
    EXPECT_TRUE(choices.track.EqualsName("TRACK_COAST_OPEN"));

    choices.track = ZUN::CObjectId("TRACK_ELSEWHERE");
    StageSelectionController other(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(other.GetInitialFocus(), 0) << "a chosen stage the rally lacks";

    // The first page still has stage 0 highlighted from its pick, so the box has a stage to show.
    page.HandleEvent("UPDATE_BOX3D", {});
    EXPECT_TRUE(views.box.ShowInfo.Get());
}

// A rally without stages (one the database lacks, or none chosen) gives an empty list: the
// page's highlights, picks and box turns find no stage and do nothing.
TEST_F(EventSetupPages, AnEmptyStageListTakesHighlightsAndPicksWithoutAStage)
{
    // The first name is an id that matches no rally; the empty one becomes a default id, as when
    // no rally was chosen.
    for (const char* rally : {"NO_SUCH_RALLY", ""}) {
        SCOPED_TRACE(rally);
        choices.rally = *rally ? ZUN::CObjectId(rally) : ZUN::CObjectId();
        choices.track = ZUN::CObjectId("TRACK_TEST_UP");
        // The box is shared by both rounds of the loop, so its flag is reset for the final check
        // to speak for this round's page.
        views.box.ShowInfo.Set(false);
        StageSelectionController page(nullptr, &registry, &flow, &owner);
        ASSERT_EQ(page.GetRally().Stages.Stage.Count(), 0u);
        EXPECT_EQ(page.GetInitialFocus(), 0);
        // The page keeps the index as given, even -1 or one past the list. With no stages 0 is out
        // of range too, so the box turn and the pick have to check the index again before they use
        // it.
        for (int32_t index : {0, 1, -1}) {
            page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(index));
            EXPECT_EQ(page.GetCurrentStage(), index);
            page.HandleEvent("UPDATE_BOX3D", {});
            page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(index));
        }
        EXPECT_TRUE(flow.labels.empty());
        EXPECT_FALSE(views.box.ShowInfo.Get()) << "no stage to show in the box";
        EXPECT_TRUE(choices.track.EqualsName("TRACK_TEST_UP")) << "the choice stays";
    }
}

TEST_F(EventSetupPages, TheSuperSpecialStagesOfEveryRallyListInRallyOrderAndAPickStoresTheRallyToo)
{
    // One list gathers the super special stages of both sample rallies. The group's rally starts
    // as that of the first stage and has to change with the highlight.
    SSStageSelectionController page(nullptr, &registry, &flow, &owner);
    const DataView::SSS_Group& group = page.GetGroup();
    ASSERT_EQ(group.Stages.Stage.Count(), 2u);
    EXPECT_TRUE(group.Stages.Stage[0].Key.EqualsName("TRACK_TEST_SSS"));
    EXPECT_STREQ(group.Stages.Stage[0].Icon, "special_01");
    EXPECT_TRUE(group.Stages.Stage[1].Key.EqualsName("TRACK_COAST_SSS"));
    EXPECT_STREQ(group.Stages.Stage[1].Icon, "special_02");
    EXPECT_TRUE(group.Rally.Key.EqualsName("RALLY_SAMPLE"));

    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1));
    EXPECT_TRUE(page.GetGroup().Rally.Key.EqualsName("RALLY_SAMPLE_COAST")) << "the highlighted stage's rally";
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(1));
    ASSERT_EQ(flow.labels.size(), 1u);
    EXPECT_EQ(flow.labels[0], "STAGE_SELECTED");
    EXPECT_TRUE(choices.track.EqualsName("TRACK_COAST_SSS"));
    // A pick stores two choices. The track alone would leave the rally chosen before, which need
    // not contain the picked stage.
    EXPECT_TRUE(choices.rally.EqualsName("RALLY_SAMPLE_COAST"));
}

// The three pages over the 3D box answer its turn and the back button alike: "EVENT_SWAP"
// plays the box's turn, "BACK" takes the flow back, and a page event of neither kind does
// neither.
TEST_F(EventSetupPages, TheBoxPagesTurnTheBoxAndGoBackAlike)
{
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE");
    RallySelectionController rallies(nullptr, &registry, &flow, &owner);
    StageSelectionController stages(nullptr, &registry, &flow, &owner);
    SSStageSelectionController specials(nullptr, &registry, &flow, &owner);
    // The pages are driven through their common base, so the same events reach each page's own
    // handling.
    ViewController* pages[] = {&rallies, &stages, &specials};
    for (size_t i = 0; i < std::size(pages); ++i) {
        ViewController* page = pages[i];
        flow.labels.clear();
        // The three pages share one box and one flow, so both are reset before each page.
        // Otherwise the turn of the first page would satisfy the check for the next.
        views.box.PlayBoxAnimation.Set(false);
        // EVENT_SWAPPED and BACKWARDS begin with the two real event names, so a comparison by
        // prefix would wrongly turn the box or go back.
        page->HandleEvent("EVENT_SWAPPED", {});
        page->HandleEvent("BACKWARDS", {});
        EXPECT_FALSE(views.box.PlayBoxAnimation.Get()) << "page " << i;
        EXPECT_TRUE(flow.labels.empty());
        page->HandleEvent("EVENT_SWAP", {});
        EXPECT_TRUE(views.box.PlayBoxAnimation.Get()) << "page " << i;
        EXPECT_TRUE(flow.labels.empty()) << "the turn fires nothing";
        page->HandleEvent("BACK", {});
        EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"}) << "page " << i;
    }
}
