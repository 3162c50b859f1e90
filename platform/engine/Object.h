// The engine's root object: a reference count and the class operations every engine
// object answers. Objects are released through ObjectRef, which calls the object's
// deallocation function when the last reference goes.
#pragma once
#include <cstdint>

namespace ZUN {

class Object;
using DeallocatorFunc = void (*)(Object*);

class Object {
public:
    Object() = default;
    Object(const Object&) : m_refCount(0) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // Writes or reads the object through an engine stream; the base has nothing to write.
    virtual int Serialize(void* stream) { return 1; }
    virtual uint32_t GetClassId() const { return 0; }
    // How the object is freed when its count reaches zero (default: delete).
    virtual DeallocatorFunc GetDeallocatorFunc() const;
    virtual int Copy(const Object& other) { return 0; }
    // A new object of the same class, or null when the class cannot be instanced.
    virtual Object* Instance() const { return nullptr; }
    virtual void Dump() const {}

    int32_t GetRefCount() const { return m_refCount; }

    // The registry of live objects the engine can dump, and how many of them a dump lists.
    // The headless engine keeps the settings only.
    static void EnableInstancesRegistry(bool enable);
    static bool IsInstancesRegistryEnabled();
    static void SetMaxDumpedObjectsNumber(int32_t count);
    static int32_t GetMaxDumpedObjectsNumber();

private:
    friend struct ObjectRef;
    int32_t m_refCount = 0;
};

struct ObjectRef {
    // Adds a reference; null is allowed. Returns the new count.
    static int32_t AddRef(Object* object);
    // Drops a reference; at zero the object's deallocation function runs. Returns the new
    // count (0 when the object was released or was null).
    static int32_t Release(Object* object);
};

// A holder that keeps one reference for as long as it lives.
template <typename T>
class TRef {
public:
    TRef() = default;
    TRef(T* p) : m_p(p) { ObjectRef::AddRef(m_p); }
    TRef(const TRef& o) : m_p(o.m_p) { ObjectRef::AddRef(m_p); }
    TRef(TRef&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~TRef() { ObjectRef::Release(m_p); }
    TRef& operator=(TRef o) noexcept
    {
        T* t = m_p;
        m_p = o.m_p;
        o.m_p = t;
        return *this;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace ZUN
