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
        DeallocatorFunc f = object->GetDeallocatorFunc();
        if (f) f(object);
    }
    return n;
}

} // namespace ZUN
