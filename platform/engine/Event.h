// Auto-reset events: a Set wakes one waiter (or the next one to wait) and clears itself.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ZUN {

class CEvent {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    // True when the event was set within the time (and clears it); 0 only tests it.
    bool Wait(uint32_t milliseconds = kInfinite);

private:
    std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_bSet = false;
};

} // namespace ZUN
