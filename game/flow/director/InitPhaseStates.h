// The small steps of the start-up flow: the boot-phase announcements (the pre-legals one
// also starts the initial loading), and the states that pass straight on while checking
// for an invitation, switching online error reporting on or running a 3D sequence.
#pragma once
#include "fsm/DefaultState.h"
#include "fsm/ProceedState.h"
#include "libs/genericlib/ObjectId.h"

class CInitPhaseMacroController;

inline constexpr ZUN::TypeDescriptor kInitPhasePreIntroTypeDescriptor{"InitPhasePreIntro",
                                                                      &kDefaultStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kInitPhasePreLegalsTypeDescriptor{"InitPhasePreLegals",
                                                                       &kDefaultStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kInitPhasePostLegalsTypeDescriptor{"InitPhasePostLegals",
                                                                        &kDefaultStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kCheckInviteStateTypeDescriptor{"CheckInviteState", &kDefaultStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kEnableOnlineErrorStateTypeDescriptor{"EnableOnlineErrorState",
                                                                           &kProceedStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kTrigger3dStateTypeDescriptor{"Trigger3dState", &kProceedStateTypeDescriptor};

// Fires "INIT_PHASE_PRE_INTRO" on entry.
class InitPhasePreIntro : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInitPhasePreIntroTypeDescriptor;
    InitPhasePreIntro(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;

private:
    CInitPhaseMacroController* m_pController;
};

// Starts the start-up controller's initial loading, then fires "INIT_PHASE_PRE_LEGALS".
// Without the start-up controller (a flow of another level) only the label is fired.
class InitPhasePreLegals : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInitPhasePreLegalsTypeDescriptor;
    InitPhasePreLegals(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    CInitPhaseMacroController* GetController() const { return m_pController; }

protected:
    void OnEnter() override;

private:
    CInitPhaseMacroController* m_pController;
};

// Fires "INIT_PHASE_POST_LEGALS" on entry.
class InitPhasePostLegals : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInitPhasePostLegalsTypeDescriptor;
    InitPhasePostLegals(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;

private:
    CInitPhaseMacroController* m_pController;
};

// Fires "PROCEED" on entry: an invitation is taken by the invite module when it comes.
class CheckInviteState : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCheckInviteStateTypeDescriptor;
    using DefaultState::DefaultState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

protected:
    void OnEnter() override;
};

// Proceeds as a ProceedState. Switching the online manager's error reporting on joins with
// the online manager.
class EnableOnlineErrorState : public ProceedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kEnableOnlineErrorStateTypeDescriptor;
    using ProceedState::ProceedState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};

// Proceeds as a ProceedState and asks the sequence module to run its "Trigger" on entry.
class Trigger3dState : public ProceedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kTrigger3dStateTypeDescriptor;
    using ProceedState::ProceedState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor property "Trigger": a non-empty text sets the sequence; empty changes nothing.
    void SetTrigger(const char* trigger);
    bool HasTrigger() const { return m_bHasTrigger; }
    const ZUN::CObjectId& GetTrigger() const { return m_oTrigger; }

protected:
    void OnEnter() override;

private:
    ZUN::CObjectId m_oTrigger;
    bool m_bHasTrigger = false;
};
