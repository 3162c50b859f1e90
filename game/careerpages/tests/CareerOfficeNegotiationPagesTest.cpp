// The office's sponsor and event negotiation pages over the sample database, with an office
// and unlockables the test sets up (and a new career's own for the sample's lists): the
// groups of the list and where the cursor starts, the menu bar's marks, the focused item's
// detail and bottom bar, the negotiation started only when it can be, the tutorial's first
// negotiation, and the swap clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/CareerOfficeModule.h"
#include "game/career/CareerTutorialModule.h"
#include "game/career/CareerUnlockableItemsModule.h"
#include "game/careerpages/CareerNegotiationList.h"
#include "game/careerpages/CareerOfficeEventsController.h"
#include "game/careerpages/CareerOfficeEventsMainController.h"
#include "game/careerpages/CareerOfficeSponsorsController.h"
#include "game/careerpages/CareerOfficeSponsorsMainController.h"
#include "game/careerpages/tests/NavBarConfirm.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerOfficeEventsDataView.h"
#include "game/dataviews/CareerOfficeSponsorsDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBarDataView.h"

namespace career_office_negotiation_pages_test {

using ZUN::CObjectId;
using Group = CareerNegotiationList::Group;

// Each item's state as the test sets it (by the item's name).
struct ItemState {
    bool offered = true, signed_ = false, running = false, startable = false;
};

class Office : public CareerOfficeModule {
public:
    bool IsItemUnlocked(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).offered;
    }
    bool IsItemObtained(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).signed_;
    }
    bool IsInResearch(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).running;
    }
    bool CanStartResearch(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).startable;
    }
    int32_t GetFreeResearchSlotCount(const CObjectId& category) const override
    {
        return category.EqualsName("OFFICE") ? freeSlots : 0;
    }
    int32_t GetResearchDuration(const CObjectId& category, const CObjectId&, const CObjectId&,
                                const CObjectId&) const override
    {
        return category.EqualsName("OFFICE") ? 6 : 0;
    }
    void StartResearch(const CObjectId& category, const CObjectId& kind, const CObjectId& item,
                       const CObjectId&) override
    {
        for (const auto& [name, state] : states)
            if (item.EqualsName(name.c_str()))
                started.push_back(std::string(category.EqualsName("OFFICE") ? "OFFICE:" : "?:") +
                                  (kind.EqualsName("Sponsor") ? "Sponsor:" : kind.EqualsName("Event") ? "Event:" : "?:") +
                                  name);
    }
    ItemState Of(const CObjectId& item) const
    {
        for (const auto& [name, state] : states)
            if (item.EqualsName(name.c_str())) return state;
        ItemState none;
        none.offered = false;
        return none;
    }
    std::map<std::string, ItemState> states;
    int32_t freeSlots = 1;
    std::vector<std::string> started;
};

// The "new" marks the test sets, cleared as the pages clear them.
class Unlocks : public CareerUnlockableItemsModule {
public:
    bool IsNew(int32_t kind, const CObjectId& item) const override
    {
        for (const std::string& name : fresh)
            if (kind == markedKind && item.EqualsName(name.c_str())) return true;
        return false;
    }
    void ClearNew(int32_t kind, const CObjectId& item) override
    {
        if (kind != markedKind) return;
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            if (item.EqualsName(it->c_str())) {
                fresh.erase(it);
                return;
            }
    }
    int32_t markedKind = ICareerUnlockableItemsModule::kSponsor;
    std::set<std::string> fresh;
};

// A running tutorial whose step may wait for the first negotiation.
class Tutorial : public CareerTutorialModule {
public:
    Tutorial() : CareerTutorialModule(nullptr, nullptr) {}
    bool IsTutorialOver() const override { return over; }
    bool OnTag(const CObjectId& tag) override
    {
        tags.push_back(tag.Get64());
        return advances;
    }
    bool IsCurrentStepShown() const override { return shown; }
    bool MarkCurrentStepShown() override { return shown = true; }
    CObjectId GetCurrentStepId() const override { return CObjectId("STEP_NEGOTIATION_HINT"); }
    std::vector<uint64_t> tags;
    bool over = false;
    bool advances = true;
    bool shown = false;
};

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerOfficeSponsorsDataView::ClassId())) return &sponsors;
        if (classId.IsEqual(DataView::CareerOfficeEventsDataView::ClassId())) return &events;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarPlayerImageDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerOfficeSponsorsDataView sponsors;
    DataView::CareerOfficeEventsDataView events;
    Widgets::DataView::DynamicMenuBarPlayerImageDataView bar;
    Widgets::DataView::NavBarDataView nav;
};

std::string Param(const TextLib::TextEntry& text, const char16_t* name)
{
    const TextLib::TextEntryParam* param = text.FindParam(name);
    return param ? std::string(param->text.begin(), param->text.end()) : "missing";
}

class NegotiationPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        owner.RegisterModule(&office);
        owner.RegisterModule(&unlocks);
        FrontEnd::FillButtonList(views.nav.Buttons, CObjectId("NavBarMain"));
    }
    void TearDown() override { database.Unload(); }
    bool ConfirmVisible() { return NavBarConfirmVisible(views.nav); }
    // The ids the page lists, by name, in its order.
    template <class Page>
    std::vector<std::string> Listed(const Page& page, const std::vector<std::string>& names)
    {
        std::vector<std::string> out;
        for (const CareerNegotiationList::Item& item : page.GetItems()) {
            std::string found = "?";
            for (const std::string& name : names)
                if (item.id.EqualsName(name.c_str())) found = name;
            out.push_back(found);
        }
        return out;
    }

    SampleCareerDatabase database;
    Views views;
    Office office;
    Unlocks unlocks;
    CMacroController owner;
    RecordingFlow flow;
};

TEST(CareerNegotiationCursor, StartsOnTheFirstNewNegotiableItemClampedToTheLast)
{
    using L = CareerNegotiationList;
    const struct {
        std::vector<Group> groups;
        int32_t cursor;
    } cases[] = {
        {{}, 0},
        {{L::kSigned, L::kRunning}, 1},
        {{L::kSigned, L::kNegotiable, L::kNewNegotiable, L::kLocked}, 2},
        {{L::kNegotiable, L::kNegotiable, L::kLocked}, 2},
        {{L::kNewNegotiable, L::kNewNegotiable}, 0},
        {{L::kLocked}, 0},
        {{L::kRunning, L::kRunning, L::kNegotiable}, 2},
    };
    for (const auto& c : cases) {
        std::vector<L::Item> items;
        for (Group group : c.groups) items.push_back({CObjectId(), group});
        EXPECT_EQ(L::InitialCursor(items), c.cursor) << c.groups.size() << " item(s)";
    }
}

// The list: what the office does not offer is left out; the rest in the groups signed,
// running, negotiable, newly negotiable, locked, each in the candidates' order (a running
// item counts as running even when the office also reports it signed).
TEST_F(NegotiationPages, TheListGroupsTheOfferedItemsInOrder)
{
    office.states = {{"LOCKED_A", {}},
                     {"NEW_A", {true, false, false, true}},
                     {"SIGNED_A", {true, true}},
                     {"NOT_OFFERED", {false, false, false, true}},
                     {"PLAIN_A", {true, false, false, true}},
                     {"RUNNING_A", {true, true, true}},
                     {"SIGNED_B", {true, true}},
                     {"NEW_B", {true, false, false, true}}};
    unlocks.fresh = {"NEW_A", "NEW_B"};
    const std::vector<std::string> names = {"LOCKED_A", "NEW_A",     "SIGNED_A", "NOT_OFFERED",
                                            "PLAIN_A",  "RUNNING_A", "SIGNED_B", "NEW_B"};
    std::vector<CObjectId> candidates;
    for (const std::string& name : names) candidates.push_back(CObjectId(name.c_str()));
    const std::vector<CareerNegotiationList::Item> items =
        CareerNegotiationList::Build(office, unlocks, CObjectId("Sponsor"), ICareerUnlockableItemsModule::kSponsor, candidates);
    const struct {
        const char* name;
        Group group;
    } expected[] = {{"SIGNED_A", CareerNegotiationList::kSigned},   {"SIGNED_B", CareerNegotiationList::kSigned},
                    {"RUNNING_A", CareerNegotiationList::kRunning}, {"PLAIN_A", CareerNegotiationList::kNegotiable},
                    {"NEW_A", CareerNegotiationList::kNewNegotiable}, {"NEW_B", CareerNegotiationList::kNewNegotiable},
                    {"LOCKED_A", CareerNegotiationList::kLocked}};
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items[i].id.EqualsName(expected[i].name)) << i << " should be " << expected[i].name;
        EXPECT_EQ(items[i].group, expected[i].group) << expected[i].name;
    }
    EXPECT_EQ(CareerNegotiationList::InitialCursor(items), 4);
}

// The sponsors page's menu bar: a button per listed sponsor with its logo, the signed one
// checked, the running one with the hourglass, the new one marked, the locked one locked;
// the cursor on the new one, whose mark focusing clears for good (in the unlockables too).
TEST_F(NegotiationPages, TheSponsorsMenuBarMarksEachGroupAndFocusingClearsTheNewMark)
{
    office.states = {{"SPONSOR_FUEL", {true, true}},
                     {"SPONSOR_TYRES", {}},
                     {"Sponsor_14", {true, false, false, true}},
                     {"SPONSOR_GARAGE", {true, false, true}},
                     {"SPONSOR_DINER", {true, false, false, true}}};
    unlocks.fresh = {"SPONSOR_DINER"};
    CareerOfficeSponsorsMainController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    const std::vector<std::string> names = {"SPONSOR_FUEL", "SPONSOR_TYRES", "Sponsor_14", "SPONSOR_GARAGE",
                                            "SPONSOR_DINER"};
    EXPECT_EQ(Listed(page, names), (std::vector<std::string>{"SPONSOR_FUEL", "SPONSOR_GARAGE", "Sponsor_14",
                                                             "SPONSOR_DINER", "SPONSOR_TYRES"}));
    ASSERT_EQ(views.bar.Buttons.GetCount(), 5u);
    const struct {
        const char* player;
        bool fresh;
        CXR_ZOMultiStateObject::EState state;
    } expected[] = {{"icon_check", false, CXR_ZOMultiStateObject::kDefault},
                    {"icon_hourglass", false, CXR_ZOMultiStateObject::kDefault},
                    {nullptr, false, CXR_ZOMultiStateObject::kDefault},
                    {nullptr, true, CXR_ZOMultiStateObject::kDefault},
                    {nullptr, false, CXR_ZOMultiStateObject::kLocked}};
    for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const Widgets::DataView::ButtonPlayerImageObject& button = views.bar.Buttons.Row(i);
        const char* player = button.PlayerImage.Get();
        EXPECT_EQ(std::string(player ? player : "none"), std::string(expected[i].player ? expected[i].player : "none"));
        EXPECT_EQ(button.State.Get(), expected[i].state);
        EXPECT_TRUE(button.Visible.Get());
        EXPECT_TRUE(button.Text.Get().HasId(CObjectId("BALOON_CAREER_SPONSOR_NEGOTIATION")));
        if (i != 3) EXPECT_FALSE(button.NewObjectVisible.Get());
    }
    EXPECT_STREQ(views.bar.Buttons.Row(0).Image.Get(), DB::FindCareerSponsor(CObjectId("SPONSOR_FUEL"))->m_szIcon.c_str());
    EXPECT_EQ(views.bar.InitialFocus.Get(), 3);
    EXPECT_EQ(page.GetFocusedItem(), 3);
    // The new one was focused at once: its mark is gone from the bar and the unlockables.
    EXPECT_FALSE(views.bar.Buttons.Row(3).NewObjectVisible.Get());
    EXPECT_TRUE(unlocks.fresh.empty());
    // Opened again, it is a plain negotiable sponsor and the cursor goes past it.
    page.OnActivate();
    EXPECT_EQ(page.GetItems()[3].group, CareerNegotiationList::kNegotiable);
    EXPECT_EQ(page.GetFocusedItem(), 4);
}

// The focused item's bottom bar: the confirm exactly for a negotiable item while a slot is
// free, and the text of its group (the locked one with the PR the sponsor asks).
TEST_F(NegotiationPages, TheBottomBarFollowsTheFocusedItemsGroupAndTheFreeSlots)
{
    office.states = {{"SPONSOR_FUEL", {true, true}},
                     {"SPONSOR_GARAGE", {true, false, true}},
                     {"SPONSOR_DINER", {true, false, false, true}},
                     {"Sponsor_14", {}}};
    const struct {
        int32_t item;
        int32_t freeSlots;
        bool confirm;
        const char* text;
    } cases[] = {{0, 1, false, "SCROLL_BAR_CAREER_SPONSOR_NEGOTIATION_FINISH"},
                 {1, 1, false, "SCROLL_BAR_CAREER_SPONSOR_NEGOTIATION_PROGRESS"},
                 {2, 1, true, "SCROLL_BAR_CAREER_SPONSOR_NEGOTIATION"},
                 {2, 0, false, "SCROLL_BAR_CAREER_SPONSOR_NEGOTIATION"},
                 {3, 1, false, "SCROLL_BAR_CAREER_SPONSOR_NEGOTIATION_LOCKED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.freeSlots);
        office.freeSlots = c.freeSlots;
        CareerOfficeSponsorsMainController page(nullptr, nullptr, &flow, &owner);
        page.OnActivate();
        ASSERT_EQ(page.GetItems().size(), 4u);
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(c.item), CObjectId());
        EXPECT_EQ(page.GetFocusedItem(), c.item);
        EXPECT_EQ(ConfirmVisible(), c.confirm);
        EXPECT_TRUE(views.nav.Description.Get().HasId(CObjectId(c.text)));
        EXPECT_EQ(Param(views.sponsors.FreeSlots.Get(), u"N"), std::to_string(c.freeSlots));
    }
    EXPECT_EQ(Param(views.nav.Description.Get(), u"PR_SKILL_VALUE"),
              std::to_string(DB::FindCareerSponsor(CObjectId("Sponsor_14"))->m_iMinimumPR));
}

// A press starts a negotiation only for a negotiable item while a slot is free, once, and
// only then leaves; an item past the list or one the office refuses starts nothing.
TEST_F(NegotiationPages, APressStartsANegotiationOnlyWhenItCanStart)
{
    office.states = {{"SPONSOR_FUEL", {true, true}}, {"SPONSOR_DINER", {true, false, false, true}}, {"Sponsor_14", {}}};
    const struct {
        int32_t item;
        int32_t freeSlots;
        bool starts;
    } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {2, 1, false}, {3, 1, false}, {-1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.freeSlots);
        office.freeSlots = c.freeSlots;
        office.started.clear();
        RecordingFlow labels;
        CareerOfficeSponsorsMainController page(nullptr, nullptr, &labels, &owner);
        page.OnActivate();
        page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(c.item), CObjectId());
        EXPECT_EQ(office.started,
                  c.starts ? std::vector<std::string>{"OFFICE:Sponsor:SPONSOR_DINER"} : std::vector<std::string>{});
        EXPECT_EQ(labels.labels, c.starts ? std::vector<std::string>{"BACK"} : std::vector<std::string>{});
        // A second press of the same item does not start it again.
        page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(c.item), CObjectId());
        EXPECT_EQ(office.started.size(), c.starts ? 1u : 0u);
    }
    // The office refusing it since the list was built starts nothing either.
    office.freeSlots = 1;
    office.started.clear();
    CareerOfficeSponsorsMainController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    office.states["SPONSOR_DINER"].startable = false;
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(office.started.empty());
    office.states["SPONSOR_DINER"].startable = true;
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(office.started, (std::vector<std::string>{"OFFICE:Sponsor:SPONSOR_DINER"})) << "the bottom bar's confirm";
}

// Nothing offered: no button, the cursor 0, the bottom bar keeps the page's own text and a
// press does nothing.
TEST_F(NegotiationPages, AnEmptyListFocusesNothing)
{
    views.nav.Description.Set(TextLib::TextEntry("SOMETHING_ELSE", 0));
    views.bar.Buttons.Resize(3);
    for (const bool events : {false, true}) {
        SCOPED_TRACE(events);
        std::unique_ptr<CareerOfficeNegotiationController> page;
        if (events) page = std::make_unique<CareerOfficeEventsMainController>(nullptr, nullptr, &flow, &owner);
        else page = std::make_unique<CareerOfficeSponsorsMainController>(nullptr, nullptr, &flow, &owner);
        page->OnActivate();
        EXPECT_TRUE(page->GetItems().empty());
        EXPECT_EQ(views.bar.Buttons.GetCount(), 0u);
        EXPECT_EQ(views.bar.InitialFocus.Get(), 0);
        EXPECT_EQ(page->GetFocusedItem(), -1);
        EXPECT_TRUE(views.nav.Description.Get().HasId(
            CObjectId(events ? "SCROLL_BAR_CAREER_EVENT_NEGOTIATION" : "SCROLL_BAR_CAREER_SPONSOR_NEGOTIATION")));
        page->HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
        EXPECT_TRUE(flow.labels.empty());
        EXPECT_TRUE(office.started.empty());
    }
}

// The team's own first sponsor is never a candidate, wherever it stands in the list.
TEST_F(NegotiationPages, TheTeamsFirstSponsorIsNeverListed)
{
    ASSERT_GE(DB::GetCareerSponsorCount(), 2u);
    auto* second = const_cast<DB::CareerSponsor*>(DB::GetCareerSponsor(1));
    const CObjectId kept = second->m_oId;
    second->m_oId = CObjectId("Sponsor_00");
    const std::vector<CObjectId> candidates = CareerNegotiationList::SponsorCandidates();
    second->m_oId = kept;
    ASSERT_EQ(candidates.size(), DB::GetCareerSponsorCount() - 1);
    for (const CObjectId& id : candidates) EXPECT_FALSE(id.EqualsName("Sponsor_00"));
    EXPECT_TRUE(candidates[0].IsEqual(DB::GetCareerSponsor(0)->GetId()));
    EXPECT_TRUE(candidates[1].IsEqual(DB::GetCareerSponsor(2)->GetId()));
}

// The sponsor's detail: locked, the PR it asks in place of the weeks; otherwise the weeks
// the office gives; the popularity (0 without the programme module), the name, the rally
// fans' awards, and the picture only from a sponsor that has one.
TEST_F(NegotiationPages, TheSponsorDetailShowsTheWeeksOrTheRequiredPR)
{
    office.states = {{"SPONSOR_FUEL", {true, false, false, true}}, {"SPONSOR_TYRES", {}}};
    const DB::CareerSponsor* fuel = DB::FindCareerSponsor(CObjectId("SPONSOR_FUEL"));
    const DB::CareerSponsor* tyres = DB::FindCareerSponsor(CObjectId("SPONSOR_TYRES"));
    ASSERT_TRUE(fuel && tyres);
    ASSERT_TRUE(tyres->m_szImage.empty());
    CareerOfficeSponsorsMainController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    EXPECT_EQ(page.GetFocusedItem(), 1) << "no sponsor is new: the cursor past the negotiable one";
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    const DataView::CareerOfficeSponsorInfo& info = views.sponsors.Sponsor.Get();
    EXPECT_FALSE(info.IsLocked.Get());
    EXPECT_FALSE(info.HasAtLeastBegun.Get());
    EXPECT_TRUE(info.Duration.Get().HasId(CObjectId("CAREER_OFFICE_NEGOTIATION_DURATION")));
    EXPECT_EQ(Param(info.Duration.Get(), u"DURATION"), "6");
    EXPECT_TRUE(info.Description.Get().HasId(CObjectId("CAREER_OFFICE_SPONSOR_POPULARITY")));
    EXPECT_EQ(Param(info.Description.Get(), u"POP_LEVEL"), "0");
    EXPECT_TRUE(info.Name.Get() == fuel->m_Name);
    EXPECT_STREQ(info.Image.Get(), fuel->m_szImage.c_str());
    EXPECT_EQ(info.HasRallyFansAwards.Get(), fuel->m_bHasRallyFansAwards);
    ASSERT_TRUE(fuel->m_bHasRallyFansAwards);

    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_TRUE(info.IsLocked.Get());
    EXPECT_TRUE(info.Duration.Get().HasId(CObjectId("CAREER_OFFICE_SPONSOR_REQUIRED_SKILL")));
    EXPECT_EQ(Param(info.Duration.Get(), u"PR_SKILL"), std::to_string(tyres->m_iMinimumPR));
    EXPECT_TRUE(info.Name.Get() == tyres->m_Name);
    EXPECT_STREQ(info.Image.Get(), fuel->m_szImage.c_str()) << "a sponsor without a picture keeps the last one";
    EXPECT_FALSE(info.HasRallyFansAwards.Get());
}

// The event's detail: its texts and car (one eligible car by name and maker, else the
// category's logo), the required PR while locked; a locked event that asks no PR keeps the
// description shown before.
TEST_F(NegotiationPages, TheEventDetailShowsItsCarAndTheRequiredPRWhileLocked)
{
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    const DB::CareerEvent* rally = DB::FindCareerEvent(CObjectId("EVENT_SAMPLE_RALLY"));
    ASSERT_TRUE(champ && rally);
    ASSERT_GT(champ->m_iMinimumPR, 0);
    ASSERT_EQ(rally->m_iMinimumPR, 0);
    ASSERT_EQ(champ->m_AllowedVehicles.GetItemCount(), 2u);
    ASSERT_EQ(rally->m_AllowedVehicles.GetItemCount(), 1u);
    const std::vector<std::string> names = {"EVENT_QEL_CHAMP", "EVENT_SAMPLE_RALLY"};
    const DataView::CareerOfficeEventInfo& info = views.events.Event.Get();
    {
        // The championship negotiable: its description and its category's logo.
        office.states = {{"EVENT_QEL_CHAMP", {true, false, false, true}}, {"EVENT_SAMPLE_RALLY", {}}};
        CareerOfficeEventsMainController page(nullptr, nullptr, &flow, &owner);
        page.OnActivate();
        ASSERT_EQ(Listed(page, names), (std::vector<std::string>{"EVENT_QEL_CHAMP", "EVENT_SAMPLE_RALLY"}));
        EXPECT_EQ(page.GetFocusedItem(), 1) << "no event is new: the cursor past the negotiable one";
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
        EXPECT_FALSE(info.IsLocked.Get());
        EXPECT_TRUE(info.Description.Get() == champ->m_Description);
        EXPECT_TRUE(info.Name.Get() == champ->m_Name);
        EXPECT_STREQ(info.Image.Get(), champ->m_szPicture.c_str());
        EXPECT_EQ(info.Difficulty.Get(), uint32_t(champ->m_iVisualDifficulty));
        EXPECT_FALSE(info.EligibleCarIsASingleCar.Get());
        const DB::Category* category = DB::FindCategory(champ->m_oCategory);
        ASSERT_NE(category, nullptr);
        EXPECT_STREQ(info.EligibleCarImage.Get(), category->m_szMainLogo.c_str());
        EXPECT_EQ(Param(info.Duration.Get(), u"DURATION"), "6");
        // The rally, locked without a PR to ask: the championship's description stays; its
        // one car by name and maker.
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
        EXPECT_TRUE(info.IsLocked.Get());
        EXPECT_TRUE(info.Description.Get() == champ->m_Description);
        EXPECT_TRUE(info.Name.Get() == rally->m_Name);
        EXPECT_TRUE(info.EligibleCarIsASingleCar.Get());
        const DB::Vehicle* car = DB::FindVehicle(CObjectId("CAR_ARDENA_A1"));
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(info.EligibleCarName.Get() == car->m_Texts);
        const DB::Manufacturer* maker = DB::FindManufacturer(car->m_oManufacturer);
        ASSERT_NE(maker, nullptr);
        EXPECT_STREQ(info.EligibleCarImage.Get(), maker->m_szBrandTextureName.c_str());
    }
    // The championship locked: the PR it asks, in the detail and the bottom bar.
    office.states = {{"EVENT_QEL_CHAMP", {}}};
    CareerOfficeEventsMainController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    ASSERT_EQ(page.GetItems().size(), 1u);
    EXPECT_TRUE(info.IsLocked.Get());
    EXPECT_FALSE(info.HasAtLeastBegun.Get());
    EXPECT_TRUE(info.Description.Get().HasId(CObjectId("CAREER_OFFICE_EVENT_REQUIRED_SKILL")));
    EXPECT_EQ(Param(info.Description.Get(), u"PR_SKILL"), std::to_string(champ->m_iMinimumPR));
    EXPECT_TRUE(views.nav.Description.Get().HasId(CObjectId("SCROLL_BAR_CAREER_EVENT_NEGOTIATION_LOCKED")));
    EXPECT_EQ(Param(views.nav.Description.Get(), u"PR_SKILL_VALUE"), std::to_string(champ->m_iMinimumPR));
    EXPECT_FALSE(ConfirmVisible());
}

// The tutorial's first negotiation: the sponsors page tells it and, when that brings up a
// hint not yet shown, shows it and waits for "TUTORIAL_PROCEED" before it goes back; with
// the tutorial over, or a step the tag does not complete, it goes back at once. The events
// page never tells the tutorial.
TEST_F(NegotiationPages, TheFirstSponsorNegotiationOfTheTutorialWaitsForItsHint)
{
    Tutorial tutorial;
    owner.RegisterModule(&tutorial);
    office.states = {{"SPONSOR_DINER", {true, false, false, true}}, {"EVENT_SAMPLE_RALLY", {true, false, false, true}}};
    const struct {
        bool over, advances, shown, waits;
    } cases[] = {{false, true, false, true}, {false, true, true, false}, {false, false, false, false}, {true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.over) + std::to_string(c.advances) + std::to_string(c.shown));
        tutorial.over = c.over;
        tutorial.advances = c.advances;
        tutorial.shown = c.shown;
        tutorial.tags.clear();
        RecordingFlow labels;
        CareerOfficeSponsorsMainController page(nullptr, nullptr, &labels, &owner);
        page.OnActivate();
        page.HandleAction("TUTORIAL_PROCEED", ZUN::GVariant(), CObjectId());
        EXPECT_TRUE(labels.labels.empty()) << "nothing to wait for yet";
        page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
        EXPECT_EQ(tutorial.tags.size(), c.over ? 0u : 1u);
        if (!c.over) EXPECT_EQ(tutorial.tags[0], CObjectId("TUTORIAL_FIRST_NEGOTIATION").Get64());
        EXPECT_EQ(page.IsWaitingForTutorial(), c.waits);
        EXPECT_EQ(labels.labels, c.waits ? std::vector<std::string>{} : std::vector<std::string>{"BACK"});
        if (c.waits) EXPECT_TRUE(tutorial.shown) << "the hint is shown once";
        page.HandleAction("TUTORIAL_PROCEED", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(labels.labels, std::vector<std::string>{"BACK"});
        EXPECT_FALSE(page.IsWaitingForTutorial());
    }
    tutorial.tags.clear();
    tutorial.over = false;
    unlocks.markedKind = ICareerUnlockableItemsModule::kEvent;
    RecordingFlow labels;
    CareerOfficeEventsMainController events(nullptr, nullptr, &labels, &owner);
    events.OnActivate();
    events.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(tutorial.tags.empty());
    EXPECT_EQ(labels.labels, std::vector<std::string>{"BACK"});
    EXPECT_EQ(office.started.back(), "OFFICE:Event:EVENT_SAMPLE_RALLY");
}

// The swap clip plays on the first frame whose time reaches a second, and "EVENT_SWAP"
// rearms it.
TEST_F(NegotiationPages, TheSwapClipWaitsASecond)
{
    CareerOfficeEventsMainController page(nullptr, nullptr, &flow, &owner);
    EXPECT_TRUE(page.IsSwapPending()) << "armed at creation";
    page.Update(0.6f);
    page.Update(0.39f);
    EXPECT_TRUE(page.IsSwapPending());
    page.Update(0.01f);
    EXPECT_FALSE(page.IsSwapPending());
    page.Update(5.0f);
    EXPECT_FALSE(page.IsSwapPending());
    page.HandleAction("EVENT_SWAP", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(page.IsSwapPending());
}

// The picture strip: the pictures in the list's order (the logo of each sponsor, empty for
// one without), the window on the list's cursor; the list page's focus moves it, through
// the strip's scroll action, and the events' strip holds the events' pictures.
TEST_F(NegotiationPages, TheStripHoldsTheListsPicturesAndFollowsTheFocus)
{
    office.states = {{"SPONSOR_FUEL", {true, true}},
                     {"SPONSOR_TYRES", {true, false, false, true}},
                     {"SPONSOR_GARAGE", {true, false, false, true}},
                     {"Sponsor_14", {}},
                     {"SPONSOR_DINER", {}},
                     {"EVENT_QEL_CHAMP", {true, false, false, true}}};
    CareerOfficeSponsorsController strip(nullptr, nullptr, &flow, &owner);
    strip.OnActivate();
    const auto logo = [](const char* sponsor) { return DB::FindCareerSponsor(CObjectId(sponsor))->m_szIcon; };
    EXPECT_EQ(strip.GetPictures(), (std::vector<std::string>{logo("SPONSOR_FUEL"), "", logo("SPONSOR_GARAGE"),
                                                             logo("Sponsor_14"), logo("SPONSOR_DINER")}));
    EXPECT_EQ(strip.GetWindow().GetItemCount(), 5u);
    EXPECT_TRUE(strip.GetWindow().IsCovered(3)) << "the cursor: past the signed and negotiable ones";
    EXPECT_FALSE(strip.GetWindow().IsCovered(0));

    CareerOfficeSponsorsMainController page(nullptr, nullptr, &flow, &owner);
    page.RegisterController(CObjectId("CareerOfficeSponsorsController"), &strip);
    page.OnActivate();
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(strip.GetWindow().IsCovered(0));
    EXPECT_FALSE(strip.GetWindow().IsCovered(3));
    page.UnregisterController(CObjectId("CareerOfficeSponsorsController"));
    // Another controller's id or action moves nothing.
    EXPECT_FALSE(bool(strip.GetParameterById(CObjectId("CareerOfficeEventsScroll")).run));

    CareerOfficeEventsController events(nullptr, nullptr, &flow, &owner);
    events.OnActivate();
    EXPECT_EQ(events.GetPictures(),
              (std::vector<std::string>{DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"))->m_szPicture}));
    EXPECT_TRUE(bool(events.GetParameterById(CObjectId("CareerOfficeEventsScroll")).run));
}

// A new career's own office over the sample: the team's two signed sponsors, the one it
// can negotiate with and the one its PR does not reach (the one that waits for a token is
// not offered); the championship the only event offered, negotiable: the office's PR (its
// manager's 3) reaches the championship's 2, and it asks no reputation.
TEST(NegotiationPagesOfANewCareer, ListTheSamplesSponsorsAndEventsByGroup)
{
    SampleCareerDatabase database;
    Views views;
    database.Load(&views);
    std::unique_ptr<CareerMacroController> career = CareerMacroController::Create();
    ASSERT_NE(career, nullptr);
    RecordingFlow flow;
    CareerOfficeSponsorsMainController sponsors(nullptr, nullptr, &flow, career.get());
    sponsors.OnActivate();
    const struct {
        const char* name;
        Group group;
    } expected[] = {{"SPONSOR_GARAGE", CareerNegotiationList::kSigned},
                    {"SPONSOR_DINER", CareerNegotiationList::kSigned},
                    {"SPONSOR_FUEL", CareerNegotiationList::kNegotiable},
                    {"Sponsor_14", CareerNegotiationList::kLocked}};
    ASSERT_EQ(sponsors.GetItems().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_TRUE(sponsors.GetItems()[i].id.EqualsName(expected[i].name)) << i;
        EXPECT_EQ(sponsors.GetItems()[i].group, expected[i].group) << expected[i].name;
    }
    EXPECT_EQ(sponsors.GetFocusedItem(), 3);
    CareerOfficeEventsMainController events(nullptr, nullptr, &flow, career.get());
    events.OnActivate();
    ASSERT_EQ(events.GetItems().size(), 1u);
    EXPECT_TRUE(events.GetItems()[0].id.EqualsName("EVENT_QEL_CHAMP"));
    EXPECT_TRUE(CareerNegotiationList::IsNegotiable(events.GetItems()[0].group));
    // The negotiable sponsor starts in the office's free slot; the page leaves.
    sponsors.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(2), CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
    ICareerOffice* office = career->GetModule<ICareerOffice>();
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(office->IsInResearch(CObjectId("Sponsor"), CObjectId("SPONSOR_FUEL"), CObjectId()));
    EXPECT_EQ(office->GetFreeResearchSlotCount(CObjectId("OFFICE")), 0);
    career.reset();
}

} // namespace career_office_negotiation_pages_test
