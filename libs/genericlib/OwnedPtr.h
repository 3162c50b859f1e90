// One object made from the engine allocator and owned by its holder: replacing or dropping it
// destroys the old one through its virtual destructor and frees its block (unless the block
// lies in locked memory, MemDeleteObject).
#pragma once
#include "libs/genericlib/Memory.h"

namespace ZUN {

template <typename T>
class OwnedPtr {
public:
    OwnedPtr() = default;
    explicit OwnedPtr(T* object) : m_pObject(object) {}
    ~OwnedPtr() { MemDeleteObject(m_pObject); }
    OwnedPtr(const OwnedPtr&) = delete;
    OwnedPtr& operator=(const OwnedPtr&) = delete;

    // Deletes the object held (when it is not the new one), then holds the new one.
    void Reset(T* object = nullptr)
    {
        if (object == m_pObject) return;
        T* old = m_pObject;
        m_pObject = object;
        MemDeleteObject(old);
    }
    // Gives the object up without deleting it.
    T* Release()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        return object;
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T* m_pObject = nullptr;
};

} // namespace ZUN
