// The track records page on the sample's database: the view puts the stage switch on the
// first stage of the rally switch's rally, and turning the rally switch moves it to the new
// rally's first stage and asks the controller for that stage's records.
#include "game/menu/controllers/RecordStatsController.h"

#include <gtest/gtest.h>

#include "EventSetupTestSupport.h"
#include "game/dataviews/PTK_TextfieldHashListModel.h"
#include "game/menu/views/RecordStatsView.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Switch.h"

using RecordStatsPage = EventSetupTest::EventSetupPages;

TEST_F(RecordStatsPage, TurningTheRallySwitchMovesTheStageSwitchToItsFirstStageAndAsksItsRecords)
{
    // Switch rows and values are the 32-bit hash of an id held as a signed integer. Expected
    // values go through the same conversion, so they can be compared directly.
    const auto fold = [](const char* key) { return int32_t(ZUN::CObjectId(key).Hash32()); };
    RecordStatsView page(nullptr, "Records", nullptr);
    auto* rallies = MemNew<Widgets::Switch>("RallySwitch", &page);
    auto* stages = MemNew<Widgets::Switch>("StageSwitch", &page);
    page.AddPlugin(rallies);
    page.AddPlugin(stages);
    auto* rallyList = MemNew<PTK_TextfieldHashListModel>();
    // The rows carry empty texts because the test identifies them by their hash alone.
    rallyList->AddRow(TextLib::TextEntry(), fold("RALLY_SAMPLE"));
    rallyList->AddRow(TextLib::TextEntry(), fold("RALLY_SAMPLE_COAST"));
    rallies->SetModel(rallyList);
    // The stage list starts empty; the page has to fill it from the rally the other switch stands
    // on.
    stages->SetModel(MemNew<PTK_TextfieldHashListModel>());
    RecordStatsController controller(&page, &registry, &flow, &owner);
    page.SetController(&controller);
    // Both switches, their models and the controller must be in place by now, because showing the
    // page already selects a stage.
    page.OnShow();
    EXPECT_EQ(stages->GetValue(), fold("TRACK_TEST_UP")) << "the first rally's first stage";

    rallies->ChangeValue(fold("RALLY_SAMPLE_COAST"), true);
    EXPECT_EQ(stages->GetValue(), fold("TRACK_COAST_OPEN"));
    EXPECT_TRUE(controller.GetStage().EqualsName("TRACK_COAST_OPEN")) << "its records were asked";
    auto* list = dynamic_cast<PTK_TextfieldHashListModel*>(stages->GetModel());
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->FindRow(fold("TRACK_COAST_SSS")), 0) << "the stage switch lists the new rally's stages";
    // A negative row means not found. The old rally's stage must be gone, so the list is replaced
    // and not added to.
    EXPECT_LT(list->FindRow(fold("TRACK_TEST_UP")), 0);

    // Moving the stage switch directly also reaches the controller, without the rally switch
    // taking part.
    stages->ChangeValue(fold("TRACK_COAST_SSS"), true);
    EXPECT_TRUE(controller.GetStage().EqualsName("TRACK_COAST_SSS"));
    // The controller was declared after the page and is destroyed first, so the page lets go of it
    // here rather than keep a pointer to a dead object.
    page.SetController(nullptr);
}

// Opens a fresh page for a stage of the second rally and for an id the database does not hold. The
// known one must move both switches, since the stage belongs to another rally than the first.
TEST_F(RecordStatsPage, ThePageOpensOnTheChosenStageWithItsRallyAndAnUnknownStageChangesNothing)
{
    const auto fold = [](const char* key) { return int32_t(ZUN::CObjectId(key).Hash32()); };
    for (const char* chosen : {"TRACK_COAST_SSS", "NO_SUCH_TRACK"}) {
        SCOPED_TRACE(chosen);
        // Set before the page and its controller exist, so the choice is there for every step of
        // the opening.
        choices.track = ZUN::CObjectId(chosen);
        RecordStatsView page(nullptr, "Records", nullptr);
        auto* rallies = MemNew<Widgets::Switch>("RallySwitch", &page);
        auto* stages = MemNew<Widgets::Switch>("StageSwitch", &page);
        page.AddPlugin(rallies);
        page.AddPlugin(stages);
        auto* rallyList = MemNew<PTK_TextfieldHashListModel>();
        rallyList->AddRow(TextLib::TextEntry(), fold("RALLY_SAMPLE"));
        rallyList->AddRow(TextLib::TextEntry(), fold("RALLY_SAMPLE_COAST"));
        rallies->SetModel(rallyList);
        stages->SetModel(MemNew<PTK_TextfieldHashListModel>());
        RecordStatsController controller(&page, &registry, &flow, &owner);
        page.SetController(&controller);
        page.OnShow();
        page.BindDataRequesters(&registry);
        const bool known = std::string(chosen) == "TRACK_COAST_SSS";
        // For "TRACK_COAST_SSS" the rally switch goes to the coast rally. For the unknown id both
        // switches stay on the defaults, the first rally and its first stage.
        EXPECT_EQ(rallies->GetValue(), fold(known ? "RALLY_SAMPLE_COAST" : "RALLY_SAMPLE"));
        EXPECT_EQ(stages->GetValue(), fold(known ? "TRACK_COAST_SSS" : "TRACK_TEST_UP"));
        if (known) EXPECT_TRUE(controller.GetStage().EqualsName("TRACK_COAST_SSS"));
        page.SetController(nullptr);
    }
}

TEST_F(RecordStatsPage, TheNavBarsScrollingTextShowsTheRaceAndWinCountsOnceThePageIsIn)
{
    RecordStatsView page(nullptr, "Records", nullptr);
    // The label sits three levels down: the page holds the "NavBarView" view, that view holds the
    // "NavBar" plugin, and the plugin holds the label. The search has to return this very widget.
    auto* navBar = MemNew<Widgets::View>(nullptr, "NavBarView", &page);
    auto* plugin = MemNew<Widgets::Plugin>("NavBar", navBar);
    auto* scrolling = MemNew<Widgets::Label>("TXT_scrolling");
    plugin->AddWidget(scrolling);
    navBar->AddPlugin(plugin);
    page.AddChildView(navBar);
    ASSERT_EQ(page.FindScrollingText(), scrolling);
    RecordStatsController controller(&page, &registry, &flow, &owner);
    page.OnShow();
    EXPECT_FALSE(scrolling->IsVisible()) << "hidden until the page is in";
    // The frame label marks the end of the page's entrance, and it is what makes the text visible;
    // showing the page alone does not.
    page.OnFrameLabel("FRM_NAV_EN");
    EXPECT_TRUE(scrolling->IsVisible());
    // The page reads its counts from the same registry the controller was built with, so the
    // controller must exist before this call.
    page.ReceiveData(&registry);
    EXPECT_TRUE(scrolling->GetText().HasId(ZUN::CObjectId("SCROLL_BAR_STATS_TIME_RECORDS")));
    const TextLib::TextEntryParam* races = scrolling->GetText().FindParam(u"RacesInStage");
    ASSERT_NE(races, nullptr);
    // The parameter's text is UTF-16 and is converted for the comparison. Here it reads zero races
    // for the stage.
    EXPECT_EQ(ZUN::Utf16ToUtf8(races->text), "0");
}

// The page's events: its way back leaves it (the label "BACK"), a stage's records are asked
// without a label, and any other event fires nothing.
TEST_F(RecordStatsPage, ItsWayBackLeavesThePageAndNoOtherEventFiresALabel)
{
    RecordStatsController page(nullptr, &registry, &flow, &owner);
    ZUN::GVariant stage;
    // The event's value carries the stage as the 64-bit form of its id.
    stage.SetObjectId(ZUN::CObjectId("TRACK_TEST_UP").Get64());
    struct Case {
        const char* event;
        ZUN::GVariant value;
        std::vector<std::string> labels;
    };
    // The lower-case "back" shows that event names are matched with their case. The records
    // request comes first, so that the events after it can be shown to leave its stage alone.
    const Case cases[] = {{"GET_RECORDS", stage, {}},
                          {"CONFIRM", ZUN::GVariant(), {}},
                          {"back", ZUN::GVariant(), {}},
                          {"BACK", ZUN::GVariant(), {"BACK"}}};
    for (const Case& c : cases) {
        // The flow belongs to the fixture and keeps its labels, so each case has to start from an
        // empty list.
        flow.labels.clear();
        page.SendEvent(c.event, c.value, ZUN::CObjectId());
        EXPECT_EQ(flow.labels, c.labels) << c.event;
    }
    EXPECT_TRUE(page.GetStage() == ZUN::CObjectId("TRACK_TEST_UP")) << "the stage asked for stays";
}
