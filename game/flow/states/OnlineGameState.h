// The state an online race's flow sits in while the race runs: the pause, rewind and wreck
// as in an offline race, but no finish-line scene. Once the race's results are in, the
// race's end scene plays on for its length ("EndSceneLengthMillis", 3000 by default) and
// then the race is over for the flow: "FINISHED" is fired on the first update after more
// than that time has passed.
#pragma once
#include <cstdint>

#include "game/flow/states/GameState.h"

inline constexpr ZUN::TypeDescriptor kOnlineGameStateTypeDescriptor{"OnlineGameState", &kDefaultStateTypeDescriptor};

class OnlineGameState : public GameState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOnlineGameStateTypeDescriptor;
    static constexpr uint32_t kDefaultEndSceneMillis = 3000;
    // Microseconds of a steady clock; tests give their own.
    using Clock = uint64_t (*)();

    OnlineGameState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "EndSceneLengthMillis".
    void SetEndSceneLengthMillis(int32_t millis) { m_uiEndSceneMicros = uint32_t(millis < 0 ? 0 : millis) * 1000u; }
    uint32_t GetEndSceneLengthMicros() const { return m_uiEndSceneMicros; }
    void SetClock(Clock clock) { m_clock = clock ? clock : &SteadyMicros; }
    bool IsFinishPending() const { return m_bFinishPending; }

    // Race macro controller 0 (results in) starts the end scene's wait; 1 (the finish to
    // show) is ignored online; the pause request pauses unless an online race is over; the
    // rest as in an offline race.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

protected:
    void OnUpdate() override;

private:
    static uint64_t SteadyMicros();

    Clock m_clock = &SteadyMicros;
    uint32_t m_uiEndSceneMicros = kDefaultEndSceneMillis * 1000u;
    uint64_t m_uiFinishStart = 0;
    bool m_bFinishPending = false;
};
