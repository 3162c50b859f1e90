// The engine's thread manager: runs every registered sync object's hooks at the frame's
// fixed points. The headless frame, on one thread: first hooks, Update, third hooks
// (the synchronisation point), second hooks, Render.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/engine/ThreadSync.h"

namespace ZUN {

class CThreadManager {
public:
    CThreadManager();
    CThreadManager(const CThreadManager&) = delete;
    CThreadManager& operator=(const CThreadManager&) = delete;
    // Frees every sync object still registered.
    ~CThreadManager();

    // Both callable from any thread and from inside a hook. An object added during a
    // pass joins from the next pass on; a removed one is freed after the current pass
    // (at once outside a pass). Adding an object twice changes nothing.
    bool Add(ThreadSync* sync);
    void Remove(ThreadSync* sync);

    void RunFirstHooks();
    // The synchronisation point: objects whose third hook answers true are freed.
    void RunThirdHooks();
    void RunSecondHooks();
    // One whole frame; `update` and `render` stand for the engine's own work.
    template <typename UpdateFn, typename RenderFn>
    void RunFrame(UpdateFn update, RenderFn render)
    {
        RunFirstHooks();
        update();
        RunThirdHooks();
        RunSecondHooks();
        render();
    }
    void RunFrame()
    {
        RunFrame([] {}, [] {});
    }

    size_t GetSyncCount();
    uint32_t GetIdentityWord(int index) const { return m_identity[index & 1]; }

private:
    struct Entry {
        ThreadSync* sync;
        uint64_t sequence;
        bool removed;
    };
    enum class Pass { kFirst, kSecond, kThird };
    void RunPass(Pass pass);
    void TakePending();

    std::mutex m_lock;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    uint64_t m_nextSequence = 0;
    bool m_bInPass = false;
    uint32_t m_identity[2];
};

} // namespace ZUN
