// Announcing game events.
#include "libs/db/GameEventMng.h"

#include "libs/genericlib/MetadataRegistryContext.h"

namespace dblib {

GameEventMng::GameEventMng() = default;

GameEventMng::~GameEventMng() = default;

void GameEventMng::NotifyEvent(const char* name, ZUN::Metadata::Class* cls, void* data)
{
    if (!name) return;
    // The event's data is reachable by its name only while the listeners run. A name
    // already published by someone else gets its own object back afterwards instead of
    // losing it to the event.
    struct TemporaryBinding {
        ZUN::CXR_MetadataRegistryContext* registry = nullptr;
        const char* name = nullptr;
        bool hadEarlier = false;
        ZUN::RegistryBinding earlier;
        ~TemporaryBinding()
        {
            if (!registry) return;
            if (hadEarlier) registry->RegisterEntry(earlier);
            else registry->Unregister(name);
        }
    } binding;
    if (data) {
        ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
        if (const ZUN::RegistryBinding* existing = registry->Find(name)) {
            binding.earlier = *existing;
            binding.hadEarlier = true;
        }
        binding.registry = registry;
        binding.name = name;
        registry->Insert(name, data, cls, 0);
    }
    const Event event{name, cls, data};
    m_publisher.NotifyAll(&Listener::OnGameEvent, event);
}

} // namespace dblib
