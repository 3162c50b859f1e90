/*
 * Answers with the id held by this view's type descriptor; no second id exists here.
 */
#include "libs/widget/DynamicMenuBarNewDataView.h"

#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

const ZUN::CObjectId& DynamicMenuBarNewDataView::ClassId() { return kDynamicMenuBarNewDataViewTypeDescriptor.GetId(); }

} // namespace Widgets::DataView
