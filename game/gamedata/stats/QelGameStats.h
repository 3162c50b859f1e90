// The player statistics of one game mode: what each local player drove with and how the
// last special stage went. Each game-mode controller owns one, binds it to itself and
// hangs it under the race observer, whose notices drive it.
#pragma once
#include <cstdint>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/QELChildRaceObserver.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class GameModeMacroController;

class QelGameStats : public QELChildRaceObserver {
public:
    // Local players a mode keeps statistics for.
    static constexpr size_t kPlayers = 4;

    struct PlayerGameStats {
        ZUN::CObjectId DrivingStyle;
        bool HasCustomCarSettings = false;
        GameStats::RaceStats SpecialStageStats;
    };
    struct GameStatsInfo {
        ZUN::CGrowableArray<PlayerGameStats> GameStats;
        int32_t NumPlayers = 0;
        // -1: no winner known.
        int32_t StageWinnerPlayerIndex = -1;
    };

    QelGameStats();

    // Keeps the mode the statistics belong to and starts them afresh.
    void Bind(GameModeMacroController* mode);
    GameModeMacroController* GetMode() const { return m_pMode; }
    // Every player's entry emptied, no players, no stage winner.
    virtual void Reset();

    const GameStatsInfo& GetInfo() const { return m_info; }
    GameStatsInfo& GetInfo() { return m_info; }

private:
    GameModeMacroController* m_pMode = nullptr;
    GameStatsInfo m_info;
};
