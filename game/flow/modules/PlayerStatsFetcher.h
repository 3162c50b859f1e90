// How the player statistics module gets the player's row from the service: one read of the
// player by profile id through the online manager's statistics queue, answered to the module
// when that read ends.
#pragma once
#include <cstdint>

#include "game/flow/modules/PlayerStatsModule.h"
#include "game/gamedata/online/PlayerStatsHelper.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"

namespace ONLINE {
class CXR_OnlineManager;
class OnlineStatsHelper;
} // namespace ONLINE

class PlayerStatsFetcher : public IObject, public PlayerStatsModule::IFetcher {
public:
    // `manager`: whose statistics queue the reads go to (null: nothing can be fetched).
    PlayerStatsFetcher(PlayerStatsModule& module, ONLINE::CXR_OnlineManager* manager);
    ~PlayerStatsFetcher() override;
    PlayerStatsFetcher(const PlayerStatsFetcher&) = delete;
    PlayerStatsFetcher& operator=(const PlayerStatsFetcher&) = delete;

    // Queues a read of the profile's row; false (nothing queued) without a manager, a
    // profile or room in the online pool. A read still waiting is forgotten: only the newest
    // is answered.
    bool Fetch(uint64_t profileId) override;
    // The statistics helper's events: the row read, or the read failed.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    bool IsWaiting() const { return m_bWaiting; }

private:
    void StopListening();

    PlayerStatsModule& m_rModule;
    ONLINE::CXR_OnlineManager* m_pManager;
    ONLINE::OnlineStatsHelper* m_pStats = nullptr; // heard while a read waits
    SharedHandle<ONLINE::PlayerStatsHelper> m_pRead;
    uint64_t m_uiProfileId = 0;
    bool m_bWaiting = false;
    bool m_bListening = false;
};
