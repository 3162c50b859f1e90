// A tree of named, typed values.
#include "libs/genericlib/NamedParameterList.h"

#include <cstring>

namespace {

// Cuts the name to 63 characters, so the target must have room for 64 bytes with the terminator.
void CopyName(char* target, std::string_view name)
{
    const size_t n = name.size() < NamedParameterList::kMaxNameLength ? name.size() : NamedParameterList::kMaxNameLength;
    std::memcpy(target, name.data(), n);
    target[n] = '\0';
}

// One shared empty value, which lets GetVariant return a reference even when no child matches.
const ZUN::GVariant& EmptyVariant()
{
    static const ZUN::GVariant s_empty;
    return s_empty;
}

} // namespace

void NamedParameterList::SetName(std::string_view name)
{
    CopyName(m_szName, name);
}

NamedParameterList::Attribute& NamedParameterList::AddAttribute(std::string_view name, const ZUN::GVariant& value)
{
    // Appending may move the attributes, so references returned by earlier calls may no longer be
    // valid.
    Attribute& a = m_aAttributes.emplace_back();
    CopyName(a.m_szName, name);
    a.m_Value = value;
    return a;
}

const NamedParameterList::Attribute* NamedParameterList::Find(std::string_view name) const
{
    // Stored names are at most 63 characters, so a longer wanted name matches nothing, even if it
    // was cut when added.
    for (const Attribute& a : m_aAttributes)
        if (name == a.m_szName) return &a;
    return nullptr;
}

NamedParameterList& NamedParameterList::AddChild(std::string_view name)
{
    return m_aChildren.emplace_back(name);
}

const NamedParameterList* NamedParameterList::FindChild(std::string_view name) const
{
    for (const NamedParameterList& c : m_aChildren)
        if (name == c.m_szName) return &c;
    return nullptr;
}

const ZUN::GVariant& NamedParameterList::GetVariant(std::string_view name) const
{
    // A child that exists but holds an empty value gives the same result as a missing child.
    const NamedParameterList* child = FindChild(name);
    return child ? child->m_Value : EmptyVariant();
}

void NamedParameterList::Clear()
{
    m_szName[0] = '\0';
    m_Value.Clear();
    m_aAttributes.clear();
    m_aChildren.clear();
}
