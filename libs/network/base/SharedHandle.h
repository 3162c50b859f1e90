// Reference-counted handles to the online layer's work objects (online tasks, download
// buffers), passed between the main thread, the service thread and the menus: the count is
// changed with interlocked operations, so a task can end on one thread while another still
// holds it. Objects and counters live in the online memory pool.
#pragma once
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Threads.h"

template <typename T>
class SharedHandle {
public:
    SharedHandle() = default;
    SharedHandle(const SharedHandle& other) { CopyFrom(other); }
    // A share held through a base class (a queue of tasks of every kind); the base's
    // destructor is virtual, so the last share destroys the whole object.
    template <typename U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    SharedHandle(const SharedHandle<U>& other) : m_pCounter(other.m_pCounter), m_pObject(other.m_pObject)
    {
        if (m_pCounter) ZUN::InterlockedIncrement(m_pCounter);
    }
    SharedHandle& operator=(const SharedHandle& other)
    {
        Assign(other);
        return *this;
    }
    SharedHandle(SharedHandle&& other) noexcept : m_pCounter(other.m_pCounter), m_pObject(other.m_pObject)
    {
        other.m_pCounter = nullptr;
        other.m_pObject = nullptr;
    }
    SharedHandle& operator=(SharedHandle&& other) noexcept
    {
        if (this != &other) {
            Release();
            std::swap(m_pCounter, other.m_pCounter);
            std::swap(m_pObject, other.m_pObject);
        }
        return *this;
    }
    ~SharedHandle() { Release(); }

    // A handle of a new object built in the online memory pool; empty when the pool has no
    // room for the object or its counter.
    template <typename... Args>
    static SharedHandle Make(Args&&... args)
    {
        SharedHandle h;
        void* block = LockedHeapAlloc(sizeof(T));
        if (block) h.ResetTo(new (block) T(std::forward<Args>(args)...));
        return h;
    }

    // The same for an object of a derived class held through this handle's type (a task
    // queue holds every kind of task as its base).
    template <typename U, typename... Args>
    static SharedHandle MakeAs(Args&&... args)
    {
        SharedHandle h;
        void* block = LockedHeapAlloc(sizeof(U));
        if (block) h.ResetTo(new (block) U(std::forward<Args>(args)...));
        return h;
    }

    // Shares the other's object: both pointers copied, the count incremented.
    void CopyFrom(const SharedHandle& other)
    {
        m_pCounter = other.m_pCounter;
        m_pObject = other.m_pObject;
        if (m_pCounter) ZUN::InterlockedIncrement(m_pCounter);
    }

    // Drops this handle's share; the last share destroys the object and frees it and the
    // counter. Returns the count left (0 when this was the last). The handle is empty after.
    int32_t Release()
    {
        int32_t left = 0;
        if (m_pCounter) {
            left = ZUN::InterlockedDecrement(m_pCounter);
            if (left == 0) {
                LockedHeapFree(m_pCounter);
                Destroy(m_pObject);
            }
        }
        m_pCounter = nullptr;
        m_pObject = nullptr;
        return left;
    }

    // The other's share is taken before this one is dropped, so assigning a handle of the
    // same object (or the handle itself) keeps the object alive.
    void Assign(const SharedHandle& other)
    {
        int32_t* counter = other.m_pCounter;
        T* object = other.m_pObject;
        if (counter) ZUN::InterlockedIncrement(counter);
        Release();
        m_pCounter = counter;
        m_pObject = object;
    }

    // Drops this share and takes an object built in the online memory pool with a fresh
    // count of 1. When no counter can be had, the object is destroyed and freed and the
    // handle stays empty: a handle without a counter could not be shared safely.
    void ResetTo(T* object)
    {
        Release();
        auto* counter = static_cast<int32_t*>(LockedHeapAlloc(sizeof(int32_t)));
        if (!counter) {
            Destroy(object);
            return;
        }
        *counter = 1;
        m_pCounter = counter;
        m_pObject = object;
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool IsEmpty() const { return m_pCounter == nullptr; }
    // The current count (0 for an empty handle); for tests and diagnostics only. Read
    // atomically: other threads' handles change it.
    int32_t GetCount() const { return m_pCounter ? ZUN::InterlockedCompareExchange(m_pCounter, 0, 0) : 0; }
    bool operator==(const SharedHandle& other) const { return m_pObject == other.m_pObject; }

private:
    template <typename>
    friend class SharedHandle;

    static void Destroy(T* object)
    {
        if (!object) return;
        void* block = ObjectBlock(object);
        object->~T();
        LockedHeapFree(block);
    }

    int32_t* m_pCounter = nullptr;
    T* m_pObject = nullptr;
};
