// The shared data views are found through the layer manager once it holds them, never
// made by looking.
#include "game/registration/DataViewGetters.h"

#include <gtest/gtest.h>

#include "fsm/LayerManager.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "game/registration/PageDataViewRows.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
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

namespace {

// One getter checked: null before the layer manager holds the view (the out-parameter
// written), the held view after, null again once it is removed.
template <typename T, typename Getter>
void ExpectFoundOnlyWhileHeld(Layers::LayerManager* layers, Getter get)
{
    T* out = reinterpret_cast<T*>(layers);
    EXPECT_EQ(get(out), nullptr);
    EXPECT_EQ(out, nullptr) << "the out-parameter is written";
    EXPECT_EQ(layers->FindDataView(T::ClassId()), nullptr) << "looking made nothing";
    Widgets::DataView::IModel* made = layers->GetOrCreateDataView(T::ClassId());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(get(out), made);
    EXPECT_EQ(out, made);
    layers->RemoveDataView(T::ClassId());
    EXPECT_EQ(get(out), nullptr);
}

} // namespace

TEST(DataViewGetters, TheDynamicMenuBarsViewsAreFoundOnlyWhileTheLayerManagerHoldsThem)
{
    static Widgets::Descriptors::CPageFactory factory;
    Registration::RegisterPageDataViews(factory);
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    ASSERT_NE(layers, nullptr);
    layers->ServeDataViews(factory);
    using namespace Widgets::DataView;
    ExpectFoundOnlyWhileHeld<DynamicMenuBarDataView>(layers, &Registration::GetDynamicMenuBarDataView);
    ExpectFoundOnlyWhileHeld<DynamicMenuBarNewDataView>(layers, &Registration::GetDynamicMenuBarNewDataView);
    ExpectFoundOnlyWhileHeld<DynamicMenuBarPlayerImageDataView>(layers,
                                                                &Registration::GetDynamicMenuBarPlayerImageDataView);

    // Each getter hands out its own class only: the plain bar's view is not the new-marker one.
    layers->GetOrCreateDataView(DynamicMenuBarDataView::ClassId());
    DynamicMenuBarNewDataView* marked = nullptr;
    EXPECT_EQ(Registration::GetDynamicMenuBarNewDataView(marked), nullptr);
    layers->RemoveDataView(DynamicMenuBarDataView::ClassId());
}
