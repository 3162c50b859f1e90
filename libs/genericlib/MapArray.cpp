/*
 * Wraps a sorted id map whose values are untyped pointers, so the caller has to know what a table
 * holds. Lookups and insertions go straight to the map, while registration first walks the type
 * descriptor's parents to gather ids and then stores the same object under each.
 */
#include "libs/genericlib/MapArray.h"

#include "libs/genericlib/MetadataClass.h"

namespace ZUN {

namespace {

// Depth-first, parents in declaration order; a parent that is no module, and "IModule"
// itself (with its own parents), are skipped.
void CollectInterfaceTypes(const TypeDescriptor* descriptor, const CObjectId& moduleId,
                           CGrowableArray<CObjectId>& out)
{
    for (size_t i = 0; i < descriptor->GetParentCount(); ++i) {
        const TypeDescriptor* parent = descriptor->GetParent(i);
        if (!parent || !parent->IsA(moduleId) || parent->GetId().IsEqual(moduleId)) continue;
        out.PushBack(parent->GetId());
        CollectInterfaceTypes(parent, moduleId, out);
    }
}

} // namespace

MapArray::MapArray(size_t capacity)
{
    if (capacity) m_map.Reserve(capacity);
}

void* MapArray::Find(const CObjectId& id) const
{
    // Get yields the address of the stored pointer, so an id stored with null and an absent id
    // both come out as null.
    void* const* v = m_map.Get(id);
    return v ? *v : nullptr;
}

void** MapArray::FindOrInsert(const CObjectId& id)
{
    Entry* at = m_map.LowerBound(id);
    // The lower bound is the first key not below the id, so it is either the match or the
    // insertion place.
    if (at != m_map.end() && at->key.IsEqual(id)) return &at->value;
    Entry fresh;
    MakeEntry(fresh, id, nullptr);
    Entry* e = InsertAtHint(at, fresh);
    return e ? &e->value : nullptr;
}

MapArray::Entry& MapArray::MakeEntry(Entry& entry, const CObjectId& id, void* pointer)
{
    entry.key = id;
    entry.value = pointer;
    return entry;
}

MapArray::Entry* MapArray::InsertAtHint(Entry* hint, const Entry& entry)
{
    // Neither key being less means they are equal. A hint at end(), as FindOrInsert may pass,
    // fails the range test before it is dereferenced.
    if (hint && hint >= m_map.begin() && hint < m_map.end() && !hint->key.IsLess(entry.key) &&
        !entry.key.IsLess(hint->key)) {
        *hint = entry;
        return hint;
    }
    return m_map.InsertOrAssign(entry.key, entry.value).first;
}

bool MapArray::InsertOrAssign(const CObjectId& id, void* pointer)
{
    return m_map.InsertOrAssign(id, pointer).first != nullptr;
}

bool MapArray::Erase(const CObjectId& id) { return m_map.Erase(id); }

bool MapArray::RegisterByInterfaces(void* object, const TypeDescriptor* descriptor)
{
    if (!object || !descriptor) return false;
    const CObjectId& moduleId = GetIModuleTypeDescriptor().GetId();
    if (!descriptor->IsA(moduleId)) return false;
    CGrowableArray<CObjectId> interfaces;
    // The list may name an interface twice when two parents share it; storing the same object
    // again changes nothing.
    CollectInterfaceTypes(descriptor, moduleId, interfaces);
    bool ok = true;
    // The insertion stands before "&& ok" so that one failure does not stop the remaining
    // interfaces from being tried.
    for (const CObjectId& id : interfaces) ok = m_map.InsertOrAssign(id, object).first != nullptr && ok;
    return ok;
}

void* MapArray::CreateInstanceById(const CObjectId& id) const
{
    // The cast is unchecked: call this only on tables whose values are Metadata::Class pointers.
    auto* cls = static_cast<Metadata::Class*>(Find(id));
    if (!cls) return nullptr;
    Metadata::Instancer* instancer = cls->GetInstancer();
    return instancer ? instancer->Create() : nullptr;
}

} // namespace ZUN
