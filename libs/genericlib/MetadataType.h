// The base of every reflected type (structures, value classes, enumerations), and the two
// helpers a class hands out: its instancer (creates and frees instances) and its named
// actions (operations the save system and the menus invoke by name).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"

namespace ZUN::Metadata {

struct Property;
class Action;
class Instancer;

// Comparison answers of every value class.
enum CompareResult : int {
    kCompareEqual = 0,
    kCompareGreater = 1,
    kCompareLess = 2,
    kCompareNone = -1, // the values cannot be compared
};

// The answer for two values of an ordered kind (a float NaN on either side compares as
// greater).
template <typename T>
int CompareOrdered(const T& a, const T& b)
{
    if (a == b) return kCompareEqual;
    return a < b ? kCompareLess : kCompareGreater;
}

class Type {
public:
    // A null or empty name gives the fixed empty id. The name is not copied: reflected
    // names are static texts.
    Type(const char* name, uint32_t byteSize);
    virtual ~Type() = default;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const CObjectId& GetId() const { return m_id; }
    // Kept for messages and inspection; may be null.
    const char* GetName() const { return m_szName; }
    uint32_t GetByteSize() const { return m_uiByteSize; }
    virtual bool IsClass() const { return false; }

    virtual Instancer* GetInstancer() const { return nullptr; }
    // kCompareEqual, kCompareGreater (a > b), kCompareLess (a < b) or kCompareNone.
    virtual int Compare(const void* a, const void* b) const { return kCompareNone; }
    // Parses text into the target and returns it; a null target makes a new value through
    // the instancer (the caller owns it). Null when the type cannot read text. The
    // property describing the member gives enumeration tables and in-place capacities.
    virtual void* FromString(void* target, const char* text, const Property* property) const { return nullptr; }
    // Null when FromString reads the whole text as a value of this type; otherwise what the
    // text should have been ("a number", "\"true\" or \"false\""), for the loader's message.
    // An empty text is the value left unset and always taken. Types whose every text reads
    // as some value (names hashed into ids, free texts) take any text.
    virtual const char* CheckText(const char* text, const Property* property) const { return nullptr; }
    // Writes the value's text into the buffer: at most size - 1 characters and a
    // terminator (nothing when size is 0). Returns the length of the whole text, so a
    // result of size or more means the text was cut.
    virtual size_t ToString(const void* value, char* buffer, size_t size, const Property* property) const;
    // The whole text, however long.
    TString ToText(const void* value, const Property* property = nullptr) const;

    virtual size_t GetActionCount() const { return 0; }
    virtual Action* GetAction(size_t index) const { return nullptr; }
    virtual size_t GetEnumItemCount() const { return 0; }
    virtual const char* GetEnumItemName(size_t index) const { return nullptr; }

    // Life of a value held in raw storage (data packages): construct, destroy and copy
    // one value of this type. The defaults treat the value as plain bytes (zero, nothing,
    // byte copy); types with constructors override them.
    virtual void ConstructValue(void* at) const;
    virtual void DestroyValue(void* at) const {}
    virtual void CopyValue(void* to, const void* from) const;

protected:
    void SetByteSize(uint32_t size) { m_uiByteSize = size; }
    void SetId(const CObjectId& id) { m_id = id; }

    CObjectId m_id;
    uint32_t m_uiByteSize;
    const char* m_szName;
};

// Writes a text into a buffer as ToString does: cut to size - 1, terminated; returns the
// text's whole length.
size_t CopyTextToBuffer(const char* text, size_t length, char* buffer, size_t size);

class Instancer {
public:
    virtual ~Instancer() = default;
    // A new constructed instance from the engine allocator; null when allocation fails.
    virtual void* Create() const = 0;
    // An array of count constructed instances (freed with DestroyArray); null on failure.
    virtual void* CreateArray(size_t count) const = 0;
    virtual void Destroy(void* instance) const = 0;
    virtual void DestroyArray(void* array) const = 0;
};

template <typename T>
class InstancerImpl : public Instancer {
public:
    void* Create() const override { return MemNew<T>(); }
    void* CreateArray(size_t count) const override
    {
        if (count == 0 || count > SIZE_MAX / sizeof(T)) return nullptr;
        void* block = MemAllocAlignedBlock(count * sizeof(T), alignof(T) < 32 ? 32 : alignof(T));
        if (!block) return nullptr;
        T* items = static_cast<T*>(block);
        for (size_t i = 0; i < count; ++i) new (items + i) T();
        return block;
    }
    void Destroy(void* instance) const override { MemDeleteObject(static_cast<T*>(instance)); }
    void DestroyArray(void* array) const override
    {
        if (!array) return;
        size_t count = GetAlignedBlockHeader(array)->size / sizeof(T);
        T* items = static_cast<T*>(array);
        for (size_t i = 0; i < count; ++i) items[i].~T();
        MemFreeAlignedBlock(array);
    }
};

// An instancer whose arrays carry their element count and element size in the block
// header (count, size, then the raw block just before the first element), as arrays of
// ids are kept where other code walks them by their header.
template <typename T>
class CountedInstancer : public InstancerImpl<T> {
public:
    void* CreateArray(size_t count) const override
    {
        if (count == 0 || count > SIZE_MAX / sizeof(T)) return nullptr;
        void* block = MemAllocAlignedBlock(count * sizeof(T), alignof(T) < 32 ? 32 : alignof(T));
        if (!block) return nullptr;
        auto* header = reinterpret_cast<AlignedBlockHeader*>(static_cast<char*>(block) - sizeof(AlignedBlockHeader));
        header->size = count;
        header->one = sizeof(T);
        T* items = static_cast<T*>(block);
        for (size_t i = 0; i < count; ++i) new (items + i) T();
        return block;
    }
    void DestroyArray(void* array) const override
    {
        if (!array) return;
        size_t count = GetAlignedBlockHeader(array)->size;
        T* items = static_cast<T*>(array);
        for (size_t i = 0; i < count; ++i) items[i].~T();
        MemFreeAlignedBlock(array);
    }
};

// A named operation of a class, invoked on an object of that class.
class Action {
public:
    explicit Action(const char* name) : m_szName(name) {}
    virtual ~Action() = default;
    const char* GetName() const { return m_szName; }
    // Runs the operation on the object; returns what it answered (1 for operations that
    // answer nothing).
    virtual int Invoke(void* object) const = 0;

private:
    const char* m_szName;
};

template <typename C>
class ActionImpl : public Action {
public:
    using VoidMethod = void (C::*)();
    using BoolMethod = bool (C::*)();
    using IntMethod = int (C::*)();

    ActionImpl(const char* name, VoidMethod m) : Action(name), m_void(m) {}
    ActionImpl(const char* name, BoolMethod m) : Action(name), m_bool(m) {}
    ActionImpl(const char* name, IntMethod m) : Action(name), m_int(m) {}

    int Invoke(void* object) const override
    {
        C* self = static_cast<C*>(object);
        if (!self) return 0;
        if (m_void) {
            (self->*m_void)();
            return 1;
        }
        if (m_bool) return (self->*m_bool)() ? 1 : 0;
        return m_int ? (self->*m_int)() : 0;
    }

private:
    VoidMethod m_void = nullptr;
    BoolMethod m_bool = nullptr;
    IntMethod m_int = nullptr;
};

class IActionContainer {
public:
    virtual ~IActionContainer() = default;
    virtual size_t GetActionCount() const = 0;
    virtual Action* GetActionAt(size_t index) const = 0;
};

// The actions of one class, handed to its construction record.
class ActionContainer : public IActionContainer {
public:
    size_t GetActionCount() const override { return m_actions.Count(); }
    Action* GetActionAt(size_t index) const override { return index < m_actions.Count() ? m_actions[index] : nullptr; }
    bool Add(Action* action) { return action && m_actions.PushBack(action); }

private:
    CGrowableArray<Action*> m_actions;
};

} // namespace ZUN::Metadata
