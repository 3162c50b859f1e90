// The macro controller of the start-up phase: the bottom of the stack, with the modules
// every later phase reaches, and the save packages of the game declared once.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/PlatformInviteProfiles.h"
#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/stats/ProfileValueTable.h"
#include "game3d/resources/LoadDB.h"

class IGameFlowHost;
namespace ZUN {
class CEngine;
}

class CInitPhaseMacroController : public CMacroController, public IGameDataLoadOwner {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kCInitPhaseMacroControllerTypeDescriptor;

    // The host is the application that runs the flow (the published one when none is given).
    explicit CInitPhaseMacroController(void* package = nullptr, IGameFlowHost* host = nullptr);
    ~CInitPhaseMacroController() override;
    const ZUN::TypeDescriptor& GetType() const override { return kType; }

    // The start-up's loading, run once by the flow's pre-legals step: the loading mark set,
    // the worker thread started with the game-data work queued on it (this controller is
    // its owner), the graphics settings handed to the 3D resources, the mark cleared.
    void StartInitialLoading();
    // The resource types ("Data\ResourceDescriptors.xml") and sets ("Data/ResourceSetQEL.xml")
    // read into the program's graphic resource manager and set manager, then the drivers'
    // and cars' graphic descriptions the races' requests are made from; each in the report.
    // With both types and sets read, the race factory of the 3D resources builds its races
    // with these managers.
    void InitializeResourceSets(ZUN::CEngine* engine);
    // Starts the achievement service and waits (1 ms between polls) until it is ready;
    // false when it abandons the start-up. Ready at once without a service.
    static bool WaitForAchievements();
    // The id of the game-data work queued; WorkingThread::kInvalidWorkId before (or when
    // it could not be queued).
    uint32_t GetGameDataWorkId() const { return m_uiGameDataWork; }

    // Set by the start-up flow's game-data work when it has finished (read on the main
    // thread, written on the worker).
    bool IsGameDataLoaded() const { return m_bGameDataLoaded.load(std::memory_order_acquire); }
    void SetGameDataLoaded(bool loaded) override { m_bGameDataLoaded.store(loaded, std::memory_order_release); }
    // The application's game data (nothing to load without an application).
    bool LoadGameData() override;
    // Reported as the start-up step "game database".
    void OnGameFilesLoaded(bool loaded, const std::string& why) override;
    // With the online manager made: its statistics description read again and the stage
    // keys made over the loaded rallies; reported as the start-up step "online statistics".
    void SetUpOnlineStatistics() override;
    void OnGameDataLoadEnded(bool loaded, size_t failedLists) override;
    // The game data's save serializers (career tables, results, ghosts, object ids) in the
    // save core's table, once per program: run on the main thread once the database is
    // loaded, before anything is saved or loaded. Tests that save the game's records call it.
    static void RegisterSaveSerializers();
    ProfileChangeModule& GetProfileChange() { return m_profileChange; }
    InviteModule& GetInvite() { return m_invite; }
    // The invitations the platform hands over, told to the invite module once a frame.
    PlatformInviteProfiles& GetPlatformInvites() { return m_platformInvites; }
    MusicGame& GetMusic() { return m_music; }
    GameAudioModule& GetGameAudio() { return m_gameAudio; }
    DefaultMenuResourcesPreload& GetMenuPreload() { return m_menuPreload; }
    Resources3dModule& GetResources3d() { return m_resources3d; }
    // The small values kept for each signed-in profile, filed under "ProfileValueTable" in
    // the game's statistics while the program runs; a profile's row is kept while its
    // progression is in use.
    GameStats::ProfileValueTable& GetProfileValues() { return m_profileValues; }
    SaveSystemModule* GetSaveSystem() const { return m_pSaveSystem; }

private:
    // The save packages of the saved events, the progression and the ghosts: their files'
    // bindings, their header templates and their slot listings.
    void DeclareSavePackages();

    std::atomic<bool> m_bGameDataLoaded{false};
    uint32_t m_uiGameDataWork = 0xFFFFFFFFu;
    DefaultMenuResourcesPreload m_menuPreload;
    ProfileChangeModule m_profileChange;
    SaveSystemModule* m_pSaveSystem;
    PlatformInviteProfiles m_platformInvites;
    InviteModule m_invite;
    MusicGame m_music;
    GameAudioModule m_gameAudio;
    Resources3dModule m_resources3d;
    GameStats::ProfileValueTable m_profileValues;
    IGameFlowHost* m_pHost;
};
