// The menus' shared data views are made by the page factory from the ids of their class
// names, each reporting that id.
#include "game/registration/PageDataViewRows.h"

#include <gtest/gtest.h>

#include "game/dataviews/GlobalDataView.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/PageFactory.h"

TEST(PageDataViewRows, EachSharedDataViewIsMadeByItsClassName)
{
    Widgets::Descriptors::CPageFactory factory;
    Registration::RegisterPageDataViews(factory);
    const char* names[] = {"EndRaceDataView",           "TimeAttackResultsDataView", "TournamentStandingsDataView",
                           "TournamentResultsDataView", "CategorySelectionDataView", "BoxRally3dDataView",
                           "CarShowroomDataView",       "SocialShareDataView"};
    EXPECT_EQ(factory.GetDataViewCreatorCount(), std::size(names));
    for (const char* name : names) {
        Widgets::DataView::IModel* made = factory.CreateDataView(ZUN::CObjectId(name));
        auto* view = dynamic_cast<DataView::GlobalDataView*>(made);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(view->GetClassId().IsEqual(ZUN::CObjectId(name))) << name;
        MemDeleteObject(made);
    }
    EXPECT_EQ(factory.CreateDataView(ZUN::CObjectId("DataView::EndRaceDataView")), nullptr);
}
