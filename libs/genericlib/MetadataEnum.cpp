/*
 * Converts 32-bit enumeration values to and from item names. Two handlers do this: a shared one
 * without state, which takes the table from the member's property and ignores case, and Enum,
 * which carries its own table and matches names exactly. Both order values through the same
 * comparison and write text through CopyTextToBuffer. An unknown name leaves the target as it was,
 * so callers cannot tell it from a match by the returned pointer.
 */
#include "libs/genericlib/MetadataEnum.h"

#include <cstdio>
#include <cstring>

#include "libs/genericlib/MetadataProperty.h"
#include "platform/engine/String.h"

namespace ZUN::Metadata {

namespace {

// Enumeration values order as unsigned 32-bit words.
int CompareEnumValues(const void* a, const void* b)
{
    if (!a || !b) return kCompareNone;
    // Unsigned order puts negative items last: -1 is read as 0xFFFFFFFF and sorts above 1.
    uint32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return CompareOrdered(x, y);
}

class EnumerationHandler : public Type {
public:
    EnumerationHandler() : Type(nullptr, 4) {}
    int Compare(const void* a, const void* b) const override { return CompareEnumValues(a, b); }
    // Item names in data files match ignoring case; an unknown name changes nothing.
    void* FromString(void* target, const char* text, const Property* property) const override
    {
        if (!target) return nullptr;
        if (!property || !property->psEnum) return target;
        if (const XmlEnumItem* item = property->psEnum->FindByName(text)) std::memcpy(target, &item->iValue, 4);
        return target;
    }
    size_t ToString(const void* value, char* buffer, size_t size, const Property* property) const override
    {
        int32_t v = 0;
        if (value) std::memcpy(&v, value, 4);
        if (!property || !property->psEnum) {
            // The longest number, "-2147483648", needs 12 bytes with its terminator.
            char text[16];
            int n = std::snprintf(text, sizeof(text), "%d", v);
            return CopyTextToBuffer(text, n > 0 ? size_t(n) : 0, buffer, size);
        }
        const XmlEnumItem* item = value ? property->psEnum->FindByValue(v) : nullptr;
        // A table item may lack a name; it then writes empty text, like a value without item.
        const char* name = item && item->szName ? item->szName : "";
        return CopyTextToBuffer(name, std::strlen(name), buffer, size);
    }
};

} // namespace

const XmlEnumItem* XmlEnum::FindByName(const char* name) const
{
    if (!name || !pasEnumItems) return nullptr;
    // With duplicates the table order decides: for {"Idle", 0}, {"IDLE", 1} the text "idle" finds
    // 0.
    for (int32_t i = 0; i < iItemCount; ++i)
        if (pasEnumItems[i].szName && ZUN::EqualsNoCaseAscii(pasEnumItems[i].szName, name)) return &pasEnumItems[i];
    return nullptr;
}

const XmlEnumItem* XmlEnum::FindByValue(int32_t value) const
{
    if (!pasEnumItems) return nullptr;
    for (int32_t i = 0; i < iItemCount; ++i)
        if (pasEnumItems[i].iValue == value) return &pasEnumItems[i];
    return nullptr;
}

Type* GetEnumTypeHandler()
{
    // Created on the first call and never deleted, so pointers to it stay valid until the program
    // ends.
    static EnumerationHandler* s = MemNew<EnumerationHandler>();
    return s;
}

// The items are not copied, so the table must outlive the type. A null table or a negative count
// becomes a count of 0, which keeps the loops below from touching it.
Enum::Enum(const char* name, const XmlEnumItem* items, int32_t count)
    : Type(name, 4), m_items(items), m_count(items && count > 0 ? count : 0)
{
}

int Enum::Compare(const void* a, const void* b) const { return CompareEnumValues(a, b); }

void* Enum::FromString(void* target, const char* text, const Property*) const
{
    if (!target || !text) return target;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[i].szName && std::strcmp(m_items[i].szName, text) == 0) {
            std::memcpy(target, &m_items[i].iValue, 4);
            break;
        }
    }
    return target;
}

size_t Enum::ToString(const void* value, char* buffer, size_t size, const Property*) const
{
    if (value) {
        int32_t v;
        std::memcpy(&v, value, 4);
        // Unlike FindByValue, this skips an item without a name and goes on to a later one with
        // the same value.
        for (int32_t i = 0; i < m_count; ++i)
            if (m_items[i].iValue == v && m_items[i].szName)
                return CopyTextToBuffer(m_items[i].szName, std::strlen(m_items[i].szName), buffer, size);
    }
    return CopyTextToBuffer("", 0, buffer, size);
}

const char* Enum::GetEnumItemName(size_t index) const
{
    return index < size_t(m_count) ? m_items[index].szName : nullptr;
}

} // namespace ZUN::Metadata
