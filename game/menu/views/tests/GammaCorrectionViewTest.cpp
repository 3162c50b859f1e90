// The gamma page asks its controller for its data once its bar is measured, and only once: a
// page shown again keeps its measures and sends nothing more.
#include "game/menu/views/GammaCorrectionView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Widget.h"

namespace gamma_view_test {

struct Events : Widgets::IActionController {
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { names.push_back(name); }
    std::vector<std::string> names;
};

TEST(GammaCorrectionView, TheMeasuredBarAsksForTheDataOnce)
{
    GammaCorrectionView view(nullptr, "Gamma", nullptr);
    Events events;
    view.SetController(&events);
    view.OnShow();
    EXPECT_TRUE(events.names.empty()) << "no bar, nothing measured";
    EXPECT_FALSE(view.IsReady());

    auto* bar = MemNew<Widgets::Widget>("MOV_bar_gamma");
    for (const char* name : {"MOV_start", "MOV_end", "IMG_indicator", "BTN_next", "BTN_prev"})
        bar->AddChild(MemNew<Widgets::Widget>(name));
    view.AddWidget(bar);
    for (int shown = 0; shown < 3; ++shown) view.OnShow();
    EXPECT_TRUE(view.IsReady());
    EXPECT_EQ(events.names, std::vector<std::string>{"REFRESH"});
}

} // namespace gamma_view_test
