// A list of menu buttons as a data view: elements "0" to n-1, each a button model, which a
// nav bar or menu bar binds its buttons to. Pages find a button by its "Name".
#pragma once
#include <string_view>

#include "libs/widget/ButtonModel.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"

namespace Widgets::DataView {

class ButtonList : public WrappedDataViewArrayProperty<Button> {
public:
    // The first button whose "Name" is that text; null when none is.
    Button* FindButton(std::string_view name);
};

} // namespace Widgets::DataView
