// The macro controller of the main menu: made when the main menu is first entered and kept,
// below every game mode, until a profile change or an invitation leaves the main menu. It
// owns the player's game progression (saved as "Body" of "GameProgression") and the modules
// that show it to the menus, answers the first-boot, options and invitation events of the
// main-menu flow, and tells the game audio of the main menu.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "game/flow/machine/MacroController.h"
#include "libs/savesystem/SaveHeaders.h"

class CDUNSettings;
class CXR_ProfileMng;
class CamSettingsModule;
class DataQueryModule;
class DefaultDynamicGameStyleModule;
class DefaultDynamicPhotoAfxPresetModule;
class DefaultGlobalDynamicPresetModule;
class DefaultOptionsModule;
class DefaultRaceOptionsModule;
class GameStatsModule;
class OnlinePlayerChoicesModule;
class PlayerCustomDataModule;
class RandomObjectModule;
class SequenceModule;
class ShowRoomModule;
class BoxShowRoomCamera;
namespace ResourceManagement {
class GraphicResourceManagerBase;
}
namespace GameData {
class MainMenuConfig;
}
namespace GameStats {
struct ProfileValueTable;
}

class CMainMenuMacroController : public CMacroController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kCMainMenuMacroControllerTypeDescriptor;
    explicit CMainMenuMacroController(void* package = nullptr);
    ~CMainMenuMacroController() override;
    const ZUN::TypeDescriptor& GetType() const override { return kType; }

    void Activate() override;
    void Deactivate() override;
    // The first-boot, options and progression-save events; the others as any controller.
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    // The package of the game-mode state that follows carries the progression's "Options",
    // "RaceOptions" and "PlayerChoice" records.
    void RegisterConfigBlocks(void* packageClass) override;
    void LoadConfigBlocks(void* package) override;
    // As any controller, then the menus' 3D scene starts again from its first state.
    void FireProfileChangeLabel() override;
    void FireInviteRequestLabel() override;
    // Until the progression has loaded ("AFTER_START_PAGE") the invitation waits, and is
    // then taken in place of the start's own page.
    void OnInviteRequest() override;
    bool IsProgressionLoaded() const { return m_bProgressionLoaded; }
    // Whether a change of the options waits for its save: the options' way out saves it, a
    // game that quits before (the window closed on an options page) has it pending.
    bool IsOptionsSavePending() const;
    // Saves the progression when an options change is pending, for a game that quits (the
    // progression's "QuitSaveFlow", which shows no dialog nobody would see): the save queue's steps run
    // here, `step` after each (the save layer's own step), at most `maxSteps` of them. The
    // result's name ("SUCCESS", "DISABLED" ...), "UNFINISHED" when the steps ran out, or null
    // when nothing was pending or there is no save system.
    const char* SavePendingOptionsAtQuit(const std::function<void()>& step, int maxSteps);
    bool IsInviteWaiting() const { return m_bInviteWaiting; }

    // The player confirmed the start page with a device: that device becomes the menu's,
    // and the game is started from the menus from now on.
    void OnStartPageConfirmed();
    // The pad chosen on the start page becomes the first player's committed menu device
    // (see FrontEnd::CommitMenuDevice); false when nothing changed (no pad chosen: 255).
    bool CommitMenuDevice();

    GameData::MainMenuConfig* GetProgression() const { return m_pProgression.get(); }
    // The invitation's user (a profile index) as the online side reports it; without a
    // query every invitation is the signed-in user's.
    void SetInviteUserQuery(std::function<int32_t()> query) { m_inviteUser = std::move(query); }
    // The game settings whose pending save the options exit and the progression saves read
    // and clear; the director's unless set.
    void SetGameSettings(CDUNSettings* settings) { m_pSettings = settings; }
    CDUNSettings* GetGameSettings() const;
    // The profile manager asked about profiles and devices; the process's one unless set.
    void SetProfileManager(CXR_ProfileMng* profiles) { m_pProfiles = profiles; }
    CXR_ProfileMng* GetProfiles() const;
    // No profile is current, or the current one is not signed in.
    bool IsNoProfileSignedIn() const;
    bool IsInviteForAnotherUser() const;
    // The graphic resources the menus' world is looked up in; the process's unless set.
    void SetGraphicResources(ResourceManagement::GraphicResourceManagerBase* graphics) { m_pGraphics = graphics; }
    // With the 3D resources reachable, the built "MenuWorld" resets its scene state at its
    // next synchronisation; false when there is no such world to reset.
    bool ResetMenuWorld();

private:
    // The state bound to the leaving profile: its dialogs, pending saves, current profile,
    // unlocked achievements and online gains.
    void TearDownProfileState();
    // The per-profile values filed in the game's statistics; null when none are.
    static GameStats::ProfileValueTable* FindProfileValues();

    std::unique_ptr<GameData::MainMenuConfig> m_pProgression;
    // Saved as the progression's "Header": when it was saved.
    SaveGame::ProgressionSaveHeader m_progressionHeader;
    std::unique_ptr<SequenceModule> m_pSequence;
    std::unique_ptr<GameStatsModule> m_pGameStats;
    std::unique_ptr<DefaultOptionsModule> m_pOptions;
    std::unique_ptr<CamSettingsModule> m_pCamSettings;
    std::unique_ptr<DefaultRaceOptionsModule> m_pRaceOptions;
    std::unique_ptr<DefaultGlobalDynamicPresetModule> m_pGlobalPresets;
    std::unique_ptr<DefaultDynamicGameStyleModule> m_pGameStyles;
    std::unique_ptr<DefaultDynamicPhotoAfxPresetModule> m_pPhotoPresets;
    std::unique_ptr<PlayerCustomDataModule> m_pCustomData;
    std::unique_ptr<OnlinePlayerChoicesModule> m_pOnlineChoices;
    std::unique_ptr<DataQueryModule> m_pDataQuery;
    std::unique_ptr<RandomObjectModule> m_pRandomObjects;
    std::unique_ptr<ShowRoomModule> m_pShowRoom;
    // The showroom's camera over the 3D resources' showroom camera manager (null without
    // that module); it outlives the showroom module, which drives it.
    std::unique_ptr<BoxShowRoomCamera> m_pShowRoomCamera;
    std::function<int32_t()> m_inviteUser;
    // The load of the progression has ended; an invitation came before it.
    bool m_bProgressionLoaded = false;
    bool m_bInviteWaiting = false;
    CXR_ProfileMng* m_pProfiles = nullptr;
    CDUNSettings* m_pSettings = nullptr;
    ResourceManagement::GraphicResourceManagerBase* m_pGraphics = nullptr;
};
