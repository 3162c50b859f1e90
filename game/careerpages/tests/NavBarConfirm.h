// Whether the bottom bar of a career page's test shows its confirm button; a failure of the
// calling test when the bar holds none.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "libs/widget/NavBarDataView.h"

inline bool NavBarConfirmVisible(Widgets::DataView::NavBarDataView& nav)
{
    for (size_t i = 0; i < nav.Buttons.GetCount(); ++i)
        if (std::string(nav.Buttons.Row(i).Name.Get()) == "PCBTN_confirm") return nav.Buttons.Row(i).Visible.Get();
    ADD_FAILURE() << "no confirm button";
    return false;
}
