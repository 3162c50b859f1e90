#include "libs/genericlib/PrefixMetadataRegistryContext.h"

namespace ZUN {

CXR_PrefixMetadataRegistryContext::CXR_PrefixMetadataRegistryContext(CXR_MetadataRegistryContext* owner,
                                                                     const char* prefix)
    : m_pOwner(owner), m_szPrefix(prefix ? prefix : "")
{
}

TString CXR_PrefixMetadataRegistryContext::MakeFullName(const char* name) const
{
    TString full;
    full.reserve(m_szPrefix.size() + 1 + (name ? std::char_traits<char>::length(name) : 0));
    full.append(m_szPrefix).append(1, '.');
    if (name) full.append(name);
    return full;
}

const RegistryBinding* CXR_PrefixMetadataRegistryContext::RegisterEntry(const RegistryBinding& binding)
{
    RegistryBinding full = binding;
    full.szName = MakeFullName(binding.szName.c_str());
    return CXR_MetadataRegistryContext::RegisterEntry(full);
}

const RegistryBinding* CXR_PrefixMetadataRegistryContext::Register(const char* name, const MetadataObjectRef& object,
                                                                   uint32_t flags)
{
    if (!name) return nullptr;
    return CXR_MetadataRegistryContext::Register(MakeFullName(name).c_str(), object, flags);
}

bool CXR_PrefixMetadataRegistryContext::Unregister(const char* name)
{
    return name && CXR_MetadataRegistryContext::Unregister(MakeFullName(name).c_str());
}

bool CXR_PrefixMetadataRegistryContext::UnregisterTree(const char* name)
{
    return name && CXR_MetadataRegistryContext::UnregisterTree(MakeFullName(name).c_str());
}

const RegistryBinding* CXR_PrefixMetadataRegistryContext::Find(const char* name)
{
    return name ? CXR_MetadataRegistryContext::Find(MakeFullName(name).c_str()) : nullptr;
}

} // namespace ZUN
