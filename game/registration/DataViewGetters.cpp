#include "game/registration/DataViewGetters.h"

#include "fsm/LayerManager.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"

namespace Registration {

namespace {

// The layer manager's view of the class, when both exist; another class filed under the
// id is not handed out as this one.
template <typename T>
T*& FindLayerDataView(T*& out)
{
    out = nullptr;
    if (!Layers::LayerManager::HasInstance()) return out;
    Widgets::DataView::IModel* found = Layers::LayerManager::GetInstance()->FindDataView(T::ClassId());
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

} // namespace Registration
