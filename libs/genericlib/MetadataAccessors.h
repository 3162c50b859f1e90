// How a member's elements are found inside an object: one accessor per member, chosen by
// the registration from the member's C++ type (a plain member, a fixed array, a getter,
// a pointer-and-count array, a growable array or an id-keyed map).
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/SortedIdMap.h"

namespace ZUN::Metadata {

// Room for one value a member computes instead of storing: the value lives as long as its
// holder, so every read of a computed member has a value of its own.
class ComputedValue {
public:
    ComputedValue() = default;
    ~ComputedValue() { Reset(); }
    ComputedValue(const ComputedValue&) = delete;
    ComputedValue& operator=(const ComputedValue&) = delete;

    // Replaces the held value; null when a value too large to be held in place could not
    // be allocated.
    template <typename V>
    V* Emplace(V&& value)
    {
        using T = std::remove_cvref_t<V>;
        Reset();
        T* made = nullptr;
        if constexpr (sizeof(T) <= kInlineSize && alignof(T) <= alignof(std::max_align_t)) {
            made = new (m_inline) T(std::forward<V>(value));
        } else {
            made = MemNew<T>(std::forward<V>(value));
            if (!made) return nullptr;
        }
        m_value = made;
        m_destroy = [](void* at, bool inPlace) {
            if (inPlace) static_cast<T*>(at)->~T();
            else MemDeleteObject(static_cast<T*>(at));
        };
        return made;
    }
    const void* Get() const { return m_value; }
    void Reset()
    {
        if (m_value) m_destroy(m_value, m_value == static_cast<void*>(m_inline));
        m_value = nullptr;
        m_destroy = nullptr;
    }

private:
    static constexpr size_t kInlineSize = 32;
    alignas(std::max_align_t) unsigned char m_inline[kInlineSize];
    void* m_value = nullptr;
    void (*m_destroy)(void* at, bool inPlace) = nullptr;
};

class Accessor {
public:
    virtual ~Accessor() = default;
    // The element's storage in the object (null when it has none: computed members,
    // missing storage, an index past the end). Writers write through it.
    virtual void* ElementAddress(void* object, size_t index) const = 0;
    virtual size_t ElementCount(const void* object) const { return 1; }
    // Sets the number of elements of a dynamic member. Fixed members do not change and
    // answer false; dynamic ones answer false when storage could not be allocated or the
    // storage is not theirs to replace.
    virtual bool Resize(void* object, size_t count) const { return false; }

    // Members computed by a function have no storage in the object: ElementAddress answers
    // null and ReadElement makes each value anew.
    virtual bool IsComputed() const { return false; }
    // The element for reading: its storage, or for a computed member its value made in
    // `holder` (or one the function hands out by reference). Null when there is none.
    virtual const void* ReadElement(const void* object, size_t index, ComputedValue& holder) const
    {
        return ElementAddress(const_cast<void*>(object), index);
    }
    // Whether the member's elements in this object may be written (and the member resized).
    virtual bool IsWritable(const void* object) const { return true; }
};

// A single value at an offset; every index gives the same address.
class MemberAccessor : public Accessor {
public:
    explicit MemberAccessor(size_t offset) : m_offset(offset) {}
    void* ElementAddress(void* object, size_t) const override
    {
        return object ? static_cast<char*>(object) + m_offset : nullptr;
    }
    size_t GetOffset() const { return m_offset; }

private:
    size_t m_offset;
};

// A fixed array in place: count elements of a given size from an offset.
class MemberArrayAccessorBase : public Accessor {
public:
    MemberArrayAccessorBase(size_t offset, size_t elementSize, size_t count)
        : m_offset(offset), m_elementSize(elementSize), m_count(count)
    {
    }
    void* ElementAddress(void* object, size_t index) const override
    {
        if (!object || index >= m_count) return nullptr;
        return static_cast<char*>(object) + m_offset + index * m_elementSize;
    }
    size_t ElementCount(const void*) const override { return m_count; }

private:
    size_t m_offset;
    size_t m_elementSize;
    size_t m_count;
};

template <typename T, size_t N>
class MemberArrayAccessor : public MemberArrayAccessorBase {
public:
    explicit MemberArrayAccessor(size_t offset) : MemberArrayAccessorBase(offset, sizeof(T), N) {}
};

// A value computed by a const member function of the class (a family's "ClassID"). It is
// read only: there is no storage to write to, and each read calls the function again.
template <typename V, typename C>
class GetterAccessor : public Accessor {
public:
    using ByValue = V (C::*)() const;
    using ByRef = const V& (C::*)() const;
    explicit GetterAccessor(ByValue getter) : m_byValue(getter) {}
    explicit GetterAccessor(ByRef getter) : m_byRef(getter) {}

    void* ElementAddress(void*, size_t) const override { return nullptr; }
    bool IsComputed() const override { return true; }
    const void* ReadElement(const void* object, size_t index, ComputedValue& holder) const override
    {
        if (!object || index != 0) return nullptr;
        const C* self = static_cast<const C*>(object);
        if (m_byRef) return &(self->*m_byRef)();
        return holder.Emplace((self->*m_byValue)());
    }
    bool IsWritable(const void*) const override { return false; }

private:
    ByValue m_byValue = nullptr;
    ByRef m_byRef = nullptr;
};

// Storage for pointer-and-count arrays: elements constructed in one aligned block.
// Owners free what they hold with FreeDynArray.
template <typename E>
E* AllocateDynArray(size_t count)
{
    if (count == 0 || count > SIZE_MAX / sizeof(E)) return nullptr;
    E* items = static_cast<E*>(MemAllocAligned(count * sizeof(E), alignof(E) < 32 ? 32 : alignof(E)));
    if (!items) return nullptr;
    for (size_t i = 0; i < count; ++i) new (items + i) E();
    return items;
}

// The storage a DynArrayAccessor made itself, noted when made and forgotten when freed:
// the accessor replaces and frees only that. False when it could not be noted.
bool NoteDynArrayStorage(const void* items);
void ForgetDynArrayStorage(const void* items);
bool IsDynArrayStorage(const void* items);

template <typename E>
void FreeDynArray(E* items, size_t count)
{
    if (!items) return;
    ForgetDynArrayStorage(items);
    for (size_t i = 0; i < count; ++i) items[i].~E();
    MemFreeAligned(items);
}

// A pointer to separately allocated elements with a count member beside it. Storage the
// accessor did not make (a static item table, a member table another object keeps) is
// read only through it: it is never resized, replaced or freed here.
template <typename E, typename CountT>
class DynArrayAccessor : public Accessor {
public:
    DynArrayAccessor(size_t storageOffset, size_t countOffset) : m_storage(storageOffset), m_count(countOffset) {}

    void* ElementAddress(void* object, size_t index) const override
    {
        if (!object) return nullptr;
        E* items = Storage(object);
        if (!items || index >= Count(object)) return nullptr;
        return items + index;
    }
    size_t ElementCount(const void* object) const override { return object ? Count(object) : 0; }
    bool IsWritable(const void* object) const override
    {
        const E* items = object ? Storage(object) : nullptr;
        return !items || IsDynArrayStorage(items);
    }

    // New storage of `count` elements: the existing ones are moved over (as many as fit),
    // the new ones are constructed empty, and the old storage is freed.
    bool Resize(void* object, size_t count) const override
    {
        if (!object || !IsWritable(object)) return false;
        if (count > size_t(std::numeric_limits<CountT>::max())) return false;
        E* old = Storage(object);
        size_t oldCount = Count(object);
        if (count == oldCount && (old || count == 0)) return true;
        E* items = nullptr;
        if (count) {
            items = AllocateDynArray<E>(count);
            if (!items) return false;
            if (!NoteDynArrayStorage(items)) {
                FreeDynArray(items, count);
                return false;
            }
            size_t keep = oldCount < count ? oldCount : count;
            if (old)
                for (size_t i = 0; i < keep; ++i) items[i] = std::move(old[i]);
        }
        FreeDynArray(old, old ? oldCount : 0);
        StorageSlot(object) = items;
        CountSlot(object) = CountT(count);
        return true;
    }

private:
    E*& StorageSlot(void* object) const { return *reinterpret_cast<E**>(static_cast<char*>(object) + m_storage); }
    E* Storage(const void* object) const { return StorageSlot(const_cast<void*>(object)); }
    CountT& CountSlot(void* object) const { return *reinterpret_cast<CountT*>(static_cast<char*>(object) + m_count); }
    size_t Count(const void* object) const
    {
        CountT n = CountSlot(const_cast<void*>(object));
        return n > 0 ? size_t(n) : 0;
    }

    size_t m_storage;
    size_t m_count;
};

// A ZUN::CGrowableArray member.
template <typename E>
class GrowableArrayAccessor : public Accessor {
public:
    explicit GrowableArrayAccessor(size_t offset) : m_offset(offset) {}

    void* ElementAddress(void* object, size_t index) const override
    {
        if (!object) return nullptr;
        CGrowableArray<E>& a = Array(object);
        return index < a.Count() ? a.GetAddressAt(index) : nullptr;
    }
    size_t ElementCount(const void* object) const override { return object ? Array(const_cast<void*>(object)).Count() : 0; }
    // Fewer elements destroy the surplus (the capacity stays); more elements are
    // constructed empty (zero for numbers and pointers).
    bool Resize(void* object, size_t count) const override { return object && Array(object).Resize(count); }

private:
    CGrowableArray<E>& Array(void* object) const
    {
        return *reinterpret_cast<CGrowableArray<E>*>(static_cast<char*>(object) + m_offset);
    }
    size_t m_offset;
};

// A SortedIdMap member: its values in key order.
template <typename V>
class MapArrayAccessor : public Accessor {
public:
    explicit MapArrayAccessor(size_t offset) : m_offset(offset) {}

    void* ElementAddress(void* object, size_t index) const override
    {
        if (!object) return nullptr;
        SortedIdMap<V>& m = Map(object);
        return index < m.Count() ? &m[index].value : nullptr;
    }
    size_t ElementCount(const void* object) const override { return object ? Map(const_cast<void*>(object)).Count() : 0; }

private:
    SortedIdMap<V>& Map(void* object) const
    {
        return *reinterpret_cast<SortedIdMap<V>*>(static_cast<char*>(object) + m_offset);
    }
    size_t m_offset;
};

} // namespace ZUN::Metadata
