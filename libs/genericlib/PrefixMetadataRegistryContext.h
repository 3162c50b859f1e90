// A registry context of one page or layer: every name given to its operations is published
// as "<prefix>.<name>", so that several pages can each publish a "Controller" of their own.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataRegistryContext.h"

namespace ZUN {

class CXR_PrefixMetadataRegistryContext : public CXR_MetadataRegistryContext {
public:
    // The owner is the context the page was made for; it is kept, not consulted. A prefix
    // context never has a parent.
    CXR_PrefixMetadataRegistryContext(CXR_MetadataRegistryContext* owner, const char* prefix);

    // The prefix, ".", then the name.
    TString MakeFullName(const char* name) const;

    const RegistryBinding* RegisterEntry(const RegistryBinding& binding) override;
    const RegistryBinding* Register(const char* name, const MetadataObjectRef& object, uint32_t flags) override;
    bool Unregister(const char* name) override;
    bool UnregisterTree(const char* name) override;
    const RegistryBinding* Find(const char* name) override;

    CXR_MetadataRegistryContext* GetOwner() const { return m_pOwner; }
    const TString& GetPrefix() const { return m_szPrefix; }
    // The id of "<prefix>.<name>", hashed on from the prefix's without building the name.
    uint64_t FullNameId(const char* name) const;

private:
    CXR_MetadataRegistryContext* m_pOwner;
    TString m_szPrefix;
    uint64_t m_hPrefixDot; // the hash of "<prefix>."
};

} // namespace ZUN
