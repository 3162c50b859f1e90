#include "libs/genericlib/MetadataClassRegistry.h"

#include "platform/engine/Log.h"

namespace ZUN::Metadata {

namespace {

// Built on first use: classes register during start-up, from any source file's
// initialisers, and read-only afterwards.
MapArray& ClassMap()
{
    static MapArray s_map(MapArray::kPreallocatedCapacity);
    return s_map;
}

} // namespace

bool RegisterClass(Class* cls)
{
    if (!cls || !cls->GetName() || !cls->GetName()[0]) return false;
    void** slot = ClassMap().FindOrInsert(cls->GetId());
    if (!slot) return false;
    if (*slot && *slot != cls) {
        AssertFailed("Metadata::RegisterClass", "two classes share one name");
        return false;
    }
    *slot = cls;
    return true;
}

bool UnregisterClass(Class* cls)
{
    if (!cls || ClassMap().Find(cls->GetId()) != cls) return false;
    return ClassMap().Erase(cls->GetId());
}

Class* FindClass(std::string_view name) { return FindClassById(CObjectId(name)); }

Class* FindClassById(const CObjectId& id) { return ClassMap().FindAs<Class>(id); }

void* CreateInstance(std::string_view className) { return ClassMap().CreateInstanceById(CObjectId(className)); }

const MapArray& GetClassMap() { return ClassMap(); }

} // namespace ZUN::Metadata
