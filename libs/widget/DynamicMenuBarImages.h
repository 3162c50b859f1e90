// The pictures of one dynamic menu-bar item: the file names the bar streams in for it.
#pragma once
#include "libs/widget/Model.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

class DynamicMenuBarImages : public IModel {
public:
    DynamicMenuBarImages();

    WrappedArrayProperty<const char*, WrappedProperty<const char*>> Images;
};

} // namespace Widgets::DataView
