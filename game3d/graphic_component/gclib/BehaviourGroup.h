// An ordered set of a component's behaviours updated together: entries run by ascending
// priority (equal priorities in the order they were added), a group can be switched off
// as a whole, and a one-shot group empties itself after one update.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/CriticalSection.h"
#include "platform/engine/String.h"

namespace GCLib {

class BehaviourInput;
class GraphicBehaviourInterface;

class BehaviourGroup {
public:
    struct Entry {
        GraphicBehaviourInterface* behaviour = nullptr;
        uint32_t priority = 0;
        bool enabled = true;
    };

    BehaviourGroup();
    ~BehaviourGroup();
    BehaviourGroup(const BehaviourGroup&) = delete;
    BehaviourGroup& operator=(const BehaviourGroup&) = delete;

    void AddEntry(GraphicBehaviourInterface* behaviour, uint32_t priority);
    // Every entry of the behaviour goes.
    bool RemoveBehaviour(uint64_t nameHash);
    bool SetEntryEnabled(uint64_t nameHash, bool enabled);
    bool IsEntryEnabled(uint64_t nameHash) const;

    // Enabled behaviours of enabled entries, in order; a one-shot group then deactivates
    // and empties itself.
    void Update(BehaviourInput* input);
    void PostUpdate(BehaviourInput* input);
    void ResetBehaviours();

    bool MarkPrepared();
    void ClearPrepared();
    bool IsPrepared();
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    void SetOneShot(bool oneShot) { m_bOneShot = oneShot; }
    bool IsOneShot() const { return m_bOneShot; }
    void SetName(const char* name);
    const ZUN::TString& GetName() const { return m_szName; }
    uint64_t GetNameHash() const { return m_uiNameHash; }
    void SetPriority(uint32_t priority) { m_uiPriority = priority; }
    uint32_t GetPriority() const { return m_uiPriority; }

    size_t GetEntryCount() const { return m_entries.size(); }
    GraphicBehaviourInterface* GetEntryBehaviour(size_t index) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    ZUN::TString m_szName;
    uint64_t m_uiNameHash = 0;
    uint32_t m_uiPriority = 0;
    CriticalSection m_lock;
    bool m_bPrepared = false;
    bool m_bActive = false;
    bool m_bOneShot = false;
};

} // namespace GCLib
