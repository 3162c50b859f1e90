// Sign-in changes of the local players as the platform's account layer reports them: a
// player signed out and in again (another account, or the same one back). The desktop has
// no account switch of its own, so what posts here is the scripted input device (a run's
// "signin N" step); the profile manager takes each change once, oldest first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace ZUN {

class SignInSource {
public:
    // Changes waiting at most; a further one is refused.
    static constexpr size_t kMaxWaiting = 8;
    // The local players' profile slots, 0 to kPlayerCount - 1.
    static constexpr int32_t kPlayerCount = 4;

    // The process's source.
    static SignInSource& Get();

    // False, and nothing kept, for a player outside the slots or with kMaxWaiting changes
    // waiting.
    bool Post(int32_t player);
    // The player of the oldest change waiting, taken out; false (o_player untouched) when
    // none waits.
    bool Take(int32_t& o_player);
    size_t GetWaitingCount() const { return m_waiting.size(); }
    void Clear() { m_waiting.clear(); }

private:
    std::deque<int32_t> m_waiting;
};

} // namespace ZUN
