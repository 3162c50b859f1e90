// Where menus and the game flow find the shared data views the layer manager keeps: each
// getter writes the view of its class into its out-parameter (null while the layer manager
// holds none of that class) and returns it. Looking never creates a view.
#pragma once

namespace DataView {
class BoxRally3dDataView;
class CategorySelectionDataView;
} // namespace DataView

namespace Widgets::DataView {
class DynamicMenuBarDataView;
class DynamicMenuBarNewDataView;
class DynamicMenuBarPlayerImageDataView;
} // namespace Widgets::DataView

namespace Registration {

DataView::BoxRally3dDataView*& GetBoxRally3dDataView(DataView::BoxRally3dDataView*& out);
DataView::CategorySelectionDataView*& GetCategorySelectionDataView(DataView::CategorySelectionDataView*& out);
// The dynamic menu bars' shared views: plain buttons, buttons with a new-item marker and
// buttons with a player's picture.
Widgets::DataView::DynamicMenuBarDataView*& GetDynamicMenuBarDataView(Widgets::DataView::DynamicMenuBarDataView*& out);
Widgets::DataView::DynamicMenuBarNewDataView*& GetDynamicMenuBarNewDataView(
    Widgets::DataView::DynamicMenuBarNewDataView*& out);
Widgets::DataView::DynamicMenuBarPlayerImageDataView*& GetDynamicMenuBarPlayerImageDataView(
    Widgets::DataView::DynamicMenuBarPlayerImageDataView*& out);

} // namespace Registration
