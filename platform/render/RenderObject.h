// Base of the engine's render-side objects (textures, materials, effects): a counted
// object that also counts itself among the live ones, so that tests can see every
// reference given back after a teardown.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"

namespace ZUN {

class CRenderObject : public Object {
public:
    CRenderObject();
    CRenderObject(const CRenderObject& other);
    ~CRenderObject() override;

    // Render-side engine objects alive in the process.
    static int64_t GetLiveCount();

    // The hash of the object's name as loaded from a file (0: unnamed); file caches merge
    // worlds by it.
    void SetNameId(uint64_t id) { m_nameId = id; }
    uint64_t GetNameId() const { return m_nameId; }

private:
    uint64_t m_nameId = 0;
};

// Points a slot at `object` with a reference of the slot's own, dropping the reference to
// what it held (the object may be the one already held, or null).
template <typename T>
void AssignRef(T*& slot, T* object)
{
    if (slot == object) return;
    ObjectRef::AddRef(object);
    T* old = slot;
    slot = object;
    ObjectRef::Release(old);
}

} // namespace ZUN
