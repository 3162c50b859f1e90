// Shared helpers of the base services' tests (one program, built in unity batches, so each
// helper is defined once here).
#pragma once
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

} // namespace generictest
