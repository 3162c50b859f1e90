// The instance list of save devices.
#include "libs/savesystem/BaseSaveDevice.h"

namespace SaveSystem {

int32_t BaseSaveDevice::InstanceState(const ZUN::CObjectId& packageId, const std::string& name) const
{
    std::lock_guard guard(m_listLock);
    auto p = m_instanceList.find(packageId);
    if (p == m_instanceList.end()) return 3;
    // Names are looked up by their first 32 characters, so a name of 40 finds the record listed
    // under its first 32.
    auto i = p->second.instances.find(name.substr(0, 32));
    return i == p->second.instances.end() ? 3 : i->second.state;
}

std::vector<std::string> BaseSaveDevice::ListedInstances(const ZUN::CObjectId& packageId) const
{
    std::lock_guard guard(m_listLock);
    std::vector<std::string> names;
    auto p = m_instanceList.find(packageId);
    if (p != m_instanceList.end())
        for (const auto& [name, record] : p->second.instances) names.push_back(name);
    return names;
}

// The records are copied under the lock, so the caller can walk them without holding it; later
// changes to the list do not show in the copy.
std::vector<std::pair<std::string, BaseSaveDevice::InstanceRecord>>
BaseSaveDevice::ListedRecords(const ZUN::CObjectId& packageId) const
{
    std::lock_guard guard(m_listLock);
    std::vector<std::pair<std::string, InstanceRecord>> records;
    auto p = m_instanceList.find(packageId);
    if (p != m_instanceList.end()) records.assign(p->second.instances.begin(), p->second.instances.end());
    return records;
}

bool BaseSaveDevice::IsPackageListed(const ZUN::CObjectId& packageId) const
{
    std::lock_guard guard(m_listLock);
    // A package can be listed with no instances: this is then true while ListedInstances returns
    // an empty vector.
    return m_instanceList.count(packageId) != 0;
}

} // namespace SaveSystem
