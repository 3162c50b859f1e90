// One race on the installation's data, built as the game builds it and stepped by the
// tools that race: the race data every race reads (archives, race flows, schedule,
// collision materials, the Bullet world, vehicle catalogue, computer drivers), the player's
// scriptable input read through the action map, the stage's graphics entry, the resource
// sets and the race construction's steps on the stand-in frame (engine hooks each frame,
// a worker for the loading and set-up steps), then one fixed step at a time. racedemo and
// onlinedemo both race through it.
#pragma once
#include <memory>
#include <string>

#include "game/input/InputPeripheral.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/RaceFactory.h"
#include "libs/gamelib/RaceResourceManagers.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/ThreadManager.h"

class CRace;
class CXR_BaseVehicle;
class CXR_PhysicsComponent;

class InstalledRace {
public:
    // The stage a race runs on, as the tracks list gives it.
    struct Stage {
        ZUN::CObjectId track;           // its id, the settings' `Track`
        std::string name;               // the name its graphics go by
        std::string scene;              // its scene file
        std::string basePath;           // the folder of its own files (plates), or empty
    };

    InstalledRace();
    // The race goes first, then the resources it was built with (at the engine's
    // synchronisation point).
    ~InstalledRace();
    InstalledRace(const InstalledRace&) = delete;
    InstalledRace& operator=(const InstalledRace&) = delete;

    // What every race reads, once per process, from the installation the install root names
    // (mounted archives first). False with the reason.
    static bool LoadRaceData(std::string& why);
    // The stage's graphics entry (a gravel stage with the sample's dirt), as the tracks list
    // gives it; false without memory.
    static bool AddStage(const Stage& stage);

    // The player's input: the installation's action maps and the keys `script` presses by
    // step (more can be pressed later through Input()). False with the reason.
    bool SetUpInput(const char* script, std::string& why);
    ZUN::CInputManager& Input() { return m_input; }
    InputPeripheral& Player() { return m_player; }

    // Builds the race of `settings` through the construction's steps and waits for it
    // (bounded); the worker stops once it is built. False with the reason (the
    // construction's report when it gives one).
    bool Build(const CAbsRaceSettings& settings, std::string& why);
    CRace* Race() const { return m_pData ? m_pData->m_pRace : nullptr; }
    RaceConstruction::RaceData* Data() const { return m_pData; }
    RaceConstruction::RaceResourceManagers& Resources() { return *m_pResources; }
    ZUN::CThreadManager& Engine() { return m_engine; }

    // The car of slot `index` driven by the player's input (its physics heard by the race);
    // null when the slot has no car.
    CXR_BaseVehicle* BindPlayer(int index);

    // One fixed step of the race: the input, then (an online race) its frame-time hook
    // with the session's clock, the race's step and scheduled updates, the frame update.
    void Step();
    // The time stepped so far.
    float Time() const { return m_fTime; }

    // The race goes (and the resources it used), at the engine's synchronisation point.
    void Release();

private:
    ZUN::CThreadManager m_engine;
    WorkingThread m_worker;
    ZUN::CInputManager m_input;
    InputPeripheral m_player;
    std::unique_ptr<RaceConstruction::RaceResourceManagers> m_pResources;
    RaceConstruction::RaceFactory m_factory;
    RaceConstruction::RaceData* m_pData = nullptr;
    CXR_PhysicsComponent* m_pBoundCar = nullptr;
    bool m_bWorkerStarted = false;
    float m_fTime = 0.0f;
};
