// The wrong-way warning of the HUD: shown or hidden, nothing more.
#pragma once
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class WrongWay : public Widget {
public:
    using Widget::Widget;
};

} // namespace Widgets::Racing
