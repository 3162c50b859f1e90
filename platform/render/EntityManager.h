// The engine's entity manager as far as behaviours go: it keeps a reference to each behaviour
// added under its name and updates the enabled ones once per frame, in the order added.
#pragma once
#include <string>
#include <vector>

#include "platform/render/BehaviourBase.h"

namespace ZUN {

class CEntityManager {
public:
    explicit CEntityManager(CEngine* engine) : m_pEngine(engine) {}
    CEntityManager(const CEntityManager&) = delete;
    CEntityManager& operator=(const CEntityManager&) = delete;
    ~CEntityManager();

    // Takes a reference and gives the behaviour the engine. False for null or a name taken.
    bool AddBehaviour(IBehaviourBase* behaviour, const char* name);
    IBehaviourBase* FindBehaviour(const char* name) const;
    size_t GetBehaviourCount() const { return m_entries.size(); }
    void Update(float total, float step);
    // Drops every reference (the engine's shutdown).
    void RemoveAll();

private:
    struct Entry {
        IBehaviourBase* behaviour;
        std::string name;
    };
    CEngine* m_pEngine;
    std::vector<Entry> m_entries;
};

} // namespace ZUN
