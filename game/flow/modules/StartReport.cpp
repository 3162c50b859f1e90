/*
 * Gathers start-up steps into one process-wide list, in the order they were added, and looks them
 * up or prints them. The functions here touch the list only under m_lock. A name added twice stays
 * twice, and both forms of Find give the first.
 */
#include "game/flow/modules/StartReport.h"

StartReport& StartReport::Get()
{
    static StartReport report;
    return report;
}

void StartReport::Add(std::string name, State state, std::string note)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_steps.push_back({std::move(name), state, std::move(note)});
}

void StartReport::AddResult(std::string name, bool ok, std::string note)
{
    // No lock is taken here: Add takes m_lock, which a thread must not lock twice.
    Add(std::move(name), ok ? State::kDone : State::kFailed, std::move(note));
}

bool StartReport::Find(const std::string& name, Step& o_step) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Step& s : m_steps)
        if (s.name == name) {
            o_step = s;
            return true;
        }
    return false;
}

// The pointer leads into m_steps and outlives the lock, so it holds only until the next Add or
// Clear.
const StartReport::Step* StartReport::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Step& s : m_steps)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// A step's note on the step's one line: a note of several lines (a loader's report) has
// them joined by "; ", its empty lines left out.
std::string OneLine(const std::string& note)
{
    std::string line;
    size_t from = 0;
    // "a\r\n\nb" comes out as "a; b": the carriage return is cut and the empty middle line adds
    // nothing.
    while (from <= note.size()) {
        size_t end = note.find('\n', from);
        if (end == std::string::npos) end = note.size();
        size_t last = end;
        if (last > from && note[last - 1] == '\r') --last;
        if (last > from) line += (line.empty() ? "" : "; ") + note.substr(from, last - from);
        from = end + 1;
    }
    return line;
}

} // namespace

void StartReport::Print(std::FILE* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Step& s : m_steps) {
        const char* state = s.state == State::kDone ? "on " : s.state == State::kFailed ? "FAILED" : "off";
        const std::string note = OneLine(s.note);
        std::fprintf(out, "  %-6s %s%s%s\n", state, s.name.c_str(), note.empty() ? "" : ": ", note.c_str());
    }
}
