/*
 * Puts the prefix and a dot before each name, then leaves the work to the base context.
 * Registering and removing build the full text, while Find continues a hash kept since
 * construction. Both routes must stand for the same full name, so MakeFullName and FullNameId have
 * to change together.
 */
#include "libs/genericlib/PrefixMetadataRegistryContext.h"

#include <string_view>

#include "platform/engine/Hash.h"

namespace ZUN {

// m_hPrefixDot is computed from m_szPrefix, which must therefore stay declared before it. A null
// prefix counts as empty, giving names such as ".Controller".
CXR_PrefixMetadataRegistryContext::CXR_PrefixMetadataRegistryContext(CXR_MetadataRegistryContext* owner,
                                                                     const char* prefix)
    : m_pOwner(owner), m_szPrefix(prefix ? prefix : ""), m_hPrefixDot(Hash64Append(Hash64(m_szPrefix), "."))
{
}

uint64_t CXR_PrefixMetadataRegistryContext::FullNameId(const char* name) const
{
    // The full name always holds the dot, so it never takes the empty name's fixed id.
    return Hash64Append(m_hPrefixDot, name ? std::string_view(name) : std::string_view());
}

TString CXR_PrefixMetadataRegistryContext::MakeFullName(const char* name) const
{
    TString full;
    // Room for prefix, dot and name: "Menu" and "Car" need 4 + 1 + 3 = 8 characters.
    full.reserve(m_szPrefix.size() + 1 + (name ? std::char_traits<char>::length(name) : 0));
    full.append(m_szPrefix).append(1, '.');
    if (name) full.append(name);
    return full;
}

const RegistryBinding* CXR_PrefixMetadataRegistryContext::RegisterEntry(const RegistryBinding& binding)
{
    // Works on a copy, so the caller's binding keeps its short name.
    RegistryBinding full = binding;
    full.szName = MakeFullName(binding.szName.c_str());
    return CXR_MetadataRegistryContext::RegisterEntry(full);
}

const RegistryBinding* CXR_PrefixMetadataRegistryContext::Register(const char* name, const MetadataObjectRef& object,
                                                                   uint32_t flags)
{
    if (!name) return nullptr;
    // The base is named explicitly: a plain Register would come back to this override and add the
    // prefix without end.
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
    // Menus look names up on every refresh: the full name is hashed, never built.
    return name ? FindById(FullNameId(name)) : nullptr;
}

} // namespace ZUN
