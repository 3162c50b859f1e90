/*
 * Loads an unlockable from its XML element and decides when it unlocks. CreateUnlockable picks the
 * class from the element and loads it, and TryUnlock then evaluates the single root condition the
 * unlockable owns.
 */
#include "libs/db/progression/Unlockable.h"

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

namespace dblib {

const ZUN::TypeDescriptor Unlockable::s_typeDescriptor("Unlockable", nullptr);

Unlockable::~Unlockable() { MemDeleteObject(m_pRoot); }

void Unlockable::LoadFromXml(const CXR_XmlElement* element, LoadContext& context)
{
    m_szContext = ReadAttribute(element, "Context");
    m_szName = ReadAttribute(element, "Name");
    m_oId = ZUN::CObjectId(m_szName);
    // Frees the root of an earlier load. With no condition child the root stays null, and
    // TryUnlock then passes at the first check.
    MemDeleteObject(m_pRoot);
    m_pRoot = nullptr;
    for (const CXR_XmlElement* child = element ? element->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (Condition* condition = CreateCondition(child, context)) {
            MemDeleteObject(m_pRoot);
            m_pRoot = condition;
        }
    }
}

bool Unlockable::TryUnlock(bool force, InfoList* info)
{
    if (IsUnlocked()) return false;
    if (!force && m_pRoot && !m_pRoot->Evaluate(info)) return false;
    // The hook runs before the flag is set, so the base IsUnlocked() still answers false inside
    // it.
    OnUnlocked();
    m_bUnlocked = true;
    return true;
}

void Unlockable::SetManager(UnlockableMng* manager)
{
    m_pManager = manager;
    // Reaches only the present root, so call it after loading.
    if (m_pRoot) m_pRoot->SetManager(manager);
}

Unlockable* CreateUnlockable(const CXR_XmlElement* element, LoadContext& context)
{
    if (!element || !element->IsElement()) return nullptr;
    UnlockableRegistry* registry = UnlockableRegistry::GetInstance();
    if (!registry) return nullptr;
    Unlockable* unlockable = registry->Create(ElementClassKey(element));
    if (unlockable) unlockable->LoadFromXml(element, context);
    return unlockable;
}

} // namespace dblib
