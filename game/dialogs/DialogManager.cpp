#include "game/dialogs/DialogManager.h"

#include <algorithm>

bool DialogManager::DialogParams::Set(const std::string& name, const ZUN::GVariant& value)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const auto& entry, const std::string& key) { return entry.first < key; });
    if (it != m_entries.end() && it->first == name) it->second = value;
    else m_entries.insert(it, {name, value});
    return true;
}

const ZUN::GVariant* DialogManager::DialogParams::Find(const std::string& name) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const auto& entry, const std::string& key) { return entry.first < key; });
    return it != m_entries.end() && it->first == name ? &it->second : nullptr;
}

bool DialogManager::ExpectedResponses::Contains(const ZUN::CObjectId& id) const
{
    for (const ZUN::CObjectId& e : m_ids)
        if (e.IsEqual(id)) return true;
    return false;
}
