// The career shop's order of its goods and its buy pages over the sample database and a new
// career: the list on sale, the purchase asked for only when it can be made, the purchase
// itself, the way out saving after a purchase, and a locked item naming what unlocks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fsm/LayerMessage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/FindListScrollStart.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/career/tests/ShopProviderFakes.h"
#include "game/careerpages/CareerColourSwatch.h"
#include "game/careerpages/CareerShopCarController.h"
#include "game/careerpages/CareerShopCarMainController.h"
#include "game/careerpages/CareerShopCatalogue.h"
#include "game/careerpages/CareerShopCatalogueController.h"
#include "game/careerpages/CareerShopColorController.h"
#include "game/careerpages/CareerShopColorMainController.h"
#include "game/careerpages/CareerShopItems.h"
#include "game/careerpages/CareerShopLiveryController.h"
#include "game/careerpages/CareerShopLiveryMainController.h"
#include "game/careerpages/CareerShopMainController.h"
#include "game/dataviews/CareerShopCarDataView.h"
#include "game/dataviews/CareerShopColorDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/careerpages/tests/NavBarConfirm.h"
#include "game/career/CareerTutorialModule.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/Publisher.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/DynamicMenuBarTransformedPlayerImageDataView.h"
#include "libs/widget/NavBarDataView.h"

namespace career_shop_pages_test {

using ZUN::CObjectId;

// Four ids in ascending order of their 64-bit values.
std::vector<CObjectId> AscendingIds(std::vector<CObjectId> ids)
{
    std::sort(ids.begin(), ids.end(), [](const CObjectId& a, const CObjectId& b) { return a.Get64() < b.Get64(); });
    return ids;
}

TEST(CareerShopOrder, OwnedThenUnlockedThenNewThenTheRestEachByIdWithTheCursorOnTheFirstToBuy)
{
    careertest::ShopOwnership ownership;
    careertest::ShopAvailability availability;
    const std::vector<CObjectId> ids =
        AscendingIds({CObjectId("SHOP_ITEM_ONE"), CObjectId("SHOP_ITEM_TWO"), CObjectId("SHOP_ITEM_THREE"),
                      CObjectId("SHOP_ITEM_FOUR"), CObjectId("SHOP_ITEM_FIVE"), CObjectId("SHOP_ITEM_SIX")});
    const int32_t buy = ICareerBuyableItemsModule::kCar;
    const int32_t unlock = ICareerUnlockableItemsModule::kCar;
    // The owned ones take the two highest ids, the locked one the lowest: only the groups
    // can put them first and last.
    const CObjectId a = ids[4], b = ids[5], c = ids[2], d = ids[0];
    for (const CObjectId& id : {a, b}) ownership.owned.insert({buy, id.Get64()});
    for (const CObjectId& id : {a, b, c}) availability.unlocked.insert({unlock, id.Get64()});
    const CareerShopItems::Order order{buy, unlock, &ownership, &availability};
    std::vector<CObjectId> items = {d, c, b, a};
    std::stable_sort(items.begin(), items.end(),
                     [&](const CObjectId& x, const CObjectId& y) { return CareerShopItems::CompareShopItems(order, x, y); });
    EXPECT_EQ(items, (std::vector<CObjectId>{a, b, c, d}));
    EXPECT_EQ(FindListScrollStart(items, &ownership, &availability, buy, unlock), 2) << "the cursor on C";
    EXPECT_FALSE(CareerShopItems::CompareShopItems(order, c, c));

    // An item unlocked and new sorts with the unlocked ones, by id; one new but not unlocked
    // goes after every unlocked item and before the other locked ones, either way round.
    const CObjectId unlockedNew = ids[3], newLocked = ids[1];
    availability.unlocked.insert({unlock, unlockedNew.Get64()});
    availability.fresh.insert({unlock, unlockedNew.Get64()});
    availability.fresh.insert({unlock, newLocked.Get64()});
    const struct {
        CObjectId first, second;
        bool before;
    } cases[] = {{c, unlockedNew, true},   {unlockedNew, c, false}, {unlockedNew, newLocked, true},
                 {newLocked, unlockedNew, false}, {newLocked, d, true}, {d, newLocked, false},
                 {b, newLocked, true},    {newLocked, b, false}};
    for (const auto& k : cases)
        EXPECT_EQ(CareerShopItems::CompareShopItems(order, k.first, k.second), k.before)
            << k.first.Get64() << " before " << k.second.Get64();
}

// The catalogue's neighbour pages: forward past the end is the first; backward before the
// first stays there for cars and is the last for colours and liveries; nothing for an empty
// list or an index outside it. The buy pages turn forward to a later row, and the colour and
// livery pages forward from the last row to the first, backward from the first to the last.
TEST(CareerShopCatalogueSteps, NeighboursAndDirections)
{
    using G = CareerShopItems::Goods;
    const struct {
        G goods;
        bool forward;
        uint32_t index;
        size_t count;
        uint32_t neighbour;
    } steps[] = {{G::kCars, false, 0, 4, 0},     {G::kColors, false, 0, 4, 3},  {G::kLiveries, false, 0, 2, 1},
                 {G::kCars, true, 3, 4, 0},      {G::kColors, true, 3, 4, 0},   {G::kCars, true, 1, 4, 2},
                 {G::kColors, false, 2, 4, 1},   {G::kColors, true, 0, 0, 0},   {G::kCars, false, 0, 0, 0},
                 {G::kColors, false, 7, 4, 0}};
    for (const auto& c : steps)
        EXPECT_EQ(CareerShopCatalogue::Neighbour(c.goods, c.forward, c.index, c.count), c.neighbour)
            << int(c.goods) << " " << c.forward << " " << c.index << " of " << c.count;
    const struct {
        G goods;
        int32_t from, to;
        bool forward;
    } moves[] = {{G::kColors, 0, 3, false}, {G::kColors, 3, 0, true}, {G::kLiveries, 0, 3, false},
                 {G::kCars, 0, 3, true},    {G::kCars, 3, 0, false},  {G::kColors, 1, 2, true}, {G::kColors, 2, 1, false}};
    for (const auto& m : moves)
        EXPECT_EQ(CareerShopBuyController::IsForwardMove(m.goods, m.from, m.to, 4), m.forward)
            << int(m.goods) << " " << m.from << " to " << m.to;

    CareerShopCatalogue catalogue(G::kColors);
    catalogue.Init(3, 4);
    EXPECT_EQ(catalogue.GetCurrentIndex(), 3u);
    EXPECT_EQ(catalogue.GetIncomingIndex(), 0u) << "item 0 after the last";
    catalogue.Init(9, 4);
    EXPECT_EQ(catalogue.GetCurrentIndex(), 0u);
    EXPECT_EQ(catalogue.GetIncomingIndex(), 1u);
}

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarPlayerImageDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarTransformedPlayerImageDataView::ClassId()))
            return &colours;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &hub;
        if (classId.IsEqual(DataView::CareerShopCarDataView::ClassId())) return &carCatalogue;
        if (classId.IsEqual(DataView::CareerShopColorDataView::ClassId())) return &colourCatalogue;
        return nullptr;
    }
    Widgets::DataView::DynamicMenuBarPlayerImageDataView bar;
    Widgets::DataView::DynamicMenuBarTransformedPlayerImageDataView colours;
    Widgets::DataView::NavBarDataView nav;
    Widgets::DataView::DynamicMenuBarNewDataView hub;
    DataView::CareerShopCarDataView carCatalogue;
    DataView::CareerShopColorDataView colourCatalogue;
};

class CareerShopPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        buyable = career->GetModule<ICareerBuyableItemsModule>();
        unlockable = career->GetModule<ICareerUnlockableItemsModule>();
        ASSERT_NE(buyable, nullptr);
        ASSERT_NE(unlockable, nullptr);
        FrontEnd::FillButtonList(views.nav.Buttons, CObjectId("NavBarMain"));
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    int32_t& Money() { return career->GetConfig().PlayerState.Money; }
    // The catalogue beside the buy page, as the screen's layers put it: activated first, then
    // found by the page under its class name.
    static void Beside(CareerShopBuyController& page, CareerShopCatalogueController& catalogue)
    {
        catalogue.OnActivate();
        page.RegisterController(catalogue.GetTypeDescriptor()->GetId(), &catalogue);
        page.OnActivate();
    }
    void Send(CareerShopBuyController& page, const char* event, int32_t value = 0)
    {
        page.HandleAction(event, ZUN::GVariant::FromInt(value), CObjectId());
    }

    SampleCareerDatabase database;
    Views views;
    std::unique_ptr<CareerMacroController> career;
    ICareerBuyableItemsModule* buyable = nullptr;
    ICareerUnlockableItemsModule* unlockable = nullptr;
    const CObjectId kOnSale{"CAREER_CAR_S2"};
};

// The team cars are not sold: the page lists the one car no team drives, as the shop's list
// fill makes its row (its action, no sold-out mark, available), with the confirm shown.
TEST_F(CareerShopPages, TheCarPageSellsTheCarsNoTeamDrives)
{
    RecordingFlow flow;
    CareerShopCarMainController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_EQ(page.GetItems(), std::vector<CObjectId>{kOnSale});
    ASSERT_EQ(views.bar.Buttons.GetCount(), 1u);
    const auto& button = views.bar.Buttons.Row(0);
    EXPECT_STREQ(button.Response.Get(), "PROCEED");
    EXPECT_EQ(button.PlayerImage.Get(), nullptr);
    EXPECT_EQ(button.State.Get(), CXR_ZOMultiStateObject::kDefault);
    EXPECT_EQ(views.bar.CurrentFocus.Get(), 0);
    EXPECT_TRUE(NavBarConfirmVisible(views.nav));
}

// The question is asked only for a car that is not owned and that the money covers.
TEST_F(CareerShopPages, ThePurchaseIsAskedOnlyWhenItCanBeMade)
{
    const int32_t price = DB::FindCareerVehicle(kOnSale)->m_iPrize;
    const struct {
        const char* name;
        int32_t money;
        bool ownedBefore;
        bool asked;
    } cases[] = {{"affordable", price, false, true}, {"too dear", price - 1, false, false}, {"owned", price * 2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        career = CareerMacroController::Create();
        buyable = career->GetModule<ICareerBuyableItemsModule>();
        Money() = c.money + (c.ownedBefore ? price : 0);
        if (c.ownedBefore) ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kCar, kOnSale));
        RecordingFlow flow;
        CareerShopCarMainController page(nullptr, nullptr, &flow, career.get());
        page.OnActivate();
        EXPECT_EQ(NavBarConfirmVisible(views.nav), c.asked);
        Send(page, "CONFIRM");
        Send(page, "MenuBarItemSelected");
        EXPECT_EQ(flow.labels, c.asked ? std::vector<std::string>(2, "ConfirmBuyDialog") : std::vector<std::string>{});
    }
}

// The yes buys the car once: the price goes, the row shows it sold and keeps its action, and
// the way out saves; a page that bought nothing (or was refused) just goes back.
TEST_F(CareerShopPages, TheYesBuysOnceAndTheWayOutSavesOnlyAfterAPurchase)
{
    const int32_t price = DB::FindCareerVehicle(kOnSale)->m_iPrize;
    for (bool enough : {true, false}) {
        SCOPED_TRACE(enough);
        career = CareerMacroController::Create();
        buyable = career->GetModule<ICareerBuyableItemsModule>();
        Money() = enough ? price + 500 : price - 1;
        RecordingFlow flow;
        CareerShopCarMainController page(nullptr, nullptr, &flow, career.get());
        page.OnActivate();
        Send(page, "CONFIRM_BUY");
        Send(page, "CONFIRM_BUY");
        EXPECT_EQ(buyable->IsBought(ICareerBuyableItemsModule::kCar, kOnSale), enough);
        EXPECT_EQ(Money(), enough ? 500 : price - 1);
        EXPECT_EQ(page.HasBought(), enough);
        const auto& button = views.bar.Buttons.Row(0);
        EXPECT_EQ(button.PlayerImage.Get() != nullptr && std::string(button.PlayerImage.Get()) == "icon_sold_out", enough);
        EXPECT_STREQ(button.Response.Get(), "PROCEED");
        EXPECT_FALSE(NavBarConfirmVisible(views.nav));
        Send(page, "LEAVE_SHOP");
        EXPECT_EQ(flow.labels, std::vector<std::string>{enough ? "SHOP_SAVE" : "BACK"});
    }
}

// A colour the reputation has not reached asks for nothing and names the reputation level it
// needs, on its row and in the bottom bar once focused; the colours the player owns are
// listed first.
TEST_F(CareerShopPages, ALockedColourNamesTheReputationItNeeds)
{
    const CObjectId silver("COLOR_SILVER");
    ASSERT_FALSE(unlockable->IsItemUnlocked(ICareerUnlockableItemsModule::kColor, silver));
    RecordingFlow flow;
    CareerShopColorMainController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    const std::vector<CObjectId>& items = page.GetItems();
    ASSERT_EQ(items.size(), DB::GetCareerColorCount());
    const auto at = std::find(items.begin(), items.end(), silver);
    ASSERT_NE(at, items.end());
    const int32_t row = int32_t(at - items.begin());
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_FALSE(!buyable->IsBought(0, items[i - 1]) && buyable->IsBought(0, items[i])) << "owned first, row " << i;
    const auto& button = views.colours.Buttons.Row(size_t(row));
    EXPECT_EQ(button.State.Get(), CXR_ZOMultiStateObject::kLocked);
    const TextLib::TextEntry& expected = button.LongDescription.Get();
    EXPECT_TRUE(expected.HasId(CObjectId("CAREER_UNLOCK_REPUTATION")));
    const TextLib::TextEntryParam* level = expected.FindParam(u"REQ_REPUTATION");
    ASSERT_NE(level, nullptr);
    std::string shown;
    for (char16_t ch : level->text) shown += char(ch);
    EXPECT_EQ(shown, std::to_string(DB::GetCareerReputationLevel(DB::FindCareerColor(silver)->m_iMinimumReputation)));
    Send(page, "UPDATE_SELECTED_BUTTON", row);
    EXPECT_EQ(page.GetFocus(), row);
    EXPECT_EQ(views.nav.Description.Get(), expected);
    ASSERT_NE(views.nav.Description.Get().FindParam(u"REQ_REPUTATION"), nullptr) << "the bottom bar names the level";
    EXPECT_TRUE(*views.nav.Description.Get().FindParam(u"REQ_REPUTATION") == *level);
    EXPECT_FALSE(NavBarConfirmVisible(views.nav));
    Send(page, "CONFIRM");
    EXPECT_TRUE(flow.labels.empty());
    // A row past the list moves nothing.
    Send(page, "UPDATE_SELECTED_BUTTON", int32_t(items.size()));
    EXPECT_EQ(page.GetFocus(), row);
    // A press on a free colour's row alone focuses it and asks for it.
    const auto white = std::find(items.begin(), items.end(), CObjectId("COLOR_WHITE"));
    ASSERT_NE(white, items.end());
    Send(page, "MenuBarItemSelected", int32_t(white - items.begin()));
    EXPECT_EQ(page.GetFocus(), int32_t(white - items.begin()));
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ConfirmBuyDialog"});
}

// The shop's entry lists the page's shops, the cars' entry marked while a car is new and
// the liveries' and colours' not; the bottom bar describes the focused entry, and a press
// leads to its shop unless the entry is locked.
TEST_F(CareerShopPages, TheEntryLeadsToEachShopAndMarksTheOnesWithSomethingNew)
{
    career->GetConfig().VehiclesState.Set(GameData::CareerIds::kNew, int32_t(DB::GetCareerVehicleIndex(kOnSale)), true);
    unlockable->RecomputeNewFlags();
    ASSERT_TRUE(unlockable->GetNewFlag(ICareerUnlockableItemsModule::kCar));
    ASSERT_FALSE(unlockable->GetNewFlag(ICareerUnlockableItemsModule::kLivery));
    RecordingFlow flow;
    Widgets::NamedParameters params;
    params.Set("DynMenuBarButtonList", ZUN::GVariant::FromText("CareerShopMenu"));
    CareerShopMainController page(nullptr, nullptr, &flow, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    ASSERT_EQ(views.hub.Buttons.GetCount(), 3u);
    EXPECT_TRUE(views.hub.Buttons.Row(0).NewObjectVisible.Get());
    EXPECT_FALSE(views.hub.Buttons.Row(1).NewObjectVisible.Get());
    EXPECT_EQ(views.nav.Description.Get(), views.hub.Buttons.Row(0).Description.Get());
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), CObjectId());
    EXPECT_EQ(page.GetFocusedButton(), 2);
    EXPECT_EQ(views.nav.Description.Get(), views.hub.Buttons.Row(2).Description.Get());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    views.hub.Buttons.Row(1).State.Set(CXR_ZOMultiStateObject::kLocked);
    for (int32_t entry : {0, 1, 3}) page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(entry), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"SHOP_COLORS", "SHOP_CARS"}));
}

// On the colour page a move from the first colour to the last turns the catalogue beside
// backward: the incoming page shows the last colour and the turn's end puts it on view; a
// locked colour's page names what unlocks it and hides its price.
TEST_F(CareerShopPages, TheColourCatalogueTurnsFromTheFirstColourBackToTheLast)
{
    RecordingFlow flow;
    CareerShopColorMainController page(nullptr, nullptr, &flow, career.get());
    CareerShopColorController catalogue(nullptr, nullptr, &flow, career.get());
    Beside(page, catalogue);
    const std::vector<CObjectId>& items = page.GetItems();
    ASSERT_GE(items.size(), 3u);
    ASSERT_EQ(catalogue.GetItems(), items) << "an index means the same colour on both";
    ASSERT_EQ(page.GetFocus(), 0);
    auto name = [](const CObjectId& id) { return DB::FindCareerColor(id)->m_Name; };
    const auto& first = views.colourCatalogue.MovInfo1.GetRecord();
    const auto& second = views.colourCatalogue.MovInfo2.GetRecord();
    EXPECT_EQ(first.ColorName.Get(), name(items[0]));
    EXPECT_EQ(second.ColorName.Get(), name(items[1]));
    EXPECT_FALSE(second.MovVisibility.Get());
    const int32_t last = int32_t(items.size()) - 1;
    Send(page, "UPDATE_SELECTED_BUTTON", last);
    EXPECT_TRUE(second.MovVisibility.Get());
    EXPECT_EQ(second.ColorName.Get(), name(items[size_t(last)]));
    EXPECT_EQ(first.ColorName.Get(), name(items[0]));
    Send(page, "FRM_switch_rew");
    EXPECT_TRUE(second.MovVisibility.Get()) << "the turn's end is the catalogue's";
    catalogue.HandleAction("FRM_switch_rew", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_EQ(first.ColorName.Get(), name(items[size_t(last)]));
    EXPECT_FALSE(second.MovVisibility.Get());
    const TextLib::TextEntryParam* number = first.NumOfPage.Get().FindParam(u"num");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(std::string(number->text.begin(), number->text.end()), std::to_string(items.size()));
    const bool locked = !unlockable->IsItemUnlocked(ICareerUnlockableItemsModule::kColor, items[size_t(last)]);
    ASSERT_TRUE(locked) << "the shop lists the locked colours last";
    EXPECT_TRUE(first.IsLocked.Get());
    EXPECT_FALSE(first.ShowPrice.Get());
    EXPECT_EQ(first.UnlockCondition.Get(), views.colours.Buttons.Row(size_t(last)).LongDescription.Get())
        << "the row's unlock text";
}

// Each catalogue answers its own two actions under its class name: init shows one page,
// scroll turns the second one in.
TEST_F(CareerShopPages, EachCatalogueOffersItsOwnActions)
{
    RecordingFlow flow;
    CareerShopCarController cars(nullptr, nullptr, &flow, career.get());
    CareerShopColorController colours(nullptr, nullptr, &flow, career.get());
    CareerShopLiveryController liveries(nullptr, nullptr, &flow, career.get());
    const struct {
        const CareerShopCatalogueController* catalogue;
        const char* provider;
        const char* init;
        const char* scroll;
    } cases[] = {{&cars, "CareerShopCarController", "CarShopInit", "CarShopScroll"},
                 {&colours, "CareerShopColorController", "ColorShopInit", "ColorShopScroll"},
                 {&liveries, "CareerShopLiveryController", "LiveryShopInit", "LiveryShopScroll"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        EXPECT_TRUE(c.catalogue->GetTypeDescriptor()->GetId().IsEqual(CObjectId(c.provider)));
        EXPECT_STREQ(CareerShopCatalogueController::GetProviderName(c.catalogue->GetGoods()), c.provider);
        const CareerShopCatalogueController* all[] = {&cars, &colours, &liveries};
        for (const CareerShopCatalogueController* other : all) {
            const bool own = other == c.catalogue;
            EXPECT_EQ(bool(other->GetParameterById(CObjectId(c.init)).run), own) << c.init;
            EXPECT_EQ(bool(other->GetParameterById(CObjectId(c.scroll)).run), own) << c.scroll;
        }
        // The init action shows one page, the scroll action turns one in.
        c.catalogue->GetParameterById(CObjectId(c.init))({ZUN::GVariant::FromInt(0)});
        EXPECT_FALSE(c.catalogue->GetCatalogue().IsSecondPageShown()) << c.init;
        c.catalogue->GetParameterById(CObjectId(c.scroll))({ZUN::GVariant::FromBool(true), ZUN::GVariant::FromInt(0)});
        EXPECT_TRUE(c.catalogue->GetCatalogue().IsSecondPageShown()) << c.scroll;
        c.catalogue->GetParameterById(CObjectId(c.init))({ZUN::GVariant::FromInt(0)});
        EXPECT_TRUE(c.catalogue->GetCatalogue().IsSecondPageShown()) << "the turn ends only with the clip";
    }
}

// A buy page without a catalogue beside it moves, buys and leaves all the same, and fills no
// catalogue page.
TEST_F(CareerShopPages, ABuyPageWorksWithoutACatalogue)
{
    RecordingFlow flow;
    CareerShopColorMainController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_GE(page.GetItems().size(), 2u);
    Send(page, "UPDATE_SELECTED_BUTTON", 1);
    EXPECT_EQ(page.GetFocus(), 1);
    EXPECT_EQ(views.colourCatalogue.MovInfo1.GetRecord().NumOfPage.Get().FindParam(u"num"), nullptr)
        << "no catalogue page filled";
    EXPECT_FALSE(views.colourCatalogue.MovInfo2.GetRecord().MovVisibility.Get());
    Send(page, "CONFIRM_BUY");
    EXPECT_TRUE(page.HasBought());
    EXPECT_TRUE(buyable->IsBought(ICareerBuyableItemsModule::kColor, page.GetItems()[1]));
    Send(page, "LEAVE_SHOP");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SHOP_SAVE"});
}

// The catalogue's pictures are its items' in list order; the window keeps the one on view
// and one on each side, following the item on view; without a page no turn is played.
TEST_F(CareerShopPages, TheCatalogueLoadsThePicturesRoundTheItemOnView)
{
    RecordingFlow flow;
    CareerShopColorMainController page(nullptr, nullptr, &flow, career.get());
    CareerShopColorController catalogue(nullptr, nullptr, &flow, career.get());
    Beside(page, catalogue);
    const std::vector<CObjectId>& items = catalogue.GetItems();
    ASSERT_GE(items.size(), 4u);
    ASSERT_EQ(catalogue.GetPictures().size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(catalogue.GetPictures()[i], DB::FindCareerColor(items[i])->m_szIcon) << i;
    const SlidingWindow& window = catalogue.GetWindow();
    EXPECT_EQ(window.GetItemCount(), items.size());
    EXPECT_TRUE(window.IsCovered(0) && window.IsCovered(1));
    EXPECT_FALSE(window.IsCovered(3));
    for (int32_t to : {1, 2, 3}) {
        SCOPED_TRACE(to);
        Send(page, "UPDATE_SELECTED_BUTTON", to);
        catalogue.HandleAction("FRM_switch_ffw", ZUN::GVariant::FromInt(0), CObjectId());
        EXPECT_EQ(catalogue.GetCatalogue().GetCurrentIndex(), uint32_t(to));
        EXPECT_TRUE(window.IsCovered(to - 1)) << "one kept behind";
        EXPECT_TRUE(window.IsCovered(to));
        if (size_t(to + 1) < items.size()) EXPECT_TRUE(window.IsCovered(to + 1)) << "one ahead";
        if (to >= 2) EXPECT_FALSE(window.IsCovered(to - 2)) << "the others released";
    }
    EXPECT_EQ(catalogue.GetTurnsStarted(), 0u) << "no page to play the turn on";
}

struct Heard : LayerMessageObserver {
    std::vector<CObjectId> messages;
    void OnLayerMessage(const LayerMessage& m) override { messages.push_back(m.message); }
};

// Each colour on sale shows its swatch, in the shop's order; each focus move tells the other
// pages of the screen, a row past the list does not. The car page shows no swatches.
TEST_F(CareerShopPages, TheColourPageShowsSwatchesAndTellsEachFocusMove)
{
    RecordingFlow flow;
    CareerShopColorMainController page(nullptr, nullptr, &flow, career.get());
    Heard heard;
    SubscriberHelper<LayerMessageObserver> link{&heard};
    link.SetPublisher(&page.GetPublisher());
    page.OnActivate();
    const std::vector<CObjectId>& items = page.GetItems();
    ASSERT_GE(items.size(), 2u);
    ASSERT_EQ(views.colours.Images.GetCount(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& entry = views.colours.Images.Row(i);
        EXPECT_EQ(entry.Images.GetCount(), 0u) << "a colour, no picture";
        ASSERT_TRUE(entry.HasColor.Get());
        EXPECT_EQ(entry.Color.Get(), DB::FindCareerColor(items[i])->GetArgb());
    }
    EXPECT_TRUE(heard.messages.empty()) << "opening moves nothing";
    Send(page, "UPDATE_SELECTED_BUTTON", 1);
    EXPECT_EQ(page.GetFocus(), 1);
    EXPECT_EQ(heard.messages, std::vector<CObjectId>{CObjectId("MENU_BAR_FOCUS_CHANGED")});
    Send(page, "UPDATE_SELECTED_BUTTON", int32_t(items.size()));
    EXPECT_EQ(heard.messages.size(), 1u) << "a row past the list";
    EXPECT_EQ(page.GetFocusNotices(), 1u);

    CareerShopCarMainController cars(nullptr, nullptr, &flow, career.get());
    cars.OnActivate();
    EXPECT_EQ(views.bar.Images.GetCount(), 0u);
}

// The car catalogue shows the car sold once bought: no price, no credits, "sold out"; and a
// step back from the first car stays on it.
TEST_F(CareerShopPages, TheCarCatalogueShowsTheCarSoldAndStaysOnTheFirstCar)
{
    RecordingFlow flow;
    CareerShopCarMainController page(nullptr, nullptr, &flow, career.get());
    CareerShopCarController catalogue(nullptr, nullptr, &flow, career.get());
    Beside(page, catalogue);
    const auto& first = views.carCatalogue.MovInfo1.GetRecord();
    EXPECT_EQ(first.CarName.Get(), DB::FindVehicle(DB::FindCareerVehicle(kOnSale)->m_oVehicleKey)->m_Texts);
    EXPECT_TRUE(first.ShowPrice.Get());
    EXPECT_FALSE(first.NoCredits.Get());
    const TextLib::TextEntry& price = first.Price.Get();
    EXPECT_EQ(std::string(price.GetLiteralText().begin(), price.GetLiteralText().end()),
              std::to_string(DB::FindCareerVehicle(kOnSale)->m_iPrize));
    Send(page, "CONFIRM_BUY");
    ASSERT_TRUE(page.HasBought());
    EXPECT_FALSE(first.ShowPrice.Get());
    EXPECT_TRUE(first.NoCredits.Get());
    EXPECT_TRUE(first.NoCreditsText.Get().HasId(CObjectId("CAREER_SHOP_SOLD_OUT")));
    Send(page, "UPDATE_SELECTED_BUTTON", 0);
    EXPECT_EQ(catalogue.GetCatalogue().GetIncomingIndex(), 0u);
    EXPECT_TRUE(views.carCatalogue.MovInfo2.GetRecord().Visible.Get());
}

// The livery shop's first showing asks for its first-time hint (so a later ask finds it
// shown); the colour shop's does not.
TEST_F(CareerShopPages, OnlyTheLiveryShopShowsTheFirstTimeHint)
{
    for (bool livery : {false, true}) {
        SCOPED_TRACE(livery);
        career = CareerMacroController::Create();
        ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
        ASSERT_NE(tutorial, nullptr);
        RecordingFlow flow;
        std::unique_ptr<CareerShopBuyController> page;
        if (livery) page = std::make_unique<CareerShopLiveryMainController>(nullptr, nullptr, &flow, career.get());
        else page = std::make_unique<CareerShopColorMainController>(nullptr, nullptr, &flow, career.get());
        page->OnActivate();
        Send(*page, "VIEW_DISPLAYED");
        EXPECT_EQ(tutorial->IsFirstTime(CObjectId("FirstTimeShop")), !livery) << "asked only by the livery shop";
        EXPECT_TRUE(flow.labels.empty());
    }
}

// A tutorial that is still running and records the tags it is told.
class TagLog : public CareerTutorialModule {
public:
    TagLog() : CareerTutorialModule(nullptr, nullptr) {}
    bool IsTutorialOver() const override { return false; }
    bool OnTag(const CObjectId& tag) override
    {
        tags.push_back(tag);
        return true;
    }
    std::vector<CObjectId> tags;
};

// Two cars bought in one visit tell the tutorial of the first purchase once.
TEST_F(CareerShopPages, TwoCarsBoughtTellTheTutorialOnce)
{
    dbtest::XmlText doc("ShopCars.xml", "<CareerVehicleList>"
                                        "<CareerVehicle Key=\"CAREER_CAR_S2_EVO\"><VehicleKey>CAR_ARDENA_S2</VehicleKey></CareerVehicle>"
                                        "</CareerVehicleList>");
    ASSERT_NE(doc.Root(), nullptr);
    DB::g_database->m_CareerVehicleList.ReadPackage(doc.Root(), CObjectId("PACK_SHOP_CARS"));
    careertest::ShopOwnership ownership;
    careertest::ShopAvailability availability;
    TagLog tutorial;
    CMacroController owner;
    owner.RegisterModule(&ownership);
    owner.RegisterModule(&availability);
    owner.RegisterModule(&tutorial);
    const CObjectId cars[] = {kOnSale, CObjectId("CAREER_CAR_S2_EVO")};
    for (const CObjectId& car : cars) {
        availability.unlocked.insert({ICareerUnlockableItemsModule::kCar, car.Get64()});
        ownership.affordable.insert({ICareerBuyableItemsModule::kCar, car.Get64()});
    }
    RecordingFlow flow;
    CareerShopCarMainController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    ASSERT_EQ(page.GetItems().size(), 2u);
    Send(page, "CONFIRM_BUY");
    Send(page, "UPDATE_SELECTED_BUTTON", page.GetFocus() == 0 ? 1 : 0);
    Send(page, "CONFIRM_BUY");
    for (const CObjectId& car : cars) EXPECT_TRUE(ownership.IsBought(ICareerBuyableItemsModule::kCar, car));
    EXPECT_EQ(tutorial.tags, std::vector<CObjectId>{CObjectId("TUTORIAL_FIRST_CAR_BUY")});
}

// The page's focus is the menu bar's "CurrentFocus", shared with the bar: the bar moving it
// (the player's cursor) is what the page asks about and buys, and the page's own moves are
// written there; without the bar the focus reads 0.
TEST_F(CareerShopPages, TheFocusIsTheMenuBarsCurrentFocus)
{
    RecordingFlow flow;
    CareerShopColorMainController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    const std::vector<CObjectId> items = page.GetItems();
    const auto white = std::find(items.begin(), items.end(), CObjectId("COLOR_WHITE"));
    ASSERT_NE(white, items.end());
    const int32_t row = int32_t(white - items.begin());
    ASSERT_NE(row, views.colours.InitialFocus.Get()) << "the white is not where the page opens";
    EXPECT_EQ(views.colours.CurrentFocus.Get(), views.colours.InitialFocus.Get());
    EXPECT_EQ(page.GetFocus(), views.colours.CurrentFocus.Get());
    // The bar moved the cursor by itself: the page follows without being told.
    views.colours.CurrentFocus.Set(row);
    EXPECT_EQ(page.GetFocus(), row);
    Send(page, "CONFIRM");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ConfirmBuyDialog"});
    Send(page, "CONFIRM_BUY");
    EXPECT_TRUE(buyable->IsBought(ICareerBuyableItemsModule::kColor, *white)) << "the item under the bar's cursor";
    for (size_t i = 0; i < items.size(); ++i)
        if (int32_t(i) != row) EXPECT_FALSE(buyable->IsBought(ICareerBuyableItemsModule::kColor, items[i])) << i;
    // A move of the page's own is the bar's focus.
    Send(page, "UPDATE_SELECTED_BUTTON", 0);
    EXPECT_EQ(views.colours.CurrentFocus.Get(), 0);
    EXPECT_EQ(page.GetFocus(), 0);

    // A page whose bar is not there reads 0 and moves nothing.
    CMacroController owner;
    careertest::ShopOwnership ownership;
    careertest::ShopAvailability availability;
    owner.RegisterModule(&ownership);
    owner.RegisterModule(&availability);
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    CareerShopCarMainController alone(nullptr, nullptr, &flow, &owner);
    alone.OnActivate();
    alone.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), CObjectId());
    EXPECT_EQ(alone.GetFocus(), 0);
    EXPECT_TRUE(alone.GetItems().empty()) << "no bar, no list";
}

// The colour and livery pages and every catalogue build their lists only with the player's
// choices beside the two shop providers; the car page needs the providers alone.
TEST_F(CareerShopPages, ThePagesListNothingWithoutTheirProviders)
{
    const struct {
        const char* name;
        bool choices;
        bool carPage, colourPage, liveryPage, catalogues;
    } cases[] = {{"providers and choices", true, true, true, true, true},
                 {"providers alone", false, true, false, false, false}};
    // No career below: a macro controller reaches the modules of those made before it.
    career.reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        careertest::ShopOwnership ownership;
        careertest::ShopAvailability availability;
        DefaultPlayerChoicesModule choices;
        CMacroController owner;
        owner.RegisterModule(&ownership);
        owner.RegisterModule(&availability);
        if (c.choices) owner.RegisterModule(&choices);
        RecordingFlow flow;
        views.bar.Buttons.Resize(0);
        views.colours.Buttons.Resize(0);
        CareerShopCarMainController carPage(nullptr, nullptr, &flow, &owner);
        carPage.OnActivate();
        EXPECT_EQ(!carPage.GetItems().empty(), c.carPage);
        EXPECT_EQ(views.bar.Buttons.GetCount() > 0, c.carPage);
        CareerShopColorMainController colourPage(nullptr, nullptr, &flow, &owner);
        colourPage.OnActivate();
        EXPECT_EQ(!colourPage.GetItems().empty(), c.colourPage);
        EXPECT_EQ(views.colours.Buttons.GetCount() > 0, c.colourPage);
        views.bar.Buttons.Resize(0);
        CareerShopLiveryMainController liveryPage(nullptr, nullptr, &flow, &owner);
        liveryPage.OnActivate();
        EXPECT_EQ(!liveryPage.GetItems().empty(), c.liveryPage);
        EXPECT_EQ(views.bar.Buttons.GetCount() > 0, c.liveryPage);
        CareerShopCarController cars(nullptr, nullptr, &flow, &owner);
        CareerShopColorController colours(nullptr, nullptr, &flow, &owner);
        CareerShopLiveryController liveries(nullptr, nullptr, &flow, &owner);
        for (CareerShopCatalogueController* catalogue :
             std::initializer_list<CareerShopCatalogueController*>{&cars, &colours, &liveries}) {
            catalogue->OnActivate();
            EXPECT_EQ(!catalogue->GetItems().empty(), c.catalogues) << catalogue->GetProviderName(catalogue->GetGoods());
            EXPECT_EQ(catalogue->GetBuilds(), c.catalogues ? 1u : 0u);
            EXPECT_EQ(catalogue->GetPictures().size(), catalogue->GetItems().size());
        }
    }
}

// The screen's next state keeps the catalogue but makes the buy page anew, whose list now
// has the colour bought among the owned ones: the kept catalogue builds its list again
// before the new page shows its item, so an index means the same colour on both and the
// catalogue's page is the page's focused colour.
TEST_F(CareerShopPages, AKeptCatalogueBuildsItsListAgainWithTheNewPage)
{
    RecordingFlow flow;
    CareerShopColorController catalogue(nullptr, nullptr, &flow, career.get());
    auto page = std::make_unique<CareerShopColorMainController>(nullptr, nullptr, &flow, career.get());
    Beside(*page, catalogue);
    const std::vector<CObjectId> before = page->GetItems();
    const auto white = std::find(before.begin(), before.end(), CObjectId("COLOR_WHITE"));
    ASSERT_NE(white, before.end());
    ASSERT_NE(white, before.begin()) << "the white is not first before it is bought";
    Send(*page, "UPDATE_SELECTED_BUTTON", int32_t(white - before.begin()));
    Send(*page, "CONFIRM_BUY");
    ASSERT_TRUE(buyable->IsBought(ICareerBuyableItemsModule::kColor, *white));
    EXPECT_EQ(catalogue.GetItems(), before) << "a purchase reorders nothing while the page is open";

    // The layers' order: the kept page is bound again first, then the new page activated.
    page = std::make_unique<CareerShopColorMainController>(nullptr, nullptr, &flow, career.get());
    catalogue.OnRebind();
    page->RegisterController(catalogue.GetTypeDescriptor()->GetId(), &catalogue);
    page->OnActivate();
    const std::vector<CObjectId>& after = page->GetItems();
    ASSERT_EQ(after.front(), CObjectId("COLOR_WHITE")) << "the owned colour first";
    ASSERT_NE(after, before);
    EXPECT_EQ(catalogue.GetItems(), after);
    EXPECT_EQ(catalogue.GetBuilds(), 2u);
    ASSERT_EQ(catalogue.GetPictures().size(), after.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(catalogue.GetPictures()[i], DB::FindCareerColor(after[i])->m_szIcon) << i;
    const int32_t focus = page->GetFocus();
    ASSERT_GE(focus, 0);
    ASSERT_LT(size_t(focus), after.size());
    EXPECT_EQ(views.colourCatalogue.MovInfo1.GetRecord().ColorName.Get(), DB::FindCareerColor(after[size_t(focus)])->m_Name)
        << "the catalogue's page is the page's focused colour";
}

} // namespace career_shop_pages_test
