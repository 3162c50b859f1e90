/*
 * Runs the results page of a special stage while other players may still be driving. The links
 * gather the race, its manager, the session and the match; their notifications refill the
 * standings and try to open the way onward. Each attempt works on the full row list that
 * FillStandings stored, so filling comes first. When going on is allowed, the base class's timer
 * is armed, and leaving the page hands the seconds left to the session.
 */
#include "game/online/OL_SpecialStageResultsController.h"

#include <algorithm>

#include "game/dialogs/MessageDispatcher.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/OLMatchSource.h"
#include "game/online/OLStandingsFiller.h"
#include "game/online/OnlineSession.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/RematchTask.h"
#include "platform/engine/String.h"

ZUN_METADATA_DEFINE(OL_SpecialStageResultsController, "OL_SpecialStageResultsController")
{
    using C = OL_SpecialStageResultsController;
    c.NoInstancer();
    c.Member("Standings", &C::m_Standings);
    c.NestedMember("CanProceed", &C::m_proceed, &ResultsProceedState::m_bCanProceed);
    c.NestedMember("CanRematch", &C::m_proceed, &ResultsProceedState::m_bCanRematch);
    c.Member("P1Logo", &C::m_szP1Logo);
    c.Member("P2Logo", &C::m_szP2Logo);
    c.Member("P1Pts", &C::m_iP1Pts);
    c.Member("P2Pts", &C::m_iP2Pts);
    c.Member("ShowScores2P", &C::m_bShowScores2P);
    c.Member("CountdownVisible", &C::m_bCountdownVisible);
    c.Member("CountdownTimer", &C::m_iCountdownTimer);
    c.Member("ShowSectorButton", &C::m_bShowSectorButton);
    c.Member("IsPowerStage", &C::m_bIsPowerStage);
}

namespace {

// Collects the links from the running process for the public constructor; the other constructor
// takes them from its caller. The race links are set only when the current race is an online one,
// and a lost session counts as a race already over.
OL_SpecialStageResultsController::Links ProcessLinks()
{
    OL_SpecialStageResultsController::Links links;
    links.manager = ONLINE::CXR_OnlineManager::GetInstance();
    links.session = links.manager ? dynamic_cast<ONLINE::CXR_OnlineSession*>(links.manager->GetSession()) : nullptr;
    links.dialogs = GetMessageDispatcher();
    links.match = OLMatchSource::Current();
    if (auto* race = dynamic_cast<CRaceOnline*>(CurrentRace.Get())) {
        links.race = race;
        links.raceManager = race->GetOnlineManager();
        links.raceOver = links.raceManager && links.raceManager->IsSessionLost();
    }
    // The lambda keeps its own copy of the match, because links is a local that is gone when the
    // rows are asked for later.
    const DataViewFiller::OLMatch match = links.match;
    links.rows = [match](const GameData::OLSingleStageItemResult** rows, size_t room) {
        return OLMatchSource::CurrentRaceRows(match, rows, room);
    };
    return links;
}

} // namespace

OL_SpecialStageResultsController::OL_SpecialStageResultsController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner)
    : OL_SpecialStageResultsController(page, registry, labelTarget, owner, ProcessLinks())
{
}

OL_SpecialStageResultsController::OL_SpecialStageResultsController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner, Links links)
    : OL_BaseResultsController(page, registry, labelTarget, owner), m_links(std::move(links))
{
    SetOnlineManager(m_links.manager);
    // The report state goes in before TryStartProceed below, since a report that finished earlier
    // sends no new notification to this page.
    if (m_links.manager) m_helper.SetReportState(m_links.manager->GetStatsWrittenResult());
    m_bRaceOver = m_links.raceOver;
    m_iCountdownTimer = m_links.waitingSeconds;
    // The waiting countdown belongs to a race still running, so a race already over hides it
    // whatever its seconds.
    m_bCountdownVisible = !m_bRaceOver && m_iCountdownTimer != 0;
    if (m_links.race) m_links.race->AddObserver(this);
    if (m_links.raceManager) m_links.raceManager->AddObserver(this);
    // Has to run before TryStartProceed, which passes on the rows and the row count stored here.
    FillStandings();
    if (m_links.manager) m_links.manager->AddObserver(this);
    TryStartProceed();
    m_published.Publish(registry, this);
    if (labelTarget) m_bShowSectorButton = m_links.match.track && !m_links.match.track->m_bIsSuperSingleStage;
}

OL_SpecialStageResultsController::~OL_SpecialStageResultsController()
{
    // These undo the constructor's registrations one for one; a link left registered would go on
    // notifying a destroyed page.
    if (m_links.race) m_links.race->RemoveObserver(this);
    if (m_links.raceManager) m_links.raceManager->RemoveObserver(this);
    if (m_links.manager) m_links.manager->RemoveObserver(this);
    if (m_links.session) {
        // An armed timer passes its remaining time to the session as whole seconds, the fraction
        // dropped: 7.8 left becomes 7.
        if (GetTimer().IsArmed()) m_links.session->SetResultsCountdown(int32_t(GetTimer().GetRemainingSeconds()));
        m_links.session->RemoveTask(ONLINE::RematchTask::kKey);
    }
}

ResultsProceedHelper::Match OL_SpecialStageResultsController::ProceedMatch()
{
    ResultsProceedHelper::Match match;
    // A match without a mode, zero, is treated as a single stage.
    match.mode = m_links.match.mode ? m_links.match.mode : ResultsProceedHelper::kModeSingleStage;
    match.series = m_links.match.series;
    match.session = m_links.session;
    match.dialogs = m_links.dialogs;
    // Borrowed from the controller's own array, so the returned value is good until the next
    // FillStandings and is built anew for each call.
    match.rows = m_apRows;
    match.rowCount = m_uiRowCount;
    return match;
}

void OL_SpecialStageResultsController::FillStandings()
{
    const GameData::OLSingleStageItemResult* all[kMaxRows] = {};
    // Clamped to the array size, as the count reported may exceed the room and the sort and copies
    // below rely on it. Without a row source the table is empty.
    const size_t count = m_links.rows ? std::min(m_links.rows(all, kMaxRows), kMaxRows) : 0;
    std::sort(all, all + count, [](const auto* a, const auto* b) {
        return GameData::OLSingleStageItemResult::RanksBefore(*a, *b);
    });
    m_uiRowCount = count;
    // All ranked rows are kept here for the proceed and rematch decisions, including those the
    // page does not show yet.
    std::copy(all, all + count, m_apRows);
    const GameData::OLSingleStageItemResult* shown[kMaxRows] = {};
    size_t shownCount = 0;
    // While the race runs, a player still driving is left out. With one finished, one disconnected
    // and one driving, two rows show; once the race is over all three do.
    for (size_t i = 0; i < count; ++i)
        if (m_bRaceOver || all[i]->IsFinished() || all[i]->GetPlayer().m_bDisconnected) shown[shownCount++] = all[i];
    const DataViewFiller::OLMatch& match = m_links.match;
    m_bIsPowerStage = false;
    // Both pointers are needed for the lookup; outside a rally, or without them, the flag stays at
    // the false set just above.
    if (match.mode == ResultsProceedHelper::kModeRally && match.series && match.category)
        m_bIsPowerStage = match.series->IsPowerStageRace(match.category->GetId());
    // Reads the stored rows through ProceedMatch, so it must follow their update.
    m_helper.UpdateRematch(ProceedMatch());
    if (match.mode == ResultsProceedHelper::kModeSuperSpecialStage && match.series)
        m_bShowScores2P = match.series->GetRaceCount() > 1;
    OLStandingsFiller::FillSpecialStage(m_Standings, shown, shownCount, match, m_bIsPowerStage);
}

void OL_SpecialStageResultsController::TryStartProceed()
{
    const int32_t seconds = m_helper.TryEnableProceed(ProceedMatch());
    // A negative value means that going on is not possible yet, and a later notification tries
    // again. Otherwise the timer gets a thousandfold value: 20 seconds become 20000. The waiting
    // countdown then gives way to it.
    if (seconds < 0) return;
    GetTimer().Arm(uint32_t(std::max(seconds, 0)) * 1000u);
    m_bCountdownVisible = false;
    ++m_iProceedStarts;
}

void OL_SpecialStageResultsController::Proceed()
{
    m_helper.Proceed(ProceedMatch(), m_Standings.CurrentEvent, GetLabelTarget());
}

void OL_SpecialStageResultsController::Update(float dt)
{
    OL_BaseResultsController::Update(dt);
    AsyncMessageResponse& answer = m_helper.GetRematchAnswer();
    // The answer to the rematch question is polled on each update; until it is "YES" or "NO"
    // nothing more happens.
    const ZUN::CObjectId id = answer.GetResponseId();
    const bool yes = id == ZUN::CObjectId("YES");
    if (!yes && id != ZUN::CObjectId("NO")) return;
    // Cleared before the label fires, or the next update would find the same answer and act on it
    // again.
    answer.SetResponse(ZUN::CObjectId(), ZUN::GVariant());
    const bool hosts = m_links.session && m_links.session->IsHost() && m_links.manager &&
                       m_links.manager->GetLobbyRoute() == kHostedRoute;
    // A "NO" does not take every player out: the host of a session on the hosted route goes on as
    // with "YES", and the others leave the race.
    FireLabel(yes || hosts ? kProceedLabel : kLeaveRaceLabel);
    Overprints::IncrementOnlineModalCount(false);
}

void OL_SpecialStageResultsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    OL_BaseResultsController::HandleEvent(name, value);
    if (!name) return;
    if (ZUN::EqualsNoCaseAscii(name, "UPDATE_RESULTS")) {
        FillStandings();
        // Sent after the refill, so that the page reads the new rows when it refreshes.
        SendEvent(kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
    } else if (ZUN::EqualsNoCaseAscii(name, "LEAVE")) {
        // The label tells whether the player leaves after the results were complete or while going
        // on was still barred.
        FireLabel(m_proceed.m_bCanProceed ? "EXIT" : "EXIT_BEFORE_END");
    }
}

void OL_SpecialStageResultsController::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    OL_BaseResultsController::OnNotify(source, event, argument);
    if (!source) return;
    if (source == m_links.raceManager && event == kEventRaceOver) {
        // Set before the refill below, which then also lists players who did not finish.
        m_bRaceOver = true;
        m_bCountdownVisible = false;
        TryStartProceed();
        HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
    } else if (source == m_links.race && event == kEventResultArrived) {
        HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
    } else if (m_links.manager && source == m_links.manager && event == kEventReportFinished) {
        // The new report state must be in the helper before the attempt, which would otherwise
        // judge by the old one.
        m_helper.SetReportState(m_links.manager->GetStatsWrittenResult());
        TryStartProceed();
        HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
    }
}
