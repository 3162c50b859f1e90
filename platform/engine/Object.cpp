/*
 * Counts references atomically and frees an object through its own deallocation function when the
 * count falls to zero. The registry settings are plain process-wide values that nothing here acts
 * on.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Threads.h"

namespace ZUN {

static void DeleteObject(Object* o) { delete o; }

DeallocatorFunc Object::GetDeallocatorFunc() const { return &DeleteObject; }

int32_t ObjectRef::AddRef(Object* object)
{
    return object ? InterlockedIncrement(&object->m_refCount) : 0;
}

int32_t ObjectRef::Release(Object* object)
{
    if (!object) return 0;
    int32_t n = InterlockedDecrement(&object->m_refCount);
    if (n == 0) {
        // Fetched while the object still exists, as the call is virtual; a null function leaves
        // the object in memory.
        DeallocatorFunc f = object->GetDeallocatorFunc();
        if (f) f(object);
    }
    return n;
}

namespace {
bool g_instancesRegistry = false;
int32_t g_maxDumped = 0;
} // namespace

void Object::EnableInstancesRegistry(bool enable) { g_instancesRegistry = enable; }
bool Object::IsInstancesRegistryEnabled() { return g_instancesRegistry; }
void Object::SetMaxDumpedObjectsNumber(int32_t count) { g_maxDumped = count; }
int32_t Object::GetMaxDumpedObjectsNumber() { return g_maxDumped; }

} // namespace ZUN
