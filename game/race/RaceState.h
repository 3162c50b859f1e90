// A state of the race state machine: an element with its own list of per-state elements,
// which it enters, steps and leaves with itself. A record of the plain state class makes a
// state that only runs its elements.
#pragma once
#include <cstdint>

#include "game/race/RaceElementManager.h"

// The state's type as the race reports it (race event 232, current state type).
enum EOldRaceState : int32_t {
    ERaceState_NotValid = 0,
    ERaceState_BeforeSemaphore = 1,
    ERaceState_SemaphoreCounting = 2,
    ERaceState_RaceStarted = 3,
    ERaceState_RaceFinished = 4,
    ERaceState_WaitingRemotePlayers = 5,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(EOldRaceState);

class RaceState : public RaceElement {
public:
    struct Config : RaceElement::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;

        EOldRaceState m_oldState = ERaceState_NotValid;
        ZUN::CGrowableArray<RaceElement::Config*> Element;
        ZUN_METADATA_DECLARE(Config);
    };

    // A state still holding its race is shut down first.
    ~RaceState() override;

    void Init(const RaceElement::Config* config, CAbsRace* race) override;
    void SetConfig(const RaceElement::Config* config) override;
    void Shutdown(CAbsRace* race) override;
    void Enter(const RaceTransitionContext& context) override { m_elements.EnterAll(context); }
    void PrePhysicsUpdate(const RaceStepContext& context) override { m_elements.PrePhysicsUpdateAll(context); }
    void Update(float dt) override { m_elements.UpdateAll(dt); }
    void Exit(const RaceTransitionContext& context) override { m_elements.ExitAll(context); }

    // The configured type, 0 without a configuration (or with one of another class).
    EOldRaceState GetStateType() const;
    const RaceElementManager& GetElements() const { return m_elements; }

protected:
    RaceElementManager m_elements;

private:
    // The configuration as a state's, cast once for the configuration it was cast from:
    // the race asks the current state's type many times a step. Forgotten whenever the
    // state takes or lets go of a configuration, so that a new one at a freed one's address
    // is cast again.
    void ForgetCast()
    {
        m_pCastFrom = nullptr;
        m_pOwnConfig = nullptr;
    }
    mutable const RaceElement::Config* m_pCastFrom = nullptr;
    mutable const Config* m_pOwnConfig = nullptr;
};
