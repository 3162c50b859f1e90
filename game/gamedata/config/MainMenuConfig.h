// The player's profile-level saved record: the options and race options every game mode
// uses, the last menu choices, the player-made lists, the custom online data, the state of
// every academy challenge, the statistics and records, and a first-run flag. The main-menu
// macro controller makes it once; it is published as "Save.MainMenuConfig" and saved and
// loaded whole through its reflected members.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "game/gamedata/online/PlayerCustomData.h"
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/QELChampStats.h"
#include "game/gamedata/stats/QELRallyStats.h"

namespace dblib {
class GameObserver;
}

namespace GameData {

class MainMenuConfig {
public:
    // Bytes of the safe buffer and the marker at its start ("SBUFCHK" with its zero).
    static constexpr size_t kSafeBufferSize = 5120;
    static constexpr char kSafeBufferMarker[8] = "SBUFCHK";
    static constexpr const char* kPublishedName = "Save.MainMenuConfig";
    // What the profile takes from the game settings when it is made: the four volume channels
    // (music, race effects, menu effects, co-driver) and the controller configuration.
    struct GameSettingsView {
        int32_t volumes[4] = {10, 10, 10, 10};
        SaveSystem::Serializable* controllerConfig = nullptr;
    };
    // The id of the race observer in the game-observer registry.
    static uint64_t GetRaceObserverId();

    explicit MainMenuConfig(const GameSettingsView& settings);
    ~MainMenuConfig();
    MainMenuConfig(const MainMenuConfig&) = delete;
    MainMenuConfig& operator=(const MainMenuConfig&) = delete;

    // Each database challenge's initial status, time to beat and record.
    void InitChallengeStates();
    // The status a challenge's "InitialStatus" text names; -1 for any other text.
    static int32_t ParseChallengeStatus(const char* text);
    static bool HasSafeBufferMarker(const uint8_t* buffer);
    static void ResetSafeBuffer(uint8_t* buffer);

    // The save actions.
    void OnPreSave();
    void OnPostSave();
    void OnPostLoad();

    Options* GetOptions() { return &m_Options; }
    RaceOptions* GetRaceOptions() { return &m_RaceOptions; }
    PlayerChoice* GetPlayerChoice() { return &m_PlayerChoice; }
    DynamicPresetAddon* GetPresetAddon() { return &m_PresetAddon; }
    DynamicGameStyleAddon* GetGameStyleAddon() { return &m_GameStyleAddon; }
    DynamicPhotoAfxPresetAddon* GetPhotoAfxPresetAddon() { return &m_PhotoAfxPresetAddon; }
    PlayerCustomData* GetCustomData() { return &m_CustomData; }
    OLCustomData* GetOLCustomData() { return &m_OLCustomData; }
    dblib::GameObserver* GetRaceObserver() const { return m_pRaceObserver; }
    QELRallyStats* GetRallyStats() { return &m_RallyStats; }
    QELChampStats* GetChampionshipStats() { return &m_ChampStats; }
    GameStats::StatsContainer* GetGameStats() { return &m_GameStats; }
    GameStats::TracksRecordStats* GetRecordsStats() { return &m_RecordsStats; }
    UnlockableChallengeObjectWrapper* GetChallengeStates() { return &m_ChallengeWrapper; }
    uint8_t* GetSafeBuffer() { return m_SafeBuffer; }
    bool IsFirstTimeDone() const { return m_bFirstTimeDone; }
    void SetFirstTimeDone(bool done) { m_bFirstTimeDone = done; }

    ZUN_METADATA_DECLARE(MainMenuConfig);

private:
    uint8_t m_SafeBuffer[kSafeBufferSize] = {};
    Options m_Options;
    RaceOptions m_RaceOptions;
    PlayerChoice m_PlayerChoice;
    DynamicPresetAddon m_PresetAddon{DynamicPresetAddon::kPlayerSlots};
    DynamicGameStyleAddon m_GameStyleAddon{1};
    DynamicPhotoAfxPresetAddon m_PhotoAfxPresetAddon{3};
    PlayerCustomData m_CustomData;
    OLCustomData m_OLCustomData;
    UnlockableChallengeObjectWrapper m_ChallengeWrapper;
    dblib::GameObserver* m_pRaceObserver = nullptr; // made and owned by the game-observer registry
    QELRallyStats m_RallyStats;
    QELChampStats m_ChampStats;
    GameStats::StatsContainer m_GameStats;
    GameStats::TracksRecordStats m_RecordsStats;
    bool m_bFirstTimeDone = false;
};

} // namespace GameData
