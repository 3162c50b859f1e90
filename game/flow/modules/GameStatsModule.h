// The game statistics of the running modes: the race observer folds each race into the
// player's statistics and track records, the rally statistics each rally, and the
// achievements hear that the statistics changed ("STATISTICS_UPDATED") and that a race ended
// ("ON_END_RACE"). The main menu makes it on its progression's statistics.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "game/gamedata/stats/QELRallyStats.h"
#include "libs/genericlib/ObjectId.h"

class CAbsRace;
class QELRaceObserver;
namespace GameStats {
struct CategoryEventRecord;
struct ProfileValue;
struct StatsContainer;
}

class IGameStatsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIGameStatsModuleTypeDescriptor;
    // On: the statistics count in the online block (online play), off: the offline block;
    // then the block's derived values are brought up to date.
    virtual void SetStatsRecording(bool on) = 0;
    // The active block's derived values recomputed from its tables.
    virtual void RefreshStats() = 0;
    // The race just ended folded into the statistics under the player's vehicle category,
    // then "STATISTICS_UPDATED".
    virtual void UpdateRaceStats(const ZUN::CObjectId& category, CAbsRace* race) = 0;
    // The player's race ended at that place: the race record takes its results (and the
    // observer's children their captures), then "ON_END_RACE".
    virtual void EndRaceStats(int32_t position, bool crossedFinishLine) = 0;
    // A finished rally counted in its category.
    virtual void RallyEnded(const QELRallyStats::RallyResult& result) = 0;
    // An event of a category: one more, a win for outcome 1, its value added. False when
    // nothing counted it (no statistics or a category the database lacks).
    virtual bool RecordCategoryRace(const GameStats::CategoryEventRecord& event) = 0;
    // The place of the last race's run among its track's records, counted from 1; false,
    // rank 0, when the run took no place or the statistics or the track's table are missing.
    virtual bool GetLastRaceRecordRank(int32_t& rank) const = 0;
    // Keeps a value for whoever asks it back (nothing in the game reads it).
    virtual void StoreValue(int32_t value) = 0;
    // The current profile's value numbered `out.Index`, from the per-profile table of the
    // game statistics; false, `out` untouched, without the table, without a current profile
    // or when the table keeps no row for it.
    virtual bool GetProfileValue(GameStats::ProfileValue& out) const = 0;
};

class GameStatsModule : public IGameStatsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"GameStatsModule", &IGameStatsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // None is owned; a null one leaves its operations doing nothing.
    GameStatsModule(QELRaceObserver* observer, QELRallyStats* rallies, GameStats::StatsContainer* stats)
        : m_pObserver(observer), m_pRallies(rallies), m_pStats(stats)
    {
    }

    void SetStatsRecording(bool on) override;
    void RefreshStats() override;
    void UpdateRaceStats(const ZUN::CObjectId& category, CAbsRace* race) override;
    void EndRaceStats(int32_t position, bool crossedFinishLine) override;
    void RallyEnded(const QELRallyStats::RallyResult& result) override;
    bool RecordCategoryRace(const GameStats::CategoryEventRecord& event) override;
    bool GetLastRaceRecordRank(int32_t& rank) const override;
    void StoreValue(int32_t value) override { m_iStoredValue = value; }
    bool GetProfileValue(GameStats::ProfileValue& out) const override;

    // -1 until a value is stored.
    int32_t GetStoredValue() const { return m_iStoredValue; }
    QELRaceObserver* GetObserver() const { return m_pObserver; }
    QELRallyStats* GetRallies() const { return m_pRallies; }
    GameStats::StatsContainer* GetStats() const { return m_pStats; }

private:
    QELRaceObserver* m_pObserver;
    QELRallyStats* m_pRallies;
    GameStats::StatsContainer* m_pStats;
    int32_t m_iStoredValue = -1;
};
