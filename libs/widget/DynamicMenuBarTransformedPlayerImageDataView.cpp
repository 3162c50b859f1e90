/*
 * Passes on the id of this view's type descriptor, so a change there reaches callers of ClassId
 * too.
 */
#include "libs/widget/DynamicMenuBarTransformedPlayerImageDataView.h"

#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

const ZUN::CObjectId& DynamicMenuBarTransformedPlayerImageDataView::ClassId() { return kDynamicMenuBarTransformedPlayerImageDataViewTypeDescriptor.GetId(); }

} // namespace Widgets::DataView
