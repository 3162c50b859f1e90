/*
 * Takes the player off the level-up page at most once, by his skip or by a timer. The timer is
 * armed on activation if there is a session, driven by the per-frame update, and reports back
 * through the observer call. Both ways out meet in one function, which picks the label by whether
 * a session exists at that moment, not at activation. The static record of exits outlives each
 * page.
 */
#include "game/online/controllers/OL_LevelUPLoadingController.h"

#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/widget/View.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(OL_LevelUPLoadingController, "OL_LevelUPLoadingController")
{
    c.NoInstancer();
    c.Member("SinglePStars", &OL_LevelUPLoadingController::m_iSinglePStars);
}

const char* OL_LevelUPLoadingController::s_szLastExit = "";
int32_t OL_LevelUPLoadingController::s_iLeft = 0;
int32_t OL_LevelUPLoadingController::s_iSkipped = 0;

OL_LevelUPLoadingController::OL_LevelUPLoadingController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    SetDropPageLink(true);
    m_published.Publish(registry, this);
    m_timer.AddObserver(this);
    static constexpr uint64_t kStatsContainer = ZUN::Hash64("StatsContainer");
    // Without a registry, or without the container in it, the star count stays 0.
    if (const dblib::GameStatsRegistry* stats = dblib::GetGameStatsRegistry())
        if (auto* container = static_cast<GameStats::StatsContainer*>(stats->Find(kStatsContainer)))
            m_iSinglePStars = container->NumOfWonStars;
}

OL_LevelUPLoadingController::~OL_LevelUPLoadingController() { m_timer.RemoveObserver(this); }

ONLINE::OnlineManagerBase* OL_LevelUPLoadingController::Manager() const
{
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

void OL_LevelUPLoadingController::OnActivate()
{
    const ONLINE::OnlineManagerBase* manager = Manager();
    // The timer takes milliseconds, so 25 seconds become 25000.
    if (manager && manager->GetSession()) m_timer.Arm(kSessionSeconds * 1000u);
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

void OL_LevelUPLoadingController::Proceed(bool skipped)
{
    if (m_bLeft) return;
    ++s_iLeft;
    if (skipped) ++s_iSkipped;
    // Set before the label is fired, so a skip or timer event arriving later returns at the top
    // and counts nothing twice.
    m_bLeft = true;
    m_timer.Disarm();
    const ONLINE::OnlineManagerBase* manager = Manager();
    s_szLastExit = manager && manager->GetSession() ? "GOTO_LOBBY" : "GOTO_MAIN";
    FireLabel(s_szLastExit);
}

void OL_LevelUPLoadingController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (name && ZUN::EqualsNoCaseAscii(name, "SKIP_KLICK")) Proceed(true);
}

void OL_LevelUPLoadingController::Update(float) { m_timer.Update(); }

void OL_LevelUPLoadingController::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (source != &m_timer || event != EventTimer::kEventElapsed) return;
    const ONLINE::OnlineManagerBase* manager = Manager();
    // With an error pending the elapsed time is ignored; the skip still works, as it does not ask.
    if (manager && manager->HasError()) return;
    Proceed(false);
}
