// The race's bike tricks and the trick session of one jump: while the trick button is held
// the rider's button sequences are matched against every trick; the best completed one is
// committed and performed for its animation's length, and listeners hear of each session's
// start, every performed trick, each animation's end and the landing.
#pragma once
#include <cstdint>

#include "game/input/AutomaContainer.h"
#include "game/input/ImpulsiveInputItem.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/Publisher.h"

class CAbsRace;
class Trick;

class TrickContainer : public Input::AutomaContainer {
public:
    using SessionList = ZUN::CGrowableArray<Trick*>;

    // The button that arms trick input: held, the pad's controls are read as trick inputs.
    class TrickControlButton : public Input::ImpulsiveInputItem {
    public:
        const uint64_t* GetClassId() const override;
        void OnPress(InputItemEvent* event) override;
        void OnRelease(InputItemEvent* event) override;
        void SetContainer(TrickContainer* container) { m_pContainer = container; }
        ZUN_METADATA_DECLARE(TrickControlButton);

    private:
        TrickContainer* m_pContainer = nullptr;
    };

    struct PointConfig {
        int32_t RepetionDifficultyDecrease = 1;
        int32_t TrickFallPerformanceDecrease = 4;
        int32_t VarietyTrickPoints = 3;
        int32_t ComboLengthPoints = 2;
        ZUN_METADATA_DECLARE(PointConfig);
    };

    // Degrees.
    struct JumpConditions {
        float JumpMinPitchDeg = 50.0f;
        float FallMaxPitchDeg = 40.0f;
        float JumpMaxRollDeg = 35.0f;
        float FallMinRollDeg = 45.0f;
        ZUN_METADATA_DECLARE(JumpConditions);
    };

    // The session list is valid only during the call.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnSessionStarted() {}
        virtual void OnTrickPerformed(const SessionList&) {}
        virtual void OnTrickAnimationEnded(const SessionList&) {}
        virtual void OnSessionEnded(const SessionList&) {}
    };

    TrickContainer();

    // After loading: the sequence clock and buttons (base), the race whose input mode the
    // control button switches, and every trick's owner.
    void Bind(CAbsRace* race);
    void StartSession();
    void CommitCandidate();
    void EndSession();
    // Once per simulation step, in place of the base's Process.
    void Update(InputProcessContext* context);
    void OnButtonDown();
    void OnButtonUp();
    // A trick whose sequence completed: the longest completed sequence of an attempt wins,
    // of equally long ones the first.
    void OfferCandidate(Trick* trick);

    Publisher<Listener>& GetListeners() { return m_listeners; }
    Trick* GetCandidate() const { return m_pCandidate; }
    // The trick whose animation is running, or null (also polled by the highlights).
    Trick* GetPerformingTrick() const { return m_pPerforming; }
    const SessionList& GetSessionList() const { return m_session; }
    float GetSessionTimer() const { return m_fSessionTimer; }
    CAbsRace* GetRace() const { return m_pRace; }

    bool m_bTrickSessionActive = false;
    bool m_bTrickButtonDown = false;
    TrickControlButton ControlButton; // the data's "TrickControlButton"
    float TrickDuration = 1.0f;       // seconds before a commit by time; 0 or less: never
    PointConfig Points;               // the data's "PointConfig"
    JumpConditions Jump;              // the data's "JumpConditions"

    ZUN_METADATA_DECLARE(TrickContainer);

private:
    void SetInputMode(int mode);

    PublisherHelper<Listener> m_listeners{8};
    Trick* m_pCandidate = nullptr;
    Trick* m_pPerforming = nullptr;
    SessionList m_session;
    CAbsRace* m_pRace = nullptr;
    float m_fSessionTimer = 0.0f;
};
