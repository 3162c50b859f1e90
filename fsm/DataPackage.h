// The handle page controllers and views get on a state's data package: members declared
// by name while a state is left (as a builder), then read and written by name or path.
#pragma once
#include <cstddef>

#include "libs/genericlib/DataPackageClass.h"

class DataPackage {
public:
    explicit DataPackage(ZUN::Metadata::DataPackageClass* package) : m_pPackage(package) {}

    // Appends a member after the ones declared so far; the bytes it takes (0 when refused,
    // as once the storage exists).
    size_t AddMember(const ZUN::Metadata::Property& member);
    // A member of exactly that name (letter case counts).
    bool HasProperty(const char* name) const;
    // The address of the value the path reaches in the storage, or null when the package,
    // its storage or the member is missing.
    void* GetProperty(const char* path) const;
    // Copies the value at `source` into the member the path reaches; false when it is not
    // reached.
    bool SetValue(const char* path, const void* source) const;
    // The pointer a pointer member holds; null when the member is missing or not a pointer.
    void* GetValue(const char* path) const;

    ZUN::Metadata::DataPackageClass* GetClass() const { return m_pPackage; }

private:
    ZUN::Metadata::DataPackageClass* m_pPackage;
};

// While members are declared the same handle builds the package.
using DataPackageBuilder = DataPackage;
