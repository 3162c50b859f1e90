#include "game/flow/modules/PlayerStatsFetcher.h"

#include "libs/onlinelib/OnlineManager.h"

PlayerStatsFetcher::PlayerStatsFetcher(PlayerStatsModule& module, ONLINE::CXR_OnlineManager* manager)
    : m_rModule(module), m_pManager(manager)
{
}

PlayerStatsFetcher::~PlayerStatsFetcher() { StopListening(); }

bool PlayerStatsFetcher::Fetch(uint64_t profileId)
{
    if (!m_pManager || profileId == 0) return false;
    StopListening();
    m_bWaiting = false;
    m_pRead = SharedHandle<ONLINE::PlayerStatsHelper>::Make();
    if (!m_pRead.Get()) return false; // the online pool is full or closed
    ONLINE::StatsReadQuery& query = m_pRead->GetQuery();
    query.SetKind(ONLINE::StatsReadQuery::kListedPlayers);
    query.SetRowCount(1);
    query.AddPlayerId(profileId);
    m_uiProfileId = profileId;
    m_bWaiting = true;
    // Listening before queueing: a read that cannot start fails at once. Only while a read
    // waits: the manager replaces its statistics helper when no read is queued.
    m_pStats = &m_pManager->GetStatsHelper();
    m_bListening = m_pStats->AddObserver(this);
    SharedHandle<ONLINE::StatsReadingHelper> queued(m_pRead);
    m_pManager->QueueStatsRequest(queued);
    return true;
}

void PlayerStatsFetcher::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!m_bWaiting || !m_pRead.Get() || source != m_pStats) return;
    if (int32_t(argument) != m_pRead->GetRequestId()) return;
    if (event == ONLINE::OnlineStatsHelper::kEventRead) {
        m_bWaiting = false;
        StopListening();
        // The service answers only the players it has rows of: a new player has none.
        if (const GameData::OLPlayerShortStats* found = m_pRead->GetRows().FindByPlayerId(m_uiProfileId))
            m_rModule.TakeFetchedRow(*found);
        else
            m_rModule.FetchFailed();
    } else if (event == ONLINE::OnlineStatsHelper::kEventFailed) {
        m_bWaiting = false;
        StopListening();
        m_rModule.FetchFailed();
    }
}

void PlayerStatsFetcher::StopListening()
{
    if (m_bListening && m_pStats) m_pStats->RemoveObserver(this);
    m_bListening = false;
    m_pStats = nullptr;
}
