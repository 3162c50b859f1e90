// The menus' shared data views are made by the page factory from the ids of their class
// names, each reporting that id.
#include "game/registration/PageDataViewRows.h"

#include <gtest/gtest.h>

#include "game/dataviews/GlobalDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/DynamicMenuBarTransformedPlayerImageDataView.h"
#include "libs/widget/DynamicTransformedMenuBarDataView.h"
#include "libs/widget/DynamicTransformedMenuBarNewDataView.h"
#include "libs/widget/ModelPath.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"

#include <string>
#include <vector>

// Checks that the page factory can build the menus' data views from their class names and that
// each result has the expected concrete type. Registration fills a factory, the tests ask it for a
// view by id, cast the returned base pointer and then look at the class id, the property names or
// the models reachable by path. The first test covers the shared views and the nav bar's, the
// second the six menu-bar forms. The factory keeps no hold on what it makes, so each test deletes
// its views.
TEST(PageDataViewRows, EachSharedDataViewIsMadeByItsClassName)
{
    Widgets::Descriptors::CPageFactory factory;
    Registration::RegisterPageDataViews(factory);
    const char* names[] = {"EndRaceDataView",           "TimeAttackResultsDataView", "TournamentStandingsDataView",
                           "TournamentResultsDataView", "CategorySelectionDataView", "BoxRally3dDataView",
                           "CarShowroomDataView",       "SocialShareDataView",       "CareerReportDataView"};
    // Nine names in the list plus seven others make 16, so a newly registered data view has to be
    // added to this sum.
    EXPECT_EQ(factory.GetDataViewCreatorCount(), std::size(names) + 7) << "and the six menu-bar data views and the nav bar's";
    for (const char* name : names) {
        Widgets::DataView::IModel* made = factory.CreateDataView(ZUN::CObjectId(name));
        // A null from the factory stays null through the cast, so an unregistered name and a wrong
        // class both stop at the check below.
        auto* view = dynamic_cast<DataView::GlobalDataView*>(made);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(view->GetClassId().IsEqual(ZUN::CObjectId(name))) << name;
        MemDeleteObject(made);
    }
    // The id is the bare class name; with its namespace in front the factory finds nothing.
    EXPECT_EQ(factory.CreateDataView(ZUN::CObjectId("DataView::EndRaceDataView")), nullptr);

    // The nav bar's, by the name its page's "DataView" gives.
    Widgets::DataView::IModel* bar = factory.CreateDataView(ZUN::CObjectId("NavBarDataView"));
    EXPECT_NE(dynamic_cast<Widgets::DataView::NavBarDataView*>(bar), nullptr);
    MemDeleteObject(bar);
}

namespace {

// Lists the names in index order, so comparing two lists also fixes the order of the properties
// and not only the set.
std::vector<std::string> PropertyNames(const Widgets::DataView::IModel& model)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < model.GetPropertyCount(); ++i) names.push_back(model.GetPropertyName(i));
    return names;
}

// Makes a view by name and returns it as the wanted class, or null after reporting a failure. The
// caller owns the result.
template <typename T>
T* Made(Widgets::Descriptors::CPageFactory& factory, const char* name)
{
    Widgets::DataView::IModel* made = factory.CreateDataView(ZUN::CObjectId(name));
    T* view = dynamic_cast<T*>(made);
    EXPECT_NE(view, nullptr) << name;
    // An object of the wrong class cannot be returned through the typed pointer, so it is released
    // here and does not leak.
    if (!view) MemDeleteObject(made);
    return view;
}

} // namespace

TEST(PageDataViewRows, TheSixMenuBarDataViewsAreMadeByNameWithTheirButtonsAndOnlyTheTransformedFormsTransform)
{
    using namespace Widgets::DataView;
    Widgets::Descriptors::CPageFactory factory;
    Registration::RegisterPageDataViews(factory);
    // The transformed list is this one with "Transform" at the end, so the added property has to
    // come after the shared four.
    const std::vector<std::string> plain = {"Buttons", "CurrentFocus", "Images", "InitialFocus"};
    std::vector<std::string> transformed = plain;
    transformed.push_back("Transform");

    auto* a = Made<DynamicMenuBarDataView>(factory, "DynamicMenuBarDataView");
    auto* b = Made<DynamicMenuBarNewDataView>(factory, "DynamicMenuBarNewDataView");
    auto* c = Made<DynamicMenuBarPlayerImageDataView>(factory, "DynamicMenuBarPlayerImageDataView");
    auto* d = Made<DynamicTransformedMenuBarDataView>(factory, "DynamicTransformedMenuBarDataView");
    auto* e = Made<DynamicTransformedMenuBarNewDataView>(factory, "DynamicTransformedMenuBarNewDataView");
    auto* f = Made<DynamicMenuBarTransformedPlayerImageDataView>(factory, "DynamicMenuBarTransformedPlayerImageDataView");
    // The failed casts were only reported, so the test stops here before a null view is used.
    ASSERT_TRUE(a && b && c && d && e && f);
    EXPECT_EQ(PropertyNames(*a), plain);
    EXPECT_EQ(PropertyNames(*c), plain);
    EXPECT_EQ(PropertyNames(*d), transformed);
    EXPECT_EQ(PropertyNames(*f), transformed);
    EXPECT_EQ(a->InitialFocus.Get(), -1) << "no item to focus until a controller names one";
    EXPECT_EQ(a->CurrentFocus.Get(), 0);
    EXPECT_EQ(d->Transform.Get().GetItemColorCount(), 0u);

    // Each holds its own kind of button, reachable by path.
    b->Buttons.Resize(2);
    b->Buttons.Row(1).NewObjectVisible.Set(true);
    f->Buttons.Resize(1);
    f->Buttons.Row(0).PlayerImage.Set("P1_icon");
    e->Images.Resize(1);
    // The image lists are nested, so the outer row has to exist before its own list can be given
    // three entries.
    e->Images.Row(0).Images.Resize(3);
    // Compares addresses: the path has to lead to the very member and not to a copy. A number in
    // the path is a row index, so 1 is the second button.
    EXPECT_EQ(FindModelByPath(b, "Buttons/1/NewObjectVisible"), &b->Buttons.Row(1).NewObjectVisible);
    EXPECT_EQ(FindModelByPath(f, "Buttons/0/PlayerImage"), &f->Buttons.Row(0).PlayerImage);
    EXPECT_NE(FindModelByPath(e, "Images/0/Images/2"), nullptr);
    // This view's buttons were not resized, so there is no row 0 and the path ends in null. The
    // next check does the same for a property the plain form lacks.
    EXPECT_EQ(FindModelByPath(a, "Buttons/0"), nullptr);
    EXPECT_EQ(FindModelByPath(a, "Transform"), nullptr);

    // Converting each pointer to the common base lets one loop release six different classes.
    for (Widgets::DataView::IModel* m : std::vector<Widgets::DataView::IModel*>{a, b, c, d, e, f}) MemDeleteObject(m);
}
