// Where menus and the game flow find the shared data views the layer manager keeps: each
// getter writes the view of its class into its out-parameter (null while the layer manager
// holds none of that class) and returns it. Looking never creates a view.
#pragma once

namespace DataView {
class BoxRally3dDataView;
class CategorySelectionDataView;
} // namespace DataView

namespace Registration {

DataView::BoxRally3dDataView*& GetBoxRally3dDataView(DataView::BoxRally3dDataView*& out);
DataView::CategorySelectionDataView*& GetCategorySelectionDataView(DataView::CategorySelectionDataView*& out);

} // namespace Registration
