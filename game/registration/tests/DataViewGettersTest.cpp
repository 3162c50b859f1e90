// The shared data views are found through the layer manager once it holds them, never
// made by looking.
#include "game/registration/DataViewGetters.h"

#include <gtest/gtest.h>

#include "fsm/LayerManager.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "game/registration/PageDataViewRows.h"
#include "libs/widget/PageFactory.h"

TEST(DataViewGetters, FindTheLayerManagersViewsOnlyOnceItHoldsThem)
{
    // The layer manager lives for the whole program, so its factory does too.
    static Widgets::Descriptors::CPageFactory factory;
    Registration::RegisterPageDataViews(factory);
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    ASSERT_NE(layers, nullptr);
    layers->ServeDataViews(factory);

    DataView::BoxRally3dDataView* box = reinterpret_cast<DataView::BoxRally3dDataView*>(&factory);
    EXPECT_EQ(Registration::GetBoxRally3dDataView(box), nullptr);
    EXPECT_EQ(box, nullptr) << "the out-parameter is written";
    EXPECT_EQ(layers->FindDataView(DataView::BoxRally3dDataView::ClassId()), nullptr) << "looking made nothing";

    Widgets::DataView::IModel* made = layers->GetOrCreateDataView(DataView::BoxRally3dDataView::ClassId());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Registration::GetBoxRally3dDataView(box), made);
    EXPECT_EQ(box, made);

    DataView::CategorySelectionDataView* categories = nullptr;
    EXPECT_EQ(Registration::GetCategorySelectionDataView(categories), nullptr);
    made = layers->GetOrCreateDataView(DataView::CategorySelectionDataView::ClassId());
    EXPECT_EQ(Registration::GetCategorySelectionDataView(categories), made);

    layers->RemoveDataView(DataView::BoxRally3dDataView::ClassId());
    layers->RemoveDataView(DataView::CategorySelectionDataView::ClassId());
    EXPECT_EQ(Registration::GetBoxRally3dDataView(box), nullptr);
}
