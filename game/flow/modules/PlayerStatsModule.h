// The online player's statistics: his short statistics row (the row his online races add to
// and the other players of a session are sent), fetched again from the online service when
// he logs in, pushed into the game's statistics and handed to the achievements as his ranks.
// Observers hear kEventStatsLoaded each time a fetched row has been taken in.
#pragma once
#include <cstdint>
#include <memory>

#include "game/flow/modules/IPlayerStatsModule.h"
#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/genericlib/IObject.h"

namespace ONLINE {
class CXR_OnlineManager;
}

namespace DB {
class Category;
class ExperienceGainList;
} // namespace DB

class PlayerStatsModule : public IPlayerStatsModule, public IObject {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"PlayerStatsModule", &IPlayerStatsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    static constexpr int32_t kEventStatsLoaded = 9;

    // How a profile's row is read from the online service: the read is started here and its
    // row comes back through TakeFetchedRow (or FetchFailed). False: no read was started.
    class IFetcher {
    public:
        virtual ~IFetcher() = default;
        virtual bool Fetch(uint64_t profileId) = 0;
    };

    // `row`: the local player's row the game data keeps (not owned); none: the module keeps
    // its own. `manager`: the online manager whose profile is the player's (none: the
    // process's).
    explicit PlayerStatsModule(GameData::OLPlayerShortStats* row = nullptr, ONLINE::CXR_OnlineManager* manager = nullptr);
    ~PlayerStatsModule() override;
    PlayerStatsModule(const PlayerStatsModule&) = delete;
    PlayerStatsModule& operator=(const PlayerStatsModule&) = delete;

    // The local player's row (never null).
    GameData::OLPlayerShortStats& GetStats() { return *m_pRow; }
    const GameData::OLPlayerShortStats& GetStats() const { return *m_pRow; }
    // Not owned; none: a request is answered at once with the row as it is.
    void SetFetcher(IFetcher* fetcher) { m_pFetcher = fetcher; }

    // Unless the row is loaded already: the profile's row is asked for.
    void RequestStats(uint64_t profileId);
    // The row counts as not loaded and the online manager's profile's row is asked for.
    void RequestOwnStats();
    void LoadPlayerStats() override { RequestOwnStats(); }
    bool IsPlayerStatsLoaded() const override { return m_bLoaded; }
    // Logged in: a valid row goes into the game's statistics and its ranks to the
    // achievements.
    void OnLoginComplete() override;

    // The service's row of the player arrived: a valid row replaces the local one when the
    // local one may be refreshed (no online race was added to it lately), else only its
    // leaderboard place is taken; the profile's name and id are set, the row is loaded and
    // the observers hear of it.
    void TakeFetchedRow(const GameData::OLPlayerShortStats& fetched);
    // The read failed: the row stays as it is and counts as loaded, so that nothing waits
    // for it forever.
    void FetchFailed();

    // Into the active block of the game's statistics container ("StatsContainer"): the
    // row's distance, racing time, green sectors, stages and super special stages raced
    // and won, and its highest and longest jumps in metres (the row keeps centimetres).
    // Nothing without the container.
    void CopyRow() const;
    // When the row is valid: the achievement statistics take the overall level of its
    // "OverallPoints", the super special level of its "SSS_POINTS" and its "RACING_TIME",
    // and "OL_NEW_RANK", "OL_NEW_SSS_RANK" and "OL_TIME_SPENT" are reported in that order.
    void PublishToAchievements() const;
    // A race just written to the service, added to the row at once (the service's row comes
    // later): its gains to "OverallPoints", the race's class points column (or "SSS_POINTS"
    // in a super special stage race) by the class's gains; the row is marked merged.
    void MergeRace(const DB::ExperienceGainList& gains, const DB::Category* category, bool superSpecial);

private:
    ONLINE::CXR_OnlineManager* Manager() const;
    void Loaded();

    std::unique_ptr<GameData::OLPlayerShortStats> m_pOwnRow;
    GameData::OLPlayerShortStats* m_pRow;
    ONLINE::CXR_OnlineManager* m_pManager;
    IFetcher* m_pFetcher = nullptr;
    bool m_bLoaded = false;
};
