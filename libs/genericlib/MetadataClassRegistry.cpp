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

// The runtime's own classes and the value classes are in the table before the first
// look-up, whether or not anything used them yet.
void EnsureBuiltInClasses()
{
    static const bool s_done = (RegisterBuiltInClasses(), true);
    (void)s_done;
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

Class* FindClassById(const CObjectId& id)
{
    EnsureBuiltInClasses();
    return ClassMap().FindAs<Class>(id);
}

void* CreateInstance(std::string_view className)
{
    EnsureBuiltInClasses();
    return ClassMap().CreateInstanceById(CObjectId(className));
}

const MapArray& GetClassMap()
{
    EnsureBuiltInClasses();
    return ClassMap();
}

} // namespace ZUN::Metadata
