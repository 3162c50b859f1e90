// The nav bar: every event of its page but "VIEW_DISPLAYED" goes on to all pages; hiding
// and disabling are two switches of their own; each state's controller parameters name the
// bar's button list (from the database) and input configuration, and a state that names no
// list keeps the buttons of the one before.
#include "game/menu/controllers/NavBarController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/LayerMessage.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DefaultNoDescriptionSetterMainController.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/db/Database.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace NavBarTest {

// Answers for the nav bar's class id alone and gives null for every other. Setting the pointer to
// null plays a game without a nav bar, and the tests do so halfway through.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* navBar = nullptr;
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::kNavBarDataViewTypeDescriptor.GetId()) ? navBar : nullptr;
    }
};

// A bare page for the controller to refresh; the tests read its count of received data as the
// proof that a refresh came.
class BarPage : public Widgets::View {
public:
    BarPage() : View(nullptr, "NavBar", nullptr) {}
};

// Keeps the message ids in the order they arrive, so a test can check the order as well as the
// selection.
struct Seen : LayerMessageObserver {
    std::vector<ZUN::CObjectId> messages;
    void OnLayerMessage(const LayerMessage& m) override { messages.push_back(m.message); }
};

// The sample installation's button lists, read as the game reads them.
class NavBarControllerTest : public ::testing::Test {
protected:
    // The old install root is saved before anything that can fail, because TearDown also runs
    // after a failed SetUp and puts it back.
    void SetUp() override
    {
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        views.navBar = &bar;
        // The sample installation is the installation the files are read from.
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        // The XML manager is shared, so its options are remembered here and put back after the
        // load; parsing from XML is switched on just for this list.
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::CreateDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        ASSERT_NE(db, nullptr);
        // An EXPECT and not an ASSERT, so that SetUp goes on to restore the XML options even when
        // the list fails to load. The first recorded reason is printed if there is one.
        EXPECT_TRUE(db->LoadList(db->m_ButtonListGroup, "DB_ButtonList.xml"))
            << (db->GetLoadFailures().Count() ? db->GetLoadFailures()[0].reason.c_str() : "");
        GetXmlManager()->SetOptions(options);
    }
    // The page factory holds a pointer to this fixture's own table, so it must be cleared before
    // the fixture goes.
    void TearDown() override
    {
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    }
    // A message as the layer system would send it, addressed to everyone.
    LayerMessage Message(const char* name)
    {
        LayerMessage m;
        m.message = ZUN::CObjectId(name);
        m.target = LayerMessage::kBroadcast;
        return m;
    }

    // The install root that was in force before SetUp.
    std::string m_root;
    Widgets::DataView::NavBarDataView bar;
    Views views;
    BarPage page;
    // The controllers are locals of the tests, so they are gone before the page and this registry
    // they were given.
    ZUN::CXR_MetadataRegistryContext context;
};

} // namespace NavBarTest

using NavBarTest::NavBarControllerTest;

TEST_F(NavBarControllerTest, EveryEventButViewDisplayedAndRefreshGoesOnToAllPages)
{
    NavBarController nav(&page, &context, nullptr, nullptr);
    NavBarTest::Seen seen;
    SubscriberHelper<LayerMessageObserver> link(&seen);
    link.SetPublisher(&nav.GetPublisher());
    // Five events go in and three come out: "REFRESH" is held back just like "VIEW_DISPLAYED".
    for (const char* event : {"VIEW_DISPLAYED", "CONFIRM", "REFRESH", "BACK", "DEFAULT_SETTINGS"})
        nav.SendEvent(event, ZUN::GVariant(), ZUN::CObjectId("PCBTN_confirm"));
    // Compares the whole list, so an extra message, a lost one or a changed order fails. The
    // button id sent along is not checked.
    EXPECT_EQ(seen.messages, (std::vector<ZUN::CObjectId>{ZUN::CObjectId("CONFIRM"), ZUN::CObjectId("BACK"),
                                                          ZUN::CObjectId("DEFAULT_SETTINGS")}));
}

TEST_F(NavBarControllerTest, HidingAndEnablingAreTwoSwitches)
{
    NavBarController nav(&page, &context, nullptr, nullptr);
    // Reads the switches back through the registry paths, where the controller publishes them, and
    // not from the controller itself.
    FrontEnd::RegistryPathReader read(&context);
    // Both switches are on from construction, before any message has come.
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Visible"), 1);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Enabled"), 1);
    nav.OnLayerMessage(Message("NAVBAR_DISABLE"));
    nav.OnLayerMessage(Message("NAVBAR_HIDE"));
    // Enabling after hiding is the telling step. With a single shared flag this would turn the bar
    // visible again, but Visible has to stay 0 while Enabled returns to 1.
    nav.OnLayerMessage(Message("NAVBAR_ENABLE"));
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Visible"), 0);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Enabled"), 1);
    EXPECT_EQ(page.GetDataReceivedCount(), 3u) << "each switch refreshes the bar";
    nav.OnLayerMessage(Message("NAVBAR_SHOW"));
    // An ordinary event is no switch and refreshes nothing: three refreshes so far plus one for
    // showing make the 4 below.
    nav.OnLayerMessage(Message("CONFIRM"));
    EXPECT_TRUE(nav.IsVisible());
    EXPECT_EQ(page.GetDataReceivedCount(), 4u);
}

TEST_F(NavBarControllerTest, EachStateNamesItsButtonsAndInputConfigurationAndOneThatNamesNoneKeepsThem)
{
    NavBarController nav(&page, &context, nullptr, nullptr);
    // The configuration in force until a state names one.
    EXPECT_TRUE(nav.GetInputConfiguration() == ZUN::CObjectId("DEFAULT_INPUT_CONFIGURATION"));
    Widgets::NamedParameters main;
    main.Set("ButtonList", ZUN::GVariant::FromText("NavBarMain"));
    main.Set("NavigationInputCfg", ZUN::GVariant::FromText("PAD_INPUT_CONFIGURATION"));
    // The parameters are handed over before the activation, which has to find the new state's list
    // and configuration in place.
    nav.SetParameters(&main);
    nav.OnActivate();
    // Ends the test if the list is short, since the rows are read by index from here on.
    ASSERT_EQ(bar.Buttons.GetCount(), 3u);
    const Widgets::DataView::Button& confirm = bar.Buttons.Row(0);
    EXPECT_STREQ(confirm.Name.Get(), "PCBTN_confirm");
    EXPECT_STREQ(confirm.Image.Get(), "icon_confirm");
    EXPECT_STREQ(confirm.Response.Get(), "CONFIRM");
    EXPECT_TRUE(confirm.Visible.Get());
    // Filling the list leaves the name marked as changed, so bound widgets have something to be
    // told.
    EXPECT_TRUE(confirm.Name.IsChanged());
    // One row of the list and the state it must show after the fill.
    struct StateCase {
        size_t button;
        int32_t state;
    };
    // "LOCKED" is its state; a name that is no state is the default state.
    for (const StateCase& c : {StateCase{0, CXR_ZOMultiStateObject::kDefault}, StateCase{1, CXR_ZOMultiStateObject::kLocked},
                               StateCase{2, CXR_ZOMultiStateObject::kDefault}})
        EXPECT_EQ(int32_t(bar.Buttons.Row(c.button).State.Get()), c.state) << c.button;
    EXPECT_TRUE(nav.GetInputConfiguration() == ZUN::CObjectId("PAD_INPUT_CONFIGURATION"));

    // The next state names nothing: the buttons stay, and the bar puts their states back.
    Widgets::NamedParameters none;
    nav.SetParameters(&none);
    // Cleared first, so that the true found below can only come from the rebind.
    bar.ResetButtonState.Set(false);
    // Takes the rebind path this time, not a fresh activation; the buttons must survive it too.
    nav.OnRebind();
    EXPECT_EQ(bar.Buttons.GetCount(), 3u);
    EXPECT_TRUE(bar.ResetButtonState.Get());
    // One refresh in all, counted over the activation and the rebind together.
    EXPECT_EQ(page.GetDataReceivedCount(), 1u);
    // A list the database lacks changes nothing either.
    Widgets::NamedParameters unknown;
    // Unlike the empty set before, this one does name a list, so the lookup itself is what fails.
    unknown.Set("ButtonList", ZUN::GVariant::FromText("NoSuchList"));
    nav.SetParameters(&unknown);
    nav.OnActivate();
    // A fill that cleared the buttons before looking up the list would leave 0 here.
    EXPECT_EQ(bar.Buttons.GetCount(), 3u);
}

TEST_F(NavBarControllerTest, AButtonOfTheBarShowsAndHidesByName)
{
    // Fills the bar straight from the database; no controller is needed for the by-name functions.
    ASSERT_TRUE(FrontEnd::FillButtonList(bar.Buttons, ZUN::CObjectId("NavBarMain")));
    // This button is hidden in the list itself, so showing it below is a real change.
    EXPECT_FALSE(bar.Buttons.Row(2).Visible.Get());
    EXPECT_TRUE(FrontEnd::SetNavBarButtonVisible("PCBTN_extra2", true));
    EXPECT_TRUE(bar.Buttons.Row(2).Visible.Get());
    EXPECT_TRUE(FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", false));
    EXPECT_FALSE(bar.Buttons.Row(0).Visible.Get());
    EXPECT_FALSE(FrontEnd::SetNavBarButtonVisible("PCBTN_extra1", true)) << "no such button";
    views.navBar = nullptr;
    EXPECT_FALSE(FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", true)) << "no nav bar";
    // The button was hidden two steps earlier and stays so: the refused call did not reach the old
    // bar.
    EXPECT_FALSE(bar.Buttons.Row(0).Visible.Get());
}

// A page greys, hides and shows a button of the bar by name: its state and its visibility
// move together, and the bar commits each change.
TEST_F(NavBarControllerTest, AButtonOfTheBarTakesAStateByName)
{
    using State = CXR_ZOMultiStateObject;
    ASSERT_TRUE(FrontEnd::FillButtonList(bar.Buttons, ZUN::CObjectId("NavBarMain")));
    // The cases run in order on one bar that is not refilled between them. "PCBTN_confirm" goes
    // from disabled to hidden to default, so its visibility goes true, false and true again, which
    // shows that leaving the hidden state brings the button back.
    const struct Case {
        const char* button;
        State::EState state;
        // Expected both from setting the state and from asking for it afterwards; when false, the
        // visibility below is not looked at.
        bool found;
        bool visible;
    } cases[] = {
        {"PCBTN_confirm", State::kDisabled, true, true}, {"PCBTN_confirm", State::kHidden, true, false},
        {"PCBTN_extra2", State::kDefault, true, true},   {"PCBTN_back", State::kDisabled, true, true},
        {"PCBTN_confirm", State::kDefault, true, true},  {"PCBTN_extra1", State::kDisabled, false, false},
        {nullptr, State::kDefault, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.button ? c.button : "no name") << " to " << int(c.state));
        EXPECT_EQ(FrontEnd::SetNavBarButtonState(c.button, c.state), c.found);
        EXPECT_EQ(FrontEnd::IsNavBarButtonInState(c.button, c.state), c.found);
        EXPECT_FALSE(bar.Buttons.IsChanged()) << "committed";
        // The test does its own lookup, and skips it for the null name.
        const Widgets::DataView::Button* entry = c.button ? bar.Buttons.FindButton(c.button) : nullptr;
        if (!c.found) {
            EXPECT_EQ(entry, nullptr);
            // There is no button whose state could be compared.
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->State.Get(), c.state);
        EXPECT_EQ(entry->Visible.Get(), c.visible);
        // Picks a state sure to differ from the one just set: default after hidden, hidden after
        // anything else. Without it, a query that merely checked that the button exists would
        // pass.
        const State::EState other = c.state == State::kHidden ? State::kDefault : State::kHidden;
        EXPECT_FALSE(FrontEnd::IsNavBarButtonInState(c.button, other));
    }
    // The list laid out anew (a state came) no longer holds what a page asked.
    ASSERT_TRUE(FrontEnd::FillButtonList(bar.Buttons, ZUN::CObjectId("NavBarMain")));
    // The third case had made this button default and visible. After the refill its state is
    // default again but it is not visible, so the query must answer no: visibility counts as well
    // as the stored state.
    EXPECT_FALSE(FrontEnd::IsNavBarButtonInState("PCBTN_extra2", State::kDefault)) << "hidden in the list";
    views.navBar = nullptr;
    // Setting and asking both fail quietly once the bar is gone.
    EXPECT_FALSE(FrontEnd::SetNavBarButtonState("PCBTN_confirm", State::kHidden)) << "no nav bar";
    EXPECT_FALSE(FrontEnd::IsNavBarButtonInState("PCBTN_confirm", State::kDefault));
}

TEST_F(NavBarControllerTest, APageWithoutDescriptionsEmptiesTheDescriptionLine)
{
    TextLib::TextEntry shown("CAR_NAME", 3);
    // Puts a real text in the line first, so that emptying it is a visible change.
    bar.Description.GetValue().Assign(shown);
    // This local hides the fixture's page of the same name; the controller gets no view, registry,
    // flow or owner, so it can reach the bar only through the page factory.
    DefaultNoDescriptionSetterMainController page(nullptr, nullptr, nullptr, nullptr);
    page.OnActivate();
    // Emptied means that the line names this text id, not that it holds a default entry.
    EXPECT_TRUE(bar.Description.Get().HasId(ZUN::CObjectId("EMPTY_STRING")));
    EXPECT_FALSE(bar.Description.IsChanged()) << "committed";
    views.navBar = nullptr;
    page.OnActivate(); // no nav bar: nothing happens
}
