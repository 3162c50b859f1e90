// The result of a query path: the addresses of the member values or records it reached,
// in array order, with the member that produced them. The addresses point into the live
// objects and are valid only while those objects live and keep their arrays unchanged;
// values computed by a function, which no object stores, are kept by the list itself
// (and its copies) until it is cleared.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace ZUN::Metadata {
class Class;
class ComputedValue;
struct Property;
} // namespace ZUN::Metadata

class MetadataObjectList {
    struct Kept;

public:
    static constexpr size_t kReservedCount = 32;
    using Text = ZUN::TFixedStringA<128>;

    MetadataObjectList();
    // A copy shares the computed values the results point into.
    MetadataObjectList(const MetadataObjectList& other);
    MetadataObjectList& operator=(const MetadataObjectList& other);
    ~MetadataObjectList();

    // Empties the results, the texts, the producing member and the kept values.
    void Clear();
    // Room for a computed value that results will point into, kept until the list is
    // cleared. Null when it could not be allocated.
    ZUN::Metadata::ComputedValue* KeepValue();
    // Keeps the values `other` keeps for as long as this list keeps its own, so that
    // addresses taken from `other` outlive it. Kept values are not part of what the list
    // holds, so a const list may take them.
    void KeepValuesOf(const MetadataObjectList& other) const;

    // Appends a result; the first one also records the member (null for registered objects
    // themselves) and the class of the results. False when the storage could not grow.
    bool Add(void* object, const ZUN::Metadata::Property* producer, const ZUN::Metadata::Class* itemClass);

    size_t GetCount() const { return m_objects.Count(); }
    bool Empty() const { return m_objects.Empty(); }
    void* GetObject(size_t index) const { return index < m_objects.Count() ? m_objects[index] : nullptr; }
    // The member whose values these are; null when the results are registered objects.
    const ZUN::Metadata::Property* GetProperty() const { return m_pProperty; }
    // The class describing each result (the member's record class, or the registered
    // object's class); null for members that are plain values.
    const ZUN::Metadata::Class* GetItemClass() const { return m_pItemClass; }

    // Texts kept alongside the results by the list's users.
    ZUN::CGrowableArray<Text>& GetStrings() { return m_strings; }
    const ZUN::CGrowableArray<Text>& GetStrings() const { return m_strings; }

private:
    static void Release(Kept* kept);
    static Kept* Share(Kept* kept);

    ZUN::CGrowableArray<void*> m_objects;
    ZUN::CGrowableArray<Text> m_strings;
    const ZUN::Metadata::Property* m_pProperty = nullptr;
    const ZUN::Metadata::Class* m_pItemClass = nullptr;
    mutable Kept* m_pKept = nullptr;
};
