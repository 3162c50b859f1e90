// The career paint pages over the sample database and a new career: the hub's entries for
// the pattern and its colours, a colour slot's page wearing each focused owned colour at
// once and putting back the first entry's on "BACK" (even after leaving and coming back),
// a slot name the car does not have changing nothing, and the pattern page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/LayerMessage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerColourSwatch.h"
#include "game/careerpages/CareerPaintCarController.h"
#include "game/careerpages/CareerPaintColorController.h"
#include "game/careerpages/CareerPaintPatternController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Publisher.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicTransformedMenuBarNewDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"

namespace career_paint_pages_test {

using ZUN::CObjectId;

const CObjectId kRed("COLOR_RED");
const CObjectId kWhite("COLOR_WHITE");
const CObjectId kSilver("COLOR_SILVER");
const CObjectId kStripes("LIVERY_STRIPES");
const CObjectId kChevron("LIVERY_CHEVRON");

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarDataView::ClassId())) return &hub;
        if (classId.IsEqual(Widgets::DataView::DynamicTransformedMenuBarNewDataView::ClassId())) return &colours;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &patterns;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    Widgets::DataView::DynamicMenuBarDataView hub;
    Widgets::DataView::DynamicTransformedMenuBarNewDataView colours;
    Widgets::DataView::DynamicMenuBarNewDataView patterns;
    Widgets::DataView::NavBarDataView nav;
};

class CareerPaintPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        cars = career->GetModule<ICareerCars>();
        buyable = career->GetModule<ICareerBuyableItemsModule>();
        const ICareerState* state = career->GetModule<ICareerState>();
        ASSERT_TRUE(cars && buyable && state);
        cars->SetSelectedCar(state->GetQelVehicle());
        ASSERT_EQ(cars->GetPrimaryColor(), kRed) << "a new car wears the career's default paint";
        ASSERT_EQ(cars->GetLivery(), kStripes);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    void Send(ViewController& page, const char* event, int32_t value = 0)
    {
        page.HandleAction(event, ZUN::GVariant::FromInt(value), CObjectId());
    }
    void OpenColour(CareerPaintColorController& page, const char* slot)
    {
        if (slot) params.Set("ColorType", ZUN::GVariant::FromText(slot));
        page.SetParameters(&params);
        page.OnActivate();
    }

    SampleCareerDatabase database;
    Views views;
    Widgets::NamedParameters params;
    std::unique_ptr<CareerMacroController> career;
    ICareerCars* cars = nullptr;
    ICareerBuyableItemsModule* buyable = nullptr;
};

// The hub shows the pattern and each colour the worn pattern shows: two colours give three
// entries, three colours four, a pattern the database lacks one.
TEST_F(CareerPaintPages, TheHubHasAnEntryForThePatternAndEachOfItsColours)
{
    EXPECT_EQ(CareerPaintCarController::CountEntries(kStripes), 3u);
    EXPECT_EQ(CareerPaintCarController::CountEntries(kChevron), 4u);
    EXPECT_EQ(CareerPaintCarController::CountEntries(CObjectId("LIVERY_NOT_THERE")), 1u);
    const struct {
        CObjectId livery;
        std::vector<std::string> responses;
    } cases[] = {{kChevron, {"PAINT_PATTERN", "PAINT_PRIMARY", "PAINT_SECONDARY", "PAINT_THIRD"}},
                 {kStripes, {"PAINT_PATTERN", "PAINT_PRIMARY", "PAINT_SECONDARY"}},
                 {CObjectId("LIVERY_NOT_THERE"), {"PAINT_PATTERN"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.responses.size());
        cars->SetLivery(c.livery);
        RecordingFlow flow;
        CareerPaintCarController page(nullptr, nullptr, &flow, career.get());
        page.OnActivate();
        std::vector<std::string> responses;
        for (size_t i = 0; i < views.hub.Buttons.GetCount(); ++i)
            responses.emplace_back(views.hub.Buttons.Row(i).Response.Get() ? views.hub.Buttons.Row(i).Response.Get() : "");
        EXPECT_EQ(responses, c.responses);
        const int32_t last = int32_t(c.responses.size()) - 1;
        Send(page, "UPDATE_SELECTED_BUTTON", last);
        EXPECT_EQ(views.nav.Description.Get(), views.hub.Buttons.Row(size_t(last)).Description.Get());
        Send(page, "MenuBarItemSelected", last);
        Send(page, "MenuBarItemSelected", last + 1);
        EXPECT_EQ(flow.labels, std::vector<std::string>{c.responses.back()});
    }
}

// A car wearing a colour the team does not own: the page lists the owned ones, focuses the
// first and puts it on at once; "BACK" puts the colour of the entry back and leaves.
TEST_F(CareerPaintPages, AColourNotOwnedIsReplacedAtOnceAndBackRestoresIt)
{
    ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kColor, kWhite));
    ASSERT_FALSE(buyable->IsBought(ICareerBuyableItemsModule::kColor, kRed));
    RecordingFlow flow;
    CareerPaintColorController page(nullptr, nullptr, &flow, career.get());
    OpenColour(page, "Primary");
    ASSERT_EQ(page.GetItems(), std::vector<CObjectId>{kWhite});
    EXPECT_EQ(views.colours.CurrentFocus.Get(), 0);
    EXPECT_EQ(cars->GetPrimaryColor(), kWhite);
    EXPECT_EQ(cars->GetSecondaryColor(), kWhite) << "the default's second colour";
    EXPECT_EQ(page.GetLastAssigned(), kRed);
    Send(page, "BACK");
    EXPECT_EQ(cars->GetPrimaryColor(), kRed);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
}

struct Heard : LayerMessageObserver {
    std::vector<CObjectId> messages;
    void OnLayerMessage(const LayerMessage& m) override { messages.push_back(m.message); }
};

// A colour's entry holds the record's four channels as its colour, the bytes blue, green,
// red, alpha from the lowest up, and no picture; the swatch drawn is that colour's text.
TEST(CareerColourSwatchText, TheChannelsAreTheEntrysColourAndItsText)
{
    const struct {
        int32_t a, r, g, b;
        uint32_t colour;
        const char* text;
    } cases[] = {{0x12, 0x34, 0x56, 0x78, 0x12345678u, "#12345678"},
                 {255, 250, 250, 250, 0xFFFAFAFAu, "#FFFAFAFA"},
                 {0x1FF, 0, 0x100, 1, 0xFF000001u, "#FF000001"},
                 {0, 0, 0, 0, 0u, "#00000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DB::CareerColor colour;
        colour.m_iA = c.a;
        colour.m_iR = c.r;
        colour.m_iG = c.g;
        colour.m_iB = c.b;
        Widgets::DataView::DynamicMenuBarImages entry;
        entry.Images.Resize(1);
        CareerColourSwatch::Fill(entry, &colour);
        EXPECT_EQ(entry.Images.GetCount(), 0u) << "no picture to stream";
        EXPECT_TRUE(entry.HasColor.Get()) << "even a colour of four zeros";
        EXPECT_EQ(entry.Color.Get(), c.colour);
        const uint32_t v = entry.Color.Get();
        EXPECT_EQ((std::vector<int32_t>{int32_t(v & 0xFF), int32_t((v >> 8) & 0xFF), int32_t((v >> 16) & 0xFF),
                                        int32_t(v >> 24)}),
                  (std::vector<int32_t>{c.b & 0xFF, c.g & 0xFF, c.r & 0xFF, c.a & 0xFF}))
            << "the fourth, third, second and first channel as the four bytes";
        EXPECT_STREQ(CareerColourSwatch::Of(entry), c.text);
        EXPECT_EQ(CareerColourSwatch::Text(colour.GetArgb()), CareerColourSwatch::Of(entry)) << "one text per colour";
    }
    Widgets::DataView::DynamicMenuBarImages entry;
    entry.HasColor.Set(true);
    CareerColourSwatch::Fill(entry, nullptr);
    EXPECT_FALSE(entry.HasColor.Get()) << "a missing record shows nothing";
    EXPECT_EQ(CareerColourSwatch::Of(entry), nullptr);
}

// Each owned colour's button shows its swatch, and every preview tells the other pages of
// the screen; a row past the list tells nothing. The pattern page shows no swatches.
TEST_F(CareerPaintPages, TheColourPageShowsSwatchesAndTellsEachPreview)
{
    for (const CObjectId& c : {kRed, kWhite}) ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kColor, c));
    RecordingFlow flow;
    CareerPaintColorController page(nullptr, nullptr, &flow, career.get());
    Heard heard;
    SubscriberHelper<LayerMessageObserver> link{&heard};
    link.SetPublisher(&page.GetPublisher());
    OpenColour(page, "Primary");
    ASSERT_EQ(page.GetItems(), (std::vector<CObjectId>{kRed, kWhite}));
    ASSERT_EQ(views.colours.Images.GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& entry = views.colours.Images.Row(i);
        EXPECT_EQ(entry.Images.GetCount(), 0u);
        ASSERT_TRUE(entry.HasColor.Get());
        EXPECT_EQ(entry.Color.Get(), DB::FindCareerColor(page.GetItems()[i])->GetArgb());
    }
    EXPECT_EQ(views.colours.Images.Row(1).Color.Get(), 0xFFFAFAFAu) << "the sample's white";
    const CObjectId changed("MENU_BAR_FOCUS_CHANGED");
    EXPECT_EQ(heard.messages, std::vector<CObjectId>{changed}) << "the entry's preview";
    Send(page, "UPDATE_SELECTED_BUTTON", 1);
    EXPECT_EQ(heard.messages, (std::vector<CObjectId>{changed, changed}));
    Send(page, "UPDATE_SELECTED_BUTTON", 2);
    EXPECT_EQ(heard.messages.size(), 2u) << "a row past the list";
    EXPECT_EQ(page.GetFocusNotices(), 2u);

    ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kLivery, kChevron));
    CareerPaintPatternController patterns(nullptr, nullptr, &flow, career.get());
    patterns.OnActivate();
    ASSERT_FALSE(patterns.GetItems().empty());
    EXPECT_EQ(views.patterns.Images.GetCount(), 0u);
}

// Previewing, leaving for another page and coming back, then "BACK": the colour of the
// very first entry comes back, kept in the internal package.
TEST_F(CareerPaintPages, BackAfterComingBackRestoresTheFirstEntrysColour)
{
    for (const CObjectId& c : {kRed, kWhite}) ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kColor, c));
    RecordingFlow flow;
    ZUN::Metadata::DataPackageClass internal{"InternalDataPackage"};
    DataPackage package(&internal);
    {
        CareerPaintColorController first(nullptr, nullptr, &flow, career.get());
        OpenColour(first, "Secondary");
        ASSERT_EQ(first.GetItems(), (std::vector<CObjectId>{kRed, kWhite}));
        EXPECT_EQ(views.colours.InitialFocus.Get(), 1) << "the cursor on the colour worn";
        Send(first, "UPDATE_SELECTED_BUTTON", 0);
        EXPECT_EQ(cars->GetSecondaryColor(), kRed);
        // A row past the list changes nothing.
        Send(first, "UPDATE_SELECTED_BUTTON", 2);
        EXPECT_EQ(first.GetFocused(), kRed);
        first.DeclareInternalPackage(package);
        ASSERT_TRUE(internal.AllocateStorage());
        first.FillInternalPackage(package);
    }
    CareerPaintColorController again(nullptr, nullptr, &flow, career.get());
    again.ReadInternalPackage(package);
    OpenColour(again, "Secondary");
    EXPECT_EQ(cars->GetSecondaryColor(), kRed) << "the colour left on";
    Send(again, "BACK");
    EXPECT_EQ(cars->GetSecondaryColor(), kWhite);
    EXPECT_EQ(cars->GetPrimaryColor(), kRed) << "another slot untouched";
}

// A slot name that is none of the car's three, or none at all: the owned colours are listed
// and the car's paint never changes.
TEST_F(CareerPaintPages, ASlotTheCarDoesNotHaveChangesNothing)
{
    for (const CObjectId& c : {kWhite, kSilver}) ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kColor, c));
    for (const char* slot : {"Fourth", "primary", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(slot ? slot : "none");
        params = Widgets::NamedParameters();
        RecordingFlow flow;
        CareerPaintColorController page(nullptr, nullptr, &flow, career.get());
        OpenColour(page, slot);
        EXPECT_EQ(page.GetItems(), (std::vector<CObjectId>{kWhite, kSilver}));
        Send(page, "UPDATE_SELECTED_BUTTON", 1);
        Send(page, "MenuBarItemSelected", 1);
        Send(page, "BACK");
        EXPECT_EQ(cars->GetPrimaryColor(), kRed);
        EXPECT_EQ(cars->GetSecondaryColor(), kWhite);
        EXPECT_EQ(cars->GetThirdColor(), kWhite);
    }
}

// The pattern page lists the owned patterns with the cursor on the worn one; a focused one
// is worn at once and a press keeps it.
TEST_F(CareerPaintPages, ThePatternPageWearsTheFocusedPatternAndKeepsThePressedOne)
{
    career->GetConfig().PlayerState.Money = 5000;
    for (const CObjectId& p : {kStripes, kChevron}) ASSERT_TRUE(buyable->Buy(ICareerBuyableItemsModule::kLivery, p));
    RecordingFlow flow;
    CareerPaintPatternController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_EQ(page.GetItems(), (std::vector<CObjectId>{kStripes, kChevron}));
    EXPECT_EQ(views.patterns.InitialFocus.Get(), 0);
    Send(page, "UPDATE_SELECTED_BUTTON", 1);
    EXPECT_EQ(cars->GetLivery(), kChevron);
    EXPECT_EQ(views.nav.Description.Get(), views.patterns.Buttons.Row(1).Description.Get());
    Send(page, "MenuBarItemSelected", 1);
    EXPECT_EQ(cars->GetLivery(), kChevron);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
}

// The hub's showing puts the focused entry in the bottom bar and asks for the paint's
// first-time hint once.
TEST_F(CareerPaintPages, TheHubsShowingAsksForThePaintHint)
{
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(tutorial, nullptr);
    RecordingFlow flow;
    CareerPaintCarController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_GT(views.hub.Buttons.GetCount(), 0u);
    Send(page, "VIEW_DISPLAYED");
    EXPECT_EQ(views.nav.Description.Get(), views.hub.Buttons.Row(0).Description.Get());
    const TextLib::TextEntry& shown = views.nav.Description.Get();
    EXPECT_TRUE(!shown.GetId().IsEmpty() || shown.HasLiteralText()) << "the entry's description";
    EXPECT_FALSE(tutorial->IsFirstTime(CObjectId("FirstTimePaintCar"))) << "already asked";
    EXPECT_TRUE(tutorial->IsFirstTime(CObjectId("FirstTimeShop"))) << "another hint untouched";
}

} // namespace career_paint_pages_test
