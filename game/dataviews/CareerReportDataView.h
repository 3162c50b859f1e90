// What the career's two report pages show between events: the cars' upgrades the garage
// finished (the research report) or the contracts the office closed (the public-relations
// report), four lines at most, each with its text, its car's name and its icon.
#pragma once
#include <cstddef>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerReportDataView : public GlobalDataView {
public:
    // Lines a report shows.
    static constexpr size_t kLines = 4;
    static const ZUN::CObjectId& ClassId();
    CareerReportDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    // True on the research report, false on the public-relations report.
    Widgets::DataView::WrappedProperty<bool> ShowMech;
    Widgets::DataView::WrappedArrayProperty<TextLib::TextEntry, Widgets::DataView::WrappedProperty<TextLib::TextEntry>> NewItems;
    // The car each reported upgrade is for (the research report only).
    Widgets::DataView::WrappedArrayProperty<TextLib::TextEntry, Widgets::DataView::WrappedProperty<TextLib::TextEntry>> NewItemsT;
    Widgets::DataView::WrappedArrayProperty<const char*, Widgets::DataView::WrappedProperty<const char*>> NewItemsIcons;
    Widgets::DataView::WrappedArrayProperty<bool, Widgets::DataView::WrappedProperty<bool>> ShowItems;
};

} // namespace DataView
