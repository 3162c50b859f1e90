// Enumerations of reflected members: the (name, value) tables that data files name
// values by, and the enumeration type built on such a table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/MetadataType.h"

namespace ZUN::Metadata {

class Class;
template <typename T>
class ClassBuilder;

struct XmlEnumItem {
    const char* szName = nullptr;
    int32_t iValue = 0;

    static Class* GetMetaClass();
    static void DescribeMetadata(ClassBuilder<XmlEnumItem>& c);
};

// A table of items, usually a static array:
//   static const XmlEnumItem kItems[] = {{"Idle", 0}, {"Running", 1}};
//   static const XmlEnum kStateEnum(kItems);
struct XmlEnum {
    const XmlEnumItem* pasEnumItems = nullptr;
    int32_t iItemCount = 0;

    XmlEnum() = default;
    XmlEnum(const XmlEnumItem* items, int32_t count) : pasEnumItems(items), iItemCount(count) {}
    template <size_t N>
    explicit XmlEnum(const XmlEnumItem (&items)[N]) : pasEnumItems(items), iItemCount(int32_t(N))
    {
    }

    // The first item whose name equals the text ignoring ASCII case (data files write
    // item names in any case), or null.
    const XmlEnumItem* FindByName(const char* name) const;
    // The first item with the value, or null.
    const XmlEnumItem* FindByValue(int32_t value) const;

    static Class* GetMetaClass();
    static void DescribeMetadata(ClassBuilder<XmlEnum>& c);
};

// The value class of Enum members: reads and writes item names through the member's
// table ("psEnum"); without a property or table it writes the number.
Type* GetEnumTypeHandler();

// An enumeration type over its own items; names match exactly (case-sensitive).
class Enum : public Type {
public:
    Enum(const char* name, const XmlEnumItem* items, int32_t count);

    int Compare(const void* a, const void* b) const override;
    // Writes the value of the item named exactly by the text; an unknown name leaves the
    // target unchanged. The target is returned (null when none was given).
    void* FromString(void* target, const char* text, const Property* property) const override;
    // The item's name; nothing (length 0) for a value without item.
    size_t ToString(const void* value, char* buffer, size_t size, const Property* property) const override;
    size_t GetEnumItemCount() const override { return m_count > 0 ? size_t(m_count) : 0; }
    const char* GetEnumItemName(size_t index) const override;

private:
    const XmlEnumItem* m_items;
    int32_t m_count;
};

} // namespace ZUN::Metadata
