// The ghost records page's controller as the game runs it: the page's downloads go through
// a clip transfer of its own over the online service the player is logged in to, and a
// downloaded ghost is saved as the stage's online ghost by the page's save state
// ("PhantomSaveGame") with the page's ghost save helper, registered with the game's save
// system under "PhantomHelper" while the page lives. Inside the online game mode the mode
// keeps its ghost slot for the download.
#pragma once
#include <cstdint>
#include <string>

#include "game/flow/modules/SaveHelperProvider.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/online/controllers/OL_LeaderboardGhostController.h"
#include "game/savegame/PhantomSaveHelper.h"
#include "libs/network/files/GameClipHelper.h"

class ISaveSystemModule;

class LeaderboardGhostPageController : public OL_LeaderboardGhostController {
public:
    static constexpr const char* kSaveStateName = "PhantomSaveGame";
    // The download's room, as the uploads after a race size their clips.
    static constexpr int32_t kMinClipBytes = 153600;
    static constexpr int32_t kRankLimit = 100;

    LeaderboardGhostPageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // The save helper leaves the save system and a save still running stops.
    ~LeaderboardGhostPageController() override;

    // The base's phases, then the save state's frame while it runs.
    void Update(float dt) override;

    bool IsSaveRunning() const { return m_bSaveRunning; }

    // What the program's report tells of the page: the page open now (null: none), how
    // often it opened, the ghost downloads begun and the instance the last saved online
    // ghost went to (empty: none saved).
    static const LeaderboardGhostPageController* GetOpen() { return s_pOpen; }
    static int32_t GetOpenedCount() { return s_iOpened; }
    static int32_t GetDownloadCount() { return s_iDownloads; }
    static const std::string& GetLastSaved() { return s_sLastSaved; }
    void BeginDownload(const ZUN::CObjectId& stage, int32_t fileId, uint64_t playerId, int64_t value,
                       float rowTime) override;
    NET::GameClipHelper& GetClips() { return m_clips; }
    SaveGame::PhantomSaveHelper& GetSaveHelper() { return m_saveHelper; }

private:
    // Where the save state's end label goes: the run is over, the delegate takes it.
    class SaveEnd : public IFSMTransitionHandler {
    public:
        explicit SaveEnd(LeaderboardGhostPageController& owner) : m_owner(owner) {}
        int32_t FireLabel(const char* label) override;
        void ExitDialogState(const char*) override {}

    private:
        LeaderboardGhostPageController& m_owner;
    };

    void ConfigureClips();
    void StartSave(const SaveOperation& operation);
    void EndSave();

    NET::GameClipHelper m_clips;
    SaveGame::PhantomSaveHelper m_saveHelper;
    SaveHelperProvider m_saveProvider{&m_saveHelper};
    ISaveSystemModule* m_pSaveSystem = nullptr;
    SaveEnd m_saveEnd{*this};
    SaveSystemState m_saveState;
    bool m_bSaveRunning = false;
    bool m_bSaveEnded = false;

    static const LeaderboardGhostPageController* s_pOpen;
    static int32_t s_iOpened;
    static int32_t s_iDownloads;
    static std::string s_sLastSaved;
};
