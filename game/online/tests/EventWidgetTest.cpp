// The online pages' timeline-label widget: each listed label reached tells the observers
// once and is kept as the last; other labels, and a widget with no names, tell nothing; the
// label is never taken from the movie's other handlers.
#include "game/online/widgets/EventWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace event_widget_test {

struct Heard : IObject {
    std::vector<std::string> labels;
    const EventWidget* widget = nullptr;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        if (source == widget && event == EventWidget::kEventLabel && argument == 0)
            labels.push_back(widget->GetLastLabel());
    }
};

} // namespace event_widget_test

TEST(EventWidget, EachListedLabelTellsTheObserversExactlyAndIsNeverTaken)
{
    EventWidget widget("MOV_timer");
    event_widget_test::Heard heard;
    heard.widget = &widget;
    ASSERT_TRUE(widget.AddObserver(&heard));
    widget.SetLabelNames("FRM_END,,FRM_SHOWN");
    widget.AddLabelName("FRM_GO");
    EXPECT_EQ(widget.GetLabelNames(), (std::vector<std::string>{"FRM_END", "FRM_SHOWN", "FRM_GO"}));
    const struct Case {
        const char* label;
        bool told;
    } cases[] = {{"FRM_SHOWN", true}, {"frm_shown", false}, {"FRM_OTHER", false}, {"FRM_GO", true}, {"", false}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(widget.OnLabel(c.label)) << "the movie's other handlers get it too";
        if (c.told) expected.emplace_back(c.label);
        EXPECT_EQ(heard.labels, expected);
    }
    EXPECT_FALSE(widget.OnLabel(nullptr));
    EXPECT_EQ(widget.GetLastLabel(), "FRM_GO");
    widget.RemoveObserver(&heard);
}

TEST(EventWidget, WithoutLabelNamesItNeverTells)
{
    EventWidget widget("MOV_timer");
    event_widget_test::Heard heard;
    heard.widget = &widget;
    widget.AddObserver(&heard);
    for (const char* label : {"FRM_END", "FRM_NAV_EN", ""}) widget.OnLabel(label);
    EXPECT_TRUE(heard.labels.empty());
    EXPECT_EQ(widget.GetLastLabel(), "");
    widget.RemoveObserver(&heard);
}
