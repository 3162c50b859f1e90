// Fixed arrays that menus list as arrays: a record keeps a fixed number of entries in place
// (and often a count of those in use beside them), and views see the whole capacity.
#pragma once
#include <cstddef>
#include <type_traits>

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace ZUN::Metadata {

// Always reports its capacity, whatever count the record keeps beside it; never resized.
template <typename T, size_t N>
class FixedArrayAccessor : public MemberArrayAccessorBase {
public:
    explicit FixedArrayAccessor(size_t offset) : MemberArrayAccessorBase(offset, sizeof(T), N) {}
};

// Registers a fixed array of records (or of unsigned 32-bit numbers, listed as "GInt")
// as an array member of its whole capacity.
template <typename T, typename E, size_t N, typename B>
Property& FixedArrayMember(ClassBuilder<T>& c, const char* name, E (B::*member)[N])
{
    static_assert(std::is_class_v<E> || (std::is_unsigned_v<E> && sizeof(E) == 4), "records or unsigned numbers");
    Property& p = c.Member(name, member);
    const size_t offset = size_t(p.iOffset);
    p.FreeAccessor();
    p.pAccessor = MemNew<FixedArrayAccessor<E, N>>(offset);
    p.bDynamicArray = true;
    p.iCountOffset = int32_t(offset);
    return p;
}

} // namespace ZUN::Metadata
