// The "who drives" pages on the sample installation: the party's player count, the driver
// carousel with its choosing in turn and taking back, the car sheet and the driving style.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultDynamicGameStyleModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/GameAudioModule.h"
#include "game/flow/modules/IOnlinePlayerChoices.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/menu/controllers/DriverRoster.h"
#include "game/menu/controllers/DriverSelectionController.h"
#include "game/menu/controllers/GhostSelectionController.h"
#include "game/menu/controllers/GhostUploadOffer.h"
#include "game/menu/controllers/OpponentSelectionController.h"
#include "game/menu/controllers/PlayerNumberSelectionController.h"
#include "game/menu/controllers/RallyDurationController.h"
#include "game/menu/controllers/StyleSelectionController.h"
#include "game/menu/controllers/VehicleInfoSheet.h"
#include "game/menu/controllers/tests/MenuTestChoices.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/tests/ScopedTestTexts.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace WhoDrivesTest {

// The choices of a party on a roster of the test's choosing; a refusing choice store
// answers false to every driver.
class PartyChoices : public MenuTestChoices {
public:
    ZUN::CObjectId GetCurrentRosterKey() const override { return roster; }
    bool SetRoster(const ZUN::CObjectId& id) override
    {
        roster = id;
        return true;
    }
    bool SetPilot(int32_t slot, const ZUN::CObjectId& driver) override
    {
        // Counted before the refusal, so a test can tell a choice the store refused from one the
        // page never sent.
        ++pilotCalls;
        // With refuse set the base is not called at all, so the drivers array keeps what it held
        // and only the false answer reaches the page.
        return !refuse && MenuTestChoices::SetPilot(slot, driver);
    }
    void ClearPilots() override
    {
        // The ids are emptied in place and the slots themselves stay, so drivers[0] and drivers[1]
        // can still be read after a clear.
        for (ZUN::CObjectId& d : drivers) d = ZUN::CObjectId();
    }
    bool SetOpponent(const ZUN::CObjectId& driver) override
    {
        ++opponentCalls;
        // An id the database does not hold is refused and the former opponent stays. The call has
        // already been counted, which is how a test sees that the page asked.
        if (!DB::FindPilot(driver)) return false;
        opponent = driver;
        return true;
    }
    bool SetCustomStages(const ZUN::CGrowableArray<ZUN::CObjectId>& list) override
    {
        // The list replaces the former one, so stages holds what the last call brought, and
        // stageCalls tells an untouched list from one stored again.
        stages.clear();
        for (const ZUN::CObjectId& id : list) stages.push_back(id);
        ++stageCalls;
        return true;
    }
    ZUN::CObjectId roster{"ROSTER_PARTY"};
    ZUN::CObjectId opponent;
    int32_t opponentCalls = 0;
    std::vector<ZUN::CObjectId> stages;
    int32_t stageCalls = 0;
    bool refuse = false;
    int32_t pilotCalls = 0;
};

// Stands in for the 3D menu scene: it draws nothing and keeps the last SetMenuCars call, so a test
// can read which cars a page asked for and in what order.
class Scene : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"WhoDrivesTestScene", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override {}
    bool IsMenuSceneReady() const override { return true; }
    void SetMenuCars(int32_t slot, const ZUN::CGrowableArray<ZUN::CObjectId>& drivers,
                     const ZUN::CGrowableArray<ZUN::CObjectId>& vehicles,
                     const ZUN::CGrowableArray<ZUN::CObjectId>& extras) override
    {
        ++calls;
        centre = slot;
        // Each call overwrites the last one. The drivers are kept as ids because their order is
        // checked; of the vehicles and extras only the number is kept.
        shownDrivers.clear();
        for (const ZUN::CObjectId& d : drivers) shownDrivers.push_back(d);
        vehicleCount = vehicles.Count();
        extraCount = extras.Count();
    }
    int32_t calls = 0;
    // Starts at -1, which is no card position, so a scene that was never given cars cannot be
    // mistaken for one centred on a real card.
    int32_t centre = -1;
    std::vector<ZUN::CObjectId> shownDrivers;
    size_t vehicleCount = 0;
    size_t extraCount = 0;
};

// Replaces the playing of a named sound by a record of the pair asked for, in call order, and
// answers true as if it had been played. A page that refuses a choice must leave this list empty.
class Audio : public GameAudioModule {
public:
    bool PlaySoundByName(const ZUN::CObjectId& id, const ZUN::CObjectId& sound) override
    {
        played.emplace_back(id, sound);
        return true;
    }
    std::vector<std::pair<ZUN::CObjectId, ZUN::CObjectId>> played;
};

// Keeps each driver a page passes on and accepts it whatever the local choice store answered, so
// the two can be compared when the store refuses.
class OnlineChoices : public IOnlinePlayerChoices {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"WhoDrivesTestOnlineChoices", &IOnlinePlayerChoices::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    ZUN::CObjectId GetDriver(const ZUN::CObjectId&) const override { return {}; }
    bool SetDriver(const ZUN::CObjectId&, const ZUN::CObjectId& driver) override
    {
        told.push_back(driver);
        return true;
    }
    std::vector<ZUN::CObjectId> told;
};

// The shared menu bar and nav bar the pages write.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    // Hands out the addresses of the two member views, so what a page writes is read back directly
    // from bar and nav. A class id other than these two gets null.
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::kNavBarDataViewTypeDescriptor.GetId())) return &nav;
        return nullptr;
    }
    Widgets::DataView::DynamicMenuBarDataView bar;
    Widgets::DataView::NavBarDataView nav;
};

// Loads the sample database for each test and registers the party's choices with the owner the
// pages are given. The install root, the page factory's view source and the database are shared by
// the whole process, so SetUp and TearDown must stay matched or one test would leak into the next.
class WhoDrivesPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The former root is remembered before it is replaced, since TearDown has to put it back.
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/"));
        const uint32_t options = GetXmlManager()->GetOptions();
        // XML parsing is added to the current options for the load alone. The old options return
        // before the load is checked, because a failing ASSERT leaves SetUp at once and would
        // otherwise leave the flag on.
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        GetXmlManager()->SetOptions(options);
        ASSERT_NE(db, nullptr);
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        owner.RegisterModule(&choices);
    }
    void TearDown() override
    {
        // The factory outlives the fixture while views is a member of it, so the pointer is
        // withdrawn before the fixture goes.
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    // Wraps a button index as the variant that the menu bar events carry.
    static ZUN::GVariant Index(int32_t i) { return ZUN::GVariant::FromInt(i); }

    std::string m_root;
    Views views;
    PartyChoices choices;
    CMacroController owner;
    RecordingFlow flow;
    ZUN::CXR_MetadataRegistryContext registry;
};

// A mode with its player choices and no option modules anywhere (a look-up would
// otherwise reach the controllers below it).
class BareMode : public CMacroController {
public:
    IModule* GetModule(const ZUN::TypeDescriptor& type) const override
    {
        // Any type outside the player choices gets null here without asking the base class, so a
        // page has to cope with option modules that are truly absent.
        return type.IsA(IPlayerChoices::kType) ? CMacroController::GetModule(type) : nullptr;
    }
};

TEST_F(WhoDrivesPages, ThePlayerCountStartsOnTheChosenCountAndStoresTheLastHighlighted)
{
    // Counts 2 to 4 focus the button at count minus 2, so 3 gives 1. A stored 1 is raised to 2,
    // and merely making the page writes that back. 0 and 5 have no button: they are kept as they
    // are with focus -1.
    const struct {
        int32_t stored;       // in the choices before the page
        int32_t offered;      // the count the page holds
        int32_t focus;        // the menu bar's first focus
        int32_t storedAfter;  // in the choices once the page is made
    } cases[] = {{1, 2, 0, 2}, {2, 2, 0, 2}, {3, 3, 1, 3}, {4, 4, 2, 4}, {5, 5, -1, 5}, {0, 0, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        choices.players = c.stored;
        PlayerNumberSelectionController page(nullptr, &registry, &flow, &owner);
        EXPECT_EQ(page.GetPlayers(), c.offered);
        EXPECT_EQ(page.GetFocus(), c.focus);
        EXPECT_EQ(choices.players, c.storedAfter);
        // Activation writes the focus and the three buttons into the shared bar. The buttons stand
        // for 2, 3 and 4 players, hence the text "4" on row 2.
        page.OnActivate();
        EXPECT_EQ(views.bar.InitialFocus.Get(), c.focus);
        ASSERT_EQ(views.bar.Buttons.GetCount(), 3u);
        EXPECT_EQ(views.bar.Buttons.Row(2).Text.Get().GetLiteralText(), ZUN::TWString(u"4"));
    }
    EXPECT_TRUE(views.nav.Description.Get().HasId(ZUN::CObjectId("SCROLL_BAR_PLAYERS_NUMBER_SELECTION")));

    // A pick stores the count last highlighted; an index past the three counts is none.
    const struct {
        // Each case starts from one player, which the page raises to 2. Highlights 2 then 0 go to
        // 4 and back to 2; 2 then 3 stays at 4, since 3 is past the last button; 1 then -1 stays
        // at 3.
        std::vector<int32_t> highlights;
        int32_t stored;
    } picks[] = {{{}, 2}, {{1}, 3}, {{2, 0}, 2}, {{2, 3}, 4}, {{1, -1}, 3}};
    for (const auto& p : picks) {
        choices.players = 1;
        flow.labels.clear();
        PlayerNumberSelectionController page(nullptr, &registry, &flow, &owner);
        for (int32_t h : p.highlights) page.HandleEvent("UPDATE_SELECTED_BUTTON", Index(h));
        // The pick carries index 0 in every case, yet a highlight of 1 still stores 3: the count
        // comes from the last valid highlight and not from the pick's own index.
        page.HandleEvent("MenuBarItemSelected", Index(0));
        EXPECT_EQ(choices.players, p.stored);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"NUMBER_SELECTED"});
    }
}

TEST_F(WhoDrivesPages, OnePlayerPicksAFreeOpenDriverWithTheIgnitionAndALockedOneIsRefused)
{
    Audio audio;
    owner.RegisterModule(&audio);
    choices.players = 1;
    DriverSelectionController page(nullptr, &registry, &flow, &owner);
    // The tests below rely on the roster's order: Aubert, Laine, Morgan, Virta, Novak, and the
    // locked Reyes at index 5.
    ASSERT_EQ(page.GetDrivers().Count(), 6u) << "the party roster";
    EXPECT_FALSE(page.GetDrivers()[5].Enabled) << "the last driver is locked";

    // The locked card has to be turned away before anything happens: no driver stored, no ignition
    // sound, no label.
    page.HandleEvent("MenuBarItemSelected", Index(5));
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_TRUE(choices.drivers[0].IsEmpty());
    EXPECT_TRUE(audio.played.empty());

    page.HandleEvent("MenuBarItemSelected", Index(1));
    EXPECT_TRUE(choices.drivers[0].EqualsName("PILOT_LAINE"));
    EXPECT_EQ(flow.labels, std::vector<std::string>{"DRIVER_SELECTED"});
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_TRUE(audio.played[0].first.EqualsName("ENGINE_IGNITIONS"));
    // The expected sound is looked up the long way, from the car to its audio kit to the kit's
    // ignition, so the test follows the database and holds no sound name of its own.
    const DB::AudioKit* kit = DB::FindAudioKit(DB::FindVehicle(ZUN::CObjectId("CAR_ARDENA_A1"))->m_oAudioKit);
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(audio.played[0].second.IsEqual(kit->m_oEngineIgnition));
}

TEST_F(WhoDrivesPages, PlayersChooseInTurnAndTheNextPressEndsOnTheFirstPlayersDriver)
{
    choices.players = 2;
    DriverSelectionController page(nullptr, &registry, &flow, &owner);
    // Player one, then player two; each card takes its player's configuration number.
    page.HandleEvent("MenuBarItemSelected", Index(2));
    // This completes the party, but the flow gets no label yet: with two players the last choice
    // only fills the card, and a further press is what leaves the page.
    page.HandleEvent("MenuBarItemSelected", Index(3));
    EXPECT_EQ(page.GetChoices().DriverChoice[2].PlayerNumber, 0);
    EXPECT_EQ(page.GetChoices().DriverChoice[3].PlayerNumber, 1);
    EXPECT_EQ(page.GetChoices().DriverChoice[0].PlayerNumber, DriverSelectionController::kNobody);
    EXPECT_TRUE(flow.labels.empty());
    // Every player has chosen: any card, free or taken, ends the choosing on player one's.
    for (int32_t card : {0, 3}) {
        // Card 0 is free and card 3 belongs to player two. Both presses send the label and move
        // the focus to card 2, player one's, and the checks after the loop show that neither
        // changed a stored driver.
        flow.labels.clear();
        page.HandleEvent("MenuBarItemSelected", Index(card));
        EXPECT_EQ(flow.labels, std::vector<std::string>{"DRIVER_SELECTED"}) << card;
        EXPECT_EQ(page.GetCurrentDriver(), 2) << card;
    }
    EXPECT_TRUE(choices.drivers[0].EqualsName("PILOT_MORGAN"));
    EXPECT_TRUE(choices.drivers[1].EqualsName("PILOT_VIRTA"));
}

TEST_F(WhoDrivesPages, UndoTakesTheLastChoiceBackAndWithNothingChosenLeaves)
{
    choices.players = 2;
    DriverSelectionController page(nullptr, &registry, &flow, &owner);
    // With no choice on the stack there is nothing to take back, so the same event leaves the
    // page.
    page.HandleEvent("UNDO", {});
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
    flow.labels.clear();

    page.HandleEvent("MenuBarItemSelected", Index(0));
    page.HandleEvent("MenuBarItemSelected", Index(1));
    // This time the undo comes as a layer message instead of an event; it must take a choice back
    // in the same way.
    LayerMessage undo;
    undo.message = ZUN::CObjectId("UNDO");
    page.OnLayerMessage(undo);
    // Undo frees the card of the last player to choose and puts the focus back on it. Player one's
    // choice stays, so one entry is left on the stack and it is player two's turn again.
    EXPECT_EQ(page.GetChoices().DriverChoice[1].PlayerNumber, DriverSelectionController::kNobody);
    EXPECT_EQ(page.GetCurrentSelectable(), 1);
    ASSERT_EQ(page.GetChoiceStack().Count(), 1u);
    // The second player chooses again, another card.
    page.HandleEvent("MenuBarItemSelected", Index(4));
    // The new card gets player number 1, not 2: the number follows from the choices still on the
    // stack, so an undone choice leaves no gap.
    EXPECT_EQ(page.GetChoices().DriverChoice[4].PlayerNumber, 1);
    EXPECT_TRUE(choices.drivers[1].EqualsName("PILOT_NOVAK"));
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(WhoDrivesPages, ARefusedChoiceChangesNothingButStillReachesTheOnlineChoices)
{
    OnlineChoices online;
    Audio audio;
    owner.RegisterModule(&online);
    owner.RegisterModule(&audio);
    choices.players = 1;
    choices.refuse = true;
    DriverSelectionController page(nullptr, &registry, &flow, &owner);
    // The store is asked once and says no. The page then pushes nothing on its stack, plays no
    // sound and sends no label, so the player can choose again.
    page.HandleEvent("MenuBarItemSelected", Index(0));
    EXPECT_EQ(choices.pilotCalls, 1);
    EXPECT_EQ(page.GetChoiceStack().Count(), 0u);
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_TRUE(audio.played.empty());
    // The online choices are told of the driver even though the local store refused it, so their
    // update must not be made to depend on the store's answer.
    ASSERT_EQ(online.told.size(), 1u);
    EXPECT_TRUE(online.told[0].EqualsName("PILOT_AUBERT"));
}

TEST_F(WhoDrivesPages, TheCarouselWrapsAroundTheFocusedCard)
{
    // Card i shows the driver at current + i - 2, wrapped by the count. For 10 drivers at 0 that
    // is 8, 9, 0, 1, 2; for 3 drivers at 31 it starts with 29 mod 3 = 2. Lists shorter than five
    // repeat drivers, and the focus itself may lie past the count.
    const struct {
        size_t count;
        int32_t current;
        std::array<size_t, 5> cards;
    } cases[] = {{10, 0, {8, 9, 0, 1, 2}}, {10, 9, {7, 8, 9, 0, 1}}, {6, 3, {1, 2, 3, 4, 5}},
                 {2, 0, {0, 1, 0, 1, 0}},  {1, 0, {0, 0, 0, 0, 0}},  {3, 31, {2, 0, 1, 2, 0}}};
    for (const auto& c : cases) {
        std::array<size_t, 5> cards{};
        ASSERT_TRUE(DriverRoster::CarouselIndices(c.count, c.current, cards)) << c.count;
        EXPECT_EQ(cards, c.cards) << c.count << " " << c.current;
    }
    std::array<size_t, 5> none{};
    // There is no remainder by zero, so an empty list must be answered with false before any index
    // is worked out.
    EXPECT_FALSE(DriverRoster::CarouselIndices(0, 0, none)) << "an empty list shows no card";

    // The page hands the scene the five cars around its focus, centred on the third.
    Scene scene;
    owner.RegisterModule(&scene);
    DriverSelectionController page(nullptr, &registry, &flow, &owner);
    // With six drivers and the focus on 0 the cards are 4, 5, 0, 1, 2, so Novak and Reyes stand to
    // the left of Aubert. One highlight also turns the drawing face from 0 to 1.
    page.HandleEvent("UPDATE_SELECTED_BUTTON", Index(0));
    EXPECT_EQ(page.GetDrawingFace(), 1);
    EXPECT_EQ(scene.centre, 2);
    ASSERT_EQ(scene.shownDrivers.size(), 5u);
    EXPECT_TRUE(scene.shownDrivers[0].EqualsName("PILOT_NOVAK"));
    EXPECT_TRUE(scene.shownDrivers[1].EqualsName("PILOT_REYES"));
    EXPECT_TRUE(scene.shownDrivers[2].EqualsName("PILOT_AUBERT"));
    EXPECT_EQ(scene.extraCount, 5u);
}

TEST_F(WhoDrivesPages, AnEmptyRosterNeitherLoopsNorReadsPastTheCarousel)
{
    Scene scene;
    owner.RegisterModule(&scene);
    // A roster key the database does not know gives an empty list, and that is the state all the
    // events below run in.
    choices.roster = ZUN::CObjectId("NO_SUCH_ROSTER");
    DriverSelectionController page(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(page.GetDrivers().Count(), 0u);
    for (const char* event : {"VIEW_DISPLAYED", "UPDATE_SELECTED_BUTTON", "MenuBarItemSelected", "DESCRIPTION_CHANGED_REQUEST"})
        page.HandleEvent(event, Index(3));
    EXPECT_TRUE(flow.labels.empty());
    // The scene still gets five entries, each an empty id, so the call keeps its usual size while
    // naming no driver.
    ASSERT_EQ(scene.shownDrivers.size(), 5u);
    for (const ZUN::CObjectId& shown : scene.shownDrivers) EXPECT_TRUE(shown.IsEmpty());
}

// The sheet's texts: each title in brackets, each value with its parameters.
constexpr const char* kSheetTexts = "GENERIC_TITLE = [%%text%%]\n"
                                    "OL_TITLE_POWER2W = POWER2W\n"
                                    "OL_TITLE_TRACTION = TRACTION\n"
                                    "OL_TITLE_HP = HP\n"
                                    "OL_TITLE_TORQUE = TORQUE\n"
                                    "OL_TITLE_WEIGHT = WEIGHT\n"
                                    "OL_TITLE_DISPLACEMENT = DISPLACEMENT\n"
                                    "OL_TITLE_TRANSMISSION = TRANSMISSION\n"
                                    "OL_TITLE_YEAR = YEAR\n"
                                    "CAR_POWER2W_PARAM = %%param%%\n"
                                    "CAR_POWER_PARAM = %%cv%%@%%rpm%%\n"
                                    "CAR_TORQUE_PARAM = %%param%%@%%rpm%%\n"
                                    "CAR_WEIGHT_PARAM = %%param%%kg\n"
                                    "CAR_DISPLACEMENT_PARAM = %%param%%cc\n"
                                    "CAR_TRANSMISSION_PARAM = %%speeds%%/%%tran%%\n"
                                    "CAR = Car;\n";

TEST(VehicleInfoSheet, TheRatioAndTheWeightAreWrittenAsTheSheetShowsThem)
{
    // The ratio is horsepower over kilograms with two rounded decimals: 250 / 1000.5 = 0.2499 is
    // written "0.25". A weight of zero, below zero or next to nothing gives "1.00" and no huge
    // quotient. Whole kilograms are cut and not rounded, so 1234.9 is 1234, and a negative weight
    // is 0.
    const struct {
        int32_t cv;
        float kg;
        const char* ratio;
        uint32_t weight;
    } cases[] = {{300, 1200.0f, "0.25", 1200},   {300, 0.0f, "1.00", 0},         {300, 0.000001f, "1.00", 0},
                 {310, 1234.9f, "0.25", 1234},   {250, 1000.5f, "0.25", 1000},   {0, 800.0f, "0.00", 800},
                 {300, -5.0f, "1.00", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(VehicleInfoSheet::PowerToWeight(c.cv, c.kg), c.ratio) << c.cv << " " << c.kg;
        EXPECT_EQ(VehicleInfoSheet::WholeKilograms(c.kg), c.weight) << c.kg;
    }

    // Only these texts are in force while the object lives, so it has to exist before the sheet is
    // built.
    ScopedTestTexts texts(kSheetTexts);
    DB::Vehicle car;
    car.m_Texts = TextLib::TextEntry("CAR", 0);
    car.m_iPowerCV = 300;
    car.m_iPowerRPM = 6500;
    car.m_iTorqueNm = 420;
    car.m_iTorqueRPM = 4000;
    car.m_fWeight = 1234.9f;
    car.m_iDisplacementCC = 1998;
    car.m_iTransmissionSpeeds = 6;
    car.m_iProductionYear = 2008;
    VehicleInfoSheet sheet;
    TextLib::TextEntry target;
    // 300 / 1234.9 = 0.2429 gives the 0.24. The car sets neither a traction nor a kind of
    // transmission, so the traction title is followed directly by the next title and the
    // transmission ends at its slash.
    ASSERT_TRUE(sheet.Build(target, &car));
    EXPECT_EQ(std::u16string(target.GetLiteralText().c_str()),
              u"Car;[POWER2W]0.24[TRACTION][HP]300@6500[TORQUE]420@4000[WEIGHT]1234kg[DISPLACEMENT]1998cc"
              u"[TRANSMISSION]6/[YEAR]2008");

    // A car whose texts are all empty still has its eight titles; no car changes nothing.
    DB::Vehicle bare;
    ASSERT_TRUE(sheet.Build(target, &bare));
    // Copied now so that the call with no car, further down, can be shown to leave the target's
    // text alone.
    const std::u16string shown(target.GetLiteralText().c_str());
    size_t titles = 0;
    // Each title is wrapped in brackets by GENERIC_TITLE and no value holds one, so counting the
    // opening brackets counts the titles.
    for (size_t at = shown.find(u'['); at != std::u16string::npos; at = shown.find(u'[', at + 1)) ++titles;
    EXPECT_EQ(titles, 8u) << std::string(shown.begin(), shown.end());
    EXPECT_FALSE(sheet.Build(target, nullptr));
    EXPECT_EQ(std::u16string(target.GetLiteralText().c_str()), shown);
}

TEST_F(WhoDrivesPages, TheStylesListTheStockOnesThenThePlayersAndAPickReachesBothOptionModules)
{
    GameData::DynamicGameStyleAddon slots(1);
    // The slot is marked as used so that the list has a player's style to show after the three
    // stock ones.
    slots.GetAt(0)->SetEmpty(false);
    DefaultDynamicGameStyleModule custom(&slots);
    GameData::Options options;
    GameData::RaceOptions raceOptions;
    DefaultOptionsModule optionsModule(&options);
    DefaultRaceOptionsModule raceOptionsModule(&raceOptions, nullptr);
    owner.RegisterModule(&optionsModule);
    owner.RegisterModule(&raceOptionsModule);

    StyleSelectionController page(nullptr, &registry, &flow, &owner);
    const DataView::StyleList& styles = page.GetStyles();
    ASSERT_EQ(styles.Style.Count(), 4u) << "three stock styles and the player's";
    const char* keys[] = {"STYLE_AMATEUR", "STYLE_CLUB", "STYLE_EXPERT"};
    for (size_t i = 0; i < 4; ++i) {
        // Values run from 1, so the style at index 0 has value 1; the pick event further down uses
        // the index, not this value.
        EXPECT_EQ(styles.Style[i].Value, int32_t(i + 1));
        EXPECT_TRUE(styles.Style[i].Enabled);
        if (i < 3) EXPECT_TRUE(styles.Style[i].Key.EqualsName(keys[i])) << i;
    }
    EXPECT_TRUE(styles.Style[3].Key.IsEqual(slots.GetAt(0)->GetId())) << "the player's style last";

    // Each highlight flips the face: 0 to 1, then back to 0.
    page.HandleEvent("UPDATE_SELECTED_BUTTON", Index(2));
    page.HandleEvent("UPDATE_SELECTED_BUTTON", Index(1));
    EXPECT_EQ(page.GetDrawingFace(), 0) << "two highlights turn the card back";

    // Set to 0 first, so the 1 read after the pick can only have come from the pick.
    optionsModule.SetDirectionalAssistance(0);
    page.HandleEvent("MenuBarItemSelected", Index(0));
    EXPECT_EQ(flow.labels, std::vector<std::string>{"STYLE_SELECTED"});
    EXPECT_EQ(optionsModule.GetDirectionalAssistance(), 1) << "the amateur's directional help";
    EXPECT_TRUE(raceOptionsModule.GetDrivingStyle().EqualsName("STYLE_AMATEUR"));

    // No style at the index: nothing.
    page.HandleEvent("MenuBarItemSelected", Index(9));
    EXPECT_EQ(flow.labels.size(), 1u);
}

TEST_F(WhoDrivesPages, TheStylePageWithoutItsOptionModulesDoesNothing)
{
    BareMode bare;
    PartyChoices own;
    bare.RegisterModule(&own);
    StyleSelectionController page(nullptr, &registry, &flow, &bare);
    // No player's style is set up in this test, so the stock three are all there is.
    ASSERT_EQ(page.GetStyles().Style.Count(), 3u);
    // The style has nowhere to be stored, so the page must not send the label either; moving on
    // would drop the choice silently.
    page.HandleEvent("MenuBarItemSelected", Index(0));
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(WhoDrivesPages, TheOpponentsAreTheRosterWithoutThePlayersOwnDriver)
{
    // One driver from the head of the roster and one from its middle: in both cases the six become
    // five and the cards shrink with the drivers.
    for (const char* own : {"PILOT_AUBERT", "PILOT_VIRTA"}) {
        choices.drivers[0] = ZUN::CObjectId(own);
        OpponentSelectionController page(nullptr, &registry, &flow, &owner);
        page.OnActivate();
        ASSERT_EQ(page.GetDrivers().Count(), 5u) << own;
        ASSERT_EQ(page.GetChoices().DriverChoice.Count(), 5u);
        for (const DataView::DriverChoice& card : page.GetChoices().DriverChoice) {
            EXPECT_FALSE(card.Driver.Key.EqualsName(own)) << own;
            EXPECT_EQ(card.PlayerNumber, 4);
        }
    }
    // A locked driver is a rival like any other.
    choices.drivers[0] = ZUN::CObjectId("PILOT_AUBERT");
    // With Aubert taken out, the later drivers move up by one, so Reyes, at index 5 on the driver
    // page, is at index 4 here.
    OpponentSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    page.HandleEvent("MenuBarItemSelected", Index(4));
    EXPECT_TRUE(choices.opponent.EqualsName("PILOT_REYES"));
    EXPECT_EQ(flow.labels, std::vector<std::string>{"OPPONENT_SELECTED"});
    // Past the list: nothing.
    page.HandleEvent("MenuBarItemSelected", Index(5));
    // Index 5 is the first one past the five rivals, so the count of labels must still be 1.
    EXPECT_EQ(flow.labels.size(), 1u);
    // "UNDO" and "BACK" both leave.
    flow.labels.clear();
    page.HandleEvent("UNDO", {});
    page.HandleEvent("BACK", {});
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK", "BACK"}));

    // An event without a roster races the page's; a chosen roster stays.
    for (const char* chosen : {"", "ROSTER_SQEL"}) {
        // The page's roster parameter counts only while the choices hold an empty key. The party's
        // six drivers less the player's own give 5, while the roster already chosen keeps its own
        // 2.
        choices.roster = ZUN::CObjectId(chosen);
        OpponentSelectionController other(nullptr, &registry, &flow, &owner);
        Widgets::NamedParameters params;
        params.Set(OpponentSelectionController::kRosterParameter, ZUN::GVariant::FromText("ROSTER_PARTY"));
        other.SetParameters(&params);
        other.OnActivate();
        EXPECT_TRUE(choices.roster.EqualsName(*chosen ? chosen : "ROSTER_PARTY")) << chosen;
        EXPECT_EQ(other.GetDrivers().Count(), *chosen ? 2u : 5u) << chosen;
        // The parameters are declared after the page and so are destroyed first; the page is given
        // null while they still exist.
        other.SetParameters(nullptr);
    }
}

TEST_F(WhoDrivesPages, AnUnknownOpponentIsStillPickedAndAnEmptyListShowsNoCar)
{
    Scene scene;
    owner.RegisterModule(&scene);
    choices.drivers[0] = ZUN::CObjectId("PILOT_AUBERT");
    OpponentSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    // The page filled its list on activation, so it still has cards to pick although no driver can
    // be looked up any more.
    DB::DestroyDatabase(); // every driver is unknown now
    page.HandleEvent("MenuBarItemSelected", Index(0));
    // The store was asked once and refused the unknown driver, so the opponent stays empty, yet
    // the label is sent: unlike the driver page, this page does not wait for a yes.
    EXPECT_EQ(choices.opponentCalls, 1);
    EXPECT_TRUE(choices.opponent.IsEmpty());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"OPPONENT_SELECTED"});
    page.HandleEvent("UPDATE_SELECTED_BUTTON", Index(1));
    EXPECT_EQ(scene.extraCount, 1u) << "the opponent page hands a single extra entry";

    // Loaded again because the rest of the test and TearDown expect a database to be there.
    DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
    choices.roster = ZUN::CObjectId("NO_SUCH_ROSTER");
    OpponentSelectionController empty(nullptr, &registry, &flow, &owner);
    empty.OnActivate();
    EXPECT_EQ(empty.GetDrivers().Count(), 0u);
    empty.HandleEvent("VIEW_DISPLAYED", {});
    empty.HandleEvent("MenuBarItemSelected", Index(0));
    ASSERT_EQ(scene.shownDrivers.size(), 5u);
    for (const ZUN::CObjectId& shown : scene.shownDrivers) EXPECT_TRUE(shown.IsEmpty());
    // Still the one label from the first page: index 0 is already past the end of an empty list,
    // so that pick is dropped.
    EXPECT_EQ(flow.labels.size(), 1u);
}

TEST_F(WhoDrivesPages, TheRallyLengthStoresTheRallysFirstStages)
{
    const DB::Rally* rally = DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"));
    ASSERT_NE(rally, nullptr);
    const size_t held = rally->m_aStage.Count();
    choices.rally = rally->GetId();
    for (int32_t index = 0; index < 5; ++index) {
        flow.labels.clear();
        RallyDurationController page(nullptr, &registry, &flow, &owner);
        ASSERT_EQ(page.GetDurations().RallyDuration.Count(), 5u);
        // The lengths on offer run from 2 to 6 stages, so button 0 means two stages.
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(page.GetDurations().RallyDuration[i].Value, int32_t(i + 2));
        EXPECT_TRUE(page.GetRally().Key.IsEqual(rally->GetId()));
        page.HandleEvent("MenuBarItemSelected", Index(index));
        EXPECT_EQ(page.GetRallyDuration(), index);
        // The stages come from the start of the rally, index + 2 of them at most. For a rally
        // holding three, button 0 stores two and button 4, which asks for six, stores three.
        const size_t expected = std::min<size_t>(size_t(index + 2), held);
        ASSERT_EQ(choices.stages.size(), expected) << index;
        for (size_t i = 0; i < expected; ++i) EXPECT_TRUE(choices.stages[i].IsEqual(rally->m_aStage[i])) << index;
        EXPECT_EQ(flow.labels, std::vector<std::string>{"DURATION_SELECTED"});
    }

    // No rally chosen: an empty card, nothing stored, the label all the same.
    choices.rally = ZUN::CObjectId();
    // Reset so that the zero checked below speaks of this page alone and not of the five before
    // it.
    choices.stageCalls = 0;
    flow.labels.clear();
    RallyDurationController none(nullptr, &registry, &flow, &owner);
    EXPECT_EQ(none.GetDurations().RallyDuration.Count(), 5u);
    EXPECT_TRUE(none.GetRally().Key.IsEmpty());
    none.HandleEvent("MenuBarItemSelected", Index(2));
    EXPECT_EQ(choices.stageCalls, 0);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"DURATION_SELECTED"});
}

// The ghost slots as a test sets them: which slot holds a ghost and which one runs.
class Ghosts : public IPhantomModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"WhoDrivesTestGhosts", &IPhantomModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetGhostData(GameData::GhostStore*) override {}
    void SetResultsTarget(GameData::GhostStore*, int32_t) override {}
    void SetResultsMode(int32_t) override {}
    // Only recorded: active does not follow a selection, so a test sets by hand which slot counts
    // as running.
    void SelectGhost(uint32_t slot, bool shown) override { selected.emplace_back(slot, shown); }
    void HideGhosts() override { ++hidden; }
    void StoreRun(int32_t) override {}
    bool HasSecondGhost() override { return slots[1].m_bUsed; }
    bool HasRecording(int32_t) const override { return false; }
    const GameData::PhantomDataSlots::Header* GetGhost(int32_t slot) const override
    {
        // An unused slot within range still gives a header, so a page must look at m_bUsed and
        // cannot take a non-null answer for a ghost.
        return slot >= 0 && slot < 2 ? &slots[slot] : nullptr;
    }
    const std::vector<uint8_t>* GetRecording(int32_t) const override { return nullptr; }
    uint32_t FirstVisibleSlot() const override { return active; }
    void SetSecondGhostTime(uint32_t, uint32_t) override {}
    void AddLoadedGhost(const GameData::PhantomDataSlots::Header&, const std::vector<uint8_t>&, int32_t) override {}
    void ClearSlots() override {}
    // Makes a slot count as holding a ghost. The car is one the sample database holds.
    void Store(int32_t slot, float seconds)
    {
        slots[slot].m_bUsed = true;
        slots[slot].VehicleResults.fRaceTime = seconds;
        slots[slot].VehicleHash = ZUN::CObjectId("CAR_ARDENA_A1");
    }
    GameData::PhantomDataSlots::Header slots[2];
    uint32_t active = IPhantomModule::kNoSlot;
    std::vector<std::pair<uint32_t, bool>> selected;
    int32_t hidden = 0;
};

// Answers the same time for whatever track is asked, so the upload test can set the time to beat
// without knowing the key the page uses.
class TrackTimes : public IPlayerCustomDataModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"WhoDrivesTestTrackTimes", &IPlayerCustomDataModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    float GetTrackTime(const ZUN::CObjectId&) const override { return stored; }
    float stored = 3600.0f;
};

TEST_F(WhoDrivesPages, TheGhostPageFocusesTheGhostThatCountsAndOnlyAGhostCanBeChosen)
{
    Ghosts ghosts;
    owner.RegisterModule(&ghosts);
    // Focus 0 is "none", 1 the own ghost and 2 the downloaded one. With the last choice asked for,
    // the focus is the active slot plus one, and slot 7, which does not exist, falls back to 0.
    // Otherwise the first slot holding a ghost wins, so the own one goes before the downloaded
    // one.
    const struct {
        bool own, downloaded;
        uint32_t active;
        bool lastChoice;
        int32_t focus;
    } cases[] = {{false, false, IPhantomModule::kNoSlot, true, 0}, {true, true, 1, true, 2}, {true, false, 0, true, 1},
                 {false, true, IPhantomModule::kNoSlot, false, 2}, {true, true, IPhantomModule::kNoSlot, false, 1},
                 {false, false, 0, false, 0}, {true, true, 7, true, 0}};
    for (const auto& c : cases) {
        // A fresh value is assigned into the same object, so the address registered with the owner
        // stays good from case to case.
        ghosts = Ghosts();
        if (c.own) ghosts.Store(0, 100.0f);
        if (c.downloaded) ghosts.Store(1, 90.0f);
        ghosts.active = c.active;
        GhostSelectionController page(nullptr, &registry, &flow, &owner);
        Widgets::NamedParameters params;
        // Set only when true, so the other cases test a page whose parameter is missing.
        if (c.lastChoice) params.Set("FocusOnLastChoice", ZUN::GVariant::FromBool(true));
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.GetInitialFocus(), c.focus) << c.own << c.downloaded << " " << c.active << c.lastChoice;
        EXPECT_EQ(page.GetCurrentSelection(), c.focus);
        page.SetParameters(nullptr);
    }

    // The last choice, once the own ghost ran and then none: the focus goes back to "none".
    {
        ghosts = Ghosts();
        ghosts.Store(0, 100.0f);
        ghosts.active = 0;
        GhostSelectionController page(nullptr, &registry, &flow, &owner);
        Widgets::NamedParameters params;
        params.Set("FocusOnLastChoice", ZUN::GVariant::FromBool(true));
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.GetInitialFocus(), 1);
        ghosts.active = IPhantomModule::kNoSlot;
        // The same page is activated a second time: the focus is worked out anew on each
        // activation, and the own ghost still being stored does not hold it at 1.
        page.OnActivate();
        EXPECT_EQ(page.GetInitialFocus(), 0);
        page.SetParameters(nullptr);
    }

    ghosts = Ghosts();
    ghosts.Store(1, 90.0f);
    GhostSelectionController page(nullptr, &registry, &flow, &owner);
    flow.labels.clear();
    // Index 1 means slot 0, which is empty here; only slot 1 was filled.
    page.HandleEvent("MenuBarItemSelected", Index(1));
    EXPECT_TRUE(flow.labels.empty()) << "an empty slot is no ghost to run with";
    EXPECT_TRUE(ghosts.selected.empty());
    page.HandleEvent("MenuBarItemSelected", Index(2));
    ASSERT_EQ(ghosts.selected.size(), 1u);
    // The slot is the button's index less one, so button 2 selects slot 1, and it is selected as
    // shown.
    EXPECT_EQ(ghosts.selected[0], std::make_pair(1u, true));
    for (int32_t i = 0; i < 2; ++i) page.HandleEvent("MenuBarItemSelected", Index(0));
    // Choosing "none" hides the ghosts each time it is pressed, even when they are hidden already,
    // and each press moves the flow on.
    EXPECT_EQ(ghosts.hidden, 2);
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"GHOST_SELECTED", "GHOST_SELECTED", "GHOST_SELECTED"}));
}

TEST_F(WhoDrivesPages, TheUploadIsOfferedForAGhostThatBeatsTheStoredTimeAndAsksItsDialog)
{
    // The offer needs a stored ghost strictly faster than the track time: 100.0 against 100.0 is
    // not enough, while 100.002 is beaten. The dialog looks at the ghost's time alone: 479.9
    // seconds still asks to confirm and 480.0 is too slow.
    const struct {
        bool stored;
        float ghost;
        float track;
        bool offered;
        const char* dialog;
    } cases[] = {{true, 100.0f, 3600.0f, true, "UPLOAD_CONFIRM"},  {true, 100.0f, 100.0f, false, "UPLOAD_CONFIRM"},
                 {true, 100.0f, 100.002f, true, "UPLOAD_CONFIRM"}, {true, 479.9f, 3600.0f, true, "UPLOAD_CONFIRM"},
                 {true, 480.0f, 3600.0f, true, "UPLOAD_TOO_SLOW"}, {false, 0.0f, 3600.0f, false, "UPLOAD_CONFIRM"}};
    Ghosts ghosts;
    TrackTimes times;
    owner.RegisterModule(&ghosts);
    owner.RegisterModule(&times);
    for (const auto& c : cases) {
        ghosts = Ghosts();
        if (c.stored) ghosts.Store(0, c.ghost);
        // Set before the page is made, because the offer is read straight after construction, with
        // no activation in between.
        times.stored = c.track;
        GhostSelectionController page(nullptr, &registry, &flow, &owner);
        EXPECT_EQ(page.IsUploadOffered(), c.offered) << c.ghost << " " << c.track;
        EXPECT_STREQ(GhostUploadOffer::DialogFor(page.GetGhosts()), c.dialog) << c.ghost;
    }
    // An empty list differs from a list whose slots are unused: the latter still named a dialog
    // above, while this one gives null.
    DataView::PhantomDataList none;
    EXPECT_EQ(GhostUploadOffer::DialogFor(none), nullptr);
    // Starts as true so that a Decide that wrote false would be noticed.
    bool show = true;
    EXPECT_FALSE(GhostUploadOffer::Decide(none, &times, &choices, show));
    EXPECT_TRUE(show) << "nothing to compare leaves the offer as it was";
}

} // namespace WhoDrivesTest
