// The log of the labels and game events the menus gave their flows.
#include "fsm/FlowLabelLog.h"

namespace {

std::vector<std::string> s_entries;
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

const std::vector<std::string>& FlowLabelLog::Get() { return s_entries; }

size_t FlowLabelLog::GetDropped() { return s_dropped; }

void FlowLabelLog::Clear()
{
    s_entries.clear();
    s_dropped = 0;
}

FlowLabelLog::Muted::Muted() { ++s_muted; }

FlowLabelLog::Muted::~Muted() { --s_muted; }
