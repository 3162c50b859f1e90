// The list of the program's start-up steps as they ran: done, failed (with what the step
// said) or not in this program yet. `Qel2 --report` prints it; tests read it.
#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class StartReport {
public:
    enum class State { kDone, kFailed, kNotBuilt };
    struct Step {
        std::string name;
        State state;
        std::string note;
    };

    static StartReport& Get();

    void Add(std::string name, State state, std::string note = std::string());
    // Done when `ok`, failed otherwise.
    void AddResult(std::string name, bool ok, std::string note = std::string());
    const std::vector<Step>& GetSteps() const { return m_steps; }
    // A copy: the list may grow meanwhile.
    bool Find(const std::string& name, Step& o_step) const;
    const Step* Find(const std::string& name) const;
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_steps.clear();
    }
    // One line a step: its state, name and note.
    void Print(std::FILE* out) const;

private:
    mutable std::mutex m_lock;
    std::vector<Step> m_steps;
};
