// How a structure describes itself to the reflection runtime: one registration block per
// structure, one line per member. The member's kind, value class, offset, element count
// and accessor all follow from its C++ type (see Metadata.h for the shape).
#pragma once
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataEnum.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "platform/engine/Log.h"

namespace ZUN {
struct GVector2;
struct GVector3;
struct GVector4;
struct GColor;
} // namespace ZUN

namespace ZUN::Metadata {

// The class of a reflected type: T::GetMetaClass(), unless specialised for a type that
// cannot carry the declaration.
template <typename T>
struct ClassOf {
    static Class* Get() { return T::GetMetaClass(); }
};

namespace Detail {

template <typename T>
inline constexpr bool kAlwaysFalse = false;

template <typename T>
struct GrowableArrayOf {
    static constexpr bool value = false;
};
template <typename E>
struct GrowableArrayOf<CGrowableArray<E>> {
    static constexpr bool value = true;
    using Element = E;
};

template <typename T>
struct IdMapOf {
    static constexpr bool value = false;
};
template <typename V>
struct IdMapOf<SortedIdMap<V>> {
    static constexpr bool value = true;
    using Value = V;
};

// An enumeration finds its table through `const XmlEnum* GetXmlEnum(E)`, declared next
// to the enumeration (found by argument-dependent lookup).
template <typename E>
concept HasXmlEnum = requires(E e) {
    { GetXmlEnum(e) } -> std::convertible_to<const XmlEnum*>;
};

// Byte offset of a data member, read from the member pointer (a plain offset in the
// Itanium C++ ABI that GCC and Clang use).
template <typename M, typename C>
size_t OffsetOf(M C::*member)
{
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers must be plain offsets");
    return size_t(std::bit_cast<std::ptrdiff_t>(member));
}

// Kind, value class, nested class and pointer mark of one element of type E.
template <typename E>
void DescribeElement(Property& p)
{
    using U = std::remove_cv_t<E>;
    if constexpr (std::is_pointer_v<U>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<U>>;
        p.bPointer = true;
        if constexpr (std::is_same_v<Pointee, char>) {
            p.eType = kTypeString;
            p.pValueClass = GetCharPointerTypeHandler();
        } else if constexpr (std::is_same_v<Pointee, char16_t>) {
            p.eType = kTypeWString;
            p.pValueClass = GetWideCharPointerTypeHandler();
        } else {
            DescribeElement<Pointee>(p);
            p.bPointer = true;
            static_assert(!std::is_pointer_v<Pointee>, "pointers to pointers cannot be reflected");
        }
    } else if constexpr (std::is_same_v<U, bool>) {
        p.eType = kTypeBoolean;
        p.pValueClass = GetBoolTypeHandler();
    } else if constexpr (std::is_enum_v<U>) {
        static_assert(sizeof(U) == 4, "reflected enumerations are 32-bit");
        p.eType = kTypeEnum;
        p.pValueClass = GetEnumTypeHandler();
        if constexpr (HasXmlEnum<U>) p.psEnum = GetXmlEnum(U{});
    } else if constexpr (std::is_integral_v<U>) {
        if constexpr (sizeof(U) == 4) {
            p.eType = kTypeInteger;
            p.pValueClass = GetIntTypeHandler();
        } else if constexpr (sizeof(U) == 2) {
            p.eType = kTypeShort;
            p.pValueClass = GetInt16TypeHandler();
        } else if constexpr (sizeof(U) == 1) {
            p.eType = kTypeByte;
            p.pValueClass = GetUInt8TypeHandler();
        } else {
            static_assert(sizeof(U) == 8);
            p.eType = kTypeHash64;
            p.pValueClass = GetUInt64TypeHandler();
        }
    } else if constexpr (std::is_same_v<U, float>) {
        p.eType = kTypeFloat;
        p.pValueClass = GetRealTypeHandler();
    } else if constexpr (std::is_floating_point_v<U>) {
        static_assert(kAlwaysFalse<U>, "only 32-bit floats can be reflected");
    } else if constexpr (std::is_same_v<U, CObjectId>) {
        p.eType = kTypeStruct;
        p.psStruct = GetObjectIdTypeHandler();
        p.pValueClass = GetObjectIdTypeHandler();
    } else if constexpr (std::is_same_v<U, TString>) {
        p.eType = kTypeStruct;
        p.psStruct = GetStringTypeHandler();
        p.pValueClass = GetStringTypeHandler();
    } else if constexpr (std::is_same_v<U, GVector2>) {
        static_assert(sizeof(U) == 8);
        p.eType = kTypeVector2;
        p.pValueClass = GetVector2TypeHandler();
    } else if constexpr (std::is_same_v<U, GVector3>) {
        static_assert(sizeof(U) == 12);
        p.eType = kTypeVector;
        p.pValueClass = GetVector3TypeHandler();
    } else if constexpr (std::is_same_v<U, GVector4>) {
        static_assert(sizeof(U) == 16);
        p.eType = kTypeVector4;
        p.pValueClass = GetVector4TypeHandler();
    } else if constexpr (std::is_same_v<U, GColor>) {
        static_assert(sizeof(U) == 4);
        p.eType = kTypeColor;
        p.pValueClass = GetColorTypeHandler();
    } else if constexpr (std::is_class_v<U>) {
        p.eType = kTypeStruct;
        p.psStruct = ClassOf<U>::Get();
    } else {
        static_assert(kAlwaysFalse<U>, "this member type cannot be reflected");
    }
}

// Describes a member of type M at an offset: fixed arrays, in-place texts, growable
// arrays and id maps included. `withAccessor` false leaves offset and accessor to the
// data package that will place the member.
template <typename M>
void DescribeMember(Property& p, size_t offset, bool withAccessor)
{
    p.iOffset = int32_t(offset);
    p.iCardinality = 1;
    if constexpr (std::is_array_v<M>) {
        static_assert(std::rank_v<M> == 1, "arrays of arrays cannot be reflected");
        using E = std::remove_cv_t<std::remove_extent_t<M>>;
        constexpr size_t N = std::extent_v<M>;
        if constexpr (std::is_same_v<E, char>) {
            p.eType = kTypeString;
            p.pValueClass = GetCharPointerTypeHandler();
            p.iCardinality = int32_t(N);
            if (withAccessor) p.pAccessor = MemNew<MemberAccessor>(offset);
        } else if constexpr (std::is_same_v<E, char16_t>) {
            p.eType = kTypeWString;
            p.pValueClass = GetWideCharPointerTypeHandler();
            p.iCardinality = int32_t(N);
            if (withAccessor) p.pAccessor = MemNew<MemberAccessor>(offset);
        } else {
            DescribeElement<E>(p);
            p.iCardinality = int32_t(N);
            if (withAccessor) p.pAccessor = MemNew<MemberArrayAccessor<E, N>>(offset);
        }
    } else if constexpr (GrowableArrayOf<M>::value) {
        using E = typename GrowableArrayOf<M>::Element;
        DescribeElement<E>(p);
        p.bDynamicArray = true;
        p.iCountOffset = int32_t(offset);
        if (withAccessor) p.pAccessor = MemNew<GrowableArrayAccessor<E>>(offset);
    } else if constexpr (IdMapOf<M>::value) {
        using V = typename IdMapOf<M>::Value;
        DescribeElement<V>(p);
        p.bDynamicArray = true;
        p.iCountOffset = int32_t(offset);
        if (withAccessor) p.pAccessor = MemNew<MapArrayAccessor<V>>(offset);
    } else {
        DescribeElement<M>(p);
        if (withAccessor) p.pAccessor = MemNew<MemberAccessor>(offset);
    }
}

// The registered form of T: values of T held in raw storage are constructed, destroyed
// and copied with T's own operations.
template <typename T>
class ReflectedClass : public Class {
public:
    using Class::Class;
    void ConstructValue(void* at) const override
    {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if (at) new (at) T();
        } else {
            Class::ConstructValue(at);
        }
    }
    void DestroyValue(void* at) const override
    {
        if constexpr (std::is_destructible_v<T> && !std::is_abstract_v<T>) {
            if (at) static_cast<T*>(at)->~T();
        }
    }
    void CopyValue(void* to, const void* from) const override
    {
        if constexpr (std::is_copy_assignable_v<T> && !std::is_abstract_v<T>) {
            if (to && from && to != from) *static_cast<T*>(to) = *static_cast<const T*>(from);
        } else {
            Class::CopyValue(to, from);
        }
    }
};

} // namespace Detail

// A member declaration without place (data packages place their members themselves).
template <typename M>
Property Declare(const char* name)
{
    Property p(name, kTypeInteger);
    Detail::DescribeMember<M>(p, 0, false);
    return p;
}

// Fills a class's description; handed to the structure's DescribeMetadata.
template <typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class& cls) : m_class(cls) {}
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

    Class& GetClass() { return m_class; }

    // The reflected base class P of T. T must hold P at its start (single inheritance,
    // or P first), because inherited members are reached at P's own offsets.
    template <typename P>
    ClassBuilder& Parent()
    {
        static_assert(std::is_base_of_v<P, T> && !std::is_same_v<P, T>, "the parent must be a base class");
        static_assert(requires(P* p) { static_cast<T*>(p); }, "a virtual base cannot be a reflected parent");
        alignas(T) static unsigned char s_probe[sizeof(T)];
        const T* derived = reinterpret_cast<const T*>(s_probe);
        const P* base = derived;
        if (static_cast<const void*>(base) != static_cast<const void*>(derived)) {
            AssertFailed("Metadata::ClassBuilder::Parent", "the reflected parent is not at the start of the object");
            return *this;
        }
        m_class.SetParent(ClassOf<P>::Get());
        return *this;
    }
    // The id that names this class among its family (0: no part in dynamic resolution).
    ClassBuilder& StructId(uint64_t id)
    {
        m_class.SetStructId(id);
        return *this;
    }
    // On a family's root: the member whose value names the concrete subclass.
    ClassBuilder& StructIdProperty(const char* name)
    {
        m_class.SetStructIdPropertyName(name);
        return *this;
    }
    ClassBuilder& NoInstancer()
    {
        m_class.SetInstancer(nullptr);
        return *this;
    }
    ClassBuilder& UseInstancer(Instancer* instancer)
    {
        m_class.SetInstancer(instancer);
        return *this;
    }
    // New members are (or are not) marked for saving; marked is the default.
    ClassBuilder& SavedByDefault(bool saved)
    {
        m_saved = saved;
        return *this;
    }

    // A data member, described by its C++ type.
    template <typename M, typename B>
    Property& Member(const char* name, M B::*member)
    {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the class or a base");
        M T::*full = member;
        Property& p = Add(name);
        Detail::DescribeMember<M>(p, Detail::OffsetOf(full), true);
        return p;
    }
    // A member of a nested structure reflected as the class's own (the structure itself
    // may be reflected as well, under its own name).
    template <typename M, typename S, typename B>
    Property& NestedMember(const char* name, S B::*outer, M S::*inner)
    {
        static_assert(std::is_base_of_v<B, T>, "the structure must belong to the class or a base");
        S T::*full = outer;
        Property& p = Add(name);
        Detail::DescribeMember<M>(p, Detail::OffsetOf(full) + Detail::OffsetOf(inner), true);
        return p;
    }
    // An enumeration member with an explicit item table.
    template <typename M, typename B>
    Property& Member(const char* name, M B::*member, const XmlEnum& items)
    {
        static_assert(std::is_enum_v<M>, "an item table goes with an enumeration member");
        Property& p = Member(name, member);
        p.psEnum = &items;
        return p;
    }
    // Separately allocated elements with their count in another member; the storage is
    // owned by the object (see AllocateDynArray / FreeDynArray).
    template <typename E, typename N, typename B1, typename B2>
    Property& DynArray(const char* name, E* B1::*storage, N B2::*count)
    {
        static_assert(std::is_integral_v<N>, "the count must be an integer member");
        E* T::*fullStorage = storage;
        N T::*fullCount = count;
        size_t storageOffset = Detail::OffsetOf(fullStorage);
        size_t countOffset = Detail::OffsetOf(fullCount);
        Property& p = Add(name);
        Detail::DescribeElement<E>(p);
        p.iOffset = int32_t(storageOffset);
        p.iCountOffset = int32_t(countOffset);
        p.bDynamicArray = true;
        p.pAccessor = MemNew<DynArrayAccessor<std::remove_const_t<E>, N>>(storageOffset, countOffset);
        return p;
    }
    // A value computed by a const member function (not saved by default). It is read only:
    // writes and text reads into it are refused.
    template <typename V, typename B>
    Property& Getter(const char* name, V (B::*getter)() const)
    {
        static_assert(std::is_base_of_v<B, T>);
        using Value = std::remove_cvref_t<V>;
        Property& p = Add(name);
        Detail::DescribeElement<Value>(p);
        p.bSaved = false;
        p.pAccessor = MemNew<GetterAccessor<Value, B>>(getter);
        return p;
    }
    // A named operation of the class (for example "OnPostLoad").
    template <typename R, typename B>
    ClassBuilder& Action(const char* name, R (B::*method)())
    {
        static_assert(std::is_base_of_v<B, T>);
        m_class.AddAction(MemNew<ActionImpl<B>>(name, method));
        return *this;
    }

    // Attaches the member table built so far (done by the registration).
    void Finish()
    {
        size_t n = m_properties.Count();
        if (n == 0) return;
        Property* table = AllocateDynArray<Property>(n);
        if (!table) return;
        for (size_t i = 0; i < n; ++i) table[i] = m_properties[i];
        if (!m_class.AttachProperties(table, int32_t(n))) FreeDynArray(table, n);
    }

private:
    Property& Add(const char* name)
    {
        Property* p = m_properties.EmplaceBack(name, kTypeInteger);
        if (!p) {
            // Out of memory while starting up: the member is described into a scratch
            // record that is not attached.
            static thread_local Property s_scratch;
            s_scratch = Property(name, kTypeInteger);
            return s_scratch;
        }
        p->bSaved = m_saved;
        return *p;
    }

    Class& m_class;
    CGrowableArray<Property> m_properties;
    bool m_saved = true;
};

// The one class object of a reflected type, built on first use: the class exists before
// its members are described, so members may point back at their own class.
template <typename T>
class ClassRegistration {
public:
    using Describe = void (*)(ClassBuilder<T>&);

    static Class* Get(const char* name, Describe describe)
    {
        static ClassRegistration* s_registration = MemNew<ClassRegistration>(name);
        if (!s_registration) return nullptr;
        return s_registration->Build(describe);
    }

    explicit ClassRegistration(const char* name) : m_class(MakeRecord(name)) { RegisterClass(&m_class); }

private:
    static ClassInitRecord MakeRecord(const char* name)
    {
        ClassInitRecord r;
        r.byteSize = uint32_t(sizeof(T));
        r.name = name;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            static InstancerImpl<T> s_instancer;
            r.instancer = &s_instancer;
        }
        return r;
    }
    Class* Build(Describe describe)
    {
        if (!m_built) {
            m_built = true;
            ClassBuilder<T> builder(m_class);
            if (describe) describe(builder);
            builder.Finish();
        }
        return &m_class;
    }

    Detail::ReflectedClass<T> m_class;
    bool m_built = false;
};

} // namespace ZUN::Metadata

#define ZUN_METADATA_CONCAT_INNER(a, b) a##b
#define ZUN_METADATA_CONCAT(a, b) ZUN_METADATA_CONCAT_INNER(a, b)

// In the structure (in a public section):
#define ZUN_METADATA_DECLARE(T)                                                                                        \
    static ::ZUN::Metadata::Class* GetMetaClass();                                                                     \
    static void DescribeMetadata(::ZUN::Metadata::ClassBuilder<T>& c)

// In one source file, followed by the body that describes the members. The class is built
// at start-up, so it can be found by name before anything used it.
#define ZUN_METADATA_DEFINE(T, NAME)                                                                                   \
    ::ZUN::Metadata::Class* T::GetMetaClass()                                                                          \
    {                                                                                                                  \
        return ::ZUN::Metadata::ClassRegistration<T>::Get(NAME, &T::DescribeMetadata);                                 \
    }                                                                                                                  \
    [[maybe_unused]] static ::ZUN::Metadata::Class* const ZUN_METADATA_CONCAT(s_zunMetadataClass_, __COUNTER__) =      \
        T::GetMetaClass();                                                                                             \
    void T::DescribeMetadata([[maybe_unused]] ::ZUN::Metadata::ClassBuilder<T>& c)
