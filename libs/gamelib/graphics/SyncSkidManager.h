// Hands the wheels' skid segments to the trails across the update and render sides: the
// records are copied at the synchronisation point and written into the hidden buffers on
// the render side, so no lock is needed.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/gamelib/graphics/SkidEntry.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {

class ZUN_SyncSkidManager : public ThreadSync {
public:
    static constexpr uint32_t kPriority = 3;

    // A new manager with the priority, its identity from the thread manager when given;
    // released with Free (or by the thread manager it is added to).
    static ZUN_SyncSkidManager* Create(const CThreadManager* threads);

    void AddEntry(SkidEntry* entry)
    {
        if (entry) m_entries.push_back(entry);
    }
    // An entry whose trail goes; the others keep their order.
    void RemoveEntry(const SkidEntry* entry) { std::erase(m_entries, entry); }
    void ClearEntries() { m_entries.clear(); }
    size_t GetEntryCount() const { return m_entries.size(); }

    // Writes straight from the wheels' live records (used where no render side runs apart).
    void WriteLive();
    // Render side: each pending entry's copy is written into its trail's hidden buffer.
    void WritePending();
    // Synchronisation point: resets asked for, the shown buffers switched to what was
    // written, the live records copied, bounds refitted. Never finishes.
    bool SyncPoint();
    // Synchronisation points passed.
    uint32_t GetSyncCount() const { return m_uiSyncs; }

protected:
    void SecondHook() override { WritePending(); }
    bool ThirdHook() override { return SyncPoint(); }

private:
    std::vector<SkidEntry*> m_entries; // not owned
    uint32_t m_uiSyncs = 0;
};

} // namespace ZUN
