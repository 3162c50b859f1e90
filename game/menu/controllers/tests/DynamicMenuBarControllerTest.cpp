// The dynamic menu bar's controller over the sample's button lists: the items each state
// names, the current item kept in step with the focus, and the chosen item's response
// fired only for an item that exists, has a response and is not locked.
#include "game/menu/controllers/DynamicMenuBarController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "fsm/LayerMessage.h"
#include "libs/db/Database.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace MenuBarControllerTest {

using Widgets::DataView::DynamicMenuBarDataView;
using Widgets::DataView::DynamicMenuBarNewDataView;

// Hands the controller whatever the two pointers hold at the moment of each lookup, so a test
// takes a view away by nulling its pointer and need not install a new source. A class other than
// these two gets null, which looks the same as a view that has been taken away.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    DynamicMenuBarDataView* plain = nullptr;
    DynamicMenuBarNewDataView* marked = nullptr;
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        if (classId.IsEqual(DynamicMenuBarDataView::ClassId())) return plain;
        if (classId.IsEqual(DynamicMenuBarNewDataView::ClassId())) return marked;
        return nullptr;
    }
};

// Keeps the labels in the order they were fired, so a test can compare the whole sequence. A
// dialog exit is dropped and leaves no trace here.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// Notes only the id of a layer message, in order of arrival; whatever else the message carries is
// not looked at.
struct Seen : LayerMessageObserver {
    std::vector<ZUN::CObjectId> messages;
    void OnLayerMessage(const LayerMessage& m) override { messages.push_back(m.message); }
};

class DynamicMenuBarControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory is a process-wide singleton and is given a pointer to a fixture member, so
        // TearDown has to set the source back to null before the fixture is destroyed.
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        views.plain = &plain;
        views.marked = &marked;
        // Saved before the first assertion: gtest runs TearDown even when SetUp stops early, and
        // TearDown restores this root.
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::CreateDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        ASSERT_NE(db, nullptr);
        // EXPECT, not ASSERT, so that a failed load is reported while the lines below still put
        // the XML options back and connect the observer.
        EXPECT_TRUE(db->LoadList(db->m_ButtonListGroup, "DB_ButtonList.xml"));
        GetXmlManager()->SetOptions(options);
        link.SetPublisher(&controller.GetPublisher());
    }
    void TearDown() override
    {
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    }
    // Starts from an empty parameter set, so nothing of the previous state's parameters lingers.
    // It only hands the parameters over: the items change when the test then calls OnActivate or
    // OnRebind. The set is a member because the controller receives its address, which must stay
    // valid after this returns.
    void Names(const char* list)
    {
        params = Widgets::NamedParameters();
        params.Set("DynMenuBarButtonList", ZUN::GVariant::FromText(list));
        controller.SetParameters(&params);
    }
    void Choose(int32_t index) { controller.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(index)); }

    std::string m_root;
    DynamicMenuBarDataView plain;
    DynamicMenuBarNewDataView marked;
    Views views;
    Labels labels;
    Seen seen;
    Widgets::NamedParameters params;
    ZUN::CXR_MetadataRegistryContext context;
    // Declared after the context and labels it points to and before the link, since members are
    // destroyed in reverse: the subscription goes first, then the controller, then what the
    // controller refers to.
    DynamicMenuBarController controller{nullptr, &context, &labels, nullptr};
    SubscriberHelper<LayerMessageObserver> link{&seen};
};

} // namespace MenuBarControllerTest

using MenuBarControllerTest::DynamicMenuBarControllerTest;

TEST_F(DynamicMenuBarControllerTest, EachStateRebuildsTheItemsFromTheListItNames)
{
    EXPECT_TRUE(controller.GetTypeDescriptor()->IsA(ViewController::kType));
    Names("NavBarMain");
    controller.OnActivate();
    ASSERT_EQ(plain.Buttons.GetCount(), 3u);
    EXPECT_STREQ(plain.Buttons.Row(0).Response.Get(), "CONFIRM");
    EXPECT_FALSE(plain.Buttons.Row(0).Response.IsChanged()) << "committed";
    EXPECT_EQ(marked.Buttons.GetCount(), 0u) << "the plain bar answers first";

    Names("MAIN_MENU");
    controller.OnRebind();
    ASSERT_EQ(plain.Buttons.GetCount(), 2u) << "a kept page gets the next state's list";
    EXPECT_STREQ(plain.Buttons.Row(1).Name.Get(), "Options");

    // The two rows of MAIN_MENU must survive both an unknown list name and, further down, a
    // parameter set that names no list at all.
    Names("NoSuchList");
    controller.OnRebind();
    EXPECT_EQ(plain.Buttons.GetCount(), 2u) << "a list the database lacks changes nothing";
    Widgets::NamedParameters none;
    controller.SetParameters(&none);
    controller.OnActivate();
    EXPECT_EQ(plain.Buttons.GetCount(), 2u);

    views.plain = nullptr;
    Names("NavBarMain");
    controller.OnActivate();
    EXPECT_EQ(marked.Buttons.GetCount(), 3u) << "without the plain bar, the new-marker bar";
}

TEST_F(DynamicMenuBarControllerTest, AFocusUpdateMovesTheCurrentItemAndTellsTheOtherPages)
{
    // No list was named in this test, so the focus index is taken as it comes and is not held to
    // the number of rows.
    controller.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2));
    EXPECT_EQ(plain.CurrentFocus.Get(), 2);
    EXPECT_EQ(seen.messages, (std::vector<ZUN::CObjectId>{ZUN::CObjectId("MENU_BAR_FOCUS_CHANGED")}));
    controller.HandleEvent("UPDATE_SELECTED_BUTTON_AGAIN", ZUN::GVariant::FromInt(1));
    EXPECT_EQ(plain.CurrentFocus.Get(), 1) << "a name beginning so counts";

    views.plain = nullptr;
    seen.messages.clear();
    controller.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0));
    EXPECT_TRUE(seen.messages.empty()) << "without the plain data view nothing is published";
    EXPECT_EQ(marked.CurrentFocus.Get(), 0);
    controller.HandleEvent("SOMETHING_ELSE", ZUN::GVariant::FromInt(0));
    EXPECT_TRUE(seen.messages.empty());
}

TEST_F(DynamicMenuBarControllerTest, OnlyAnExistingUnlockedItemWithAResponseFiresIt)
{
    Names("NavBarMain"); // CONFIRM; BACK locked; DEFAULT_SETTINGS
    controller.OnActivate();
    // The list has three rows, so 0 to 2 are valid, 3 is the first index past the end and -1 lies
    // before the start. Row 1 is locked, which leaves the responses of rows 0 and 2, in that
    // order.
    Choose(0);
    Choose(1);
    Choose(2);
    Choose(3);
    Choose(-1);
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"CONFIRM", "DEFAULT_SETTINGS"}))
        << "the locked item and indexes out of the list fire nothing";

    labels.fired.clear();
    // Row 0 fired a moment ago, so the emptied response is the only thing that can silence it now.
    plain.Buttons.Row(0).Response.Set("");
    Choose(0);
    EXPECT_TRUE(labels.fired.empty()) << "no response";

    // With the plain view present but empty, the new-marker view is not consulted.
    marked.Buttons.Resize(1);
    marked.Buttons.Row(0).Response.Set("FROM_MARKED");
    plain.Buttons.Clear();
    Choose(0);
    EXPECT_TRUE(labels.fired.empty());
    // The same index and the same marked row now fire, which shows that the silence just before
    // came from the plain view being present.
    views.plain = nullptr;
    Choose(0);
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"FROM_MARKED"}));
}
