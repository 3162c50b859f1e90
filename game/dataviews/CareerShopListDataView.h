// A career shop list as its page shows it (cars, colours or liveries): one row per item
// with its name, image, sold-out mark, new flag, action and state, the paint colour of each
// row for the colour shop, the row selected when the list opens, and the state the list
// shows next (pending) and shows now.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Math.h"

namespace DataView {

class CareerShopListDataView : public GlobalDataView {
public:
    // Row states the list movie knows.
    static constexpr int32_t kRowAvailable = 0;
    static constexpr int32_t kRowLocked = 4;

    class Row : public Widgets::DataView::IModel {
    public:
        Row();
        // The item's name, as the row's title and its label.
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Label;
        Widgets::DataView::WrappedProperty<const char*> Image;
        // "icon_sold_out" for an owned item, else null.
        Widgets::DataView::WrappedProperty<const char*> StatusImage;
        Widgets::DataView::WrappedProperty<bool> IsNew;
        Widgets::DataView::WrappedProperty<const char*> Action;
        Widgets::DataView::WrappedProperty<int> State;
        // An owned car's row: how the car is unlocked when that is out of the ordinary.
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> UnlockCondition;
    };

    // What the list shows: two values of its movie, its texts, its values, two switches and
    // the selected row.
    struct ListState {
        int32_t first = 0;
        int32_t second = 0;
        std::vector<std::string> texts;
        std::vector<int32_t> values;
        bool flagA = false;
        bool flagB = false;
        int32_t selectedRow = 0;
    };

    static const ZUN::CObjectId& ClassId();
    CareerShopListDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    // Every row goes and no path reaches the old ones.
    void ClearRows();
    // The shown state takes over the pending one.
    void ShowPending();

    Widgets::DataView::WrappedArrayProperty<Row, Row> Rows;
    Widgets::DataView::WrappedArrayProperty<ZUN::GColor, Widgets::DataView::WrappedProperty<ZUN::GColor>> Colors;
    Widgets::DataView::WrappedProperty<int> SelectedRow;
    ListState Pending;
    ListState Shown;
};

} // namespace DataView
