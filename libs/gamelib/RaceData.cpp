#include "libs/gamelib/RaceData.h"

#include "game3d/resources/SetManager.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/SceneFile.h"

namespace RaceConstruction {

void ReleaseRaceData(RaceData* data)
{
    if (!data) return;
    // The world is no longer ready for a race.
    if (data->m_pWorld) data->m_pWorld->m_bWorldReady = false;
    // The cars' graphics are resources that outlive the race: they let the cars go first.
    if (data->m_pRace) {
        data->m_pRace->ResetGraphics();
        data->m_pRace->Release();
    }
    data->m_pRace = nullptr;
    data->m_pWorld = nullptr;
    data->m_pTrackWorld = nullptr;
    // Without the sets the graphic resource manager deletes them when it goes.
    if (data->m_pSets)
        for (const ResourceManagement::ResourceId& key : data->m_createdKeys) data->m_pSets->UnloadUntracked(key);
    data->m_createdKeys.clear();
    MemDeleteObject(data->m_pSceneFile);
    MemDeleteObject(data->m_pRequest);
    MemDeleteObject(data->m_pSettings);
    MemDeleteObject(data->m_pTrackSurface);
    MemDeleteObject(data);
}

} // namespace RaceConstruction
