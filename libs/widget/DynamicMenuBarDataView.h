// The menu-bar data view of plain buttons.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/widget/ButtonModel.h"
#include "libs/widget/MenuBarDataView.h"

namespace Widgets::DataView {

class DynamicMenuBarDataView : public MenuBarDataView<Button> {
public:
    // The id the layer manager keeps the shared instance under: the class name's.
    static const ZUN::CObjectId& ClassId();
};

} // namespace Widgets::DataView
