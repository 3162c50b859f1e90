// The race state machine: the states and global elements of one race configuration. The
// global elements stay entered for the whole race; the states decide the transitions
// (through the race) and the machine carries them out, at once.
#pragma once
#include <cstdint>

#include "game/race/RaceState.h"
#include "libs/gamelib/RaceType.h"


class RaceFsm : public RaceFlow {
public:
    struct Config {
        virtual ~Config() = default;
        ZUN::CObjectId InitialState;
        ERaceType RaceType_Old = EStandard;
        ZUN::CGrowableArray<RaceState::Config*> State;
        ZUN::CGrowableArray<RaceElement::Config*> Element;
        ZUN_METADATA_DECLARE(Config);
    };

    RaceFsm() = default;
    RaceFsm(const RaceFsm&) = delete;
    RaceFsm& operator=(const RaceFsm&) = delete;
    ~RaceFsm() override = default;

    // Builds the states and the global elements and enters the elements; no state yet.
    void Init(const Config* config, CAbsRace* race);
    // Leaves the current state and enters the one at index (-1: none); the current index
    // itself changes nothing.
    void ChangeState(int index);
    RaceState* GetCurrentState() const;
    RaceState* FindState(const ZUN::CObjectId& id) const;
    int GetCurrentIndex() const { return m_iCurrent; }
    size_t GetStateCount() const { return m_states.Count(); }
    const RaceElementManager& GetGlobalElements() const { return m_elements; }
    const Config* GetConfig() const { return m_pConfig; }

    void Restart() override;
    void ChangeStateById(const ZUN::CObjectId& id) override;
    void ChangeStateByType(int type) override;
    int GetCurrentStateType() const override;
    AbsSemaphoreRaceState* GetSemaphoreState() const override { return m_pSemaphore; }
    uint64_t GetCurrentStateId() const override;
    // Id 0 (no state) keeps the current one.
    bool RestoreStateById(uint64_t id) override;
    bool GetCountdownMoment(float& remaining, int& step, uint32_t& clockSeconds) const override;
    bool RestoreCountdownMoment(float remaining, int step, uint32_t clockSeconds) override;
    void PrePhysicsUpdate(const RaceStepContext& context) override;
    void Update(float dt) override;
    void Shutdown(CAbsRace* race) override;

private:
    int m_iCurrent = -1;
    const Config* m_pConfig = nullptr;
    ZUN::CGrowableArray<RaceState*> m_states;
    RaceElementManager m_elements;
    AbsSemaphoreRaceState* m_pSemaphore = nullptr;
};
