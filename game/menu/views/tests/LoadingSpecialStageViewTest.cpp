// The special stage's loading page: the stage panel and the player's statistics beside it
// come from the page data (the stage the menu bar points at, its statistics, metres or
// yards, the rally's big logo unless the state hides it); while the panel's clip animates
// the panel waits for the clip to leave; the information pages turn on the panel's clip.
#include "game/menu/views/LoadingSpecialStageView.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/ProgressBar.h"
#include "platform/engine/Variant.h"

namespace special_stage_loading_test {

// What the page's controller publishes as "Controller".
struct Controller {
    // The query is a path the view follows through the context: the part before the slash matches
    // the object that Page registers as "Controller.Stages", and the part after it matches that
    // list's Stage member. Changing either side alone leaves the view without a stage.
    const char* MenuBarQuery = "Controller.Stages/Stage";
    const char* RallyQuery = "Controller.Rally";
    // An index into the menu bar's list, counted from zero: the default 1 means the second stage,
    // "SS2 Hamra", not SS1.
    int32_t CurrentStage = 1;
    // True shows the stage's length in metres as stored; false has the view convert it to yards.
    bool IsKm = true;
    DataView::GameSpecialStageStats SpecialStageStats;
    DataView::Loading LoadingData;
    ZUN_METADATA_DECLARE(Controller);
};
// A controller that publishes no statistics.
struct NoStats {
    // Same stage query as Controller, so the view still finds a stage; the missing
    // SpecialStageStats member is what this type is for.
    const char* MenuBarQuery = "Controller.Stages/Stage";
    int32_t CurrentStage = 0;
    ZUN_METADATA_DECLARE(NoStats);
};
// Stands at the end of the rally query; the view reads its one member, LogoBig, as the texture's
// name.
struct RallyLogo {
    const char* LogoBig = "logo_big_sweden";
    ZUN_METADATA_DECLARE(RallyLogo);
};
// The strings are the names by which page data is looked up at run time, so a renamed member needs
// its string kept, or the view no longer finds it and no compiler error tells.
ZUN_METADATA_DEFINE(Controller, "special_stage_loading_test::Controller")
{
    c.Member("MenuBarQuery", &Controller::MenuBarQuery);
    c.Member("RallyQuery", &Controller::RallyQuery);
    c.Member("CurrentStage", &Controller::CurrentStage);
    c.Member("IsKm", &Controller::IsKm);
    c.Member("SpecialStageStats", &Controller::SpecialStageStats);
    c.Member("LoadingData", &Controller::LoadingData);
}
// Registers no SpecialStageStats, LoadingData, RallyQuery or IsKm, so a view given this controller
// has to cope with each of those lookups failing.
ZUN_METADATA_DEFINE(NoStats, "special_stage_loading_test::NoStats")
{
    c.Member("MenuBarQuery", &NoStats::MenuBarQuery);
    c.Member("CurrentStage", &NoStats::CurrentStage);
}
ZUN_METADATA_DEFINE(RallyLogo, "special_stage_loading_test::RallyLogo")
{
    c.Member("LogoBig", &RallyLogo::LogoBig);
}

// Builds the clip that holds the stage's own widgets as direct children. The view finds them by
// name, so the names and the widget types here must match what it looks for.
Widgets::Widget* PanelClip()
{
    auto* panel = MemNew<Widgets::Widget>("MOV_stage_sel");
    // The names are lookup keys, so "TXT_lenght" has to keep exactly this spelling: the first test
    // reads it back from the panel's length label.
    for (const char* label : {"TXT_difficulty", "TXT_stage_name", "TXT_lenght", "TXT_terrain"})
        panel->AddChild(MemNew<Widgets::Label>(label));
    for (const char* picture : {"IMG_stage", "IMG_rallylogo_big", "IMG_bkg_track1"})
        panel->AddChild(MemNew<Widgets::Bitmap>(picture));
    panel->AddChild(MemNew<Widgets::ProgressBar>("MOV_bar_difficulty"));
    // Widget names count from 1 while the panel's rows count from 0: row 4 is IMG_terrain5 with
    // TXT_terrain5.
    for (int i = 1; i <= 5; ++i) {
        panel->AddChild(MemNew<Widgets::Bitmap>(("IMG_terrain" + std::to_string(i)).c_str()));
        panel->AddChild(MemNew<Widgets::Label>(("TXT_terrain" + std::to_string(i)).c_str()));
    }
    return panel;
}

// A separate clip beside the panel, not a child of it, which lets Page leave it out and check that
// the panel is still found.
Widgets::Widget* StatisticsClip()
{
    auto* stats = MemNew<Widgets::Widget>("MOV_info_switch");
    stats->AddChild(MemNew<Widgets::Bitmap>("IMG_car_logo"));
    for (const char* label :
         {"TXT_player_name", "TXT_time", "TXT_races", "TXT_racestage", "TXT_victories", "TXT_victoriestage"})
        stats->AddChild(MemNew<Widgets::Label>(label));
    return stats;
}

std::u16string StageLiteral(const Widgets::Label* label)
{
    // A null label and a label with no literal text both give an empty string. An expected u""
    // therefore does not prove that the label exists; the first test covers that.
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

// The shipped page's movie parts and the page data the test writes.
struct Page {
    // Builds the widgets, shows the view and fills the data, but does not deliver it: a test first
    // changes what it needs and then calls ReceiveData itself.
    explicit Page(bool withStatistics = true)
    {
        view.AddWidget(MemNew<Widgets::Button>("PCBTN_confirm"));
        for (const char* name : {"MOV_load", "MOV_left", "MOV_right", "MOV_table"})
            view.AddWidget(MemNew<Widgets::Widget>(name));
        view.AddWidget(PanelClip());
        if (withStatistics) view.AddWidget(StatisticsClip());
        // The widgets have to be in the view before this call. The first test reads the panel's
        // pointers with no data delivered, so they must be found by the time the page has been
        // shown.
        view.OnShow();
        for (int i = 0; i < 2; ++i) {
            // The pointer is used only until the next EmplaceBack, which may move the list's
            // elements.
            DataView::Stage* stage = stages.Stage.EmplaceBack();
            stage->Name.SetText(std::u16string_view(i == 0 ? u"SS1 Vargasen" : u"SS2 Hamra"));
            // The stages differ in every value the tests compare: index 0 is 1000 long with
            // difficulty 4, index 1 is 2000 long with difficulty 5. Both share one preview and one
            // icon.
            stage->Length = 1000 * (i + 1);
            stage->Difficulty = 4 + i;
            stage->Preview = "stage_picture";
            stage->Icon = "stage_map";
        }
        // A reference into the controller, not a copy, so the values below land in what the
        // context publishes. The four counts are all different, so a count written to the wrong
        // label is noticed.
        DataView::GameSpecialStageStats& stats = controller.SpecialStageStats;
        stats.RacedRally = 12;
        stats.RacedSpecialStage = 5;
        stats.VictoriesRally = 3;
        stats.VictoriesSpecialStage = 1;
        stats.PlayerName.SetText(std::u16string_view(u"Ada"));
        stats.PlayerCarLogo = "car_logo";
        stats.StageRecord.SetText(std::u16string_view(u"1:02.50"));
        // The context gets addresses of Page's own members. A test can thus change controller,
        // stages or rally after construction and the next ReceiveData sees it, but a Page must
        // stay where it was built: a copy's context would still point into the first one.
        context.InsertObject("Controller", &controller);
        // The dotted name is a key of its own; Controller has no member called Stages.
        context.InsertObject("Controller.Stages", &stages);
        context.InsertObject("Controller.Rally", &rally);
    }
    // Adds to the surfaces already there and starts the shares at 10 again: a call with 2 and then
    // one with 4 leaves six entries with 10, 11, 10, 11, 12 and 13.
    void AddTerrains(DataView::Stage& stage, int n)
    {
        for (int i = 0; i < n; ++i) {
            DataView::Terrain* t = stage.Terrains.EmplaceBack();
            t->Percentage = 10 + i;
            t->Picture = "terrain_icon";
            t->Name.SetFromName("TERRAIN_GRAVEL", 0);
        }
    }
    // The constructor makes two stages, so i is 0 or 1. A stage index past the end is tested
    // through CurrentStage instead.
    DataView::Stage& Stage(int i) { return stages.Stage[size_t(i)]; }
    const FrontEnd::StagePanel& Panel() const { return view.GetPanel(); }

    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    DataView::StageList stages;
    RallyLogo rally;
    // Declared last and so destroyed first: the view keeps a pointer to a stage in the list, and
    // the list, the controller and the context must still be alive while it goes.
    LoadingSpecialStageView view{nullptr, "LoadingSpecialStage", nullptr};
};

} // namespace special_stage_loading_test

using special_stage_loading_test::StageLiteral;
using special_stage_loading_test::Page;

TEST(LoadingSpecialStageView, ShownItFindsThePanelAndTheStatisticsOrLeavesWhatIsMissingNull)
{
    Page page;
    const FrontEnd::StagePanel& panel = page.Panel();
    EXPECT_EQ(panel.clip, page.view.FindWidget("MOV_stage_sel"));
    // The pointers have different widget types; the casts to their common base let them share one
    // list.
    for (const Widgets::Widget* w :
         {static_cast<const Widgets::Widget*>(panel.name), static_cast<const Widgets::Widget*>(panel.length),
          static_cast<const Widgets::Widget*>(panel.difficultyText), static_cast<const Widgets::Widget*>(panel.terrainTitle),
          static_cast<const Widgets::Widget*>(panel.picture), static_cast<const Widgets::Widget*>(panel.map),
          static_cast<const Widgets::Widget*>(panel.rallyLogo), static_cast<const Widgets::Widget*>(panel.difficulty),
          static_cast<const Widgets::Widget*>(panel.statistics.carLogo),
          static_cast<const Widgets::Widget*>(panel.statistics.stageWon)})
        EXPECT_NE(w, nullptr);
    EXPECT_STREQ(panel.length->GetName(), "TXT_lenght");
    // The map picture uses the widget named IMG_bkg_track1; the next test shows that it takes the
    // stage's Icon, while IMG_stage takes the Preview.
    EXPECT_STREQ(panel.map->GetName(), "IMG_bkg_track1");
    EXPECT_STREQ(panel.terrains[4].text->GetName(), "TXT_terrain5");
    // The bar's range is already set on showing, before any difficulty arrives.
    EXPECT_EQ(panel.difficulty->GetMaximum(), FrontEnd::StagePanel::kMaxDifficulty);

    // Without MOV_info_switch the panel is found as before, and the statistics' pointers stay null
    // instead of pointing at something else.
    Page bare(false);
    EXPECT_NE(bare.Panel().clip, nullptr);
    EXPECT_EQ(bare.Panel().statistics.clip, nullptr);
    EXPECT_EQ(bare.Panel().statistics.playerName, nullptr);
    // A view with no widgets at all must get through OnShow, leaving even the panel's clip null.
    LoadingSpecialStageView empty(nullptr, "LoadingSpecialStage", nullptr);
    empty.OnShow();
    EXPECT_EQ(empty.GetPanel().clip, nullptr);
    EXPECT_EQ(empty.GetPanel().name, nullptr);
}

TEST(LoadingSpecialStageView, ThePageDataFillsTheStageTheMenuBarPointsAtAndItsStatistics)
{
    Page page;
    // Added to stage 1 because the default CurrentStage selects it; surfaces on stage 0 would not
    // reach the panel.
    page.AddTerrains(page.Stage(1), 2);
    page.view.ReceiveData(&page.context);
    // Compares addresses, so the view must refer to the list's own element and not to a copy. A
    // wrong stage ends the test here, since each check below would fail for the same reason.
    ASSERT_EQ(page.view.GetStage(), &page.Stage(1)) << "CurrentStage 1 of the menu bar's query";
    const FrontEnd::StagePanel& panel = page.Panel();
    EXPECT_EQ(StageLiteral(panel.name), u"SS2 Hamra");
    EXPECT_EQ(panel.difficulty->GetValue(), 5u);
    EXPECT_EQ(panel.picture->GetTextureId(), ZUN::CObjectId("stage_picture"));
    EXPECT_EQ(panel.map->GetTextureId(), ZUN::CObjectId("stage_map"));
    EXPECT_EQ(panel.rallyLogo->GetTextureId(), ZUN::CObjectId("logo_big_sweden")) << "the rally query's LogoBig";
    // Two surfaces: rows 0 and 1 shown with their share, 2 to 4 hidden.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(panel.terrains[r].picture->IsVisible(), r < 2) << r;
        EXPECT_EQ(panel.terrains[r].text->IsVisible(), r < 2) << r;
    }
    // Row 1 got 10 + 1 = 11 from AddTerrains. The share is a parameter of the row's text, so it is
    // looked up by name and not read as literal text.
    const TextLib::TextEntryParam* share = panel.terrains[1].text->GetText().FindParam(u"Percentage");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->text, u"11");
    const FrontEnd::StagePanel::Statistics& stats = panel.statistics;
    EXPECT_EQ(StageLiteral(stats.playerName), u"Ada");
    EXPECT_EQ(StageLiteral(stats.time), u"1:02.50");
    EXPECT_EQ(stats.carLogo->GetTextureId(), ZUN::CObjectId("car_logo"));
    EXPECT_EQ(StageLiteral(stats.rallyRaced), u"12");
    EXPECT_EQ(StageLiteral(stats.stageRaced), u"5");
    EXPECT_EQ(StageLiteral(stats.rallyWon), u"3");
    EXPECT_EQ(StageLiteral(stats.stageWon), u"1");

    // Five or more surfaces fill all five rows.
    page.AddTerrains(page.Stage(1), 4);
    // The stage now has 2 + 4 = 6 surfaces, one more than the panel has rows, so filling must stop
    // at the fifth. No clip label has been played, so this second delivery fills the panel
    // directly, without waiting for an exit.
    page.view.ReceiveData(&page.context);
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(page.Panel().terrains[r].text->IsVisible()) << r;
}

TEST(LoadingSpecialStageView, AThousandMetresReadOneThousandNinetyThreeYardsWithoutKilometres)
{
    const struct {
        bool km;
        const char16_t* length;
        const char* unit;
    } cases[] = {{true, u"1000", "METERS"}, {false, u"1093", "YARDS"}};
    // A yard is 0.9144 m, so 1000 m is 1093.6 yards; the expected 1093 shows that the fraction is
    // cut off, since rounding would give 1094.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Page page;
        // Stage 0 is the one that is 1000 long; the default stage 1 would read 2000.
        page.controller.CurrentStage = 0;
        page.controller.IsKm = c.km;
        page.view.ReceiveData(&page.context);
        const TextLib::TextEntry& text = page.Panel().length->GetText();
        EXPECT_TRUE(text.HasId(ZUN::CObjectId("LENGTH_PARAM")));
        const TextLib::TextEntryParam* length = text.FindParam(u"Length");
        // Stops here when the parameter is missing, because the next line reads through the
        // pointer.
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->text, std::u16string(c.length));
        const TextLib::TextEntryParam* unit = text.FindParam(u"SpeedUnit");
        ASSERT_NE(unit, nullptr);
        // The unit is passed as a text id, to be translated, whereas the number above is literal
        // text; hence the comparison of ids.
        EXPECT_TRUE(unit->id.IsEqual(ZUN::CObjectId(c.unit)));
    }
}

// The rally logo's path is the controller's rally query with "/LogoBig": a query that leads
// nowhere, however long, shows no logo; a logo name of any length is only the texture's name.
TEST(LoadingSpecialStageView, ARallyQueryLeadingNowhereShowsNoLogoAndAnyLogoNameIsJustAName)
{
    // Declared outside the loop because the controller stores only the pointer, which must stay
    // valid until each page has read it.
    const std::string longQuery(5000, 'R');
    // The query must name the rally object itself: "Controller.Rally/LogoBig" becomes
    // "Controller.Rally/LogoBig/LogoBig" and leads nowhere.
    const struct {
        const char* query;
        bool shown;
    } queries[] = {{"Controller.Rally", true}, {nullptr, false}, {"", false}, {"Controller.Missing", false},
                   {"Controller.Rally/LogoBig", false}, {longQuery.c_str(), false}};
    for (const auto& q : queries) {
        // A std::string must not be built from a null pointer, so the null case gets a word of its
        // own; the cut at 40 keeps the 5000-character query out of the failure message.
        SCOPED_TRACE(q.query ? std::string(q.query).substr(0, 40) : "null");
        Page page;
        page.controller.RallyQuery = q.query;
        page.view.ReceiveData(&page.context);
        EXPECT_EQ(page.Panel().rallyLogo->GetTextureId().IsEmpty(), !q.shown);
        EXPECT_EQ(StageLiteral(page.Panel().name), u"SS2 Hamra") << "the rest is filled";
    }
    const std::string longName(5000, 'L');
    for (const char* name : {longName.c_str(), "..\\Data\\secret.dds", ""}) {
        SCOPED_TRACE(std::string(name).substr(0, 40));
        Page page;
        page.rally.LogoBig = name;
        page.view.ReceiveData(&page.context);
        // The expected texture is simply the id made from the same string, even when it looks like
        // a file path. An empty name must give the same id as a null one, which means no logo.
        EXPECT_EQ(page.Panel().rallyLogo->GetTextureId(), ZUN::CObjectId(*name ? name : nullptr));
    }
}

TEST(LoadingSpecialStageView, WithoutStatisticsOrAStageNothingIsFilledAndAHiddenRallyIconStays)
{
    {
        Page page;
        // The list holds indexes 0 and 1, so 7 finds no stage; the view must end with a null stage
        // and not fall back to the last one.
        page.controller.CurrentStage = 7; // past the menu bar's stages
        // Read before the data arrives, so the test does not depend on what value an unfilled bar
        // starts with.
        const uint32_t before = page.Panel().difficulty->GetValue();
        page.view.ReceiveData(&page.context);
        EXPECT_EQ(page.view.GetStage(), nullptr);
        EXPECT_EQ(StageLiteral(page.Panel().name), u"");
        EXPECT_EQ(page.Panel().difficulty->GetValue(), before);
        EXPECT_TRUE(page.Panel().picture->GetTextureId().IsEmpty());
    }
    {
        // The statistics are the controller's member: a page whose controller has none.
        Page page;
        // Used in place of page.context, which would supply the full controller.
        ZUN::CXR_MetadataRegistryContext context;
        special_stage_loading_test::NoStats controller;
        context.InsertObject("Controller", &controller);
        // The real stage list is registered, so the stage is found and the missing statistics
        // alone must keep the panel from being filled.
        context.InsertObject("Controller.Stages", &page.stages);
        page.view.ReceiveData(&context);
        EXPECT_NE(page.view.GetStage(), nullptr);
        EXPECT_EQ(page.view.GetStatistics(), nullptr);
        EXPECT_EQ(StageLiteral(page.Panel().name), u"") << "statistics missing: the panel is not filled";
    }
    {
        Page page;
        Widgets::NamedParameters params;
        params.Set("HideRallyIcon", ZUN::GVariant::FromBool(true));
        page.view.SetViewParameters(&params);
        page.view.ReceiveData(&page.context);
        EXPECT_TRUE(page.Panel().rallyLogo->GetTextureId().IsEmpty());
        EXPECT_EQ(StageLiteral(page.Panel().name), u"SS2 Hamra") << "the rest is filled";
        // params is declared after page and is destroyed before it, so its address is taken back
        // from the view first.
        page.view.SetViewParameters(nullptr);
    }
}

TEST(LoadingSpecialStageView, WhileThePanelAnimatesItWaitsForTheClipToLeaveButTheNameChangesAtOnce)
{
    Page page;
    page.controller.CurrentStage = 0;
    // No label has arrived yet, so the animator is in no phase and the panel is filled at once,
    // with stage 0's difficulty of 4.
    page.view.ReceiveData(&page.context);
    EXPECT_EQ(page.Panel().difficulty->GetValue(), 4u);
    // The clip has come in: its start segment ended.
    page.view.OnFrameLabel(FrontEnd::MovieClipAnimator::kStartEndLabel);
    // The rest depends on this phase: in any phase that fills directly, the next ReceiveData would
    // write the 5 at once.
    ASSERT_EQ(page.view.GetAnimator().GetPhase(), FrontEnd::MovieClipAnimator::kPhaseShown);
    page.controller.CurrentStage = 1;
    page.view.ReceiveData(&page.context);
    EXPECT_EQ(page.Panel().difficulty->GetValue(), 4u) << "left as it is while the clip shows";
    // Name and difficulty come from the same delivery, yet only the name has moved on to the
    // second stage.
    EXPECT_EQ(StageLiteral(page.Panel().name), u"SS2 Hamra");
    // The clip leaves: the animator fills the panel with the new stage while it is hidden.
    page.view.OnFrameLabel(FrontEnd::MovieClipAnimator::kExitEndLabel);
    EXPECT_EQ(page.view.GetAnimator().GetPhase(), FrontEnd::MovieClipAnimator::kPhaseHidden);
    // Difficulty 4 + 1 = 5 arrives without another ReceiveData: the end of the exit makes the
    // animator call for the fill, using the stage kept from the last delivery.
    EXPECT_EQ(page.Panel().difficulty->GetValue(), 5u);

    // A page that keeps its name: new data leaves the label alone while the clip shows.
    Page keeps;
    // Set before the first data, and the clip is shown before it too, so the label has never been
    // written and must still be empty; without this setting the name would be written at once, as
    // above.
    keeps.view.SetKeepName(true);
    keeps.view.OnFrameLabel(FrontEnd::MovieClipAnimator::kStartEndLabel);
    keeps.view.ReceiveData(&keeps.context);
    EXPECT_EQ(StageLiteral(keeps.Panel().name), u"");
}

TEST(LoadingSpecialStageView, TheInformationPagesTurnOnThePanelsClip)
{
    Page page;
    // The page count and the browsable flag are set together here; the second page leaves both at
    // their defaults.
    page.controller.LoadingData.m_iInfoPageCount = 3;
    page.controller.LoadingData.m_bBrowsable = 1;
    page.view.ReceiveData(&page.context);
    ASSERT_TRUE(page.view.IsBrowsable());
    // The page also has a widget called MOV_table, so this checks that the panel's clip is chosen
    // over it.
    EXPECT_EQ(page.view.GetTableClip(), page.view.FindWidget("MOV_stage_sel"));

    Page still;
    still.view.ReceiveData(&still.context);
    EXPECT_FALSE(still.view.IsBrowsable());
    EXPECT_EQ(still.view.GetTableClip(), nullptr) << "no pages: no table";
}
