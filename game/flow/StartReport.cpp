/*
 * Collects the outcome of each start-up step in one program-wide list, guarded by a mutex, for
 * lookup by name and printing.
 */
#include "game/flow/StartReport.h"

StartReport& StartReport::Get()
{
    static StartReport report;
    return report;
}

void StartReport::Add(std::string name, State state, std::string note)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Steps are appended without a check for duplicates, and both lookups return the earliest one
    // with a given name.
    m_steps.push_back({std::move(name), state, std::move(note)});
}

void StartReport::AddResult(std::string name, bool ok, std::string note)
{
    Add(std::move(name), ok ? State::kDone : State::kFailed, std::move(note));
}

bool StartReport::Find(const std::string& name, Step& o_step) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Step& s : m_steps)
        if (s.name == name) {
            // Copied under the lock, so later additions cannot affect the caller's step.
            o_step = s;
            return true;
        }
    return false;
}

const StartReport::Step* StartReport::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Step& s : m_steps)
        if (s.name == name) return &s;
    return nullptr;
}

void StartReport::Print(std::FILE* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Step& s : m_steps) {
        const char* state = s.state == State::kDone ? "on " : s.state == State::kFailed ? "FAILED" : "off";
        // A done step "flows" with the note "12 read" prints as "on", padded to six characters,
        // then "flows: 12 read"; an empty note drops the colon too.
        std::fprintf(out, "  %-6s %s%s%s\n", state, s.name.c_str(), s.note.empty() ? "" : ": ", s.note.c_str());
    }
}
