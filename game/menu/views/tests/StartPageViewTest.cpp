// The start page's entry label reaches its controller as "ENTER_START", straight from the
// view (the page's events are held while it enters), whatever the label's case.
#include "game/menu/views/StartPageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/widget/ActionController.h"

namespace start_page_view_test {

struct Events : Widgets::IActionController {
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        names.push_back(std::string(name) + (value.GetType() == ZUN::GVariant::kEmpty ? "" : " with a value"));
    }
    std::vector<std::string> names;
};

TEST(StartPageView, TheEntryLabelTellsTheControllerOnceAndNoOtherLabelDoes)
{
    StartPageView view(nullptr, "Start", nullptr);
    // Without a controller the label goes on to the base alone.
    EXPECT_NO_FATAL_FAILURE(view.OnFrameLabel("ENTER_START"));
    Events events;
    view.SetController(&events);
    const struct {
        const char* label;
        std::vector<std::string> sent;
    } cases[] = {
        {"ENTER_START", {"ENTER_START"}},
        {"enter_start", {"ENTER_START"}},
        {"ENTER_STARTED", {}},
        {"ENTER", {}},
        {"", {}},
        {nullptr, {}},
        {"FRM_NAV_EN", {"VIEW_DISPLAYED with a value"}},
    };
    for (const auto& c : cases) {
        events.names.clear();
        view.OnFrameLabel(c.label);
        EXPECT_EQ(events.names, c.sent) << (c.label ? c.label : "null");
    }
}

} // namespace start_page_view_test
