// Counting stored ghosts of a stage.
#include "game/savegame/CountPhantomSaves.h"

#include <string>

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/savesystem/PackageDescriptor.h"
#include "libs/savesystem/SaveSystemLayer.h"

namespace SaveGame {

// Turns a rally, a stage and the online flag into the key its ghosts are stored under, and has the
// save layer count the matches. The package descriptor decides the key: a slot number under the
// rally's prefix, or a full instance name. The lookups come first, and a failed one gives 0.
int32_t CountPhantomSaves(const ZUN::CObjectId& rallyId, int32_t stageIndex, bool online,
                          SaveSystem::SaveSystemLayer* layer, const ZUN::CObjectId& packageId)
{
    if (!layer) layer = SaveSystem::SaveSystemLayer::GetInstance();
    const DB::Rally* rally = DB::FindRally(rallyId);
    if (!layer || !rally || stageIndex < 0) return 0;
    const SaveSystem::PackageDescriptor* package = layer->GetPackageDescriptor(packageId);
    if (!package) return 0;
    const std::string prefix(rally->m_szSaveNamePrefix.c_str());
    if (package->isMultiSlot) {
        // Offline stage 3 is slot 3; online it is kOnlineSlotBase + 3.
        const int32_t slot = stageIndex + (online ? PhantomSaveHelper::kOnlineSlotBase : 0);
        return layer->CountInstances(packageId, prefix.c_str(), slot, slot);
    }
    const std::string name = prefix + (online ? "on" : "si") + std::to_string(stageIndex);
    // The exact name: stage 2's "RallyAon2" must not count stage 21's "RallyAon21".
    return layer->CountInstancesNamed(packageId, name.c_str());
}

} // namespace SaveGame
