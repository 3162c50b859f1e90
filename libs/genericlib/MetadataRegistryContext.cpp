/*
 * Keeps a lock-guarded table of heap-allocated bindings, keyed by a 64-bit hash of their names and
 * owned by the context. Registering ends in Insert, which creates a binding or overwrites the
 * existing one. Look-ups search the own table and then climb the parent chain, while removals and
 * counts stay local. A change counter under the same lock rises on re-binding and removal.
 */
#include "libs/genericlib/MetadataRegistryContext.h"

#include <cstring>
#include <new>
#include <string_view>

#include "libs/genericlib/MetadataClass.h"
#include "platform/engine/Log.h"

namespace ZUN {

CXR_MetadataRegistryContext::CXR_MetadataRegistryContext()
{
    m_lock.Init(0);
}

// The parent is only pointed at, never owned, so it must outlive this context.
CXR_MetadataRegistryContext::CXR_MetadataRegistryContext(CXR_MetadataRegistryContext* parent) : m_pParent(parent)
{
    m_lock.Init(0);
}

CXR_MetadataRegistryContext::~CXR_MetadataRegistryContext()
{
    DestroyBindings();
}

void CXR_MetadataRegistryContext::DestroyBindings()
{
    // The map stores bare pointers, so the bindings are freed before its entries go. No lock is
    // taken: no other thread may still use the context.
    for (auto& entry : m_bindings) MemDeleteObject(entry.value);
    m_bindings.Destroy();
}

const RegistryBinding* CXR_MetadataRegistryContext::RegisterEntry(const RegistryBinding& binding)
{
    return Insert(binding.szName.c_str(), binding.pObject, binding.pClass, binding.uiFlags, binding.pListener);
}

// No listener is passed on, so re-registering a name this way clears the listener an earlier
// RegisterEntry stored.
const RegistryBinding* CXR_MetadataRegistryContext::Register(const char* name, const MetadataObjectRef& object,
                                                             uint32_t flags)
{
    return Insert(name, object.pObject, object.pClass, flags);
}

const RegistryBinding* CXR_MetadataRegistryContext::Insert(const char* name, void* object, Metadata::Class* cls,
                                                           uint32_t flags, CXR_MetadataRegistryListener* listener)
{
    if (!name) {
        AssertFailed("CXR_MetadataRegistryContext::Insert", "an object cannot be published without a name");
        return nullptr;
    }
    // Look-ups see the most-derived registered class, read from the object's struct id.
    Metadata::Class* resolved = cls ? cls->ResolveDynamicClass(object) : nullptr;
    const CObjectId id(name);

    ScopedCriticalSection guard(m_lock);
    RegistryBinding* binding = nullptr;
    if (RegistryBinding** existing = m_bindings.Get(id)) {
        binding = *existing;
        ++m_uiChangeCounter;
    } else {
        binding = MemNew<RegistryBinding>();
        if (!binding) return nullptr;
        if (!m_bindings.InsertOrAssign(id, binding).first) {
            // The map did not take the pointer, so nothing else would free the binding.
            MemDeleteObject(binding);
            return nullptr;
        }
    }
    binding->szName.assign(name);
    binding->pObject = object;
    binding->pClass = resolved;
    binding->uiFlags = flags;
    binding->pListener = listener;
    return binding;
}

bool CXR_MetadataRegistryContext::Unregister(const char* name)
{
    if (!name) return false;
    const CObjectId id(name);
    ScopedCriticalSection guard(m_lock);
    RegistryBinding** existing = m_bindings.Get(id);
    if (!existing) return false;
    // Copied out first, because existing points into the map and is stale after Erase.
    RegistryBinding* binding = *existing;
    m_bindings.Erase(id);
    MemDeleteObject(binding);
    ++m_uiChangeCounter;
    return true;
}

bool CXR_MetadataRegistryContext::UnregisterTree(const char* name)
{
    if (!name) return false;
    const std::string_view root(name);
    ScopedCriticalSection guard(m_lock);
    // One pass from the back, so that erasing never moves an entry still to be looked at.
    bool removed = false;
    for (size_t i = m_bindings.Count(); i-- > 0;) {
        RegistryBinding* binding = m_bindings[i].value;
        std::string_view stored(binding->szName);
        // substr stops at the end of a shorter name, so with root "Race" a stored "Ra" compares as
        // "Ra" and is skipped.
        if (stored.substr(0, root.size()) != root) continue;
        // The size test comes first, since an exact match has no character at that index. For
        // "RaceOptions" index 4 holds 'O', so it stays.
        if (stored.size() != root.size() && stored[root.size()] != '.') continue;
        m_bindings.Erase(m_bindings[i].key);
        MemDeleteObject(binding);
        removed = true;
    }
    // Rises once per call: removing three names here adds 1, while three Unregister calls add 3.
    if (removed) ++m_uiChangeCounter;
    return removed;
}

const RegistryBinding* CXR_MetadataRegistryContext::Find(const char* name)
{
    return FindById(HashName64(name));
}

const RegistryBinding* CXR_MetadataRegistryContext::FindById(uint64_t id)
{
    ScopedCriticalSection guard(m_lock);
    if (RegistryBinding** found = m_bindings.Get(CObjectId::FromHash(id))) return *found;
    // Locks are always taken child first, then parent.
    return m_pParent ? m_pParent->FindById(id) : nullptr;
}

RegistryObject CXR_MetadataRegistryContext::LookupById(uint64_t id)
{
    ScopedCriticalSection guard(m_lock);
    // A name bound to a null object still ends the search here, giving a result that tests false
    // even if the parent holds the name.
    if (RegistryBinding** found = m_bindings.Get(CObjectId::FromHash(id))) {
        const RegistryBinding& b = **found;
        return {b.pObject, b.pClass, b.uiFlags};
    }
    return m_pParent ? m_pParent->LookupById(id) : RegistryObject{};
}

uint32_t CXR_MetadataRegistryContext::GetChangeCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_uiChangeCounter;
}

size_t CXR_MetadataRegistryContext::GetCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_bindings.Count();
}

} // namespace ZUN

ZUN::CXR_MetadataRegistryContext* GetGlobalMetadataRegistry()
{
    // Built in static storage on first use and never destroyed: publishers that are
    // statics themselves may still unregister while the program exits.
    alignas(ZUN::CXR_MetadataRegistryContext) static unsigned char s_storage[sizeof(ZUN::CXR_MetadataRegistryContext)];
    // A local static is initialised once even under concurrent first calls, and a pointer needs no
    // destructor at exit.
    static ZUN::CXR_MetadataRegistryContext* const s_global = new (s_storage) ZUN::CXR_MetadataRegistryContext();
    return s_global;
}

bool UnregisterGlobalRegistryEntry(const char* name)
{
    return GetGlobalMetadataRegistry()->Unregister(name);
}
