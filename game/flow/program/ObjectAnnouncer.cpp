#include "game/flow/program/ObjectAnnouncer.h"

#include <algorithm>

#include "libs/genericlib/MetadataRegistryContext.h"

bool ObjectAnnouncer::AddListener(Listener* listener)
{
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    return true;
}

void ObjectAnnouncer::RemoveListener(Listener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void ObjectAnnouncer::AnnounceObject(const char* name, ZUN::Metadata::Class* cls, void* object)
{
    ZUN::CXR_MetadataRegistryContext* registry = object && name ? GetGlobalMetadataRegistry() : nullptr;
    // An object already published under the name is bound there again afterwards: the
    // announcement borrows the name, it does not take it from its owner.
    ZUN::RegistryBinding before;
    bool wasBound = false;
    if (registry) {
        if (const ZUN::RegistryBinding* bound = registry->Find(name)) {
            before = *bound;
            wasBound = true;
        }
        registry->Register(name, ZUN::MetadataObjectRef{object, cls}, 0);
    }
    // A listener may leave while it hears: the list as it stood is told.
    const std::vector<Listener*> listeners = m_listeners;
    for (Listener* listener : listeners) listener->OnObjectAnnounced(name, cls, object);
    if (!registry) return;
    if (wasBound) registry->Register(name, ZUN::MetadataObjectRef{before.pObject, before.pClass}, before.uiFlags);
    else registry->Unregister(name);
}
