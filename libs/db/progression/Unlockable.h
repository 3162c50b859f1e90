// Something the player unlocks when its conditions hold at one of the game events it
// listens to (its context).
#pragma once

#include "libs/db/progression/Condition.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace dblib {

class Unlockable {
public:
    Unlockable() = default;
    virtual ~Unlockable();
    Unlockable(const Unlockable&) = delete;
    Unlockable& operator=(const Unlockable&) = delete;

    static const ZUN::TypeDescriptor s_typeDescriptor;
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &s_typeDescriptor; }
    // Reads "Name", "Context" and the root condition (the last condition child).
    virtual void LoadFromXml(const CXR_XmlElement* element, LoadContext& context);
    virtual void OnUnlocked() = 0;
    virtual bool Check() { return TryUnlock(false, nullptr); }
    virtual bool IsUnlocked() const { return m_bUnlocked; }

    // Unlocks when still locked and the root condition holds (or `force`); true when it
    // unlocked now.
    bool TryUnlock(bool force, InfoList* info);
    // Locks again without telling anyone (the manager's reset).
    void Lock() { m_bUnlocked = false; }
    void SetManager(UnlockableMng* manager);

    const ZUN::CObjectId& GetId() const { return m_oId; }
    // The "Name" its id was made from, as the file gives it (for what the player is told).
    const ZUN::TString& GetName() const { return m_szName; }
    const ZUN::TString& GetContext() const { return m_szContext; }
    Condition* GetRootCondition() const { return m_pRoot; }
    UnlockableMng* GetManager() const { return m_pManager; }

protected:
    ZUN::CObjectId m_oId;
    ZUN::TString m_szName;
    ZUN::TString m_szContext; // the event that triggers a check; empty: every event
    bool m_bUnlocked = false;
    Condition* m_pRoot = nullptr; // owned
    UnlockableMng* m_pManager = nullptr;
};

// The registry of unlockable classes, keyed by the 32-bit hash of their class names.
using UnlockableRegistry = ZUN::TRegistry<Unlockable, uint32_t>;

// An unlockable of the element's class read from it; null for an unregistered class.
Unlockable* CreateUnlockable(const CXR_XmlElement* element, LoadContext& context);

} // namespace dblib
