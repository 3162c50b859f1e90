// The race of an online match: its clock follows the session's, pausing never stops the
// match, remote participants are never timed, finished or given laps here, and the start
// and the end are decided with the other machines through its online manager.
#pragma once
#include <cstdint>
#include <functional>

#include "libs/gamelib/Race.h"

class CAbsVehicleResults;
class NetRaceMng;
namespace NET {
class MessageDispatcher;
}
namespace ONLINE {
class OnlineSessionBase;
}

class CRaceOnline : public CRace {
public:
    // Clears the process-wide online paused state.
    CRaceOnline();
    // The online manager first, then the race.
    ~CRaceOnline() override;

    // The session and dispatcher the online manager uses (null session: no sends). Given
    // after Init, the manager takes the session and keeps the dispatcher it was made with.
    void SetOnlineSession(ONLINE::OnlineSessionBase* session, NET::MessageDispatcher* dispatcher);
    bool Init(CAbsRaceSettings* settings) override;
    // The online manager for this race, the race observing it. Without a session handed
    // over, it takes the current session of the game's online manager (none: no sends).
    void CreateOnlineManager();
    NetRaceMng* GetOnlineManager() const { return m_pOnlineManager; }
    // The session the race follows: its online manager's while it has one (gone once the
    // session closed), else the one handed over.
    ONLINE::OnlineSessionBase* Session() const;
    // The online manager's participant records.
    int GetOnlineParticipantCount() const override;
    const OnlineParticipantRecord* GetOnlineParticipant(int index) override;

    // Always a restart; then the online manager starts with the settings.
    void Start(int restart) override;
    // Kind 1: the local player goes away / comes back (the manager tells the others); kind
    // 2: the world's updates stop (and an online quick race is marked paused). No race
    // event 218 or 219; a request equal to the process-wide state does nothing.
    void SetPaused(bool on, int reason) override;
    // Back to the start without race event 245.
    void RestartRun();

    int OnObjectEvent(IObject* sender, int code, uintptr_t data) override;
    float AdjustTimeStep(float dt) override;
    // The frame update begins with the online pre-update (the local car's states go out,
    // the host's final table finishes the cars).
    void Update(int a, float dt, float simulated) override;
    // After each step's vehicle work, before the race clock moves, the step goes to the
    // online manager (the synchroniser's after-step work, the phantoms).
    void VehiclesPostPhysicsStep(float cycle) override;
    void OnlinePreUpdate(float dt);
    bool ForcePause() override;
    bool IsPauseAllowed() const override;
    bool IsPaused() const override { return m_iPhase != kPhaseRunning; }
    void BeginRace() override;
    // A local car's finish as a race's, but it never makes the race all finished.
    bool CheckVehicleFinished(VData* v) override;
    void EndRace(int mode) override;
    void ResetPhaseFlags() override;
    void FinishVehicleByIndex(int index) override;
    bool CheckAllFinished() override { return false; }
    bool MayEndWhenAllFinished() const override { return false; }
    void OnLapPassed(VData* v, int lap) override;
    // A remote participant's times come from its own machine only.
    void UpdateVehicleTime(VData* v, float dt) override;
    void StorePartialTime(VData* v, int index) override;
    int HandleVehicleEvent(VData* v, int code, uintptr_t data) override;
    // The count-down's end agreed by the start handshake has come on the session's network
    // clock, or the host's start signal has arrived (a machine that heard the agreed time too
    // late follows the host). Without a handshake the host decides the start at once.
    bool IsStartTimeReached() const override;
    // The start handshake's agreed times on the session's network clock (ms): the end of
    // the count-down's first step and the count-down's end, at which the race starts.
    void SetStartTimes(uint32_t phaseEnd, uint32_t countdownEnd);
    bool HasStartTimes() const { return m_bStartTimesSet; }
    // The seconds to the agreed count-down end on the session's network clock.
    bool GetSecondsToAgreedStart(float& seconds) const override;
    // A handshake is under way and has agreed no time yet (nor has the host's start come).
    bool IsAgreedStartAwaited() const override;
    uint32_t GetPhaseEndTime() const { return m_uiPhaseEndTime; }
    uint32_t GetCountdownEndTime() const { return m_uiCountdownEndTime; }

    void ResetStepCount() { m_iStepCount = 0; }
    void SetPausedOnline(bool on);
    // The session's clock in seconds; returns the change since the last reading.
    float ReadOnlineClock();
    void SetSessionCounters(int value, int a)
    {
        m_iAllowedSteps = value;
        m_iStepInfo = a;
    }
    void CancelEnd();
    void EndForAll();
    // The match closes under the race: every entrant (a car here or a player raced as a
    // phantom) that has not finished is marked ended (and, with `retire`, retired). Nothing
    // else changes.
    void EndOpenEntrants(bool retire);
    // The match closes while the race still runs: the open entrants end, those whose player
    // has left the match retired, and the race ends (race events 200, 246, 247). A finisher
    // keeps his result; a race already over is left alone.
    void CloseForMatchEnd();
    // The match is lost under the race (its host gone, this machine out of it, the session
    // closed): a race not over ends at once, in the count-down or racing, every open entrant
    // ended and the others retired; its results are this machine's only and are written
    // nowhere.
    void EndForLostSession();
    bool WasSessionLost() const { return m_bSessionLost; }
    // The race has begun since its last start (it stays so once over, and while paused).
    bool HasBegun() const { return m_bBegun; }
    // The next online pre-updates finish every vehicle.
    void RequestFinishAll();
    void RequestFinishLocal() { m_bFinishLocal = true; }
    // The prediction re-synchronised, then the state "Game".
    void StartRacing();

    // The local player is away from the match (his car takes no part meanwhile).
    void SetLocalAway(bool away) { m_bLocalAway = away; }
    bool IsLocalAway() const { return m_bLocalAway; }

    static bool IsOnlinePausedProcessWide();
    bool IsOnlinePaused() const { return m_bOnlinePaused; }
    int GetPauseKind() const { return m_iPauseKind; }
    // What the race asks of its world while paused: 0 stops its per-frame update, 3 runs it.
    uint32_t GetWorldUpdateFlags() const { return m_uiWorldUpdateFlags; }
    float GetOnlineClock() const { return m_fOnlineClock; }
    bool IsFinishAllPending() const { return m_bFinishAll; }

private:
    // The results of every entrant: the race's cars (with their player's id, 0 without),
    // then the players raced here as phantoms only.
    void ForEachEntrantResults(const std::function<void(CAbsVehicleResults&, uint64_t)>& f);
    // Ends the race at once unless it is over: every open entrant ended, those `retired`
    // names retired, race events 200, 246 and 247.
    void EndNow(const std::function<bool(uint64_t)>& retired);

    NetRaceMng* m_pOnlineManager = nullptr;
    ONLINE::OnlineSessionBase* m_pSession = nullptr;
    NET::MessageDispatcher* m_pDispatcher = nullptr;
    int m_iAllowedSteps = 0;
    int m_iStepInfo = 0;
    float m_fOnlineClock = 0.0f;
    bool m_bFinishAll = false;
    bool m_bSessionLost = false;
    bool m_bBegun = false;
    bool m_bFinishLocal = false;
    bool m_bOnlinePaused = false;
    bool m_bLocalAway = false;
    int m_iPauseKind = 0;
    uint32_t m_uiWorldUpdateFlags = 3;
    uint32_t m_uiPhaseEndTime = 0;
    uint32_t m_uiCountdownEndTime = 0;
    bool m_bStartTimesSet = false;
};
