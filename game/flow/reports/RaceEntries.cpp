/*
 * Tells a reader when the loading thread leaves the race alone, and finds the render device by
 * stepping from race to world to engine, with null as the answer from the first missing link on.
 */
#include "game/flow/reports/RaceEntries.h"

#include "game3d/resources/WorkingThread.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "platform/render/Engine.h"

bool RaceEntriesBase::IsBetweenLoadingWorks()
{
    WorkingThread& worker = WorkingThread::GetInstance();
    return !worker.IsBusy() && worker.GetQueuedCount() == 0;
}

const ZUN::CRenderDevice* RaceEntriesBase::RenderDeviceOf(const CAbsRace* race)
{
    const auto* built = dynamic_cast<const CRace*>(race);
    const ZUN::CGameWorld* world = built ? built->GetGameWorld() : nullptr;
    const ZUN::CEngine* engine = world ? world->GetEngine() : nullptr;
    return engine ? engine->GetRenderDevice() : nullptr;
}
