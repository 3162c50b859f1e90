// An object the engine's thread manager calls at three fixed points of every frame: the
// first and second hooks, and the third, the synchronisation point at which game-side
// and render-side work may touch shared engine state. A third hook that answers true
// tells the manager the object is finished; the manager then frees it.
#pragma once
#include <cstdint>

namespace ZUN {

class CThreadManager;

class ThreadSync {
public:
    ThreadSync() = default;
    ThreadSync(const ThreadSync&) = delete;
    ThreadSync& operator=(const ThreadSync&) = delete;
    virtual ~ThreadSync() = default;

    // The engine's entry points; each forwards to its hook.
    void CallFirst() { FirstHook(); }
    void CallSecond() { SecondHook(); }
    bool CallThird() { return ThirdHook(); }

    // Passes run by ascending order word, then in the order the objects were added.
    uint32_t GetOrder() const { return m_order; }
    void SetOrder(uint32_t order) { m_order = order; }
    // The two identity words every sync object copies from its manager before it is added.
    void CopyIdentityFrom(const CThreadManager& manager);
    uint32_t GetIdentityWord(int index) const { return m_identity[index & 1]; }

    // Destroys the object and gives its block back to the engine allocator (sync objects
    // are made through it).
    void Free();

protected:
    virtual void FirstHook() {}
    virtual void SecondHook() {}
    virtual bool ThirdHook() { return false; }

private:
    uint32_t m_order = 0;
    uint32_t m_identity[2] = {0, 1};
};

} // namespace ZUN
