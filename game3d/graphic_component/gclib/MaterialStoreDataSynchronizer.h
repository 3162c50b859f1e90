// Applies a component's buffered material values at the synchronisation point, and reports
// itself finished once its component has been released.
#pragma once
#include "platform/engine/ThreadSync.h"

#include <atomic>

namespace GCLib {

class MaterialStore;

class MaterialStoreDataSynchronizer : public ZUN::ThreadSync {
public:
    explicit MaterialStoreDataSynchronizer(MaterialStore* store) : m_pStore(store) {}

    void SetDirty() { m_bDirty = true; }
    bool IsDirty() const { return m_bDirty; }
    // The store is gone: the next synchronisation point frees the object.
    void Finish()
    {
        m_bFinished = true;
        m_pStore = nullptr;
    }
    bool IsFinished() const { return m_bFinished; }

protected:
    bool ThirdHook() override;

private:
    MaterialStore* m_pStore;
    // Set by whichever thread writes the store, taken back at the synchronisation point.
    std::atomic<bool> m_bDirty{false};
    bool m_bFinished = false;
};

} // namespace GCLib
