// The car brands of the selected category: six brand clips, shown or hidden, with their
// images, and the suffix of the selection clip (null with a change pending at start).
#pragma once
#include <cstddef>

#include "game/dataviews/GlobalDataView.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CategorySelectionDataView : public GlobalDataView {
public:
    static constexpr size_t kBrandRows = 6;
    static const ZUN::CObjectId& ClassId();
    CategorySelectionDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<const char*> ActualMovSuffix;
    Widgets::DataView::WrappedArrayProperty<bool, Widgets::DataView::WrappedProperty<bool>> MovVisibility;
    Widgets::DataView::WrappedArrayProperty<const char*, Widgets::DataView::WrappedProperty<const char*>> Images;
};

} // namespace DataView
