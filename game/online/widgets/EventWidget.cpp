/*
 * Matches each timeline label against a list of names and notifies the observers on a match,
 * without ever consuming the label.
 */
#include "game/online/widgets/EventWidget.h"

#include <string_view>

EventWidget::EventWidget(const char* name) : Widgets::Widget(name) { m_aLabelNames.reserve(8); }

EventWidget::~EventWidget() = default;

void EventWidget::AddLabelName(const char* label)
{
    if (label && *label) m_aLabelNames.emplace_back(label);
}

void EventWidget::SetLabelNames(const char* labels)
{
    if (!labels) return;
    std::string_view rest(labels);
    while (!rest.empty()) {
        // Empty pieces are skipped and spaces are kept: "a,,b" adds "a" and "b", while "a, b" adds
        // "a" and " b".
        const size_t comma = rest.find(',');
        const std::string_view one = rest.substr(0, comma);
        if (!one.empty()) m_aLabelNames.emplace_back(one);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

bool EventWidget::OnLabel(const char* label)
{
    if (!label) return false;
    const std::string_view reached(label);
    // Copied first: an observer may add names while it is told.
    for (size_t i = 0; i < m_aLabelNames.size(); ++i) {
        if (m_aLabelNames[i] != reached) continue;
        // Stored before the notice so that observers can ask which label it was. A name listed
        // twice is told twice.
        m_sLastLabel = m_aLabelNames[i];
        Notify(kEventLabel, 0);
    }
    return false;
}
