#include "game/flow/reports/RaceEntries.h"

#include "game3d/resources/WorkingThread.h"

bool RaceEntriesBase::IsBetweenLoadingWorks()
{
    WorkingThread& worker = WorkingThread::GetInstance();
    return !worker.IsBusy() && worker.GetQueuedCount() == 0;
}
