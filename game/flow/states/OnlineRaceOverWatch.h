// What the online race's page states share: while the state is current it listens to the
// race macro controller, and once the race is over (already when the state is entered, or
// when the controller says the results are in) the controller's race-over handling runs
// and the state fires "FINISHED".
#pragma once
#include "libs/genericlib/IObject.h"

class CMacroController;
class RaceMacroController;
class State;

class OnlineRaceOverWatch : public IObject {
public:
    explicit OnlineRaceOverWatch(State& state) : m_state(state) {}
    ~OnlineRaceOverWatch() override { Stop(); }
    OnlineRaceOverWatch(const OnlineRaceOverWatch&) = delete;
    OnlineRaceOverWatch& operator=(const OnlineRaceOverWatch&) = delete;

    // Entry: the controller is resolved from the owner; a race already over finishes at
    // once; then the controller is listened to.
    void Start(CMacroController* owner);
    // Exit: the controller is no longer listened to.
    void Stop();
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    RaceMacroController* GetRaceController() const { return m_pRace; }
    bool IsListening() const { return m_pHeard != nullptr; }

private:
    void Finish();

    State& m_state;
    RaceMacroController* m_pRace = nullptr;
    RaceMacroController* m_pHeard = nullptr;
};
