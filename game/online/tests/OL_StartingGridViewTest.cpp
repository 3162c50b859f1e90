// The starting grid pages read what the grid's controller publishes: the rows into their
// list model, the event's names and icons, the waiting indicators, the head-to-head panel.
#include "game/online/views/OL_StartingGridSSSView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/online/controllers/OL_StartingGridController.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/RaceControllerLink.h"
#include "game3d/graphic_component/cameras/StartCameraSet.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PTK_TableRow.h"
#include "libs/widget/racing/Semaphore.h"

namespace {

// The race manager's player slots: `count` present players.
class GridSlots : public GameOnlineManagerBase {
public:
    // Only the dispatcher is a real object here; the base class gets null for its other two
    // arguments, which is enough for a grid that only counts slots.
    GridSlots(NET::MessageDispatcher& dispatcher, int count) : GameOnlineManagerBase(nullptr, nullptr, dispatcher)
    {
        // Each slot stays a null pointer and only the count grows, so the grid has rows without
        // any player data behind them. A count above kMaxParticipants stops at that limit instead
        // of writing past the array.
        for (int i = 0; i < count && i < kMaxParticipants; ++i) m_apParticipants[m_iParticipantCount++] = nullptr;
    }
    // Does nothing, so the number of slots chosen in the constructor holds for the whole test.
    void OnParticipantLeft(uint64_t) override {}
};

// Hears the events the page sends its controller.
struct PageEvents : Widgets::IActionController {
    // Kept in the order sent and with repeats, so a test can tell one SYNC_START from two.
    std::vector<std::string> names;
    // Keeps the name alone; the value and the id that come with an event are dropped.
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { names.emplace_back(name); }
    void Update(float) override {}
};

// A page with the objects the grid fills, made as the page factory makes them.
template <typename TView>
struct GridPage {
    TView view{nullptr, "Grid", nullptr};
    // The names are the ones the tests look up later. The fixture keeps no pointers to the
    // widgets, so a renamed one is found neither by the page nor through Label and Find.
    GridPage()
    {
        for (const char* name : {"TXT_stage_name", "TXT_rally_name", "TXT_mode", "TXT_waiting"})
            view.AddWidget(MemNew<Widgets::Label>(name));
        for (const char* name : {"IMG_category", "IMG_rally_logo", "IMG_carlogo_P1", "IMG_carlogo_P2"})
            view.AddWidget(MemNew<Widgets::Bitmap>(name));
        for (const char* name : {"MOV_waiting", "MOV_table"}) view.AddWidget(MemNew<Widgets::Widget>(name));
        // Both points clips hold a child of the same name, so the number is reached by its path,
        // as in "MOV_pts_P1/TXT_num", never by "TXT_num" alone.
        for (const char* name : {"MOV_pts_P1", "MOV_pts_P2"}) {
            auto* points = MemNew<Widgets::Widget>(name);
            points->AddChild(MemNew<Widgets::Label>("TXT_num"));
            view.AddWidget(points);
        }
    }
    // Gives null both for an unknown path and for a widget that is not a label. Callers use the
    // result unchecked, so ask only for labels the constructor makes.
    Widgets::Label* Label(const char* path) { return dynamic_cast<Widgets::Label*>(view.FindWidgetByPath(path)); }
    Widgets::Widget* Find(const char* path) { return view.FindWidgetByPath(path); }
};

// Stands in for the state machine: it answers 1 to whatever label is fired and changes no state.
struct NoLabels : IFSMTransitionHandler {
    int32_t FireLabel(const char*) override { return 1; }
    void ExitDialogState(const char*) override {}
};

// Owners first: the records and the race manager outlive the controller that points at them.
struct PublishedGrid {
    // Comes before the slots because their constructor takes a reference to it; members are
    // constructed in the order they are declared.
    NET::MessageDispatcher dispatcher;
    GridSlots slots;
    DB::Category category;
    DB::Rally rally;
    DB::Track stage;
    // The one channel between the two sides: the controller is built with this registry, and the
    // tests pass the same one to the page's ReceiveData.
    ZUN::CXR_MetadataRegistryContext registry;
    NoLabels labels;
    OL_StartingGridController controller;

    // The number of rows is the number of empty slots: PublishedGrid(3) ends up as three rows in
    // the page's model.
    explicit PublishedGrid(int rows) : slots(dispatcher, rows), controller(nullptr, &registry, &labels, nullptr, &slots, nullptr, nullptr)
    {
        // The two logos differ so a test can see which one a page picked: the plain grid shows
        // "cat_left", the head-to-head page "cat_right".
        category.m_szTextureLogoLeft = "cat_left";
        category.m_szTextureLogoRight = "cat_right";
        // Rally and stage carry different text ids, so a page that swapped the two labels would
        // fail the test.
        rally.m_Name = TextLib::TextEntry("DB_RALLY_SAMPLE", 0);
        rally.m_szLogo = "rally_logo";
        stage.m_Texts = TextLib::TextEntry("DB_TRACK_SAMPLE", 1);
    }
    // Call it before the page's ReceiveData, which reads what has been published by then. The
    // records passed on are this fixture's own members, so they live as long as the controller
    // does.
    void Event(int32_t mode, int32_t races)
    {
        OL_StartingGridController::Event event;
        event.mode = mode;
        event.category = &category;
        event.stage = &stage;
        event.rally = &rally;
        event.championshipRaces = races;
        controller.SetEvent(event);
    }
};

// A placed object of the page's movie, by its name.
struct GridNamedObject : CXR_ZPlacedObj {
    // A null parent puts the object at the top of the movie; otherwise it sits inside the parent,
    // as the page number does in the pager's clip.
    GridNamedObject(const char* name, CXR_ZPlacedObj* parent, CXR_ZDisplayList& list) : CXR_ZPlacedObj(1, parent, &list)
    {
        SetInstanceName(name);
    }
};

// A published record with as many grid rows as a test wants (a race holds at most 16).
struct ManyRows {
    DataView::OLStartingGrid StartingGrid;
    ZUN_METADATA_DECLARE(ManyRows);
};

} // namespace

ZUN_METADATA_DEFINE(ManyRows, "StartingGridPageTest::ManyRows")
{
    // The page finds the rows by this string under the object called "Controller". A changed
    // string still compiles, but the page then gets no rows from the record.
    c.Member("StartingGrid", &ManyRows::StartingGrid);
}

// Runs the whole path with a real controller: the event goes to the controller, the registry
// carries it over, and one ReceiveData fills the model and the widgets.
TEST(StartingGridPage, ADeliveryFillsTheRowsTheEventAndHidesTheWaitWithoutAHost)
{
    PublishedGrid grid(3);
    grid.Event(103, 0);
    GridPage<OL_StartingGridView> page;
    page.view.ReceiveData(&grid.registry);
    // All three slots are null, so the rows follow the participant count and do not depend on
    // player data.
    EXPECT_EQ(page.view.GetModel().GetRowCount(), 3u);
    EXPECT_TRUE(page.Label("TXT_stage_name")->GetText().HasId(ZUN::CObjectId("DB_TRACK_SAMPLE")));
    EXPECT_TRUE(page.Label("TXT_rally_name")->GetText().HasId(ZUN::CObjectId("DB_RALLY_SAMPLE")));
    EXPECT_TRUE(page.Label("TXT_mode")->GetText().HasId(ZUN::CObjectId("OL_EVENT_STRUCT")));
    EXPECT_EQ(page.Label("TXT_mode")->GetText().GetRow(), 2) << "the championship's line";
    auto* icon = dynamic_cast<Widgets::Bitmap*>(page.Find("IMG_category"));
    // Stops the test here, since the next checks dereference the icon.
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(icon->GetTextureId(), ZUN::CObjectId("cat_left"));
    // No session: the host counts as lost and nobody is waited for.
    EXPECT_FALSE(page.Find("TXT_waiting")->IsVisible());
    EXPECT_FALSE(page.Find("MOV_waiting")->IsVisible());
}

TEST(StartingGridPage, EveryPublishedRowReachesTheModelAndNavigationSyncsTheStart)
{
    // The two sizes lie on either side of the page limit. With 16 rows the last index is 15, below
    // kRowsPerPage; with 17 it is 16, which is the first row of a second page.
    for (const size_t rows : {size_t(16), size_t(17)}) {
        SCOPED_TRACE(rows);
        ManyRows record;
        // The rows keep their default contents, as only their number is checked.
        record.StartingGrid.StartingGridRow.Resize(rows);
        ZUN::CXR_MetadataRegistryContext registry;
        ASSERT_NE(registry.InsertObject("Controller", &record), nullptr);
        GridPage<OL_StartingGridView> page;
        PageEvents events;
        page.view.SetController(&events);
        page.view.ReceiveData(&registry);
        EXPECT_EQ(page.view.GetModel().GetRowCount(), rows);
        EXPECT_EQ(page.view.GetModel().GetLastIndex() >= OL_StartingGridView::kRowsPerPage, rows == 17)
            << "a second page exists past sixteen rows";
        // Receiving data sends the controller nothing; the start is synchronised only once the
        // movie reaches the label that enables navigation.
        EXPECT_TRUE(events.names.empty());
        page.view.OnFrameLabel("FRM_nav_en");
        EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "SYNC_START"), 1);
        // The events object is declared after the page and so is destroyed before it. Taking it
        // out here keeps the page from holding a dead controller while it closes.
        page.view.SetController(nullptr);
    }
}

TEST(StartingGridPage, ClosingThePageGivesBackTheHudThePreparationHid)
{
    // The visibility counts are shared by the whole process, so the test starts from a known state
    // whatever ran before it.
    Overprints::ResetVisibility();
    // Plays the part of the preparation that hid the HUD, bringing the show count to 0 before the
    // page opens.
    Overprints::IncrementOnlineModalCount(false);
    {
        // The inner block exists for its closing brace: destroying the page is the only thing that
        // happens between the count of 0 and the count of 1.
        OL_StartingGridView page(nullptr, "Grid", nullptr);
        EXPECT_EQ(Overprints::GetShowCount(), 0);
    }
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    // Leaves the shared counts as the next test expects them.
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, TheHeadToHeadPanelShowsPointsOnlyWhenTheEventDoes)
{
    // The points belong to events of more than one race: with 1 the two clips are hidden, with 2
    // they are shown.
    for (const int races : {1, 2}) {
        SCOPED_TRACE(races);
        PublishedGrid grid(2);
        grid.Event(104, races);
        GridPage<OL_StartingGridSSSView> page;
        // The flag turns true with the first delivery, even though the empty slots give no brand
        // to load.
        EXPECT_FALSE(page.view.AreLogosLoaded());
        page.view.ReceiveData(&grid.registry);
        EXPECT_TRUE(page.view.AreLogosLoaded());
        EXPECT_EQ(page.Find("MOV_pts_P1")->IsVisible(), races > 1);
        EXPECT_EQ(page.Find("MOV_pts_P2")->IsVisible(), races > 1);
        // The number is written in both rounds, so with one race it is already there inside a
        // hidden clip.
        EXPECT_EQ(std::u16string(page.Label("MOV_pts_P1/TXT_num")->GetText().GetLiteralText()), u"0");
        // No participants: no brands to show.
        EXPECT_FALSE(page.Find("IMG_carlogo_P1")->IsVisible());
        EXPECT_FALSE(page.Find("IMG_carlogo_P2")->IsVisible());
        auto* icon = dynamic_cast<Widgets::Bitmap*>(page.Find("IMG_category"));
        EXPECT_EQ(icon->GetTextureId(), ZUN::CObjectId("cat_right"));
    }
}

namespace {

// What a super special stage's grid controller publishes of the two cars' brands.
struct HeadToHead {
    // The test fills the two fields by position, so their order must stay first car, then second
    // car.
    ZUN::TString P1Logo;
    ZUN::TString P2Logo;
    ZUN_METADATA_DECLARE(HeadToHead);
};

} // namespace

ZUN_METADATA_DEFINE(HeadToHead, "StartingGridPageTest::HeadToHead")
{
    // These strings are the names the page reads the brands by; they have to match what it asks
    // for, not the C++ field names.
    c.Member("P1Logo", &HeadToHead::P1Logo);
    c.Member("P2Logo", &HeadToHead::P2Logo);
}

TEST(StartingGridPage, TheTwoBrandsAreLoadedWithThePageOnceAndOneBrandTwiceOnlyOnce)
{
    struct Case {
        const char* first;
        const char* second;
        // The textures expected, in order. An empty logo adds none, so "" with "brand_b" gives one
        // entry. Two names that differ only in letter case are one texture, and the first spelling
        // is kept.
        std::vector<std::string> loaded;
    } cases[] = {
        {"brand_a", "brand_b", {"brand_a", "brand_b"}},
        {"brand_a", "BRAND_A", {"brand_a"}},
        {"", "brand_b", {"brand_b"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        HeadToHead published{c.first, c.second};
        ZUN::CXR_MetadataRegistryContext registry;
        ASSERT_NE(registry.InsertObject("Controller", &published), nullptr);
        GridPage<OL_StartingGridSSSView> page;
        page.view.ReceiveData(&registry);
        EXPECT_EQ(page.view.GetTextures(), c.loaded);
        EXPECT_EQ(page.Find("IMG_carlogo_P1")->IsVisible(), *c.first != 0);
        // Changes the record the registry already points at. In the two cases with an empty first
        // logo this would add a texture if the page read the brands again.
        published.P1Logo = "brand_later";
        page.view.ReceiveData(&registry);
        EXPECT_EQ(page.view.GetTextures(), c.loaded) << "taken at the first delivery only";
    }
    Overprints::ResetVisibility();
}

namespace {

// The race controller as the pages over the race reach it.
struct GhostSwitch : IObject, RaceRewindState {
    bool HasRewindStep() const override { return false; }
    bool IsRewindPossible() const override { return false; }
    // Gives the state the page starts from when shown; later changes reach the page through
    // Notify.
    bool IsGhostVisible() const override { return shown; }
    // Stays false for the whole test. The clip still turns to its "on" look, which shows that the
    // page takes the new state from the event's value and does not ask again.
    bool shown = false;
};

} // namespace

TEST(StartingGridPage, TheGhostClipShowsTheRaceControllersGhostDisplayAndFollowsItsSwitch)
{
    // Declared outside the inner block so that it outlives the page observing it and can be asked
    // for its observers afterwards.
    GhostSwitch controller;
    // Has to come before the page is made, as the page is already following the controller before
    // OnShow. One object fills both roles of the link.
    RaceControllerLink::Publish(&controller, &controller);
    {
        GridPage<OL_StartingGridView> page;
        // The shared fixture has no ghost clip, so it is added here; the last part of the test
        // relies on its absence.
        auto* clip = MemNew<Widgets::Widget>("MOV_ghost");
        clip->AddChild(MemNew<Widgets::Label>("TXT_ghost"));
        clip->AddChild(MemNew<Widgets::Bitmap>("IMG_ghost"));
        page.view.AddWidget(clip);
        EXPECT_TRUE(page.view.IsFollowingRaceController());
        EXPECT_EQ(controller.GetObserverCount(), 1u);
        const auto* text = dynamic_cast<Widgets::Label*>(page.Find("MOV_ghost/TXT_ghost"));
        const auto* picture = dynamic_cast<Widgets::Bitmap*>(page.Find("MOV_ghost/IMG_ghost"));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(picture, nullptr);

        // Writes the first look from IsGhostVisible, which is false here, before any event has
        // arrived.
        page.view.OnShow();
        EXPECT_EQ(text->GetText().GetId(), ZUN::CObjectId("GHOST_OFF_OVERPRINT"));
        EXPECT_EQ(picture->GetTextureId(), ZUN::CObjectId("ghost_off"));

        controller.Notify(OL_StartingGridView::kEventGhostVisibility, 1);
        EXPECT_EQ(text->GetText().GetId(), ZUN::CObjectId("GHOST_ON_OVERPRINT"));
        EXPECT_EQ(picture->GetTextureId(), ZUN::CObjectId("ghost_on"));
        // The value 0 is chosen on purpose: a page that ignored the event's id would switch the
        // clip off here.
        controller.Notify(OL_StartingGridView::kEventGhostVisibility + 1, 0);
        EXPECT_EQ(picture->GetTextureId(), ZUN::CObjectId("ghost_on")) << "another event changes nothing";
        controller.Notify(OL_StartingGridView::kEventGhostVisibility, 0);
        EXPECT_EQ(picture->GetTextureId(), ZUN::CObjectId("ghost_off"));
        page.view.OnDetach();
    }
    EXPECT_EQ(controller.GetObserverCount(), 0u) << "the closed page leaves the controller";
    // Clears the link before the controller goes out of scope, and before the next page is made,
    // which must find no race to follow.
    RaceControllerLink::Withdraw(&controller);
    Overprints::ResetVisibility();

    // Outside a race the page follows nothing and a missing clip is skipped.
    GridPage<OL_StartingGridView> alone;
    EXPECT_FALSE(alone.view.IsFollowingRaceController());
    // Asks for the display on a page without the clip, so the call must cope with finding neither
    // text nor picture.
    alone.view.ShowGhostDisplay(true);
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, ThePageLoadsTheNavigationButtonIconsWithIt)
{
    GridPage<OL_StartingGridView> page;
    const std::vector<std::string>& libraries = page.view.GetTextureLibraries();
    // The library is in the list as soon as the page is constructed, with no OnShow or ReceiveData
    // before it.
    EXPECT_NE(std::find(libraries.begin(), libraries.end(), std::string(Widgets::View::GetNavigationIconsLibraryName())),
              libraries.end());
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, ShownThePageBuildsSixteenRowsOfTheTableAndADeliveryFillsThemFromTheModel)
{
    PublishedGrid grid(3);
    {
        GridPage<OL_StartingGridView> page;
        // Set before OnShow, because that call builds the table's rows.
        page.view.SetTextQuery("PlayerNick, 1");
        PTK_Table& table = page.view.GetTable();
        EXPECT_FALSE(table.IsBuilt());
        page.view.OnShow();
        // Must stop the test on failure: the lines below take row 15 by index.
        ASSERT_TRUE(table.IsBuilt());
        ASSERT_EQ(table.GetRowCount(), uint32_t(OL_StartingGridView::kRowsPerPage));
        // Rows count from 0, so the last of sixteen is 15, and the same index ends the names of
        // its two buttons.
        PTK_TableRow& last = table.GetRow(15);
        EXPECT_STREQ(last.m_oNormal.GetName(), "BTN_pos15");
        EXPECT_STREQ(last.m_oAlternative.GetName(), "BTN_your_pos15") << "the local player's look";
        ASSERT_EQ(last.m_oNormal.GetLabelCount(), 2u);
        EXPECT_STREQ(last.m_oNormal.GetLabel(0)->GetName(), "TXT_num");
        EXPECT_STREQ(last.m_oNormal.GetLabel(1)->GetName(), "TXT_player");
        ASSERT_EQ(last.m_oNormal.GetBitmapCount(), 3u);
        EXPECT_STREQ(last.m_oNormal.GetBitmap(0)->GetName(), "IMG_ready");
        EXPECT_STREQ(last.m_oNormal.GetBitmap(1)->GetName(), "IMG_carBrandBig");
        EXPECT_STREQ(last.m_oNormal.GetBitmap(2)->GetName(), "IMG_opponent");
        EXPECT_EQ(table.GetModel(), nullptr) << "bound at the first delivery";

        page.view.ReceiveData(&grid.registry);
        EXPECT_EQ(table.GetModel(), &page.view.GetModel());
        // Index 2 is the third player and index 3 the first row without one. All sixteen rows
        // exist either way; the unused ones are only hidden.
        EXPECT_NE(table.GetRow(2).GetState(), PTK_ListModel::kRowHidden);
        EXPECT_EQ(table.GetRow(3).GetState(), PTK_ListModel::kRowHidden) << "three players, three rows";
        // A page can be shown more than once, so building has to be skipped when the table is
        // already there; a second build would change the number of rows.
        page.view.OnShow();
        EXPECT_EQ(table.GetRowCount(), uint32_t(OL_StartingGridView::kRowsPerPage)) << "shown again, the rows stay";
    }
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, ShownThePageHandsItsStartLightsToTheCountDownsController)
{
    {
        GridPage<OL_StartingGridView> page;
        auto* lights = MemNew<Widgets::Racing::Semaphore>("MOV_semaforo");
        page.view.AddWidget(lights);
        // Adding the widget is not enough: the page looks for its lights when it is shown.
        EXPECT_EQ(page.view.GetStartLights().GetWidget(), nullptr);
        page.view.OnShow();
        EXPECT_EQ(page.view.GetStartLights().GetWidget(), lights);
        EXPECT_TRUE(page.view.GetStartLights().IsEnabled());
        page.view.OnDetach();
    }
    {
        // A page without lights leaves the controller idle.
        GridPage<OL_StartingGridView> page;
        page.view.OnShow();
        EXPECT_EQ(page.view.GetStartLights().GetWidget(), nullptr);
        page.view.OnDetach();
    }
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, ThePageFollowsTheSessionItIsShownInAndReadsItsRowsAgainWhenTheListChanges)
{
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager(&mm);
    manager.SetDispatcher(&dispatcher);
    // The match maker is set up completely before the manager hears of any state.
    mm.host = true;
    mm.AddPlayer(0x10, true, true);
    mm.AddPlayer(0x21);
    // The state is set on the match maker first and then reported, so both agree when the manager
    // handles the change. The steps run from creating to lobby, after which a session exists.
    mm.state = ONLINE::OnlineManagerBase::kMMCreating;
    manager.OnStateChanged(mm.state);
    mm.state = ONLINE::OnlineManagerBase::kMMLobby;
    manager.OnStateChanged(mm.state);
    ONLINE::OnlineSessionBase* session = manager.GetSession();
    ASSERT_NE(session, nullptr);
    // The session may have observers of its own, so the checks compare with this number instead of
    // with fixed ones.
    const size_t before = session->GetObserverCount();
    {
        GridPage<OL_StartingGridView> page;
        page.view.SetOnlineManager(&manager);
        // Knowing the manager does not make the page follow the session; that happens in OnShow.
        EXPECT_FALSE(page.view.IsFollowingSession());
        page.view.OnShow();
        EXPECT_TRUE(page.view.IsFollowingSession());
        EXPECT_EQ(session->GetObserverCount(), before + 1);
        page.view.OnShow();
        EXPECT_EQ(session->GetObserverCount(), before + 1) << "shown again, followed once";

        // The count of rereads is the visible trace of the event: 1 after this one, still 1 after
        // a foreign event, 2 once navigation comes up.
        session->Notify(OL_StartingGridView::kEventSessionPlayersChanged, 0x21);
        EXPECT_EQ(page.view.GetRowRereadCount(), 1);
        session->Notify(OL_StartingGridView::kEventSessionPlayersChanged + 1, 0);
        EXPECT_EQ(page.view.GetRowRereadCount(), 1) << "another event reads nothing";
        page.view.OnFrameLabel("FRM_nav_en");
        EXPECT_EQ(page.view.GetRowRereadCount(), 2) << "navigation coming up reads the rows too";
        page.view.OnDetach();
    }
    EXPECT_EQ(session->GetObserverCount(), before) << "the closed page leaves the session";
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, TheStartLightsStepMovesTheRacesStartCamerasOnAndNothingElse)
{
    // The race's cameras: another camera first, then the start sequence of two.
    cameralib::CXR_CameraMng cameras;
    // Put in first so that the start cameras get index 1. A requested index of 1 then proves that
    // the page searched for them and did not take the first entry.
    auto* other = MemNew<cameralib::CXR_Camera>();
    auto* start = MemNew<StartCameraSet>();
    start->AddEntry(MemNew<cameralib::CXR_Camera>());
    start->AddEntry(MemNew<cameralib::CXR_Camera>());
    cameras.AddEntry(other);
    cameras.AddEntry(start);
    RaceTest::TestRace race;
    race.SetCameraManager(&cameras);
    {
        GridPage<OL_StartingGridView> page;
        // CurrentRace is not set yet, so the label must pass without touching any camera.
        page.view.OnFrameLabel("FRM_semaforo");
        EXPECT_EQ(start->GetSequenceIndex(), -1) << "no race is current: nothing moves";
        CurrentRace = &race;
        // Other labels of the same movie, sent with a race in place, so the race alone cannot be
        // what starts the cameras.
        page.view.OnFrameLabel("FRM_8pl");
        page.view.OnFrameLabel("FRM_nav_en");
        EXPECT_EQ(start->GetSequenceIndex(), -1) << "only the start lights' step moves the cameras";
        // The first step takes the sequence from -1, not started, to 0 and also makes the manager
        // switch to the start set.
        page.view.OnFrameLabel("FRM_semaforo");
        EXPECT_EQ(start->GetSequenceIndex(), 0);
        EXPECT_EQ(cameras.GetRequestedIndex(), 1) << "the start cameras are the ones shown";
        page.view.OnFrameLabel("frm_SEMAFORO");
        EXPECT_EQ(start->GetRequestedIndex(), 1) << "any letter case; the second camera";
        // A third step with two cameras: the index stays at 1 and neither runs past the end nor
        // returns to 0.
        page.view.OnFrameLabel("FRM_semaforo");
        EXPECT_EQ(start->GetRequestedIndex(), 1) << "the last camera stays";
        race.SetCameraManager(nullptr);
        page.view.OnFrameLabel("FRM_semaforo");
        EXPECT_EQ(start->GetRequestedIndex(), 1) << "a race without cameras: nothing to move";
        // The race is a local object, so the global pointer must be cleared before it goes away,
        // or later tests would reach a dead race.
        CurrentRace = nullptr;
    }
    Overprints::ResetVisibility();
}

TEST(StartingGridPage, ThePagerJoinsThePageOnItsClipAndTurnsTheRowsPageByPage)
{
    // The movie's objects: the pager's clip with its page number inside.
    // (The list outlives its objects, which leave it as they go.)
    CXR_ZDisplayList list(nullptr, nullptr);
    GridNamedObject clip(OL_StartingGridView::kPagerClip, nullptr, list);
    GridNamedObject pageNumber("TXT_page", &clip, list);
    // Lies outside the pager's clip and serves to check that the pager, once bound, accepts no
    // other object.
    GridNamedObject other("MOV_other", nullptr, list);
    ManyRows record;
    record.StartingGrid.StartingGridRow.Resize(17);
    ZUN::CXR_MetadataRegistryContext registry;
    ASSERT_NE(registry.InsertObject("Controller", &record), nullptr);
    {
        GridPage<OL_StartingGridView> page;
        PTK_PagedTable& pager = page.view.GetPager();
        EXPECT_EQ(pager.GetView(), nullptr) << "joins when shown";
        page.view.OnShow();
        page.view.OnShow();
        int joined = 0;
        // Walks the page's chain of plugins and counts the pager, since joining again on the
        // second OnShow would put it there twice.
        for (CXR_ZPlugin* p = page.view.GetFirstPlugin(); p; p = p->GetNext()) joined += p == &pager ? 1 : 0;
        EXPECT_EQ(joined, 1) << "shown again, it joined once";
        EXPECT_EQ(pager.GetView(), &page.view);

        // The movie reports its objects to the page one by one; a true result means the page took
        // this one, and the pager is then bound to it.
        EXPECT_TRUE(page.view.OnObjectEvent(&clip));
        EXPECT_EQ(pager.GetBinding().GetObject(), &clip);
        EXPECT_FALSE(pager.GetBinding().Attach(&other));
        ASSERT_NE(clip.GetRegisterInterface(), nullptr);
        // Binding gave the clip a register interface. Objects inside the clip are offered through
        // it, which is how the pager gets its page number label.
        EXPECT_TRUE(clip.GetRegisterInterface()->Offer(&pageNumber)) << "the clip's objects go to the pager";
        EXPECT_EQ(pager.GetCurrentPageLabel().GetObject(), &pageNumber);

        EXPECT_EQ(pager.GetTable(), nullptr) << "the table has no rows before the first delivery";
        // The first delivery binds the table to the model, and only then does the pager receive
        // the table.
        page.view.ReceiveData(&registry);
        EXPECT_EQ(pager.GetTable(), &page.view.GetTable());
        EXPECT_EQ(pager.GetPageCount(), 2) << "seventeen rows, sixteen a page";
        EXPECT_EQ(pager.GetCurrentPageLabel().GetText().GetLiteralText(), u"1");
        ASSERT_TRUE(pager.TurnPageForward());
        // The second page starts at item 16, one full page of sixteen after item 0, and holds the
        // single seventeenth row.
        EXPECT_EQ(page.view.GetTable().GetFirstItem(), OL_StartingGridView::kRowsPerPage);
        EXPECT_FALSE(pager.TurnPageForward()) << "no third page";

        // A player left: the second page is gone and the pager goes back to the first.
        record.StartingGrid.StartingGridRow.Resize(16);
        page.view.ReceiveData(&registry);
        EXPECT_EQ(pager.GetPageCount(), 1);
        EXPECT_EQ(pager.GetCurrentPage(), 0);
        EXPECT_EQ(page.view.GetTable().GetFirstItem(), 0);
        page.view.OnDetach();
    }
    Overprints::ResetVisibility();
}
