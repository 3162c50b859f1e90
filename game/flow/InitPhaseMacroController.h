// The macro controller of the start-up phase: the bottom of the stack, with the modules
// every later phase reaches, and the save packages of the game declared once.
#pragma once
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/StartupModules.h"

class CInitPhaseMacroController : public CMacroController {
public:
    explicit CInitPhaseMacroController(void* package = nullptr);
    ~CInitPhaseMacroController() override;

    // Set by the start-up flow's game-data work when it has finished.
    bool IsGameDataLoaded() const { return m_bGameDataLoaded; }
    void SetGameDataLoaded(bool loaded) { m_bGameDataLoaded = loaded; }
    ProfileChangeModule& GetProfileChange() { return m_profileChange; }
    InviteModule& GetInvite() { return m_invite; }
    MusicGame& GetMusic() { return m_music; }
    GameAudioModule& GetGameAudio() { return m_gameAudio; }
    DefaultMenuResourcesPreload& GetMenuPreload() { return m_menuPreload; }
    SaveSystemModule* GetSaveSystem() const { return m_pSaveSystem; }

private:
    // The save packages of the saved events, the progression and the ghosts: their files'
    // bindings, their header templates and their slot listings.
    void DeclareSavePackages();

    bool m_bGameDataLoaded = false;
    DefaultMenuResourcesPreload m_menuPreload;
    ProfileChangeModule m_profileChange;
    SaveSystemModule* m_pSaveSystem;
    InviteModule m_invite;
    MusicGame m_music;
    GameAudioModule m_gameAudio;
    Resources3dModule m_resources3d;
};
