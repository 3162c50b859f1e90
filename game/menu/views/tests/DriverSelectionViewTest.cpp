// The driver page's panel: the highlighted card's driver and car, the party's rows lit by
// turn with the ready clip once all have chosen, the page's own nav bar text following the
// turn; a step of the carousel holds the panel until the highlight rests.
#include "game/menu/views/DriverSelectionView.h"

#include <gtest/gtest.h>

#include <string>

#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarView.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/ProgressBar.h"

namespace driver_selection_view_test {

// Builds a driver page by hand, feeds it through a metadata context and reads the panel's widgets
// back. The fixture publishes this controller and a list of two cards under the names "Controller"
// and "Controller.DriverChoiceList". The tests change the controller's fields and call ReceiveData
// on the page, which hands the data on to the panel below it. What the panel does then shows in
// its own clips and also in the page's nav bar label. The last test leaves the data alone and
// drives the panel by a menu bar event and by time.
struct Controller {
    // The query starts with the name under which the fixture publishes the card list and ends with
    // that list's DriverChoice member.
    const char* MenuBarQuery = "Controller.DriverChoiceList/DriverChoice";
    int32_t CurrentDriver = 0;
    int32_t NumberOfPlayers = 1;
    int32_t CurrentSelectable = 0;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "driver_selection_view_test::Controller")
{
    c.Member("MenuBarQuery", &Controller::MenuBarQuery);
    c.Member("CurrentDriver", &Controller::CurrentDriver);
    c.Member("NumberOfPlayers", &Controller::NumberOfPlayers);
    c.Member("CurrentSelectable", &Controller::CurrentSelectable);
}

// A null label or a label without raw text gives an empty string, so a part the panel failed to
// find ends as a failed comparison and not as a crash.
std::u16string Literal(const Widgets::Label* label)
{
    const char16_t* text = label ? label->GetText().GetRawText(nullptr) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

// Reads one named value out of a parameterised text, such as u"300" for "cv" in the power label. A
// missing label or parameter gives an empty string.
std::u16string Param(const Widgets::Label* label, const char16_t* name)
{
    const TextLib::TextEntryParam* param = label ? label->GetText().FindParam(name) : nullptr;
    return param ? param->text : std::u16string();
}

// Children are added in list order, and nested calls build the inner clips first, so a whole tree
// can be written as one expression.
Widgets::Widget* Clip(const char* name, std::initializer_list<Widgets::Widget*> children = {})
{
    auto* clip = MemNew<Widgets::Widget>(name);
    for (Widgets::Widget* child : children) clip->AddChild(child);
    return clip;
}

Widgets::Label* Text(const char* name) { return MemNew<Widgets::Label>(name); }
Widgets::Bitmap* Picture(const char* name) { return MemNew<Widgets::Bitmap>(name); }

// The driver page with its carousel, its own nav bar, the panel under it and two cards.
struct DriverPage {
    DriverPage()
    {
        bar = static_cast<Widgets::DynamicMenuBar*>(
            Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", &page));
        page.AddPlugin(bar);
        auto* navView = MemNew<Widgets::NavBarView>(nullptr, "NavBarView", &page);
        auto* navBar = static_cast<Widgets::NavBar*>(Widgets::Descriptors::CreatePluginObject<Widgets::NavBar>("NavBar", navView));
        scrolling = Text("TXT_scrolling");
        navBar->AddWidget(scrolling);
        navView->AddPlugin(navBar);
        page.AddChildView(navView);
        panel = MemNew<DriverSelectionView>(nullptr, "DriverPanel", &page);
        // "IMG_flag" stands in both the driver's and the co-driver's clip, so the two flags can be
        // told apart only by their parent.
        panel->AddWidget(Clip("MOV_info", {Clip("MOV_driver_sel", {Text("TXT_name"), Picture("IMG_flag")}),
                                           Clip("MOV_codriver_sel", {Text("TXT_coname"), Picture("IMG_flag")}),
                                           Picture("IMG_category"), Text("TXT_num_car"), Text("TXT_team_name"),
                                           Clip("MOV_info_extra", {Text("TXT_power"), Text("TXT_traction")}),
                                           Text("TXT_car_name"), Text("TXT_title_rating"), Picture("IMG_car_brand_pic"),
                                           MemNew<Widgets::ProgressBar>("MOV_bar_rating")}));
        // Makes "MOV_2_player" to "MOV_4_player". Each gets four pairs of rows whatever its party
        // size, "MOV_player00" with "MOV_player_dis00" up to "MOV_player03" with
        // "MOV_player_dis03". The two-player clip therefore holds more rows than the two the panel
        // is expected to bind.
        for (int n = 2; n <= 4; ++n) {
            auto* party = Clip(("MOV_" + std::to_string(n) + "_player").c_str());
            for (int i = 0; i < 4; ++i)
                for (const char* kind : {"MOV_player0", "MOV_player_dis0"})
                    party->AddChild(Clip((kind + std::to_string(i)).c_str(), {Text("TXT_player"), Picture("IMG_sponsor2")}));
            panel->AddWidget(party);
        }
        panel->AddWidget(Clip("MOV_ready"));
        panel->AddWidget(Clip("MOV_ready_dis"));
        page.AddChildView(panel);
        // The cards have indexes 0 and 1 and differ in driver name and number (7 and 8); their
        // cars are alike.
        for (int i = 0; i < 2; ++i) {
            DataView::DriverChoice* card = cards.DriverChoice.EmplaceBack();
            card->Driver.Name.SetText(std::u16string_view(i == 0 ? u"Marc Aubert" : u"Sanna Laine"));
            card->Driver.Number = 7 + i;
            card->Driver.Car.Name.SetText(std::u16string_view(u"Ardena A1"));
            card->Driver.Car.Power.CV = 300;
            card->Driver.Car.Power.RPM = 6500;
            // With 7.9 a value cut to a whole number (7) differs from a rounded one (8).
            card->Driver.Car.OverallBar = 7.9f;
        }
        // The context gets the addresses of the fixture's own members, so a test can change a
        // field and see it take effect at the next ReceiveData.
        context.InsertObject("Controller", &controller);
        context.InsertObject("Controller.DriverChoiceList", &cards);
    }
    // The page shown for `players`: its rows bound, then its data.
    void Show(int32_t players)
    {
        // The party size is written before the panel is shown and bound, because the number of
        // rows bound depends on it: 1 player ends with none, 3 players with three.
        controller.NumberOfPlayers = players;
        panel->OnShow();
        panel->BindDataRequesters(&context);
        page.ReceiveData(&context);
    }
    // A null widget counts as hidden, so a lookup that finds nothing reads as false.
    bool Shown(const Widgets::Widget* w) const { return w && w->IsVisible(); }

    // The page is declared after the context, the controller and the cards, so it is destroyed
    // before the data it was shown.
    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    DataView::DriverChoiceList cards;
    Widgets::View page{nullptr, "DriverSel", nullptr};
    Widgets::DynamicMenuBar* bar = nullptr;
    Widgets::Label* scrolling = nullptr;
    DriverSelectionView* panel = nullptr;
};

} // namespace driver_selection_view_test

using driver_selection_view_test::DriverPage;

TEST(DriverSelectionView, ThePanelShowsTheHighlightedDriverAndHisCar)
{
    DriverPage page;
    // Index 1 is the second card, whose number is 7 + 1 = 8.
    page.controller.CurrentDriver = 1;
    page.Show(1);
    const DriverSelectionView::Info& info = page.panel->GetInfo();
    EXPECT_EQ(driver_selection_view_test::Literal(info.name), u"Sanna Laine");
    EXPECT_EQ(driver_selection_view_test::Literal(info.number), u"8");
    EXPECT_EQ(driver_selection_view_test::Literal(info.carName), u"Ardena A1");
    // The power is a text id with parameters and not a literal, so its figures are read through
    // Param.
    EXPECT_TRUE(info.power->GetText().HasId(ZUN::CObjectId("CAR_POWER_PARAM")));
    EXPECT_EQ(driver_selection_view_test::Param(info.power, u"cv"), u"300");
    EXPECT_EQ(driver_selection_view_test::Param(info.power, u"rpm"), u"6500");
    EXPECT_EQ(info.rating->GetValue(), 7u) << "the rating cut to a whole number";

    // Past the cards nothing is shown anew.
    page.controller.CurrentDriver = 2;
    // Two cards end at index 1, so 2 is the first index past them; the name must stay the one from
    // the pass before.
    page.page.ReceiveData(&page.context);
    EXPECT_EQ(driver_selection_view_test::Literal(info.name), u"Sanna Laine");
}

TEST(DriverSelectionView, APartysRowsAreLitByTurnAndTheNavBarFollows)
{
    // Turns count from 0. With two players, turn 0 lights row 0 and turn 1 lights row 1; turn 2
    // equals the party size, so no row is lit and the ready clip shows. Turn 4 of three players
    // also expects the CONFIRM text, but without the ready clip. A single player has no rows and
    // leaves the nav bar alone.
    struct Case {
        int32_t players, selectable;
        int32_t rows;           // rows bound
        int32_t lit;            // the row lit (-1 none)
        bool ready;
        const char* navText;    // the page nav bar's text ("" unchanged)
    } cases[] = {{1, 0, 0, -1, false, ""},
                 {2, 0, 2, 0, false, "SCROLL_BAR_DRIVER_SELECTION_ONE"},
                 {2, 1, 2, 1, false, "SCROLL_BAR_DRIVER_SELECTION_TWO"},
                 {2, 2, 2, -1, true, "SCROLL_BAR_DRIVER_SELECTION_CONFIRM"},
                 {3, 4, 3, -1, false, "SCROLL_BAR_DRIVER_SELECTION_CONFIRM"},
                 {4, 3, 4, 3, false, "SCROLL_BAR_DRIVER_SELECTION_FOUR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, turn " + std::to_string(c.selectable));
        DriverPage page;
        // Gives the nav bar a known text first, so the single-player case can prove that the panel
        // left it unchanged.
        page.scrolling->SetText(TextLib::TextEntry("EMPTY_STRING", 0));
        page.controller.CurrentSelectable = c.selectable;
        if (c.selectable == 2 && c.players == 2) {
            // From the second player's turn to all chosen: no third player is asked to choose.
            page.controller.CurrentSelectable = 1;
            page.Show(c.players);
            page.controller.CurrentSelectable = c.selectable;
            // Only the data is sent again, without a new OnShow or binding, so the rows bound at
            // turn 1 must serve for the change to turn 2.
            page.page.ReceiveData(&page.context);
        } else {
            page.Show(c.players);
        }
        const DriverSelectionView::Players& party = page.panel->GetPlayers();
        EXPECT_EQ(party.count, c.rows);
        for (int32_t i = 0; i < party.count; ++i) {
            // A lit value of -1 matches no index, so each bound row must then show its dimmed clip
            // and hide its lit one.
            EXPECT_EQ(page.Shown(party.rows[i].lit), i == c.lit) << i;
            EXPECT_EQ(page.Shown(party.rows[i].dimmed), i != c.lit) << i;
        }
        // For one player no n from 2 to 4 matches, so all three party clips must be hidden.
        for (int n = 2; n <= 4; ++n)
            EXPECT_EQ(page.Shown(page.panel->FindWidget(("MOV_" + std::to_string(n) + "_player").c_str())), n == c.players) << n;
        EXPECT_EQ(page.Shown(party.ready), c.ready);
        // The dimmed ready clip is the exact opposite of the ready clip, and so it shows for a
        // single player as well.
        EXPECT_EQ(page.Shown(page.panel->FindWidget("MOV_ready_dis")), !c.ready);
        ASSERT_NE(page.panel->GetNavBar().scrolling, nullptr);
        EXPECT_TRUE(page.scrolling->GetText().HasId(ZUN::CObjectId(*c.navText ? c.navText : "EMPTY_STRING")));
    }
}

TEST(DriverSelectionView, AStepOfTheCarouselHoldsThePanelUntilTheHighlightRests)
{
    DriverPage page;
    page.Show(1);
    EXPECT_TRUE(page.panel->IsReplayPending());
    page.panel->Update(0.41f);
    EXPECT_FALSE(page.panel->IsReplayPending());
    // The event is sent by the page's menu bar and not by the panel, so this also proves that the
    // panel listens to that bar. The wait starts again from zero: 0.3 s is still too short, and
    // 0.1 s more, 0.4 s in all, ends it.
    page.bar->Notify(Widgets::DynamicMenuBar::kStepped, 0);
    page.panel->Update(0.3f);
    EXPECT_TRUE(page.panel->IsReplayPending());
    page.panel->Update(0.1f);
    EXPECT_FALSE(page.panel->IsReplayPending());
}
