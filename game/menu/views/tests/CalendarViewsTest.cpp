// The championship calendar page and the rally calendar page as the player sees them: the
// rows a calendar runs, the official mark, what a switch's step tells the controller, and
// on the rally calendar the stage counts offered, the rows shown and the length's unit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/VehicleRecords.h"
#include "game/menu/views/CalendarSelectionView.h"
#include "game/menu/views/RallyCalendarView.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/LabelSwitch.h"
#include "libs/widget/PageCreators.h"

namespace calendar_views_test {

// What the calendar page's controller publishes as "Controller".
struct CalendarController {
    // The path begins with the name under which CalendarPage inserts the selection record, then
    // goes through its members down to the list of rallies.
    const char* AvailableRallyQuery = "Controller.CalendarSelection/AvailableRallies/Rally";
    int32_t CurrentRally = 0;
    bool SetValue = false;
    bool SetOfficial = false;
    // Starts at -1, which is no row, since rows count from 0.
    int32_t CalendarCurrentRow = -1;
    DataView::Category Category;
    DataView::CalendarSelection CalendarSelection;
    ZUN_METADATA_DECLARE(CalendarController);
};
ZUN_METADATA_DEFINE(CalendarController, "calendar_views_test::CalendarController")
{
    // The string is the name the field is published under. It has to match the name a view asks
    // for, so renaming a field means keeping or changing both together.
    c.Member("AvailableRallyQuery", &CalendarController::AvailableRallyQuery);
    c.Member("CurrentRally", &CalendarController::CurrentRally);
    c.Member("SetValue", &CalendarController::SetValue);
    c.Member("SetOfficial", &CalendarController::SetOfficial);
    c.Member("CalendarCurrentRow", &CalendarController::CalendarCurrentRow);
    c.Member("Category", &CalendarController::Category);
    c.Member("CalendarSelection", &CalendarController::CalendarSelection);
}

// What the rally calendar page's controller publishes as "Controller".
struct RallyController {
    DataView::RallyCalendarItem RallyCalendarItem;
    DataView::Rally CurrentRally;
    int32_t CurrentStage = 0;
    bool IsKm = true;
    bool UpdateSwitches = false;
    bool SetOfficial = false;
    bool IsChampionshipCalendar = false;
    ZUN_METADATA_DECLARE(RallyController);
};
ZUN_METADATA_DEFINE(RallyController, "calendar_views_test::RallyController")
{
    c.Member("RallyCalendarItem", &RallyController::RallyCalendarItem);
    c.Member("CurrentRally", &RallyController::CurrentRally);
    c.Member("CurrentStage", &RallyController::CurrentStage);
    c.Member("IsKm", &RallyController::IsKm);
    c.Member("UpdateSwitches", &RallyController::UpdateSwitches);
    c.Member("SetOfficial", &RallyController::SetOfficial);
    c.Member("IsChampionshipCalendar", &RallyController::IsChampionshipCalendar);
}

// The events a page sends, with their integer or boolean values.
class RecordingController : public Widgets::IActionController {
public:
    // Reduces each event to a name and an integer so that a whole sequence can be compared with
    // one literal vector. The object id is dropped.
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        // A std::string must not be built from a null pointer, so a null name is kept as an empty
        // one.
        const std::string event = name ? name : "";
        // Left out of the record, so the exact comparisons below neither expect this event nor
        // fail on it.
        if (event == "UPDATE_BOX3D") return;
        // A boolean becomes 0 or 1; a value of another type is read as an integer.
        const int32_t number = value.GetType() == ZUN::GVariant::kBool ? int32_t(value.GetBool()) : value.GetInt();
        events.emplace_back(event, number);
    }
    std::vector<std::pair<std::string, int32_t>> events;
};

// Pads the row to two digits, so row 3 of "rally" is "rally03" and row 12 is "rally12". The buffer
// holds 15 characters and a terminator; snprintf would cut a longer name short.
std::string RowName(const char* prefix, int32_t row)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02d", prefix, int(row));
    return buffer;
}

// Builds the switch through the page creator and hands it to the view as a plugin. The static_cast
// relies on the creator making the very type named in the template argument.
Widgets::LabelSwitch* AddSwitch(Widgets::View& view, const std::string& name)
{
    auto* widget = static_cast<Widgets::LabelSwitch*>(
        Widgets::Descriptors::CreatePluginObject<Widgets::LabelSwitch>(name.c_str(), &view));
    view.AddPlugin(widget);
    return widget;
}

// The calendar page with its switches, title and official mark, and two available rallies.
struct CalendarPage {
    CalendarPage()
    {
        // The switches, title and mark are added before OnShow, so the view has its complete set
        // of widgets when it is shown.
        AddSwitch(view, "num_rally");
        AddSwitch(view, "StageNumber");
        for (int32_t i = 0; i < CalendarSelectionView::kRows; ++i) AddSwitch(view, RowName("rally", i));
        view.AddWidget(MemNew<Widgets::Label>("TXT_title_rally"));
        view.AddWidget(MemNew<Widgets::Bitmap>("IMG_official"));
        view.SetController(&events);
        view.OnShow();
        // Two rallies give the row switches two positions, 0 and 1, which is why the tests below
        // use i % 2 and one step either way.
        for (const char16_t* name : {u"Sample", u"Coast"}) {
            DataView::Rally* rally = controller.CalendarSelection.AvailableRallies.Rally.EmplaceBack();
            rally->Name.SetText(std::u16string_view(name));
        }
        // Five options, for 3 to 7 stages, each with its number as both value and text. Their
        // positions in the list are 0 to 4.
        for (int32_t value = 3; value <= 7; ++value) {
            DataView::Option* option = controller.CalendarSelection.StageNumberText.Option.EmplaceBack();
            option->Value = ZUN::GVariant::FromInt(value);
            option->Name.SetNumber(value);
        }
        controller.Category.Logo = "logo_qel";
        // The context gets the address of the controller, so a test can change fields afterwards
        // and the next ReceiveData sees them.
        context.InsertObject("Controller", &controller);
        context.InsertObject("Controller.CalendarSelection", &controller.CalendarSelection);
        view.BindDataRequesters(&context);
    }
    Widgets::Switch* Row(int32_t i) { return view.GetRow(i); }

    // Members are destroyed in reverse order, so the view goes first, while the recorder and the
    // controller it was connected to still exist. Keep the view last.
    ZUN::CXR_MetadataRegistryContext context;
    CalendarController controller;
    RecordingController events;
    CalendarSelectionView view{nullptr, "Calendar", nullptr};
};

} // namespace calendar_views_test

using calendar_views_test::CalendarPage;

// Runs four calendars through one page without rebuilding it, so every result must come from the
// latest data and not from what the previous case left behind.
TEST(CalendarViews, TheCalendarShowsTheRowsItRunsAndMarksTheOfficialOne)
{
    CalendarPage page;
    ASSERT_NE(page.view.GetOfficialMark(), nullptr);
    ASSERT_NE(page.view.GetTitle(), nullptr);
    // The count goes 4, 13, 7, 4, so hidden rows have to come back as well as shown rows
    // disappear. The official mark is switched on, off and on again.
    const struct {
        int32_t rallies;
        bool official;
    } cases[] = {{4, false}, {13, true}, {7, false}, {4, true}};
    for (const auto& c : cases) {
        page.controller.CalendarSelection.NumRallies = c.rallies;
        // Alternates the two available rallies: row 0 gets rally 0, row 1 rally 1, row 2 rally 0
        // and so on. All thirteen entries are filled, even when fewer run.
        for (int32_t i = 0; i < 13; ++i) page.controller.CalendarSelection.CustomRallies.Rally[i].RallyIndex = i % 2;
        page.controller.SetValue = true;
        page.controller.SetOfficial = c.official;
        page.view.ReceiveData(&page.context);
        for (int32_t i = 0; i < CalendarSelectionView::kRows; ++i) {
            ASSERT_NE(page.Row(i), nullptr);
            EXPECT_EQ(page.Row(i)->IsVisible(), i < c.rallies) << c.rallies << " rallies, row " << i;
            // Checked for hidden rows too: with 4 rallies, row 5 is invisible but still holds
            // rally 1.
            EXPECT_EQ(page.Row(i)->GetValue(), i % 2) << "the row's rally";
        }
        EXPECT_EQ(page.view.GetOfficialMark()->IsVisible(), c.official);
        EXPECT_EQ(page.view.GetTitle()->IsVisible(), !c.official);
        if (c.official) EXPECT_EQ(page.view.GetRallyCountSwitch()->GetValue(), c.rallies) << "the count follows";
    }
    // Four refills changed rows and the count, yet none may come back as a player's change.
    // UPDATE_BOX3D is outside this check, as the recorder skips it.
    EXPECT_TRUE(page.events.events.empty()) << "the page data sends nothing back";
}

TEST(CalendarViews, ASwitchsStepTellsTheControllerWhatChanged)
{
    CalendarPage page;
    page.controller.CalendarSelection.NumRallies = 4;
    page.controller.SetValue = true;
    page.view.ReceiveData(&page.context);
    // Starts the record afresh, so the final comparison covers only the steps below.
    page.events.events.clear();
    page.Row(1)->Next();
    // The false argument sets 4 without an event; the step after it goes to 5 and is the one
    // reported.
    page.view.GetRallyCountSwitch()->ChangeValue(4, false);
    page.view.GetRallyCountSwitch()->Next();
    // The value is a position in the option list: 4 is the last of the five options, which is 7
    // stages. The step back therefore reports 3, the position of 6 stages.
    EXPECT_EQ(page.view.GetStageNumberSwitch()->GetValue(), 4) << "every stage, until the calendar says otherwise";
    page.view.GetStageNumberSwitch()->Previous();
    page.Row(1)->Previous();
    using Events = std::vector<std::pair<std::string, int32_t>>;
    // Order and number of events both count. RALLY_CHANGE carries the rally now chosen and not the
    // row: row 1 sends 1 after Next and 0 after Previous.
    EXPECT_EQ(page.events.events, (Events{{"RALLY_CHANGE", 1}, {"CALENDAR_CHANGE_SIZE", 5}, {"STAGE_NUMBER_CHANGED", 3},
                                          {"RALLY_CHANGE", 0}}));
}

TEST(RallyCalendarView, TheStageCountRunsFromThreeToTheRallysStagesAndHidesTheRowsPastIt)
{
    using namespace calendar_views_test;
    // Three stages is the lowest count offered, five lies between the limits, and nine is more
    // than the seven rows can show.
    for (const int32_t stages : {3, 5, 9}) {
        ZUN::CXR_MetadataRegistryContext context;
        RallyController controller;
        RecordingController events;
        RallyCalendarView view{nullptr, "RallyCalendar", nullptr};
        AddSwitch(view, "StageNumber");
        for (int32_t i = 0; i < RallyCalendarView::kRows; ++i) AddSwitch(view, RowName("rally", i));
        view.SetController(&events);
        view.OnShow();
        // The stages stay blank because only their number matters here.
        for (int32_t s = 0; s < stages; ++s) controller.RallyCalendarItem.AvailableStages.Stage.EmplaceBack();
        controller.RallyCalendarItem.StageCount = std::min(stages, 7);
        // Clamps each row to a stage that exists. With 3 stages the rows hold 0, 1, 2, 2, 2, 2, 2;
        // with 9 they hold 0 to 6.
        for (int32_t r = 0; r < 7; ++r) controller.RallyCalendarItem.CustomStages[r] = uint32_t(std::min(r, stages - 1));
        context.InsertObject("Controller", &controller);
        // Binding alone must fill the stage count's model and value: the three checks below run
        // before any ReceiveData.
        view.BindDataRequesters(&context);
        const PTK_TextfieldMapListModel& counts = view.GetStageNumberModel();
        EXPECT_EQ(counts.GetFirst(), 3) << stages;
        EXPECT_EQ(counts.GetLast(), std::min(stages, 7)) << stages << " stages: a switch held at the seven rows";
        EXPECT_EQ(view.GetStageNumberSwitch()->GetValue(), std::min(stages, 7));
        // Three stages run: the rows past them are hidden.
        view.GetStageNumberSwitch()->ChangeValue(3, false);
        // The record is brought to the same count as the switch before the refill, so the two
        // agree when the rows are shown or hidden.
        controller.RallyCalendarItem.StageCount = 3;
        controller.UpdateSwitches = true;
        view.ReceiveData(&context);
        for (int32_t r = 0; r < RallyCalendarView::kRows; ++r)
            EXPECT_EQ(view.GetRow(r)->IsVisible(), r < 3) << stages << " stages, row " << r;
        EXPECT_TRUE(events.events.empty());
        // Row 1 holds stage 1 in all three cases, and stage 2 exists even with three stages, so
        // the step always gives the same event.
        view.GetRow(1)->Next();
        EXPECT_EQ(events.events, (std::vector<std::pair<std::string, int32_t>>{{"STAGE_CHANGED", 2}}));
    }
}

TEST(RallyCalendarView, ALengthReadsInMetresOrInWholeYards)
{
    EXPECT_EQ(RallyCalendarView::ShownLength(1000, true), 1000u);
    // 1000 metres are about 1093.6 yards, and the fraction is cut off, not rounded up to 1094.
    // Likewise 2500 metres are about 2734.03 and read 2734.
    EXPECT_EQ(RallyCalendarView::ShownLength(1000, false), 1093u);
    EXPECT_EQ(RallyCalendarView::ShownLength(2500, false), 2734u);
    // The result is unsigned, so a negative length is held at 0 and does not wrap round to a huge
    // number.
    EXPECT_EQ(RallyCalendarView::ShownLength(-5, false), 0u);
}

// A background slot is one picture shown in both track clips: a slot one clip lacks stays
// without images, and the others take them from both clips.
TEST(CalendarViews, ABackgroundSlotTakesItsImagesOnlyFromBothTrackClips)
{
    CalendarSelectionView view(nullptr, "Calendar", nullptr);
    auto* panel = MemNew<Widgets::Widget>("MOV_3D_01");
    auto* track = MemNew<Widgets::Widget>("MOV_track");
    auto* twin = MemNew<Widgets::Widget>("MOV_track1");
    // The vectors follow the order of adding, so second[1] is "IMG_bkg_track3", not the second
    // background.
    std::vector<Widgets::Bitmap*> first, second;
    for (const char* name : {"IMG_bkg_track1", "IMG_bkg_track2", "IMG_bkg_track3"}) {
        first.push_back(MemNew<Widgets::Bitmap>(name));
        track->AddChild(first.back());
    }
    for (const char* name : {"IMG_bkg_track1", "IMG_bkg_track3"}) {
        second.push_back(MemNew<Widgets::Bitmap>(name));
        twin->AddChild(second.back());
    }
    panel->AddChild(track);
    panel->AddChild(twin);
    view.AddWidget(panel);
    // The whole widget tree is in place before the page is shown, and the slots are read after
    // that.
    view.OnShow();
    const ImageTextureSlots3& slots = view.GetBackgrounds();
    EXPECT_EQ(slots.GetOwner(), &view);
    EXPECT_EQ(slots.GetSlot(0).image, first[0]);
    EXPECT_EQ(slots.GetSlot(0).second, second[0]);
    // The first clip does have "IMG_bkg_track2", but half a pair is not kept: both pointers of the
    // slot stay null.
    EXPECT_EQ(slots.GetSlot(1).image, nullptr) << "the twin clip has no second background";
    EXPECT_EQ(slots.GetSlot(1).second, nullptr);
    // Slots follow the number in the name and do not close up over the gap: slot 2 pairs first[2]
    // with second[1], both "IMG_bkg_track3".
    EXPECT_EQ(slots.GetSlot(2).image, first[2]);
    EXPECT_EQ(slots.GetSlot(2).second, second[1]);
}
