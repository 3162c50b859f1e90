/*
 * Shows an empty progression record at once, then replaces it when the player's statistics row
 * arrives. Activation queues one read and listens to the statistics helper; the answer is matched
 * to the read by its request id, turned into a record with the configured ranks and passed to the
 * page. Listening ends with the answer, with a new request, with a change of source or with the
 * controller, whichever comes first.
 */
#include "game/online/controllers/OL_ProgressionTableController.h"

#include <string_view>

#include "game/online/views/OL_ProgressionTable.h"
#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"

const OL_ProgressionTableController* OL_ProgressionTableController::s_pOpen = nullptr;
int32_t OL_ProgressionTableController::s_iOpened = 0;

OL_ProgressionTableController::OL_ProgressionTableController(Widgets::View* page,
                                                             ZUN::CXR_MetadataRegistryContext* registry,
                                                             IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    s_pOpen = this;
    ++s_iOpened;
}

OL_ProgressionTableController::~OL_ProgressionTableController()
{
    StopListening();
    // A newer page may have been constructed before this one is destroyed; its entry must then
    // stay.
    if (s_pOpen == this) s_pOpen = nullptr;
}

void OL_ProgressionTableController::SetSource(ONLINE::OnlineStatsHelper* stats, uint64_t player, Queue queue,
                                              const DB::OnlineRanks* ranks)
{
    // Must come before m_pStats changes, because StopListening unregisters from the helper that
    // m_pStats points to.
    StopListening();
    m_pStats = stats;
    m_uiPlayer = player;
    m_queue = std::move(queue);
    m_pRanks = ranks;
    // From here on the process's manager is no longer used for reads, even if the values given are
    // null or 0.
    m_bSourceSet = true;
}

const DB::OnlineRanks& OL_ProgressionTableController::Ranks() const
{
    return m_pRanks ? *m_pRanks : DB::GetOnlineConfig().m_Ranks;
}

void OL_ProgressionTableController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (name && std::string_view(name) == "BACK") FireLabel("BACK");
}

void OL_ProgressionTableController::OnActivate()
{
    m_record.Fill(nullptr, Ranks());
    ShowRecord();
    RequestStats();
}

bool OL_ProgressionTableController::RequestStats()
{
    // Drops the registration for an earlier read while m_pStats still names the helper it was made
    // with.
    StopListening();
    ONLINE::CXR_OnlineManager* manager = m_bSourceSet ? nullptr : ONLINE::CXR_OnlineManager::GetInstance();
    if (manager) {
        m_uiPlayer = manager->GetProfileId();
        m_pStats = &manager->GetStatsHelper();
    }
    // Player 0 means nobody to read for. The queue function is only needed when no manager takes
    // the request.
    if (m_uiPlayer == 0 || (!manager && !m_queue)) return false;
    m_reader = SharedHandle<ONLINE::PlayerStatsHelper>::Make();
    if (!m_reader.Get()) return false; // the online pool is full or closed
    ONLINE::StatsReadQuery& query = m_reader->GetQuery();
    query.SetKind(ONLINE::StatsReadQuery::kListedPlayers);
    query.SetRowCount(1);
    query.AddPlayerId(m_uiPlayer);
    // Listening before queueing: a read that cannot start fails at once.
    m_bListening = m_pStats && m_pStats->AddObserver(this);
    // Set before queueing, since OnReadEnded ignores answers while m_bLoading is false and a
    // failure may arrive during the queue call itself.
    m_bLoading = true;
    m_bAnswered = false;
    // A second handle to the same reader goes to the queue; m_reader stays here for checking the
    // request id and reading the rows later.
    SharedHandle<ONLINE::StatsReadingHelper> queued(m_reader);
    if (manager) manager->QueueStatsRequest(queued);
    else m_queue(queued);
    return true;
}

bool OL_ProgressionTableController::OnReadEnded(int32_t requestId, bool failed)
{
    // The helper's events may concern other reads, so an answer counts only while this page waits
    // and the id is that of its own reader. A repeated answer fails on m_bLoading.
    if (!m_bLoading || !m_reader.Get() || requestId != m_reader->GetRequestId()) return false;
    m_bLoading = false;
    m_bAnswered = true;
    StopListening();
    // The service answers only the players it has rows of: a new player has none.
    m_record.Fill(failed ? nullptr : m_reader->GetRows().FindByPlayerId(m_uiPlayer), Ranks());
    ShowRecord();
    return true;
}

void OL_ProgressionTableController::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // The null test comes first because m_pStats may be null too and would then equal a null
    // source.
    if (!source || source != m_pStats) return;
    if (event == ONLINE::OnlineStatsHelper::kEventRead) OnReadEnded(int32_t(argument), false);
    else if (event == ONLINE::OnlineStatsHelper::kEventFailed) OnReadEnded(int32_t(argument), true);
}

void OL_ProgressionTableController::ShowRecord()
{
    // A page of any other type is left alone.
    if (auto* table = dynamic_cast<OL_ProgressionTable*>(GetPage())) table->Show(m_record, true);
}

void OL_ProgressionTableController::StopListening()
{
    // m_bListening is true only after AddObserver succeeded, so calling this repeatedly
    // unregisters once.
    if (m_bListening && m_pStats) m_pStats->RemoveObserver(this);
    m_bListening = false;
}
