#include "libs/gamelib/RaceOnline.h"

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceType.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace {

// The online paused state is one for the process: two online races in a row share it until
// a new race clears it.
bool s_bOnlinePaused = false;

constexpr float kLongestClockJump = 2.0f;
const ZUN::CObjectId kGameState("Game");

} // namespace

void CRaceOnline::ForEachEntrantResults(const std::function<void(CAbsVehicleResults&, uint64_t)>& f)
{
    for (int i = 0; i < GetNumVehicles(); ++i)
        if (VData* v = GetVData(i); v && v->results)
            f(*v->results, v->participant.HasCustomGuid() ? v->participant.GetCustomGuid() : 0);
    // The players raced here as phantoms have no car: their results are the manager's.
    for (int i = 0; m_pOnlineManager && i < m_pOnlineManager->GetParticipantCount(); ++i)
        if (const NetRaceParticipant* p = m_pOnlineManager->GetParticipant(i);
            p && p->results && !m_pOnlineManager->GetParticipantCar(i))
            f(*p->results, p->key.id);
}

bool CRaceOnline::IsOnlinePausedProcessWide() { return s_bOnlinePaused; }

CRaceOnline::CRaceOnline() { s_bOnlinePaused = false; }

CRaceOnline::~CRaceOnline()
{
    if (m_pOnlineManager) {
        RemoveObserver(m_pOnlineManager);
        m_pOnlineManager->RemoveObserver(this);
        MemDeleteObject(m_pOnlineManager);
        m_pOnlineManager = nullptr;
    }
}

void CRaceOnline::SetOnlineSession(ONLINE::OnlineSessionBase* session, NET::MessageDispatcher* dispatcher)
{
    m_pSession = session;
    m_pDispatcher = dispatcher;
    // A manager made already (the loading step makes the race first) takes the session; it
    // keeps the dispatcher it registered with.
    if (m_pOnlineManager) m_pOnlineManager->SetSession(session);
}

bool CRaceOnline::Init(CAbsRaceSettings* settings)
{
    if (!CRace::Init(settings)) return false;
    CreateOnlineManager();
    return true;
}

int CRaceOnline::GetOnlineParticipantCount() const
{
    return m_pOnlineManager ? m_pOnlineManager->GetRecordCount() : 0;
}

const OnlineParticipantRecord* CRaceOnline::GetOnlineParticipant(int index)
{
    return m_pOnlineManager ? m_pOnlineManager->GetRecord(index) : nullptr;
}

void CRaceOnline::CreateOnlineManager()
{
    if (m_pOnlineManager) return;
    // The race the loading step makes follows the match the game's online manager holds
    // now: its session, and the dispatcher that session files the race messages with.
    if (!m_pSession)
        if (ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetCurrent())
            if (ONLINE::OnlineSessionBase* session = online->GetSession()) {
                m_pSession = session;
                m_pDispatcher = &session->GetDispatcher();
            }
    m_pOnlineManager = MemNew<NetRaceMng>(this, m_pSession,
                                          m_pDispatcher ? *m_pDispatcher : NET::MessageDispatcher::Instance());
    if (m_pOnlineManager) m_pOnlineManager->AddObserver(this);
}

ONLINE::OnlineSessionBase* CRaceOnline::Session() const
{
    return m_pOnlineManager ? m_pOnlineManager->GetSession() : m_pSession;
}

void CRaceOnline::Start(int)
{
    CRace::Start(1);
    if (m_pOnlineManager) m_pOnlineManager->Start(m_pSettings);
    m_fOnlineClock = 0.0f;
    m_bFinishAll = m_bFinishLocal = false;
    m_bBegun = false;
    m_iStepInfo = 0;
    m_iAllowedSteps = 0;
}

void CRaceOnline::SetPaused(bool on, int reason)
{
    if (on == s_bOnlinePaused) return;
    const int previous = m_iPauseKind;
    s_bOnlinePaused = on;
    m_iPauseKind = reason;
    if (on) {
        if (reason == 2 && m_pSettings && (m_pSettings->RaceType & EQuickRace)) m_bPaused = true;
        if (reason == 2) m_uiWorldUpdateFlags = 0;
        if (reason == 1 && m_pOnlineManager) m_pOnlineManager->PauseLocal();
        OnPaused();
    } else {
        m_uiWorldUpdateFlags = 3;
        if ((previous & 1) && m_pOnlineManager) m_pOnlineManager->ResumeLocal();
        m_bPaused = false;
        OnResumed();
    }
}

void CRaceOnline::RestartRun() { RestartVehicleRun(true, -1); }

int CRaceOnline::OnObjectEvent(IObject* sender, int code, uintptr_t data)
{
    if (!m_pOnlineManager || sender != static_cast<IObject*>(m_pOnlineManager)) return CRace::OnObjectEvent(sender, code, data);
    if (code == NetRaceMng::kEventSessionClosed) {
        EndForLostSession();
        return 0;
    }
    if (code != NetRaceMng::kEventStartRacing) return 0;
    // A machine whose clock runs a little behind may have started on the host's start signal
    // already: its own agreed start must not put the race back to the count-down.
    if (const int state = GetCurrentStateType(); state == 3 || state == 4) return 0;
    ResetStepCount();
    const int type = m_pSettings ? int(m_pSettings->RaceType) : 0;
    if (type & (1 | 8)) {
        ClearTimingFreeze();
        ChangeRaceState(kGameState);
    } else if (m_pOnlineManager->CountPresentPlayers() >= 2) {
        if (data == 1) ChangeStateByType(2);
    } else {
        ChangeRaceState(kGameState);
    }
    return 0;
}

float CRaceOnline::ReadOnlineClock()
{
    const float now = Session() ? float(Session()->GetNetTime()) / 1000.0f : m_fOnlineClock;
    const float delta = now - m_fOnlineClock;
    m_fOnlineClock = now;
    return delta;
}

float CRaceOnline::AdjustTimeStep(float dt)
{
    if (Session()) dt = ReadOnlineClock();
    if (m_bClockRunning) {
        if (m_pOnlineManager) dt = m_pOnlineManager->AdjustTimeStep(dt);
    } else if (dt > kLongestClockJump) {
        dt = GetRaceStepLength();
    }
    // The manager's frame update (start handshake, finish timers) runs on the frame's time.
    if (m_pOnlineManager && m_pOnlineManager->IsStarted()) m_pOnlineManager->Update(dt);
    return dt;
}

void CRaceOnline::Update(int a, float dt, float simulated)
{
    OnlinePreUpdate(dt);
    CRace::Update(a, dt, simulated);
}

void CRaceOnline::VehiclesPostPhysicsStep(float cycle)
{
    CRace::VehiclesPostPhysicsStep(cycle);
    if (m_pOnlineManager) m_pOnlineManager->AfterStep(cycle);
}

void CRaceOnline::OnlinePreUpdate(float dt)
{
    if (m_bPaused) return;
    if (m_pOnlineManager) m_pOnlineManager->PreUpdate(dt);
    if (m_bFinishLocal) {
        for (int i = 0; i < GetNumVehicles(); ++i)
            if (VData* v = GetVData(i); v && v->IsLocalPlayer()) FinishVehicleByIndex(i);
        m_bFinishLocal = false;
    }
    if (m_bFinishAll && m_bClockRunning) {
        FinishAll();
        bool all = true;
        for (int i = 0; i < GetNumVehicles(); ++i)
            if (VData* v = GetVData(i); v && !v->results->bFinish) all = false;
        m_bFinishAll = !all;
    }
}

bool CRaceOnline::ForcePause()
{
    CRace::ForcePause();
    m_bClockRunning = false;
    return true;
}

bool CRaceOnline::IsPauseAllowed() const { return m_pOnlineManager ? m_pOnlineManager->IsPauseAllowed() : true; }

void CRaceOnline::BeginRace()
{
    CRace::BeginRace();
    m_bBegun = true;
    m_fOnlineClock = Session() ? float(Session()->GetNetTime()) / 1000.0f : 0.0f;
}

bool CRaceOnline::CheckVehicleFinished(VData* v)
{
    if (!v || v->IsRemote()) return false;
    // A car at the finish ends nothing by itself: the others may still race on their own
    // machines (with no car here), and only the host's table of every result ends the race.
    const bool allFinished = m_bAllFinished;
    const bool finished = CRace::CheckVehicleFinished(v);
    m_bAllFinished = allFinished;
    return finished;
}

void CRaceOnline::EndRace(int mode)
{
    CRace::EndRace(mode);
    if (m_pOnlineManager) m_pOnlineManager->ApplyAllRaceResults();
}

void CRaceOnline::ResetPhaseFlags()
{
    CRace::ResetPhaseFlags();
    const bool k = !(m_pSettings && m_pSettings->HasRaceTypeBits(CAbsRaceSettings::kRaceTypeOnlinePostRace));
    const bool paused[5] = {true, true, true, true, false};
    const bool over[5] = {false, k, k, k, false};
    for (int s = 0; s < 5; ++s) {
        m_abPhaseSwitches[kPhasePaused][s] = paused[s];
        m_abPhaseSwitches[kPhaseOver][s] = over[s];
    }
}

void CRaceOnline::FinishVehicleByIndex(int index)
{
    VData* v = GetVData(index);
    if (!v || v->IsRemote()) return;
    CRace::FinishVehicleByIndex(index);
}

void CRaceOnline::OnLapPassed(VData* v, int lap)
{
    if (!v || v->IsRemote()) return;
    CRace::OnLapPassed(v, lap);
}

void CRaceOnline::UpdateVehicleTime(VData* v, float dt)
{
    if (!v || v->IsRemote()) return;
    CRace::UpdateVehicleTime(v, dt);
}

void CRaceOnline::StorePartialTime(VData* v, int index)
{
    if (!v || v->IsRemote()) return;
    CRace::StorePartialTime(v, index);
}

int CRaceOnline::HandleVehicleEvent(VData* v, int code, uintptr_t data)
{
    if (code == 108) return 0;
    return CRace::HandleVehicleEvent(v, code, data);
}

bool CRaceOnline::IsStartTimeReached() const
{
    if (!m_pOnlineManager || m_pOnlineManager->IsStartSignalled()) return true;
    if (m_bStartTimesSet) {
        const ONLINE::OnlineSessionBase* session = Session();
        // The network clock wraps: the signed difference decides.
        return !session || int32_t(session->GetNetTime() - m_uiCountdownEndTime) >= 0;
    }
    // Until the handshake has agreed a time nobody starts; with no handshake the host's
    // start is the start signal.
    return m_pOnlineManager->IsHost() && !m_pOnlineManager->GetStartHandshake();
}

bool CRaceOnline::GetSecondsToAgreedStart(float& seconds) const
{
    const ONLINE::OnlineSessionBase* session = Session();
    if (!m_bStartTimesSet || !session) return false;
    // The network clock wraps: the signed difference decides.
    seconds = float(int32_t(m_uiCountdownEndTime - session->GetNetTime())) / 1000.0f;
    return true;
}

bool CRaceOnline::IsAgreedStartAwaited() const
{
    return m_pOnlineManager && m_pOnlineManager->GetStartHandshake() && !m_bStartTimesSet &&
           !m_pOnlineManager->IsStartSignalled();
}

void CRaceOnline::SetStartTimes(uint32_t phaseEnd, uint32_t countdownEnd)
{
    m_uiPhaseEndTime = phaseEnd;
    m_uiCountdownEndTime = countdownEnd;
    m_bStartTimesSet = true;
}

void CRaceOnline::SetPausedOnline(bool on)
{
    m_bPaused = on;
    m_bOnlinePaused = on;
    if (m_iPhase != kPhaseRunning) return;
    if (on) {
        m_iPhase = kPhasePaused;
        OnPaused();
        if (m_pOnlineManager) m_pOnlineManager->PauseLocal();
        m_iPhase = kPhaseRunning;
    } else {
        OnResumed();
        if (m_pOnlineManager) m_pOnlineManager->ResumeLocal();
    }
}

void CRaceOnline::CancelEnd()
{
    StopExtraTime();
    m_bEndPending = false;
}

void CRaceOnline::EndForAll()
{
    if (!m_bEndPending) return;
    m_bAllFinished = true;
    m_bEndPending = false;
    ForEachEntrantResults([this](CAbsVehicleResults& results, uint64_t id) {
        results.bFinish = true;
        if (Session() && id != 0 && !Session()->HasPlayer(id)) results.bDisconnected = true;
    });
    Notify(RaceEvent_RaceEnded, 0);
    Notify(RaceEvent_RaceEnded2, 0);
    Notify(RaceEvent_RaceEnded3, 0);
}

void CRaceOnline::EndOpenEntrants(bool retire)
{
    ForEachEntrantResults([retire](CAbsVehicleResults& results, uint64_t) {
        if (results.bFinish) return;
        results.bFinish = true;
        if (retire) results.bDisconnected = true;
    });
}

void CRaceOnline::CloseForMatchEnd()
{
    EndNow([this](uint64_t id) {
        ONLINE::OnlineSessionBase* session = Session(); // null once the race let go of a closing session
        return session && id != 0 && !session->HasPlayer(id);
    });
}

void CRaceOnline::EndNow(const std::function<bool(uint64_t)>& retired)
{
    if (m_bAllFinished) return;
    StopExtraTime();
    m_bEndPending = false;
    m_bFinishAll = m_bFinishLocal = false;
    ForEachEntrantResults([&retired](CAbsVehicleResults& results, uint64_t id) {
        if (results.bFinish) return;
        results.bFinish = true;
        if (retired(id)) results.bDisconnected = true;
    });
    m_bAllFinished = true;
    Notify(RaceEvent_RaceEnded, 0);
    Notify(RaceEvent_RaceEnded2, 0);
    Notify(RaceEvent_RaceEnded3, 0);
}

void CRaceOnline::EndForLostSession()
{
    // A race whose results were all in is over: the match closing after it loses nothing.
    if (m_bSessionLost || m_bAllFinished) return;
    m_bSessionLost = true;
    // Nobody else's result can come any more: every other entrant is out of this race.
    const NetRaceParticipant* local = m_pOnlineManager ? m_pOnlineManager->GetParticipant(m_pOnlineManager->GetLocalIndex()) : nullptr;
    const uint64_t own = local ? local->key.id : 0;
    EndNow([own](uint64_t id) { return id != own; });
}

void CRaceOnline::RequestFinishAll()
{
    m_bAllFinished = false;
    m_bFinishAll = true;
}

void CRaceOnline::StartRacing()
{
    if (m_pOnlineManager) m_pOnlineManager->ResyncPrediction();
    ChangeRaceState(kGameState);
}
