// The in-race menu's information bar finds its panels when shown: the hot-seat driver (and
// its power-stage variant, whose own mark is not the page's), the time-attack ghost and
// record lines, the stage panel and the scrolling line; a page without some of them leaves
// those empty. Its page data fills them: driver, power stage, ghost and record, stage
// length in metres or yards, difficulty, surfaces and the scrolling line.
#include "game/menu/views/RaceMenuInfoBarView.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dataviews/PhotoRecords.h"
#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/View.h"

namespace race_menu_info_bar_test {

// What the race menu controller publishes for the bar.
struct MenuHolder {
    DataView::RaceMenu MenuData;
    ZUN_METADATA_DECLARE(MenuHolder);
};
// Says which entry of the ghost list is selected. It is registered apart from the list, so the two
// can disagree, and an index may point past the end.
struct GhostStatus {
    // An index from zero into the list; -1 selects no ghost.
    int32_t SelectedPhantom = -1;
    ZUN_METADATA_DECLARE(GhostStatus);
};
ZUN_METADATA_DEFINE(MenuHolder, "race_menu_info_bar_test::MenuHolder")
{
    c.Member("MenuData", &MenuHolder::MenuData);
}
ZUN_METADATA_DEFINE(GhostStatus, "race_menu_info_bar_test::GhostStatus")
{
    c.Member("SelectedPhantom", &GhostStatus::SelectedPhantom);
}

// Builds a hot-seat panel. With withMark it also gets a MOV_power_stage child, the same name as
// the page's own clip, so the bar has to tell the two apart by where they sit.
Widgets::Widget* DriverPanel(const char* name, bool withMark)
{
    auto* panel = MemNew<Widgets::Widget>(name);
    panel->AddChild(MemNew<Widgets::Label>("TXT_player_name"));
    panel->AddChild(MemNew<Widgets::Bitmap>("IMG_player"));
    if (withMark) panel->AddChild(MemNew<Widgets::Widget>("MOV_power_stage"));
    return panel;
}

// Ghost and record lines have the same children under the same names, so each label must be looked
// up inside its own line and not across the page.
Widgets::Widget* TimeLine(const char* name)
{
    auto* line = MemNew<Widgets::Widget>(name);
    line->AddChild(MemNew<Widgets::Label>("TXT_player"));
    line->AddChild(MemNew<Widgets::Label>("TXT_time"));
    line->AddChild(MemNew<Widgets::Label>("TXT_title_record"));
    line->AddChild(MemNew<Widgets::Bitmap>("IMG_car_logo"));
    return line;
}

TEST(RaceMenuInfoBar, AFullBarFindsEveryPanelAndTheHotSeatsOwnPowerStageMark)
{
    RaceMenuInfoBarView view(nullptr, "RaceMenuInfoBar", nullptr);
    // This panel goes in before the page's own MOV_power_stage. A search by name that went down
    // into panels would meet the panel's mark first and return the wrong clip.
    view.AddWidget(DriverPanel("MOV_hot_seat_ps", true));
    view.AddWidget(DriverPanel("MOV_hot_seat", false));
    view.AddWidget(MemNew<Widgets::Widget>("MOV_power_stage"));
    auto* timeAttack = MemNew<Widgets::Widget>("MOV_time_attack");
    timeAttack->AddChild(TimeLine("MOV_ghost"));
    timeAttack->AddChild(TimeLine("MOV_record"));
    view.AddWidget(timeAttack);
    view.AddWidget(MemNew<Widgets::Label>("TXT_scrolling"));
    view.OnShow();

    for (const RaceMenuInfoBarView::DriverPanel* panel : {&view.GetHotSeat(), &view.GetPowerStageHotSeat()}) {
        ASSERT_NE(panel->clip, nullptr);
        ASSERT_NE(panel->name, nullptr);
        EXPECT_STREQ(panel->name->GetName(), "TXT_player_name");
        ASSERT_NE(panel->picture, nullptr);
        EXPECT_STREQ(panel->picture->GetName(), "IMG_player");
    }
    EXPECT_STREQ(view.GetHotSeat().clip->GetName(), "MOV_hot_seat");
    EXPECT_STREQ(view.GetPowerStageHotSeat().clip->GetName(), "MOV_hot_seat_ps");
    ASSERT_NE(view.GetPowerStage(), nullptr);
    ASSERT_NE(view.GetPowerStageOfHotSeat(), nullptr);
    EXPECT_NE(view.GetPowerStage(), view.GetPowerStageOfHotSeat()) << "the page's clip, not the panel's mark";
    ASSERT_NE(view.GetTimeAttack(), nullptr);
    // Both lines must be complete; the names checked afterwards show that the two were not
    // swapped.
    for (const RaceMenuInfoBarView::TimeLine* line : {&view.GetGhost(), &view.GetRecord()}) {
        ASSERT_NE(line->clip, nullptr);
        EXPECT_NE(line->player, nullptr);
        EXPECT_NE(line->time, nullptr);
        EXPECT_NE(line->title, nullptr);
        EXPECT_NE(line->carLogo, nullptr);
    }
    EXPECT_STREQ(view.GetGhost().clip->GetName(), "MOV_ghost");
    EXPECT_STREQ(view.GetRecord().clip->GetName(), "MOV_record");
    ASSERT_NE(view.GetScrolling(), nullptr);
}

TEST(RaceMenuInfoBar, APageWithoutSomePanelsLeavesThemEmpty)
{
    RaceMenuInfoBarView view(nullptr, "RaceMenuInfoBar", nullptr);
    // The page has no MOV_power_stage of its own here, only the mark inside the variant panel, so
    // the bar must report none for the page and still find the panel's.
    view.AddWidget(DriverPanel("MOV_hot_seat", false));
    auto* variant = DriverPanel("MOV_hot_seat_ps", true);
    view.AddWidget(variant);
    // A time-attack clip without its record line.
    auto* timeAttack = MemNew<Widgets::Widget>("MOV_time_attack");
    timeAttack->AddChild(TimeLine("MOV_ghost"));
    view.AddWidget(timeAttack);
    view.OnShow();
    EXPECT_NE(view.GetHotSeat().clip, nullptr);
    EXPECT_EQ(view.GetPowerStageHotSeat().clip, variant);
    EXPECT_EQ(view.GetPowerStage(), nullptr) << "the panel's mark is not the page's clip";
    EXPECT_NE(view.GetPowerStageOfHotSeat(), nullptr);
    EXPECT_NE(view.GetGhost().clip, nullptr);
    // A line whose clip is missing leaves its parts null as well, so code using a line must check
    // for null first.
    EXPECT_EQ(view.GetRecord().clip, nullptr);
    EXPECT_EQ(view.GetRecord().time, nullptr);
    EXPECT_EQ(view.GetScrolling(), nullptr);

    RaceMenuInfoBarView empty(nullptr, "RaceMenuInfoBar", nullptr);
    // Showing a bar with no widgets at all must also work and leave the panels null.
    empty.OnShow();
    EXPECT_EQ(empty.GetHotSeat().clip, nullptr);
    EXPECT_EQ(empty.GetTimeAttack(), nullptr);
    EXPECT_EQ(empty.GetGhost().clip, nullptr);
}

// Builds the stage panel with five surface rows. The widgets are found by name, so the spelling
// TXT_lenght has to stay as it is: correcting it on one side alone would leave the length label
// unfound.
Widgets::Widget* StagePanel()
{
    auto* panel = MemNew<Widgets::Widget>("MOV_stage_sel");
    panel->AddChild(MemNew<Widgets::Label>("TXT_stage_name"));
    panel->AddChild(MemNew<Widgets::Label>("TXT_lenght"));
    panel->AddChild(MemNew<Widgets::Bitmap>("IMG_stage"));
    panel->AddChild(MemNew<Widgets::Bitmap>("IMG_rallylogo_big"));
    panel->AddChild(MemNew<Widgets::ProgressBar>("MOV_bar_difficulty"));
    // Widget names count from 1 while the view's rows count from 0, so IMG_terrain1 becomes
    // terrains[0].
    for (int i = 1; i <= 5; ++i) {
        panel->AddChild(MemNew<Widgets::Bitmap>(("IMG_terrain" + std::to_string(i)).c_str()));
        panel->AddChild(MemNew<Widgets::Label>(("TXT_terrain" + std::to_string(i)).c_str()));
    }
    return panel;
}

// A whole bar shown on a page whose data the test writes.
struct FilledBar {
    // Adds the widgets, shows the view so that it finds them, then registers and fills the data.
    // ReceiveData is left to the test, which can therefore change any value first.
    FilledBar()
    {
        view.AddWidget(DriverPanel("MOV_hot_seat_ps", true));
        view.AddWidget(DriverPanel("MOV_hot_seat", false));
        view.AddWidget(MemNew<Widgets::Widget>("MOV_power_stage"));
        auto* timeAttack = MemNew<Widgets::Widget>("MOV_time_attack");
        timeAttack->AddChild(TimeLine("MOV_ghost"));
        timeAttack->AddChild(TimeLine("MOV_record"));
        view.AddWidget(timeAttack);
        view.AddWidget(StagePanel());
        view.AddWidget(MemNew<Widgets::Label>("TXT_scrolling"));
        view.OnShow();
        // The menu record, the ghost selection and the ghost list are three objects under three
        // names. The context holds their addresses, so later edits to them are seen at the next
        // ReceiveData.
        context.InsertObject("Views.RaceMenuController", &menu);
        context.InsertObject("Controller.PhantomStatus", &status);
        context.InsertObject("Controller.PhantomList", &ghosts);
        DataView::RaceMenu& data = menu.MenuData;
        data.DriverName.SetText(std::u16string_view(u"Ada"));
        // Within the range of 1 to 4 for which a player picture is shown, so the pictures are
        // visible unless a test changes it.
        data.DriverNumber = 2;
        data.Stage.Length = 2500;
        data.Stage.Difficulty = 7;
        data.Stage.Preview = "stage_preview";
        data.RallyLogoBig = "rally_logo";
        std::u16string_view holder = u"Record Holder";
        // copy writes the 13 characters and no terminator, so the end of the name comes from what
        // the array already held after them.
        holder.copy(data.TrackRecord.PlayerName, holder.size());
        data.TrackRecord.RecordTime = 95.25f;
        data.TrackRecord.CarLogo = "record_car";
    }
    // Adds n surfaces with shares of 60, 40 and 20 in turn, the first gravel and the rest tarmac.
    // Two rows make up 100 percent; the share stays above zero for no more than three.
    void AddTerrains(int n)
    {
        for (int i = 0; i < n; ++i) {
            DataView::Terrain* t = menu.MenuData.Stage.Terrains.EmplaceBack();
            t->Percentage = 60 - 20 * i;
            t->Picture = i == 0 ? "gravel" : "tarmac";
            t->Name.SetFromName(i == 0 ? "TERRAIN_GRAVEL" : "TERRAIN_TARMAC", 0);
        }
    }
    // Adds a ghost whose name, time and car are set whether or not it holds a run, so a hidden
    // ghost line can be put down to ContainsData and not to missing values.
    void AddGhost(bool withData)
    {
        DataView::PhantomData* g = ghosts.Phantoms.EmplaceBack();
        g->ContainsData = withData;
        g->PlayerText.SetText(std::u16string_view(u"Ghost"));
        g->RaceTime = 61.5f;
        g->BitmapCar = "ghost_car";
    }
    Widgets::Label* Label(const char* path) { return dynamic_cast<Widgets::Label*>(view.FindWidgetByPath(path)); }
    Widgets::Widget* Widget(const char* path) { return view.FindWidgetByPath(path); }

    ZUN::CXR_MetadataRegistryContext context;
    MenuHolder menu;
    GhostStatus status;
    DataView::PhantomDataList ghosts;
    // Declared last, so it is built after the data and destroyed before it. The view keeps a
    // pointer to the stage inside menu, which must not go first.
    RaceMenuInfoBarView view{nullptr, "RaceMenuInfoBar", nullptr};
};

// Reads text set directly, not by id. A null label and an entry without raw text both come back as
// an empty string, so an empty result does not say which it was.
std::u16string Literal(const Widgets::Label* label)
{
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

TEST(RaceMenuInfoBar, ThePageDataFillsTheDriverTheStageAndTheRecord)
{
    FilledBar bar;
    bar.AddTerrains(2);
    // Nothing has been filled up to here; this single call passes the menu record on to every
    // panel checked below.
    bar.view.ReceiveData(&bar.context);
    for (const auto* panel : {&bar.view.GetHotSeat(), &bar.view.GetPowerStageHotSeat()}) {
        EXPECT_EQ(Literal(panel->name), u"Ada");
        EXPECT_TRUE(panel->picture->IsVisible()) << "driver 2 of a hot seat";
    }
    // Compares addresses: the bar points at the stage inside the menu record and does not hold a
    // copy, so that record must stay alive while the stage is shown.
    EXPECT_EQ(bar.view.GetShownStage(), &bar.menu.MenuData.Stage);
    const FrontEnd::StagePanel& stage = bar.view.GetStagePanel();
    ASSERT_NE(stage.difficulty, nullptr);
    EXPECT_EQ(stage.difficulty->GetValue(), 7u);
    ASSERT_NE(stage.length, nullptr);
    EXPECT_TRUE(stage.length->GetText().HasId(ZUN::CObjectId("LENGTH_PARAM")));
    // Two surfaces: two rows shown, three hidden.
    for (int r = 0; r < 5; ++r) {
        // Rows 0 and 1 have a surface; rows 2 to 4 have none and must hide their picture and their
        // text together.
        EXPECT_EQ(stage.terrains[r].picture->IsVisible(), r < 2) << r;
        EXPECT_EQ(stage.terrains[r].text->IsVisible(), r < 2) << r;
    }
    EXPECT_TRUE(stage.terrains[0].text->GetText().HasId(ZUN::CObjectId("TERRAIN_PERCENTAGE_TEXT")));
    // Time attack: without a selected ghost the ghost line is left, the record still shows.
    EXPECT_EQ(Literal(bar.view.GetRecord().player), u"Record Holder");
    EXPECT_TRUE(bar.view.GetRecord().time->GetText().HasId(ZUN::CObjectId("TIME_FORMAT_2")));
    // The label is given the empty entry instead of being left alone, so an old line cannot stay
    // on screen when the text is cleared.
    EXPECT_TRUE(bar.view.GetScrolling()->GetText().HasId(ZUN::CObjectId("EMPTY_STRING")))
        << "no scrolling text: the empty one";
    // The same bar takes new data without being shown again, and the line replaces the empty
    // entry.
    bar.menu.MenuData.ScrollingText.SetText(std::u16string_view(u"Next: SS2"));
    bar.view.ReceiveData(&bar.context);
    EXPECT_EQ(Literal(bar.view.GetScrolling()), u"Next: SS2");
}

TEST(RaceMenuInfoBar, AStageLengthReadsInMetresOrInYards)
{
    // The stage is 2500 metres long. A yard is 0.9144 metres, so 2500 / 0.9144 = 2734.03, which
    // reads as 2734.
    const struct {
        bool metric;
        const char16_t* length;
        const char* unit;
    } cases[] = {{true, u"2500", "METERS"}, {false, u"2734", "YARDS"}};
    for (const auto& c : cases) {
        FilledBar bar;
        // The unit is chosen before the data arrives, because the length text is made when the
        // data is received.
        bar.view.SetMetric(c.metric);
        bar.view.ReceiveData(&bar.context);
        const TextLib::TextEntry& text = bar.view.GetStagePanel().length->GetText();
        const TextLib::TextEntryParam* length = text.FindParam(u"Length");
        ASSERT_NE(length, nullptr) << c.unit;
        EXPECT_EQ(length->text, std::u16string(c.length)) << c.unit;
        const TextLib::TextEntryParam* unit = text.FindParam(u"SpeedUnit");
        ASSERT_NE(unit, nullptr) << c.unit;
        // The number is passed as plain text, but the unit is a reference to another text entry,
        // so it is compared by id and not by its words.
        EXPECT_EQ(unit->kind, TextLib::TextEntryParam::kReference) << c.unit;
        EXPECT_TRUE(unit->id.IsEqual(ZUN::CObjectId(c.unit))) << c.unit;
    }
}

TEST(RaceMenuInfoBar, AHotSeatNumberOutsideOneToFourHidesBothPlayerPictures)
{
    // 0 and 5 lie just outside the range on either side, and -1 covers a negative number. Both
    // panels take the same driver number, so both pictures must go.
    for (int number : {0, 5, -1}) {
        FilledBar bar;
        bar.menu.MenuData.DriverNumber = number;
        bar.view.ReceiveData(&bar.context);
        EXPECT_FALSE(bar.view.GetHotSeat().picture->IsVisible()) << number;
        EXPECT_FALSE(bar.view.GetPowerStageHotSeat().picture->IsVisible()) << number;
    }
}

TEST(RaceMenuInfoBar, APowerStageHidesTheHotSeatPanelAndAHiddenClipIsNeverShownAgain)
{
    FilledBar bar;
    // On a power stage the bar hides the ordinary panel and leaves the variant and the page's clip
    // as they are.
    bar.menu.MenuData.IsCurrentAPowerStage = true;
    bar.view.ReceiveData(&bar.context);
    EXPECT_FALSE(bar.view.GetHotSeat().clip->IsVisible());
    EXPECT_TRUE(bar.view.GetPowerStageHotSeat().clip->IsVisible());
    EXPECT_TRUE(bar.view.GetPowerStage()->IsVisible());
    // With the flag lowered the bar hides the power-stage clips but does not bring the ordinary
    // panel back. Data can hide a clip here and never show it again, so after both steps neither
    // hot-seat panel is visible.
    bar.menu.MenuData.IsCurrentAPowerStage = false;
    bar.view.ReceiveData(&bar.context);
    EXPECT_FALSE(bar.view.GetHotSeat().clip->IsVisible()) << "hidden stays hidden";
    EXPECT_FALSE(bar.view.GetPowerStageHotSeat().clip->IsVisible());
    EXPECT_FALSE(bar.view.GetPowerStage()->IsVisible());
}

TEST(RaceMenuInfoBar, TheSelectedGhostShowsOnlyWhenItHoldsARun)
{
    struct Case {
        int selected;
        bool withData;
        bool shown;
    };
    // The list holds one ghost, so 0 is its only valid index. The cases are a ghost with a run, a
    // ghost without one, an index one past the end, and no selection. Just the first shows the
    // line.
    const Case cases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        // A new bar for each case is needed, since a ghost line hidden by one case could otherwise
        // stay hidden in the next.
        FilledBar bar;
        bar.AddGhost(c.withData);
        bar.status.SelectedPhantom = c.selected;
        bar.view.ReceiveData(&bar.context);
        EXPECT_EQ(bar.view.GetGhost().clip->IsVisible(), c.shown) << c.selected << " " << c.withData;
        if (c.shown) {
            EXPECT_EQ(Literal(bar.view.GetGhost().player), u"Ghost");
            EXPECT_TRUE(bar.view.GetGhost().time->GetText().HasId(ZUN::CObjectId("TIME_FORMAT_2")));
        }
        // The record comes from the menu data and not from the ghost list, so a missing ghost must
        // not stop it from being filled.
        EXPECT_EQ(Literal(bar.view.GetRecord().player), u"Record Holder") << "the record shows either way";
    }
}

TEST(RaceMenuInfoBar, WithoutTheMenuRecordNothingIsFilled)
{
    FilledBar bar;
    // The bar's own menu record is filled in, but this context does not contain it. The view
    // therefore finds no record, keeps its stage pointer null and leaves the driver's name empty.
    ZUN::CXR_MetadataRegistryContext empty;
    bar.view.ReceiveData(&empty);
    EXPECT_EQ(bar.view.GetShownStage(), nullptr);
    EXPECT_EQ(Literal(bar.view.GetHotSeat().name), u"");
}

} // namespace race_menu_info_bar_test
