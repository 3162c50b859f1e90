// The named-object registry: live objects published under dotted names ("Race.Settings",
// "Physics.Rumble", "Controller") with the metadata class that describes them, so that the
// menus, the race and the achievements can reach each other's records by name.
//
// Publishing and finding an object:
//
//   ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
//   registry->InsertObject("Race.Settings", &m_settings);     // class from the object's type
//   ...
//   if (const ZUN::RegistryBinding* b = registry->Find("Race.Settings")) use(b->pObject, b->pClass);
//   ...
//   registry->Unregister("Race.Settings");                     // before m_settings goes away
//
// The registry never owns the objects: owners unregister what they published before they
// destroy it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/SortedIdMap.h"
#include "platform/engine/String.h"

namespace ZUN {

namespace Metadata {
class Class;
}
class CXR_MetadataRegistryListener;

// What a name is bound to. A binding keeps its address from its registration until its
// name is unregistered, re-bound or its context destroyed.
struct RegistryBinding {
    TString szName;                   // the full name as registered
    void* pObject = nullptr;          // the published object (not owned)
    Metadata::Class* pClass = nullptr; // its most-derived registered class; may be null
    uint32_t uiFlags = 0;             // handed back to look-ups; publishers pass 0
    // Kept with the binding for whoever wants to tell the publisher about changes; the
    // registry itself never calls it.
    CXR_MetadataRegistryListener* pListener = nullptr;
};

// A copy of a binding's object, class and flags, taken under the context's lock.
struct RegistryObject {
    void* pObject = nullptr;
    Metadata::Class* pClass = nullptr;
    uint32_t uiFlags = 0;
    explicit operator bool() const { return pObject != nullptr; }
};

// An object together with the class that describes it, as handed to Register.
struct MetadataObjectRef {
    void* pObject = nullptr;
    Metadata::Class* pClass = nullptr;

    template <typename T>
    static MetadataObjectRef Of(T* object)
    {
        return {static_cast<void*>(object), Metadata::ClassOf<T>::Get()};
    }
};

class CXR_MetadataRegistryContext {
public:
    // A context without parent.
    CXR_MetadataRegistryContext();
    // A context whose look-ups fall through to the parent for names it does not hold.
    explicit CXR_MetadataRegistryContext(CXR_MetadataRegistryContext* parent);
    virtual ~CXR_MetadataRegistryContext();
    CXR_MetadataRegistryContext(const CXR_MetadataRegistryContext&) = delete;
    CXR_MetadataRegistryContext& operator=(const CXR_MetadataRegistryContext&) = delete;

    // Binds the binding's name to its object, class, flags and listener.
    virtual const RegistryBinding* RegisterEntry(const RegistryBinding& binding);
    virtual const RegistryBinding* Register(const char* name, const MetadataObjectRef& object, uint32_t flags);
    // Removes the binding of exactly this name from this context (never from the parent).
    virtual bool Unregister(const char* name);
    // Removes the name and every name below it ("Race" takes "Race.Settings" and
    // "Race.FSM.State" but not "RaceOptions"); true when anything was removed.
    virtual bool UnregisterTree(const char* name);
    // The binding of the name here or in a parent; null when none holds it.
    virtual const RegistryBinding* Find(const char* name);

    // Binds the name as given (a prefix context adds no prefix here). The class is
    // replaced by the object's most-derived registered class. Re-binding an existing name
    // overwrites it in place. Null only for a null name or when the table could not grow.
    const RegistryBinding* Insert(const char* name, void* object, Metadata::Class* cls, uint32_t flags,
                                  CXR_MetadataRegistryListener* listener = nullptr);
    template <typename T>
    const RegistryBinding* InsertObject(const char* name, T* object, uint32_t flags = 0)
    {
        return Insert(name, static_cast<void*>(object), Metadata::ClassOf<T>::Get(), flags);
    }
    // Look-up by the 64-bit id of a full name (HashName64), here first, then in the parent.
    const RegistryBinding* FindById(uint64_t id);
    // The same, copied while the locks are held: safe against another thread re-binding
    // the name at the same moment. Empty when the name is not held.
    RegistryObject LookupById(uint64_t id);

    CXR_MetadataRegistryContext* GetParent() const { return m_pParent; }
    // How many times a binding was replaced or removed (a first registration does not count).
    uint32_t GetChangeCount();
    size_t GetCount();

private:
    using BindingMap = SortedIdMap<RegistryBinding*>;
    void DestroyBindings();

    CXR_MetadataRegistryContext* m_pParent = nullptr;
    BindingMap m_bindings;
    uint32_t m_uiChangeCounter = 0;
    CriticalSection m_lock;
};

} // namespace ZUN

// The one registry of the program: no parent, usable from static start-up on and never
// destroyed, so that objects published by other statics can unregister at exit.
ZUN::CXR_MetadataRegistryContext* GetGlobalMetadataRegistry();
// Removes the name's binding from the global registry; false (nothing changed) when the
// name was not bound there.
bool UnregisterGlobalRegistryEntry(const char* name);
