// The player statistics of one game mode: what each local player drove with and how the
// last special stage went. Each game-mode controller owns one, binds it to itself and
// hangs it under the race observer, whose notices drive it. The record is published as
// "QelGameStats" so that the results pages read it by path.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/QELChildRaceObserver.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

class QelGameStats : public QELChildRaceObserver {
public:
    // Local players a mode keeps statistics for, taking turns on one machine.
    static constexpr size_t kPlayers = 4;
    // The name the record is published under in the global registry.
    static constexpr const char* kRegistryName = "QelGameStats";

    // What the statistics read of the mode they belong to.
    class IModeInfo {
    public:
        virtual ~IModeInfo() = default;
        // The number of players and the position of the one whose turn it is; false when
        // the mode keeps no player choices.
        virtual bool GetPlayers(int32_t& count, int32_t& current) const = 0;
        // The driving style of the race options (the empty id when there are none).
        virtual ZUN::CObjectId GetDrivingStyle() const = 0;
        // Whether the player drives a set-up of his own: the temporary preset or one of
        // the mode's own presets. False when the mode keeps no presets.
        virtual bool DrivesOwnCarSetup(int32_t player) const = 0;
    };

    struct PlayerGameStats {
        // The 64-bit hash of the chosen driving style's id (that of the empty id: none).
        uint64_t DrivingStyle = ZUN::CObjectId().Get64();
        bool HasCustomCarSettings = false;
        // The last special stage the player finished.
        GameStats::RaceStats SpecialStageStats;
        ZUN_METADATA_DECLARE(PlayerGameStats);
    };
    struct GameStatsInfo {
        // One entry per player position.
        ZUN::CGrowableArray<PlayerGameStats> GameStats;
        int32_t NumPlayers = 0;
        // -1: no winner known.
        int32_t StageWinnerPlayerIndex = -1;
        ZUN_METADATA_DECLARE(GameStatsInfo);
    };

    // Four empty entries, published under kRegistryName.
    QelGameStats();
    // Withdraws the record, unless another mode's statistics took the name since.
    ~QelGameStats() override;
    QelGameStats(const QelGameStats&) = delete;
    QelGameStats& operator=(const QelGameStats&) = delete;

    // Keeps the mode the statistics belong to and resets them.
    void Attach(IModeInfo* mode);
    IModeInfo* GetMode() const { return m_pMode; }

    // No players and no stage winner. The entries themselves are emptied only when the
    // first player's turn starts: a later player's turn keeps the earlier players' stages.
    void Reset();
    // Notes the number of players and the current player's style and set-up.
    void CaptureSetup();
    // Keeps the finished stage's statistics for the current player; a win makes him the
    // stage winner.
    void OnEndRace(int32_t position, bool crossedFinishLine);
    // Copies the race's statistics into the current player's entry; a flag of 1 makes him
    // the stage winner. 0, and nothing changed, without a statistics container, without
    // player choices or for a player past the entries; 1 when copied.
    int32_t CaptureStats(int32_t flag);

    void OnStatsReset() override { Reset(); }
    void OnRaceStarted() override { CaptureSetup(); }
    void OnPlayerFinished(int32_t position, bool crossedFinishLine) override { OnEndRace(position, crossedFinishLine); }

    const GameStatsInfo& GetInfo() const { return m_info; }
    GameStatsInfo& GetInfo() { return m_info; }

private:
    // The current player's entry; null without player choices or for a position past the
    // entries.
    PlayerGameStats* CurrentEntry(int32_t* count = nullptr);

    IModeInfo* m_pMode = nullptr;
    GameStatsInfo m_info;
};
