// Reading the component catalogue and picking the entry that fits a vehicle best.
#include "game/components/ComponentsManager.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/engine/Log.h"

namespace {
const ZUN::LogContext s_log("/Game/Components");
}

ZUN_METADATA_DEFINE(ComponentsManager, "ComponentsManager")
{
    c.Member("Configuration", &ComponentsManager::Configuration);
}

ComponentsManager::~ComponentsManager()
{
    // The array holds raw pointers, so the entries have to be deleted here, before Destroy lets go
    // of the array.
    for (size_t i = Configuration.Count(); i-- > 0;) MemDeleteObject(Configuration[i]);
    Configuration.Destroy();
}

ComponentsManager* ComponentsManager::Load(const char* filePath)
{
    ZUN::Metadata::Class* cls = GetMetaClass();
    // A null path or an unregistered class returns without a message, unlike a failed read below.
    if (!filePath || !cls) return nullptr;
    auto* manager = static_cast<ComponentsManager*>(XmlMetadataSerializer().LoadObject(filePath, cls));
    if (!manager) {
        s_log.Log(1, "ComponentsManager: cannot read %s, the vehicle gets no components", filePath);
        return nullptr;
    }
    // Walks from the end because RemoveAt shifts the entries behind i, which have been handled by
    // then. A forward walk would step over the entry that slides into the freed place.
    for (size_t i = manager->Configuration.Count(); i-- > 0;) {
        ComponentsConfiguration* entry = manager->Configuration[i];
        if (!entry) {
            manager->Configuration.RemoveAt(i);
            continue;
        }
        if (size_t skipped = entry->RemoveEmptySlots())
            s_log.Log(1, "ComponentsManager: %zu component(s) of an unknown ClassID skipped in %s", skipped, filePath);
    }
    return manager;
}

// Works in two stages: the keys alone choose one entry, and the class is looked up in that entry
// afterwards, so classId has no say in the choice.
GameObjectComponent* ComponentsManager::FindComponent(const ZUN::CObjectId& vehicle, const ZUN::CObjectId& pilot,
                                                      const ZUN::CObjectId& team, uint64_t classId) const
{
    // Ties go to the earlier entry: the data is meant to have none.
    int bestScore = -1;
    const ComponentsConfiguration* best = nullptr;
    for (const ComponentsConfiguration* entry : Configuration) {
        if (!entry) continue;
        const int score = entry->MatchScore(vehicle, pilot, team);
        // A rejected entry scores -1 and cannot beat the starting value, while an all-default
        // entry with 0 can. Scores of -1, 0, 2 and 1 pick the third entry.
        if (score > bestScore) {
            bestScore = score;
            best = entry;
        }
    }
    return best ? best->FindComponent(classId) : nullptr;
}
