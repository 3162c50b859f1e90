/*
 * Turns a page id into a view and a controller through the database, has the loading manager open
 * them and fires "PROCEED" on the manager's answer. ChoosePage first replaces the random marker
 * with a concrete id, since the lookup needs a real page. The count of open pages is shared with
 * LoadingPageCloseState, which lowers it on exit.
 */
#include "game/flow/states/LoadingPageOpenState.h"

#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/states/LoadingManager.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IRandomObjectModule.h"
#include "game/flow/modules/GameFlowAccess.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/GameConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"

namespace {
// Shared by all instances, because a page is opened and closed by different state objects.
int32_t g_openPages = 0;
} // namespace

LoadingPageOpenState::LoadingPageOpenState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
    : DefaultState(handler, name, owner)
{
}

LoadingPageOpenState::~LoadingPageOpenState()
{
    // Repeats the removal done in OnExit for a state destroyed without having been left.
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) loading->RemoveObserver(this);
}

int32_t LoadingPageOpenState::GetOpenPageCount() { return g_openPages; }
void LoadingPageOpenState::CountPageClosed() { --g_openPages; }

ZUN::CObjectId LoadingPageOpenState::ChooseRandomGroup(float probability, float draw)
{
    // With a probability of 0.7, a draw of 0.7 still gives "LoadingDefault" and 0.71 gives
    // "LoadingTutorial".
    return ZUN::CObjectId(draw > probability ? "LoadingTutorial" : "LoadingDefault");
}

void LoadingPageOpenState::ChoosePage()
{
    // A concrete id is kept as it is. The drawn id overwrites the marker, so a later entry finds
    // that id here.
    if (m_oPageId != ZUN::CObjectId(kRandomPage)) return;
    IRandomObjectModule* random = GameFlow::FindModule<IRandomObjectModule>(*this);
    static const uint64_t s_statsId = ZUN::Hash64("StatsContainer");
    dblib::Statistic* stats = dblib::GetGameStatsRegistry()->Find(s_statsId);
    // The draw needs both the item source and the statistics; without either, the default page is
    // used.
    if (!random || !stats) {
        m_oPageId = ZUN::CObjectId(kDefaultPage);
        return;
    }
    // The registry files an object under its own type id: this one is the container.
    auto* container = static_cast<GameStats::StatsContainer*>(stats);
    const int32_t played = container->GetActiveStats().HallOfFameStats.General.RacedTime;
    const DB::GameConfig* config = DB::GameConfig::GetCurrent();
    // A negative count becomes 0 first, as the unsigned conversion would make it huge. Without a
    // configuration the probability is 1, so a draw not above 1 picks the default pages.
    const float probability = config ? config->GetStageLoadingProbability(static_cast<uint32_t>(played < 0 ? 0 : played)) : 1.0f;
    uint32_t seed = static_cast<uint32_t>(PerformanceClock::NowMicroseconds());
    const float draw = RandomUnitFloat(&seed);
    m_oPageId = random->GetRandomItem(ChooseRandomGroup(probability, draw));
}

void LoadingPageOpenState::OnEnter()
{
    CXR_LoadingManager::PageDescription request;
    // Remains the view's id only if the database has no record of the chosen page.
    request.m_oPageId = ZUN::CObjectId(kDefaultPage);
    ChoosePage();
    // The loading page's controller reads the screen chosen here.
    if (IPlayerChoices* choices = GameFlow::FindModule<IPlayerChoices>(*this)) choices->SetLoadingScreen(m_oPageId);
    if (const DB::Loading* record = DB::FindLoading(m_oPageId)) {
        request.m_oPageId = record->m_oViewDescriptor;
        request.m_oControllerId = record->m_oControllerDescriptor;
        // Changed only when a record is found; otherwise the earlier value stands, which is true
        // at first.
        m_bKeepSound = record->m_bSoundsEnabled;
    }
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) {
        // Subscribed before OpenPage, because the manager can report the opened page inside that
        // call. "PROCEED" may thus be fired while the rest of this entry has still to run.
        loading->AddObserver(this);
        loading->OpenPage(request, GetOwner());
    }
    if (!m_bKeepSound)
        if (IMusicGame* music = GameFlow::FindModule<IMusicGame>(*this)) music->Stop();
    if (IProfileChangeModule* profiles = GameFlow::FindModule<IProfileChangeModule>(*this)) profiles->Block();
    if (IInviteModule* invites = GameFlow::FindModule<IInviteModule>(*this)) invites->Block();
    if (IGameFlowHost* app = IGameFlowHost::GetPublished()) app->SetLoadingMark();
    // Counted at each entry, whether or not a page could be built, to match the close state's
    // unconditional decrement.
    ++g_openPages;
}

void LoadingPageOpenState::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    // The manager sends this event even when no page could be built, so the flow goes on without
    // one.
    if (source == CXR_LoadingManager::GetInstance() && event == CXR_LoadingManager::kPageOpened)
        GameFlow::FireLabel(*this, "PROCEED");
}

void LoadingPageOpenState::OnExit()
{
    if (CXR_LoadingManager* loading = CXR_LoadingManager::GetInstance()) loading->RemoveObserver(this);
}
