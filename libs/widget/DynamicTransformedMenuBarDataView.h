// The menu-bar data view of plain buttons with a row transform.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/ButtonModel.h"
#include "libs/widget/MenuBarDataView.h"
#include "libs/widget/DynamicMenuBarDataView.h"

namespace Widgets::DataView {

class DynamicTransformedMenuBarDataView : public TransformedMenuBarDataView<DynamicMenuBarDataView> {
public:
    // The id the layer manager keeps the shared instance under: the class name's.
    static const ZUN::CObjectId& ClassId();
};

} // namespace Widgets::DataView
