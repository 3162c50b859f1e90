// The start-up's game-data work: on the worker thread it loads the application's game data,
// the game files (vehicle table and game configuration), the game database and then has the
// online statistics set up over it, and reports the end through its owner's game-data-loaded
// mark, which the start-up flow waits for before it preloads the menus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game3d/resources/WorkBase.h"

// What the work reports to: the start-up controller.
class IGameDataLoadOwner {
public:
    virtual ~IGameDataLoadOwner() = default;
    // The physics, material and race data the application loads once.
    virtual bool LoadGameData() = 0;
    // The game-data-loaded mark: cleared when the work begins, set when it ends, also when
    // files were missing (OnGameDataLoadEnded reports how it went, just before). Called on
    // the worker thread: the owner keeps the mark where the
    // main thread may read it.
    virtual void SetGameDataLoaded(bool loaded) = 0;
    // The vehicle table and game configuration ("Data\Game_Vehicles.xml",
    // "Data\GameConfig.xml") read after the game data; the reason when either was refused.
    virtual void OnGameFilesLoaded(bool loaded, const std::string& why) {}
    // After the database: the online statistics set up again over it, when the online
    // manager is there (the stage keys and the content packs' tables are made from the
    // database's rallies, which the manager's own set-up, made before, could not see).
    virtual void SetUpOnlineStatistics() {}
    // The end of the work: whether the database is there, and how many of its lists failed.
    virtual void OnGameDataLoadEnded(bool loaded, size_t failedLists) = 0;
};

class LoadDB : public WorkWP<uint32_t, IGameDataLoadOwner> {
public:
    static constexpr uint64_t kTypeId = 0x0FBAF5E3212AA12Cull;
    // Where the database's lists are (inside the data root).
    static constexpr const char* kDatabaseFolder = "Data\\DB\\";

    // Files the work under its id in the works registry (once; later calls do nothing).
    static void Register();
    uint64_t GetTypeId() const override { return kTypeId; }

protected:
    // The game data, then the database; always true (its failures are reported).
    bool DoWork() override;
};
