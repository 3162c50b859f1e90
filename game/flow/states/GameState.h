// The state an offline race's flow sits in while the race runs: it hears the player's pause
// and rewind requests from the race controller and the finish and the wreck from the race
// macro controller, and turns them into the labels of the pause menu, the rewind page, the
// wreck sequence and the finish-line scene.
#pragma once
#include "fsm/DefaultState.h"
#include "libs/genericlib/IObject.h"

class RaceMacroController;
class RaceController;

inline constexpr ZUN::TypeDescriptor kGameStateTypeDescriptor{"GameState", &kDefaultStateTypeDescriptor};

class GameState : public DefaultState, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kGameStateTypeDescriptor;
    GameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~GameState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Race macro controller 1 fires "GOTO_FINISH_LINE", 2 starts the wreck sequence, 3
    // "GOTO_WRECK"; the race
    // controller's pause request (216) pauses the race and fires "GOTO_PAUSE" unless the
    // race is over or already paused; its rewind request (217) begins the rewind and fires
    // "GOTO_REWIND" for an offline race. Everything else is ignored.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    RaceMacroController* GetRaceController() const { return m_pRace; }

protected:
    // Listens to both controllers while the state is current.
    void OnEnter() override;
    void OnExit() override;
    // The HUD hidden for the count-down comes back at the first frame the race world draws.
    void OnUpdate() override;

private:
    void StopListening();

    RaceMacroController* m_pRace = nullptr;
    RaceMacroController* m_pHeardRace = nullptr;
    RaceController* m_pHeardController = nullptr;
};
