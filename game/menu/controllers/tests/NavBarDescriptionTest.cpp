// A page's "DESCRIPTION_CHANGED_REQUEST": the shared nav bar's bound widgets hear the new
// description on the bar's commit; without a nav bar nothing happens.
#include <gtest/gtest.h>

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"

namespace NavBarDescriptionTest {

using Widgets::DataView::IModel;
using Widgets::DataView::NavBarDataView;

// A widget bound to the bar's "Description": it copies the text it is told about.
class DescriptionLabel : public IDataRequester {
public:
    // Counts the calls, so a test can tell one notice from several or from none.
    int notices = 0;
    TextLib::TextEntry shown;
    bool OnModelChanged(IModel* model) override
    {
        ++notices;
        // The cast is right only while the label observes nothing but a "Description" property; a
        // property of another type would be misread.
        shown = static_cast<Widgets::DataView::WrappedProperty<TextLib::TextEntry>*>(model)->Get();
        return false;
    }
};

// The layer manager's table: the nav bar when there is one.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    // Held as the general model type, so that a test can also put a model of the wrong class here.
    IModel* navBar = nullptr;
    IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return classId.IsEqual(Widgets::kNavBarDataViewTypeDescriptor.GetId()) ? navBar : nullptr;
    }
};

// The factory keeps a pointer to this fixture's table, so each test files it at the start and
// clears it at the end.
class NavBarDescription : public ::testing::Test {
protected:
    void SetUp() override { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views); }
    void TearDown() override { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr); }

    // Builds a new entry on each call, so comparing with it tests the contents and not whether the
    // same object was passed on.
    static TextLib::TextEntry Hint()
    {
        TextLib::TextEntry hint("NAV_CHOOSE_CAR", 2);
        hint.SetText(u"Pick a car");
        return hint;
    }

    Views views;
};

TEST_F(NavBarDescription, TheBoundWidgetShowsTheDescriptionOnCommit)
{
    NavBarDataView bar;
    DescriptionLabel label;
    bar.Description.AddObserver(&label);
    views.navBar = &bar;

    // Makes sure the shared lookup finds this very bar; otherwise the checks below would say
    // nothing about it.
    ASSERT_EQ(Widgets::DataView::GetNavBarDataView(), &bar);
    EXPECT_TRUE(FrontEnd::ChangeNavBarDescription(Hint()));

    EXPECT_EQ(label.notices, 1) << "the commit tells the widget once";
    EXPECT_TRUE(label.shown == Hint());
    EXPECT_TRUE(bar.Description.Get() == Hint()) << "the bar keeps its own copy";
    EXPECT_FALSE(bar.Description.IsChanged()) << "the commit published the change";
    // The label is declared after the bar and is destroyed first, so it has to be unhooked before
    // the bar could hold a dead pointer.
    bar.Description.RemoveObserver(&label);
}

TEST_F(NavBarDescription, WithoutANavBarNothingHappens)
{
    NavBarDataView stray; // exists, but the layer manager keeps no nav bar
    DescriptionLabel label;
    stray.Description.AddObserver(&label);

    // The second round gives a valid model of the wrong type. The lookup must check the type and
    // not merely for null, or the cast to a nav bar would be wrong.
    for (IModel* kept : {static_cast<IModel*>(nullptr), static_cast<IModel*>(&stray.ResetButtonState)}) {
        views.navBar = kept; // none, or another model under the nav bar's id
        EXPECT_EQ(Widgets::DataView::GetNavBarDataView(), nullptr);
        EXPECT_FALSE(FrontEnd::ChangeNavBarDescription(Hint()));
    }
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    EXPECT_FALSE(FrontEnd::ChangeNavBarDescription(Hint())) << "no data-view source at all";

    // Covers all three refused requests: the unconnected bar was neither committed nor written to.
    EXPECT_EQ(label.notices, 0);
    EXPECT_TRUE(stray.Description.Get() == TextLib::TextEntry());
    stray.Description.RemoveObserver(&label);
}

TEST(NavBarDataView, RegistersItsPropertiesByName)
{
    NavBarDataView bar;
    // Despite its name the lookup returns the address of the property itself, so each name is
    // checked against the member it must lead to.
    EXPECT_EQ(bar.GetPropertyIndex("Description"), &bar.Description);
    EXPECT_EQ(bar.GetPropertyIndex("Buttons"), &bar.Buttons);
    EXPECT_EQ(bar.GetPropertyIndex("ResetButtonState"), &bar.ResetButtonState);
    EXPECT_EQ(bar.GetPropertyCount(), 3u);
}

TEST_F(NavBarDescription, ARequestNamesItsTextByNameByIdOrAsALiteralText)
{
    NavBarDataView bar;
    views.navBar = &bar;
    const char* event = "DESCRIPTION_CHANGED_REQUEST";
    ASSERT_TRUE(FrontEnd::HandleDescriptionRequest(event, ZUN::GVariant::FromText("MENU_HINT")));
    EXPECT_TRUE(bar.Description.Get().HasId(ZUN::CObjectId("MENU_HINT")));
    ZUN::GVariant byId;
    // The variant carries the id as its 64-bit value, with no text beside it.
    byId.SetObjectId(ZUN::CObjectId("DESC_RALLY").Get64());
    ASSERT_TRUE(FrontEnd::HandleDescriptionRequest(event, byId)) << "a menu bar's item description";
    EXPECT_TRUE(bar.Description.Get().HasId(ZUN::CObjectId("DESC_RALLY")));
    // An id must stay an id, to be looked up as a text, and not turn into literal words.
    EXPECT_FALSE(bar.Description.Get().HasLiteralText());
    // The kind of text decides: narrow text, as in the first request, is taken as the name of a
    // text, while wide text is shown as it stands.
    ASSERT_TRUE(FrontEnd::HandleDescriptionRequest(event, ZUN::GVariant::FromWideText(u"Free text")));
    EXPECT_EQ(bar.Description.Get().GetLiteralText(), ZUN::TWString(u"Free text"));
    EXPECT_FALSE(FrontEnd::HandleDescriptionRequest(event, ZUN::GVariant::FromInt(3))) << "a number names no text";
    // The same argument was accepted above, so here it is the event name alone that makes the
    // request fail.
    EXPECT_FALSE(FrontEnd::HandleDescriptionRequest("OTHER", ZUN::GVariant::FromText("MENU_HINT")));
}

} // namespace NavBarDescriptionTest
