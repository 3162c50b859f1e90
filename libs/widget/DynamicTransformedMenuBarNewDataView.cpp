/*
 * The id is read from the type descriptor, which stays the one place defining it.
 */
#include "libs/widget/DynamicTransformedMenuBarNewDataView.h"

#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

const ZUN::CObjectId& DynamicTransformedMenuBarNewDataView::ClassId() { return kDynamicTransformedMenuBarNewDataViewTypeDescriptor.GetId(); }

} // namespace Widgets::DataView
