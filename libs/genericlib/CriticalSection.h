// The lock every shared table of the game sits behind, entered through a scoped guard.
// The initialised flag lets a lock live in static storage, be set up later and be torn
// down safely whether or not it was ever set up.
#pragma once
#include "platform/engine/Threads.h"

#include <cstdint>

class CriticalSection {
public:
    CriticalSection() = default;
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Sets the lock up (every user passes 0; the count only tunes spinning).
    void Init(uint32_t spinCount = 0);
    // Tears the lock down now, so that the destructor does not do it a second time.
    void Delete();
    void Enter() { ZUN::EnterCriticalSection(&m_cs); }
    int Leave()
    {
        ZUN::LeaveCriticalSection(&m_cs);
        return 0;
    }
    bool IsInitialised() const { return m_bInitialised; }
    ZUN::CRITICAL_SECTION* Native() { return &m_cs; }

private:
    ZUN::CRITICAL_SECTION m_cs;
    bool m_bInitialised = false;
};

// Holds a lock for the lifetime of the guard, so the lock is also left when an exception
// passes through.
class ScopedCriticalSection {
public:
    explicit ScopedCriticalSection(CriticalSection& cs) : m_cs(cs.Native()) { ZUN::EnterCriticalSection(m_cs); }
    explicit ScopedCriticalSection(ZUN::CRITICAL_SECTION* cs) : m_cs(cs) { ZUN::EnterCriticalSection(m_cs); }
    ~ScopedCriticalSection() { ZUN::LeaveCriticalSection(m_cs); }
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    ZUN::CRITICAL_SECTION* m_cs;
};

// Reference and use counts change only through these; a caller that sees 0 releases.
inline int32_t AtomicIncrement(int32_t* counter) { return ZUN::InterlockedIncrement(counter); }
inline int32_t AtomicDecrement(int32_t* counter) { return ZUN::InterlockedDecrement(counter); }

// The one body of every hook a class leaves empty.
inline void EmptyFunction() {}
// The assertion point of failure paths: no message, the caller's path goes on.
inline void EmptyFailureHook() {}
