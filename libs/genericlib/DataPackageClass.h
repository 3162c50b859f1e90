// A reflected record whose members are declared while the game runs: the data packages
// through which menu pages hand their choices to the next state and find them again.
// Members are appended in declaration order; the class is rebuilt before it is next read.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"

namespace ZUN::Metadata {

class DataPackageClass : public Class {
public:
    // The package name ("InputDataPackage", "InternalDataPackage") names the class; such
    // classes are not entered in the class table (every state has its own).
    explicit DataPackageClass(const char* packageName);
    ~DataPackageClass() override;

    const char* GetPackageName() const { return m_name.c_str(); }

    // Appends a copy of a member declaration at the running size (aligned for its
    // elements) with an accessor for that place; returns the bytes it occupies (pointer
    // members take one pointer per element). Refused with 0 while storage exists, since
    // the storage would no longer hold every member.
    size_t AppendMember(const Property& member);
    // Drops every member (and the storage).
    void ClearMembers();
    // Rebuilds the reflected class when members changed since it was last read.
    Class* EnsureClass();
    bool IsPending() const { return m_bPending; }
    size_t GetRunningSize() const { return m_runningSize; }
    size_t GetMemberCount() const { return m_members.Count(); }

    // One block of the running size, 32-byte aligned, each member constructed empty.
    bool AllocateStorage();
    // Destroys the members held in the storage and frees it.
    void FreeStorage();
    void* GetStorage() const { return m_pStorage; }

    // The member by exact name (rebuilding first when needed).
    const Property* FindMember(const char* name);

private:
    CGrowableArray<Property> m_members;
    TString m_name;
    size_t m_runningSize = 0;
    bool m_bPending = true;
    void* m_pStorage = nullptr;
};

// The same class under the name the reflection runtime gives it.
using MetadataBlock = DataPackageClass;

} // namespace ZUN::Metadata
