/*
 * Keeps the starting grid's rows in step with the race and turns what happens there into page
 * labels. Construction builds the rows and starts observing the race manager, the session and an
 * online owner; OnNotify then sorts notifications by their source, while HandleEvent takes the
 * page's own events. Row i stands for slot i throughout, which is how RefreshReadiness finds the
 * participant of a row. Changes are made to the members first and delivered to the page
 * afterwards. A static copy of the shown state and two counters outlive the page.
 */
#include "game/online/controllers/OL_StartingGridController.h"

#include <algorithm>
#include <cstring>

#include "game/flow/machine/IRaceMenuHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "libs/widget/View.h"

ZUN_METADATA_DEFINE(OL_StartingGridController, "OL_StartingGridController")
{
    c.Member("Stage", &OL_StartingGridController::m_stage);
    c.Member("Rally", &OL_StartingGridController::m_rally);
    c.Member("GameMode", &OL_StartingGridController::m_iGameMode);
    c.Member("CategoryIcon", &OL_StartingGridController::m_szCategoryIcon);
    c.Member("RallyLogo", &OL_StartingGridController::m_szRallyLogo);
    c.Member("P1Logo", &OL_StartingGridController::m_szP1Logo);
    c.Member("P2Logo", &OL_StartingGridController::m_szP2Logo);
    c.Member("P1Pts", &OL_StartingGridController::m_iP1Pts);
    c.Member("P2Pts", &OL_StartingGridController::m_iP2Pts);
    c.Member("ShowScores2P", &OL_StartingGridController::m_bShowScores2P);
    c.Member("StartingGrid", &OL_StartingGridController::m_grid);
    c.Member("LostConnectionToTheHost", &OL_StartingGridController::m_bLostConnectionToTheHost);
}

namespace {

constexpr const char* kReady = "ol_ready";
constexpr const char* kReady2P = "ol_ready_2P";
constexpr const char* kExit = DataViewFiller::kOLGridExit;
constexpr const char* kExit2P = DataViewFiller::kOLGridExit2P;
// Ready to start: marked ready, or done loading.
constexpr uint32_t kReadyBits = NetRaceParticipant::kReady | NetRaceParticipant::kLoaded;

void SetIcons(DataView::OLStartingGridRow& row, const char* icon, const char* bigIcon)
{
    row.Ready = icon;
    row.BigReady = bigIcon;
}

// Shared by every grid page of the process and read when a page is built through the factory's
// form; a page already open is not affected by a change.
OL_StartingGridController::EventSource s_eventSource = nullptr;

// The current race's online manager; null outside an online race.
GameOnlineManagerBase* CurrentRaceManager()
{
    // The cast gives null both when there is no race and when the race is of another kind, so
    // callers need a single test.
    auto* race = dynamic_cast<CRaceOnline*>(CurrentRace.Get());
    return race ? race->GetOnlineManager() : nullptr;
}

ONLINE::OnlineSessionBase* ProcessSession()
{
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

struct SourcedEvent {
    OL_StartingGridController::Event event;
    const GameData::EventResult* result = nullptr;
    bool known = false;
};

SourcedEvent ReadEvent(CMacroController* owner)
{
    SourcedEvent read;
    if (s_eventSource) read.known = s_eventSource(owner, read.event, read.result);
    // A source may have written a result before answering false; it is dropped so that a result is
    // only ever used together with a known event.
    if (!read.known) read.result = nullptr;
    return read;
}

} // namespace

void OL_StartingGridController::SetEventSource(EventSource source) { s_eventSource = source; }

OL_StartingGridController::Shown OL_StartingGridController::s_lastShown;
int32_t OL_StartingGridController::s_iOpened = 0;
int32_t OL_StartingGridController::s_iStarted = 0;

void OL_StartingGridController::Remember() const
{
    // The kept list is emptied first, otherwise the rows of earlier calls would pile up before the
    // new ones.
    s_lastShown.grid.StartingGridRow.Clear();
    for (const DataView::OLStartingGridRow& row : m_grid.StartingGridRow) s_lastShown.grid.StartingGridRow.PushBack(row);
    s_lastShown.gameMode = m_iGameMode;
    s_lastShown.p1Logo = m_szP1Logo;
    s_lastShown.p2Logo = m_szP2Logo;
    s_lastShown.p1Points = m_iP1Pts;
    s_lastShown.p2Points = m_iP2Pts;
    s_lastShown.showScores2P = m_bShowScores2P;
}

OL_StartingGridController::OL_StartingGridController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_StartingGridController(page, registry, labelTarget, owner, CurrentRaceManager(), ProcessSession(), nullptr)
{
    // The other constructor has already run in full with a null result, so the rows stand without
    // the event's data. When the source answers, they are built again from its result, the icons
    // are set on the new rows, and SetEvent comes last because it reads m_pResult.
    SourcedEvent read = ReadEvent(owner);
    if (read.known) {
        m_pResult = read.result;
        BuildRows();
        RefreshReadiness();
        SetEvent(read.event);
    }
    // Repeats the copy made by the other constructor, which was taken before the event's logos,
    // points and mode were known.
    Remember();
}

OL_StartingGridController::OL_StartingGridController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                     GameOnlineManagerBase* raceManager,
                                                     ONLINE::OnlineSessionBase* session,
                                                     const GameData::EventResult* result)
    : ViewController(page, registry, labelTarget, owner), m_pRaceManager(raceManager), m_pSession(session),
      m_pResult(result)
{
    Attach(owner);
    BuildRows();
    if (m_pRaceManager) m_pRaceManager->AddObserver(this);
    if (m_pSession)
        m_pSession->AddObserver(this);
    else
        m_bLostConnectionToTheHost = true;
    // Needs the rows built above, as it only walks existing ones, and the lost-host flag settled:
    // without a session, the present players of other machines are shown as exited from the start.
    RefreshReadiness();
    m_published.Publish(registry, this);
    if (ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance())
        manager->EnableErrorReporting(true);
    ++s_iOpened;
    Remember();
}

OL_StartingGridController::~OL_StartingGridController() { Detach(); }

void OL_StartingGridController::Attach(CMacroController* owner)
{
    // Only an online mode tells the grid that its race is over.
    if (!owner || !owner->GetType().IsA(ZUN::CObjectId("OnlineMacroController"))) return;
    // A cast across to another base; if the owner has no such base the pointer stays null and the
    // page simply does not listen to it.
    m_pOwnerObject = dynamic_cast<IObject*>(owner);
    if (m_pOwnerObject) m_pOwnerObject->AddObserver(this);
}

// Removes this object from whatever it observes before its members go, so that no notification
// reaches a destroyed page. The pointers are nulled, so a second call would not remove an observer
// twice.
void OL_StartingGridController::Detach()
{
    if (m_pRaceManager) m_pRaceManager->RemoveObserver(this);
    if (m_pSession) m_pSession->RemoveObserver(this);
    if (m_pOwnerObject) m_pOwnerObject->RemoveObserver(this);
    m_published.Withdraw();
    m_pRaceManager = nullptr;
    m_pSession = nullptr;
    m_pOwnerObject = nullptr;
}

void OL_StartingGridController::SetEvent(const Event& event)
{
    // Head to head: the first two results of the event.
    DataViewFiller::OLMatch match;
    match.mode = event.mode;
    match.series = event.series;
    if (m_pResult) {
        DataViewFiller::FillOLDuelHeaderFromResult(m_szP1Logo, m_szP2Logo, m_iP1Pts, m_iP2Pts, match, *m_pResult);
    } else {
        m_szP1Logo = "";
        m_szP2Logo = "";
    }
    // Without a category the stage, rally, icon, mode and score flag keep their values; only the
    // head-to-head header above has been set.
    if (!event.category) return;
    const bool superSpecial = event.mode == kModeSuperSpecialStage;
    m_szCategoryIcon = superSpecial ? event.category->m_szTextureLogoRight : event.category->m_szTextureLogoLeft;
    if (event.stage) m_stage.Assign(event.stage->m_Texts);
    if (event.rally) {
        m_rally.Assign(event.rally->m_Name);
        m_szRallyLogo = event.rally->m_szLogo;
    }
    // Counted from the first online type: 101 gives 0 and 104 gives 3.
    m_iGameMode = int16_t(event.mode - kModeSingleStage);
    // A single race hides the points, two or more show them; other modes keep the flag's default,
    // shown.
    if (superSpecial) m_bShowScores2P = event.championshipRaces > 1;
}

void OL_StartingGridController::BuildRows()
{
    uint64_t players[GameOnlineManagerBase::kMaxParticipants] = {};
    size_t slots = 0;
    if (m_pRaceManager) {
        // Clamped to the size of the array, so the loop cannot write past it; a negative count
        // gives no slots.
        slots = size_t(std::clamp(m_pRaceManager->GetParticipantCount(), 0, GameOnlineManagerBase::kMaxParticipants));
        // A slot without a participant keeps id 0 and its place; closing the gap would shift the
        // later rows away from their slots.
        for (size_t i = 0; i < slots; ++i)
            if (const NetRaceParticipant* slot = m_pRaceManager->GetParticipant(int(i))) players[i] = slot->key.id;
    }
    DataViewFiller::FillOLStartingGrid(m_grid, players, slots, m_pResult);
}

void OL_StartingGridController::RefreshReadiness()
{
    if (!m_pRaceManager) return;
    const size_t rows = m_grid.StartingGridRow.Count();
    for (size_t i = 0; i < rows; ++i) {
        DataView::OLStartingGridRow& row = m_grid.StartingGridRow[i];
        const NetRaceParticipant* slot = m_pRaceManager->GetParticipant(int(i));
        // With the host gone, only this machine's own player is still linked to the match.
        const bool cutOff = m_bLostConnectionToTheHost && slot && !slot->local;
        // Tested before readiness, so a player who was ready and then left shows as exited even if
        // his ready bit is still set.
        if (!slot || !(slot->flags & NetRaceParticipant::kPresent) || cutOff)
            SetIcons(row, kExit, kExit2P);
        else if (slot->flags & kReadyBits)
            SetIcons(row, kReady, kReady2P);
    }
}

void OL_StartingGridController::Redeliver()
{
    ++m_iRedeliveries;
    // Copied before the page reads, so the kept state is what this delivery shows.
    Remember();
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

void OL_StartingGridController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (!name) return;
    if (std::strcmp(name, "VIEW_DISPLAYED") == 0) {
        Redeliver();
    } else if (std::strcmp(name, "SYNC_START") == 0) {
        if (m_pSession) {
            // The listeners hear that the local player is ready before the start is confirmed.
            // Without a session the event does nothing.
            m_pSession->Notify(kEventLocalReady, 0);
            m_pSession->ConfirmSyncKick(ONLINE::SyncKickTask::kKeyGoToRace);
        }
    }
    else if (std::strcmp(name, "EXIT") == 0)
        FireLabel("LEAVE_RACE_DIALOG");
    else if (std::strcmp(name, "CONFIRM_LEAVE_RACE") == 0) {
        // The player's own leave: the race ends as left by him, so that his mode goes back to
        // its main page rather than to the match's lobby.
        if (auto* race = dynamic_cast<IRaceMenuHost*>(GetOwner())) race->SetExitForced();
        // The forced exit is marked before this label, so it is already set when the transition is
        // handled; the label is fired even if the owner is no race host.
        FireLabel("CONFIRM_LEAVE_RACE");
    }
}

void OL_StartingGridController::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    // Sources are told apart by address, as event numbers have meaning only per source. This test
    // also keeps a null source from matching an observed pointer that is null.
    if (!source) return;
    if (source == m_pOwnerObject && event == kEventOwnerRaceOver) {
        FireLabel("FINISHED");
    } else if (source == m_pRaceManager) {
        if (event == kEventStartStage) {
            ++s_iStarted;
            // Copied before the label, which may take the page away.
            Remember();
            FireLabel("START_STAGE");
        } else if (event == kEventSlotsChanged || event == kEventParticipantLoaded) {
            // Only the icons change here; names and cars stay as BuildRows left them.
            RefreshReadiness();
            Redeliver();
        }
    } else if (source == m_pSession) {
        // Set before the refresh, which reads it, and not lowered again by this page. With four
        // players present, the three remote rows turn to exited and the local one keeps its state.
        if (event == kEventSessionHostLost) m_bLostConnectionToTheHost = true;
        if (event == kEventSessionPlayerLeft || event == kEventSessionHostLost) {
            RefreshReadiness();
            Redeliver();
        }
    }
}
