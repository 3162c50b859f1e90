// The game's list container: count, capacity and a storage block from the engine
// allocator. A full array grows to max(16, 2 x count). A growth the allocator cannot
// serve is reported (null or false) and leaves the array as it was.
#pragma once
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "libs/genericlib/Memory.h"

namespace ZUN {

template <typename T>
class CGrowableArray {
public:
    static constexpr size_t kAlignment = alignof(T) < 4 ? 4 : alignof(T);

    CGrowableArray() = default;
    CGrowableArray(std::initializer_list<T> values)
    {
        if (Reserve(values.size()))
            for (const T& v : values) PushBack(v);
    }
    CGrowableArray(const CGrowableArray& other) { Assign(other); }
    CGrowableArray(CGrowableArray&& other) noexcept { Swap(other); }
    CGrowableArray& operator=(const CGrowableArray& other)
    {
        Assign(other);
        return *this;
    }
    CGrowableArray& operator=(CGrowableArray&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            Swap(other);
        }
        return *this;
    }
    ~CGrowableArray() { Destroy(); }

    size_t Count() const { return m_count; }
    size_t Capacity() const { return m_capacity; }
    bool Empty() const { return m_count == 0; }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    // No bounds test: callers keep indexes below the count.
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* GetAddressAt(size_t i) { return m_data + i; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }
    T& Back() { return m_data[m_count - 1]; }

    // Appends; returns the new element, or null when the storage could not grow.
    T* PushBack(const T& value) { return Emplace(m_count, value); }
    T* PushBack(T&& value) { return Emplace(m_count, std::move(value)); }
    template <typename... Args>
    T* EmplaceBack(Args&&... args)
    {
        return Emplace(m_count, std::forward<Args>(args)...);
    }
    // Inserts before index `at` (at most the count); later elements move up by one.
    T* InsertAt(size_t at, const T& value) { return Emplace(at, value); }
    T* InsertAt(size_t at, T&& value) { return Emplace(at, std::move(value)); }

    // Removes the element at `at`; later elements move down by one, order kept.
    void RemoveAt(size_t at)
    {
        if (at >= m_count) return;
        for (size_t i = at; i + 1 < m_count; ++i) m_data[i] = std::move(m_data[i + 1]);
        m_data[--m_count].~T();
    }
    void PopBack()
    {
        if (m_count) m_data[--m_count].~T();
    }

    // Capacity becomes n when it is smaller; never shrinks. False when the allocator refused.
    bool Reserve(size_t n) { return n <= m_capacity || Reallocate(n); }

    // Sets the count: surplus elements are destroyed (storage kept); new ones are
    // value-constructed, the capacity growing to exactly n.
    bool Resize(size_t n)
    {
        if (n <= m_count) {
            for (size_t i = n; i < m_count; ++i) m_data[i].~T();
            m_count = n;
            return true;
        }
        if (!Reserve(n)) return false;
        for (size_t i = m_count; i < n; ++i) new (m_data + i) T();
        m_count = n;
        return true;
    }

    // Copies another array's elements; storage grows to the source count, never shrinks.
    bool Assign(const CGrowableArray& other)
    {
        if (this == &other) return true;
        Clear();
        if (!Reserve(other.m_count)) return false;
        for (size_t i = 0; i < other.m_count; ++i) new (m_data + i) T(other.m_data[i]);
        m_count = other.m_count;
        return true;
    }

    // Destroys every element; the storage stays for reuse.
    void Clear()
    {
        for (size_t i = 0; i < m_count; ++i) m_data[i].~T();
        m_count = 0;
    }
    // Destroys every element and frees the storage.
    void Destroy()
    {
        Clear();
        MemFreeAligned(m_data);
        m_data = nullptr;
        m_capacity = 0;
    }

    // Linear search; the index of the first equal element or Count().
    template <typename U>
    size_t IndexOf(const U& value) const
    {
        for (size_t i = 0; i < m_count; ++i)
            if (m_data[i] == value) return i;
        return m_count;
    }

    void Swap(CGrowableArray& o) noexcept
    {
        std::swap(m_data, o.m_data);
        std::swap(m_count, o.m_count);
        std::swap(m_capacity, o.m_capacity);
    }

private:
    template <typename... Args>
    T* Emplace(size_t at, Args&&... args)
    {
        if (at > m_count) at = m_count;
        if (m_count == m_capacity) {
            // The value may live inside this array: build it before the storage moves.
            T value(std::forward<Args>(args)...);
            size_t grown = m_count < 8 ? 16 : 2 * m_count;
            if (grown <= m_count || !Reallocate(grown)) return nullptr;
            return Place(at, std::move(value));
        }
        if (at == m_count) {
            new (m_data + m_count) T(std::forward<Args>(args)...);
            ++m_count;
            return m_data + at;
        }
        return Place(at, T(std::forward<Args>(args)...));
    }

    T* Place(size_t at, T&& value)
    {
        if (at == m_count) {
            new (m_data + m_count) T(std::move(value));
        } else {
            new (m_data + m_count) T(std::move(m_data[m_count - 1]));
            for (size_t i = m_count - 1; i > at; --i) m_data[i] = std::move(m_data[i - 1]);
            m_data[at] = std::move(value);
        }
        ++m_count;
        return m_data + at;
    }

    bool Reallocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T)) return false;
        if constexpr (std::is_trivially_copyable_v<T>) {
            T* p = static_cast<T*>(MemRealloc(m_data, n * sizeof(T), kAlignment));
            if (!p) return false;
            m_data = p;
        } else {
            T* p = static_cast<T*>(MemAllocAligned(n * sizeof(T), kAlignment));
            if (!p) return false;
            for (size_t i = 0; i < m_count; ++i) {
                new (p + i) T(std::move(m_data[i]));
                m_data[i].~T();
            }
            MemFreeAligned(m_data);
            m_data = p;
        }
        m_capacity = n;
        return true;
    }

    T* m_data = nullptr;
    size_t m_count = 0;
    size_t m_capacity = 0;
};

} // namespace ZUN
