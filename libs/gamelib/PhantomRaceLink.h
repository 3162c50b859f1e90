// Ties a ghost manager to the race it runs in: the race's life-cycle notifications drive the
// manager's hooks, and the manager reads the race's clock and fixed-step length through it.
// The race's markers carry no track distance, so ghosts count from the track's start.
#pragma once
#include "game/phantom/PhantomManager.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Publisher.h"

class CAbsRace;

class PhantomRaceLink : public RaceLifeCycleEventsObserver, public PhantomManager::RaceSource {
public:
    explicit PhantomRaceLink(PhantomManager& manager) : m_manager(manager) {}
    PhantomRaceLink(const PhantomRaceLink&) = delete;
    PhantomRaceLink& operator=(const PhantomRaceLink&) = delete;

    // Follows the race (null: none), leaving the one followed before.
    void Attach(CAbsRace* race);
    CAbsRace* GetRace() const { return m_pRace; }

    float GetRaceClock() const override;
    float GetStepLength() const override;

    void OnCountdownStarted() override {}
    void OnRaceBegin() override { m_manager.OnRaceBegin(); }
    void OnRaceStep() override { m_manager.OnFixedStep(); }
    void OnRaceFrame() override { m_manager.OnFrame(); }
    void OnRaceFinished() override { m_manager.OnRaceFinished(); }
    void OnRaceRestart() override { m_manager.OnRestart(false); }
    // The race goes: the manager lets its ghosts go and the link forgets the race.
    void OnRaceDestroyed() override;

private:
    PhantomManager& m_manager;
    CAbsRace* m_pRace = nullptr;
    SubscriberHelper<RaceLifeCycleEventsObserver> m_link{this};
};
