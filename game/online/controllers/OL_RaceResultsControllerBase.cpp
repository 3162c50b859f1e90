/*
 * Drives a race results page from the race's end to the moment the player may go on. ProcessLinks
 * gathers the running objects, the constructor starts listening to the race and its manager, and
 * OpenPage fills the standings and adds the online manager. After that, notifications refresh the
 * standings, and those for the race's end and the finished report also retry the start of the
 * proceed countdown. The sorted row pointers collected here are shared with the proceed helper
 * through ProceedMatch.
 */
#include "game/online/controllers/OL_RaceResultsControllerBase.h"

#include <algorithm>

#include "game/dialogs/MessageDispatcher.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "game/online/session/OLMatchSource.h"
#include "game/online/session/OnlineSession.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/onlinelib/OnlineManager.h"
#include "platform/engine/String.h"

// More than a lookup: it also hides the overlay's timer, so calling it changes what is on screen.
// Links that cannot be found stay null, and the members using them test for that.
OL_RaceResultsControllerBase::Links OL_RaceResultsControllerBase::ProcessLinks()
{
    Links links;
    ONLINE::CXR_OnlineManager* process = ONLINE::CXR_OnlineManager::GetInstance();
    links.manager = process;
    links.session = links.manager ? dynamic_cast<ONLINE::CXR_OnlineSession*>(links.manager->GetSession()) : nullptr;
    links.dialogs = GetMessageDispatcher();
    links.match = OLMatchSource::Current();
    links.series = ONLINE::CXR_OnlineSession::ChampionshipOf(links.session);
    if (auto* race = dynamic_cast<CRaceOnline*>(CurrentRace.Get())) {
        links.race = race;
        links.raceManager = race->GetOnlineManager();
        links.raceOver = links.raceManager && links.raceManager->IsSessionLost();
        // The race's waiting count-down: the page shows it from here on, the overlay no more.
        OLOverprintHolder* holder = process ? process->GetOverprintHolder() : nullptr;
        if (OLOverprint* overlay = holder ? holder->GetView() : nullptr) {
            TimerController& timer = overlay->GetRaceTimer();
            // A timer that is not running gives 0, which the constructor takes as no waiting
            // count-down to show. The cast drops any fraction of a second.
            links.waitingSeconds = timer.IsRunning() ? int32_t(timer.GetRemaining()) : 0;
            timer.SetWidgetVisible(false);
        }
    }
    // The lambda holds its own copy of the match, because it outlives this function and must not
    // refer to the local links.
    const DataViewFiller::OLMatch match = links.match;
    links.rows = [match](const GameData::OLSingleStageItemResult** rows, size_t room) {
        return OLMatchSource::CurrentRaceRows(match, rows, room);
    };
    return links;
}

OL_RaceResultsControllerBase::OL_RaceResultsControllerBase(Widgets::View* page,
                                                           ZUN::CXR_MetadataRegistryContext* registry,
                                                           IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                           Links links)
    : OL_BaseResultsController(page, registry, labelTarget, owner), m_links(std::move(links))
{
    SetOnlineManager(m_links.manager);
    if (m_links.manager) m_helper.SetReportState(m_links.manager->GetStatsWrittenResult());
    m_bRaceOver = m_links.raceOver;
    m_iCountdownTimer = m_links.waitingSeconds;
    // The waiting count-down shows only while the race is still on and seconds are left: 20
    // seconds with the race running shows it, 0 seconds or a finished race does not.
    m_bCountdownVisible = !m_bRaceOver && m_iCountdownTimer != 0;
    // These two are heard from construction on; the online manager is added only in OpenPage,
    // after the first filling of the standings.
    if (m_links.race) m_links.race->AddObserver(this);
    if (m_links.raceManager) m_links.raceManager->AddObserver(this);
}

OL_RaceResultsControllerBase::~OL_RaceResultsControllerBase()
{
    if (m_links.race) m_links.race->RemoveObserver(this);
    if (m_links.raceManager) m_links.raceManager->RemoveObserver(this);
    if (m_links.manager) m_links.manager->RemoveObserver(this);
    // Hands the seconds left on an armed timer to the session, which outlives this page's own
    // timer.
    if (m_links.session && GetTimer().IsArmed())
        m_links.session->SetResultsCountdown(int32_t(GetTimer().GetRemainingSeconds()));
}

void OL_RaceResultsControllerBase::OpenPage()
{
    FillStandings();
    if (m_links.manager) m_links.manager->AddObserver(this);
    TryStartProceed();
}

size_t OL_RaceResultsControllerBase::CollectRows()
{
    // The source's count is capped at the array's size, so a larger answer cannot take the sort
    // past the end of m_apRows. Without a source the count is 0.
    const size_t count = m_links.rows ? std::min(m_links.rows(m_apRows, kMaxRows), kMaxRows) : 0;
    // Only the pointers are reordered; the result rows stay where their owner keeps them.
    std::sort(m_apRows, m_apRows + count, [](const auto* a, const auto* b) {
        return GameData::OLSingleStageItemResult::RanksBefore(*a, *b);
    });
    m_uiRowCount = count;
    return count;
}

ResultsProceedHelper::Match OL_RaceResultsControllerBase::ProceedMatch()
{
    ResultsProceedHelper::Match match;
    // Mode 0 means the match gives no mode, and it is then treated as a single stage.
    match.mode = m_links.match.mode ? m_links.match.mode : ResultsProceedHelper::kModeSingleStage;
    match.series = m_links.match.series;
    match.session = m_links.session;
    match.dialogs = m_links.dialogs;
    // Points into this controller's array rather than copying it, so the match is valid only while
    // the controller lives, and a later CollectRows changes what it shows.
    match.rows = m_apRows;
    match.rowCount = m_uiRowCount;
    return match;
}

// Called when the page opens, when the race ends and when the report finishes, as each may be the
// event that allows proceeding. The helper decides whether the countdown starts.
void OL_RaceResultsControllerBase::TryStartProceed()
{
    const int32_t seconds = m_helper.TryEnableProceed(ProceedMatch());
    // A negative answer means not to start now; 0 is a valid length and does start the timer.
    if (seconds < 0) return;
    StartProceedTimer(uint32_t(std::max(seconds, 0)));
    // The proceed timer takes over from the waiting count-down, so the two are not shown together.
    m_bCountdownVisible = false;
    ++m_iProceedStarts;
}

void OL_RaceResultsControllerBase::Proceed() { m_helper.Proceed(ProceedMatch(), GetCurrentEvent(), GetLabelTarget()); }

void OL_RaceResultsControllerBase::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    OL_BaseResultsController::HandleEvent(name, value);
    if (!name) return;
    if (ZUN::EqualsNoCaseAscii(name, "UPDATE_RESULTS")) {
        // The standings are filled before the refresh event, so the page reads the new ones.
        FillStandings();
        SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    } else if (ZUN::EqualsNoCaseAscii(name, "LEAVE")) {
        // The label tells whether the player leaves after proceeding was enabled or earlier.
        FireLabel(m_proceed.m_bCanProceed ? "EXIT" : "EXIT_BEFORE_END");
    }
}

void OL_RaceResultsControllerBase::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    OL_BaseResultsController::OnNotify(source, event, argument);
    // Needed before the comparisons below: a link that is null would otherwise match a null
    // source.
    if (!source) return;
    if (source == m_links.raceManager && event == kEventRaceOver) {
        m_bRaceOver = true;
        m_bCountdownVisible = false;
        TryStartProceed();
        // Goes through the same event the page can send, so a notification and a page request
        // refresh in the same way.
        HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
    } else if (source == m_links.race &&
               (event == kEventResultArrived || (event == kEventSplitPassed && HearsSplits()))) {
        HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
    } else if (m_links.manager && source == m_links.manager && event == kEventReportFinished) {
        // The helper receives the new report result before the proceed check that follows.
        m_helper.SetReportState(m_links.manager->GetStatsWrittenResult());
        TryStartProceed();
        HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
    }
}
