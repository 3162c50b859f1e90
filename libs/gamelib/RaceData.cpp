#include "libs/gamelib/RaceData.h"

#include "libs/collisionlib/Terrain.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/Race.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/SceneFile.h"

namespace RaceConstruction {

void ReleaseRaceData(RaceData* data)
{
    if (!data) return;
    if (data->m_pRace) data->m_pRace->Release();
    data->m_pRace = nullptr;
    MemDeleteObject(data->m_pSceneFile);
    MemDeleteObject(data->m_pRequest);
    MemDeleteObject(data->m_pSettings);
    MemDeleteObject(data->m_pTrackSurface);
    MemDeleteObject(data);
}

} // namespace RaceConstruction
