/*
 * Holds what the save steps share between operations: two tables keyed by package, and the running
 * operation's package and name. PreparePackages must fill the tables first, because the other
 * methods change entries but add none. FlowRunner calls EndOperation when a flow ends, so the
 * operation's values last for one flow.
 */
#include "libs/savesystem/LayerState.h"

namespace SaveSystem {

void LayerState::Reset()
{
    m_bAutosaveEnabled = 1;
    // The keys stay, so the configured packages need not be prepared again after a reset.
    for (auto& [id, flag] : m_runFlags) flag = 1;
    for (auto& [id, current] : m_currentInstances) current = CurrentInstance{};
    EndOperation();
}

void LayerState::PreparePackages(const std::vector<PackageDescriptor>& packages)
{
    for (const PackageDescriptor& p : packages) {
        m_runFlags[p.packageId] = 1;
        m_currentInstances[p.packageId] = CurrentInstance{};
    }
}

bool LayerState::MayRun(const ZUN::CObjectId& packageId) const
{
    if (packageId.IsEmpty()) return true;
    auto it = m_runFlags.find(packageId);
    // A package that was never prepared may not run.
    return it != m_runFlags.end() && it->second != 0;
}

void LayerState::BeginOperation(const ZUN::CObjectId& packageId, const char* instanceName)
{
    m_operationPackage = packageId;
    if (instanceName) m_operationName = std::string(instanceName).substr(0, kMaxOperationName);
}

void LayerState::EndOperation()
{
    m_operationPackage = ZUN::CObjectId();
    m_operationName.clear();
}

LayerState::CurrentInstance* LayerState::FindCurrentInstance(const ZUN::CObjectId& packageId)
{
    auto it = m_currentInstances.find(packageId);
    return it == m_currentInstances.end() ? nullptr : &it->second;
}

const LayerState::CurrentInstance* LayerState::FindCurrentInstance(const ZUN::CObjectId& packageId) const
{
    auto it = m_currentInstances.find(packageId);
    return it == m_currentInstances.end() ? nullptr : &it->second;
}

bool LayerState::SetCurrentInstance(const ZUN::CObjectId& packageId, const std::string& name, int32_t slot)
{
    CurrentInstance* current = FindCurrentInstance(packageId);
    if (!current) return false;
    // A name of 40 characters is kept as its first 31, so comparing it with the full name fails.
    current->name = name.substr(0, kMaxInstanceName);
    current->slot = slot;
    return true;
}

} // namespace SaveSystem
