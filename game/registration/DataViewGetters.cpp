/*
 * Answers typed lookups of shared data views by asking the layer manager for the class id and then
 * checking the object's real type. Each public getter only picks the type, and one template does
 * the work. The reference returned is the caller's own pointer variable, so nothing is stored
 * here.
 */
#include "game/registration/DataViewGetters.h"

#include "fsm/LayerManager.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"

namespace Registration {

namespace {

// The layer manager's view of the class, when both exist; another class filed under the
// id is not handed out as this one.
template <typename T>
T*& FindLayerDataView(T*& out)
{
    out = nullptr;
    // out was cleared first, so leaving here hands back null, and GetInstance is not reached.
    if (!Layers::LayerManager::HasInstance()) return out;
    Widgets::DataView::IModel* found = Layers::LayerManager::GetInstance()->FindDataView(T::ClassId());
    // A dynamic_cast of null gives null, so a view that was not found needs no separate test.
    out = dynamic_cast<T*>(found);
    return out;
}

} // namespace

DataView::BoxRally3dDataView*& GetBoxRally3dDataView(DataView::BoxRally3dDataView*& out)
{
    return FindLayerDataView(out);
}

DataView::CategorySelectionDataView*& GetCategorySelectionDataView(DataView::CategorySelectionDataView*& out)
{
    return FindLayerDataView(out);
}

Widgets::DataView::DynamicMenuBarDataView*& GetDynamicMenuBarDataView(Widgets::DataView::DynamicMenuBarDataView*& out)
{
    return FindLayerDataView(out);
}

Widgets::DataView::DynamicMenuBarNewDataView*& GetDynamicMenuBarNewDataView(
    Widgets::DataView::DynamicMenuBarNewDataView*& out)
{
    return FindLayerDataView(out);
}

Widgets::DataView::DynamicMenuBarPlayerImageDataView*& GetDynamicMenuBarPlayerImageDataView(
    Widgets::DataView::DynamicMenuBarPlayerImageDataView*& out)
{
    return FindLayerDataView(out);
}

} // namespace Registration
