// Shared helpers of the base services' tests (one program, built in unity batches, so each
// helper is defined once here).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace generictest {

// Counts the assertion reports heard while it lives, then puts the previous hook back.
class AssertCounter {
public:
    AssertCounter() : m_previous(ZUN::SetAssertHook(&Hear)) { Heard() = 0; }
    ~AssertCounter() { ZUN::SetAssertHook(m_previous); }
    AssertCounter(const AssertCounter&) = delete;
    AssertCounter& operator=(const AssertCounter&) = delete;

    int Count() const { return Heard(); }

private:
    static int& Heard()
    {
        static int heard = 0;
        return heard;
    }
    static void Hear(const char*, const char*) { ++Heard(); }

    ZUN::AssertHookFn m_previous;
};

// What one of three listeners (a, b, c) does in a nested-notification scenario: told of
// event `on`, it first removes the listeners whose bits are set in `remove` (1 a, 2 b,
// 4 c), then notifies `notify` (0: nothing) from inside its call.
struct NotificationScript {
    int32_t on = -1;
    unsigned remove = 0;
    int32_t notify = 0;
};

// Scenarios shared by the observer lists and the publishers: a, b and c listen in that
// order, event 1 is sent, calls are recorded as "name:event", and `left` listeners remain.
struct NestedNotificationCase {
    const char* what;
    NotificationScript a, b, c;
    std::vector<std::string> expected;
    size_t left;
};

inline const std::vector<NestedNotificationCase>& NestedNotificationCases()
{
    static const std::vector<NestedNotificationCase> kCases = {
        {"the listener the outer walk stands on is removed one level down",
         {1, 0, 2}, {2, 1, 0}, {},
         {"a:1", "a:2", "b:2", "c:2", "b:1", "c:1"}, 2},
        {"removals two levels down move both outer walks",
         {1, 0, 2}, {2, 0, 3}, {3, 1 | 2, 0},
         {"a:1", "a:2", "b:2", "a:3", "b:3", "c:3", "c:2", "c:1"}, 1},
        {"an inner walk removes the listeners the outer one has still to call",
         {1, 0, 2}, {}, {2, 2 | 4, 0},
         {"a:1", "a:2", "b:2", "c:2"}, 1},
        {"a listener removes itself and the following one, then notifies again",
         {}, {1, 2 | 4, 2}, {},
         {"a:1", "b:1", "a:2"}, 1},
    };
    return kCases;
}

} // namespace generictest
