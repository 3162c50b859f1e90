// The engine's log channels and assertion hook. The game writes no log: every channel
// accepts its calls and drops them, and a failed precondition does nothing at run time.
#pragma once

namespace ZUN {

class LogContext {
public:
    explicit LogContext(const char* path) : m_path(path) {}
    const char* Path() const { return m_path; }
    template <typename... Args>
    void Log(int /*level*/, const char* /*format*/, Args&&...) const {}

private:
    const char* m_path;
};

// Called where a precondition fails ("Class::Method", message). Does nothing; tests may
// install a counter to see that a check fired.
using AssertHookFn = void (*)(const char* where, const char* message);
void AssertFailed(const char* where, const char* message);
AssertHookFn SetAssertHook(AssertHookFn hook);

} // namespace ZUN

// Checks a precondition; on failure calls the hook and carries on as the caller wrote.
#define ZUN_CHECK(cond, where, message) \
    do { if (!(cond)) ::ZUN::AssertFailed((where), (message)); } while (0)
