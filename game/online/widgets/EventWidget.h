// A movie object whose timeline labels tell the online pages when an animation reaches a
// moment they wait for (a count-down's end, a clip shown): the page names the labels, and
// each time the object's timeline passes one of them its observers hear (0, 0). The label
// still reaches the movie's other handlers.
#pragma once
#include <string>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/widget/Widget.h"

class EventWidget : public Widgets::Widget, public IObject {
public:
    static constexpr ZUN::TypeDescriptor kType{"EventWidget", &Widgets::Widget::kType};
    // What the observers hear (event, argument).
    static constexpr int32_t kEventLabel = 0;

    explicit EventWidget(const char* name);
    ~EventWidget() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A label to tell of (compared exactly, letter case included).
    void AddLabelName(const char* label);
    // Several at once, separated by commas (the descriptor's "LabelNames").
    void SetLabelNames(const char* labels);
    const std::vector<std::string>& GetLabelNames() const { return m_aLabelNames; }
    // The label that was told of last ("" before any).
    const std::string& GetLastLabel() const { return m_sLastLabel; }

    // Tells the observers of a listed label; false always: the label is not taken.
    bool OnLabel(const char* label) override;

private:
    std::vector<std::string> m_aLabelNames;
    std::string m_sLastLabel;
};
