// The creators the page factory's tables hold: one instance a registered class, making a
// new object of it from the engine allocator with the table's arguments. Null when the
// allocator refuses (no constructor runs); a constructor that throws frees its block and
// the exception goes on. The caller owns the result (MemDeleteObject).
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/widget/PageFactory.h"

namespace Widgets::Descriptors {

template <typename T>
View* CreateViewObject(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
{
    return MemNew<T>(movie, name, parent);
}

template <typename T>
Plugin* CreatePluginObject(const char* name, View* owner)
{
    return MemNew<T>(name, owner);
}

template <typename T>
Widget* CreateWidgetObject(const char* name)
{
    return MemNew<T>(name);
}

template <typename T>
DataView::IModel* CreateDataViewObject()
{
    return MemNew<T>();
}

} // namespace Widgets::Descriptors
