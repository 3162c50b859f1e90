/*
 * Answers the id stored in the type descriptor, so no second id is made here.
 */
#include "libs/widget/DynamicTransformedMenuBarDataView.h"

#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

const ZUN::CObjectId& DynamicTransformedMenuBarDataView::ClassId() { return kDynamicTransformedMenuBarDataViewTypeDescriptor.GetId(); }

} // namespace Widgets::DataView
