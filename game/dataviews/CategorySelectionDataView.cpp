// The properties of CategorySelectionDataView by name.
#include "game/dataviews/CategorySelectionDataView.h"

namespace DataView {

const ZUN::CObjectId& CategorySelectionDataView::ClassId()
{
    static const ZUN::CObjectId kId("CategorySelectionDataView");
    return kId;
}

CategorySelectionDataView::CategorySelectionDataView()
{
    RegisterProperty("ActualMovSuffix", &ActualMovSuffix);
    RegisterProperty("MovVisibility", &MovVisibility);
    RegisterProperty("Images", &Images);
    ActualMovSuffix.Set(nullptr);
    // Both arrays must have their six rows before anyone indexes them. The change flag is cleared
    // after the resize, so the new rows are not reported as a change and only the suffix starts
    // pending.
    MovVisibility.Resize(kBrandRows);
    MovVisibility.SetChanged(false);
    Images.Resize(kBrandRows);
    Images.SetChanged(false);
}

} // namespace DataView
