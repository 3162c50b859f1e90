// The log of the labels and game events the menus gave their flows.
#include "fsm/FlowLabelLog.h"

namespace {

std::vector<std::string> s_entries;
std::vector<std::string> s_unhandled;
size_t s_dropped = 0;
int s_muted = 0;

} // namespace

void FlowLabelLog::Record(std::string entry)
{
    if (s_muted > 0) return;
    if (s_entries.size() >= kMaxEntries) {
        ++s_dropped;
        return;
    }
    s_entries.push_back(std::move(entry));
}

void FlowLabelLog::RecordLabel(std::string_view label) { Record(std::string(label)); }

void FlowLabelLog::RecordEvent(std::string_view event) { Record("event " + std::string(event)); }

void FlowLabelLog::RecordUnhandled(std::string_view flow, std::string_view label, std::string_view state)
{
    if (s_muted > 0) return;
    std::string entry = std::string(flow) + " " + std::string(label) + " in " + std::string(state);
    for (const std::string& kept : s_unhandled)
        if (kept == entry) return;
    // Distinct entries are few (the flows' and the game's names); the cap only guards the list.
    if (s_unhandled.size() < kMaxEntries) s_unhandled.push_back(std::move(entry));
}

const std::vector<std::string>& FlowLabelLog::Get() { return s_entries; }

const std::vector<std::string>& FlowLabelLog::GetUnhandled() { return s_unhandled; }

size_t FlowLabelLog::GetDropped() { return s_dropped; }

void FlowLabelLog::Clear()
{
    s_entries.clear();
    s_unhandled.clear();
    s_dropped = 0;
}

FlowLabelLog::Muted::Muted() { ++s_muted; }

FlowLabelLog::Muted::~Muted() { --s_muted; }
