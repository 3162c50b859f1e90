// The (property name, value text) pairs of a descriptor node, in file order: what a page,
// widget or menu-state descriptor says about the object it creates. Values are shared by
// reference between a descriptor, its clones and the descriptors that inherited them, and
// freed with their last reference.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

struct PropertyData {
    ZUN::CObjectId m_oName; // id of the property name (the empty id for an empty name)
    ZUN::TString m_szValue; // the value text as read from the file
    ZUN_METADATA_DECLARE(PropertyData);
};

// One shared reference to a property value: copying it takes another reference, destroying
// it drops one; the value and its count are freed when the count reaches 0.
class SharedPropertyData {
public:
    SharedPropertyData() = default;
    // A new value with a count of 1; empty when the allocation failed.
    static SharedPropertyData Create(const ZUN::CObjectId& name, std::string_view value);
    SharedPropertyData(const SharedPropertyData& other);
    SharedPropertyData(SharedPropertyData&& other) noexcept;
    SharedPropertyData& operator=(const SharedPropertyData& other);
    SharedPropertyData& operator=(SharedPropertyData&& other) noexcept;
    ~SharedPropertyData() { Release(); }

    const PropertyData* Get() const { return m_pData; }
    const PropertyData* operator->() const { return m_pData; }
    explicit operator bool() const { return m_pData != nullptr; }
    int32_t GetRefCount() const { return m_piRefCount ? *m_piRefCount : 0; }

private:
    void Release();

    int32_t* m_piRefCount = nullptr;
    PropertyData* m_pData = nullptr;
};

class PropertyDataSet {
public:
    PropertyDataSet() = default;
    virtual ~PropertyDataSet() = default;
    // Shares every value of the source (the current ones are released first).
    PropertyDataSet(const PropertyDataSet& other) = default;
    PropertyDataSet& operator=(const PropertyDataSet& other);

    // Appends a new value; a name already present is appended again. False when out of memory.
    bool AddValue(const char* name, std::string_view value);
    // Appends a reference to an existing value.
    bool AddShared(const SharedPropertyData& value);
    // Appends to `values` the text of every value of that name, in set order; answers how
    // many were found.
    size_t FindValues(const char* name, ZUN::CGrowableArray<ZUN::TString>& values) const;
    // The text of the first value of that name, or null.
    const ZUN::TString* FindValue(const char* name) const;
    bool HasValue(const ZUN::CObjectId& name) const;

    size_t GetValueCount() const { return m_values.Count(); }
    const SharedPropertyData& GetValueAt(size_t index) const { return m_values[index]; }
    void ClearValues() { m_values.Clear(); }

private:
    ZUN::CGrowableArray<SharedPropertyData> m_values;
};
