/*
 * Takes the shared instance's id from the class's type descriptor, so the two agree.
 */
#include "libs/widget/DynamicMenuBarDataView.h"

#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

const ZUN::CObjectId& DynamicMenuBarDataView::ClassId() { return kDynamicMenuBarDataViewTypeDescriptor.GetId(); }

} // namespace Widgets::DataView
