/*
 * Owns one factory per kind id, held in the map as untyped pointers that are cast back to
 * DescriptorFactory before deletion.
 */
#include "libs/genericlib/DescriptorFactoryManager.h"

DescriptorFactoryManager::~DescriptorFactoryManager()
{
    for (auto& entry : m_factories) MemDeleteObject(static_cast<DescriptorFactory*>(entry.value));
    m_factories.Clear();
}

bool DescriptorFactoryManager::Register(DescriptorFactory* factory)
{
    if (!factory) return false;
    void** slot = m_factories.FindOrInsert(factory->GetTypeId());
    if (!slot) {
        MemDeleteObject(factory);
        return false;
    }
    auto* previous = static_cast<DescriptorFactory*>(*slot);
    *slot = factory;
    // Registering the same factory again must not delete it, or the slot would point to a dead
    // object.
    if (previous != factory) MemDeleteObject(previous);
    return true;
}

DescriptorFactory* DescriptorFactoryManager::Find(const ZUN::CObjectId& typeId) const
{
    return m_factories.FindAs<DescriptorFactory>(typeId);
}

bool DescriptorFactoryManager::Remove(const ZUN::CObjectId& typeId)
{
    auto* factory = m_factories.FindAs<DescriptorFactory>(typeId);
    if (!factory) return false;
    // Erased before the deletion because typeId may refer to the factory's own id, which dies with
    // it.
    m_factories.Erase(typeId);
    MemDeleteObject(factory);
    return true;
}
