/*
 * Reads the class id from this view's own type descriptor, which is its one source here.
 */
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"

#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

const ZUN::CObjectId& DynamicMenuBarPlayerImageDataView::ClassId() { return kDynamicMenuBarPlayerImageDataViewTypeDescriptor.GetId(); }

} // namespace Widgets::DataView
