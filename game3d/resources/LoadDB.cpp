#include "game3d/resources/LoadDB.h"

#include <mutex>

#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/Database.h"

void LoadDB::Register()
{
    static std::once_flag s_registered;
    std::call_once(s_registered, [] {
        if (WorksRegistry* registry = WorksRegistry::GetInstance())
            registry->RegisterCreator(kTypeId, []() -> WorkBase* { return MemNew<LoadDB>(); });
    });
}

bool LoadDB::DoWork()
{
    IGameDataLoadOwner* owner = GetTarget();
    if (owner) owner->SetGameDataLoaded(false);
    // A failed game-data step is in the start-up report; the database still loads, so that
    // the menus never wait for lists that are there.
    if (owner) owner->LoadGameData();
    // The race and the menus read the game configuration and the vehicles' ranges from here
    // on; what cannot be read keeps its defaults.
    ZUN::TString filesError;
    CXR_GameFileMng* files = CXR_GameFileMng::GetInstance();
    const bool filesLoaded = files && files->Load(&filesError);
    if (owner) owner->OnGameFilesLoaded(filesLoaded, files ? std::string(filesError) : "no memory for the game files");
    // The database is kept until the process ends; a list that failed is among its load
    // failures, and the queries answer from what did load.
    const DB::Database* database = DB::LoadGameDatabase(kDatabaseFolder);
    const bool loaded = DB::IsGameDataLoaded();
    if (owner) {
        owner->SetUpOnlineStatistics();
        owner->OnGameDataLoadEnded(loaded, database ? database->GetLoadFailures().Count() : 0);
        // The mark says the load has ended: the start-up goes on with what did load (a
        // missing database is in the report above) rather than wait for ever.
        owner->SetGameDataLoaded(true);
    }
    return true;
}
