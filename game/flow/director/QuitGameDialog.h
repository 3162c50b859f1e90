// The director's quit question: it floats over whatever state is active ("QGE"), pauses a
// running race while it is open, and posts the player's answer to the director, whose
// transitions set or clear the quit flag.
#pragma once
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/YesNoCancelDialog.h"
#include "game/flow/director/XR_GDController.h"

class IGameFlowHost;

// Set while the quit question is open (the window's close prompt asks no second one).
extern bool QuitDialogOpen;

class QuitGameDialog : public YesNoCancelDialog {
public:
    // The host is the application a "YES" asks to quit (the published one when none is given).
    // The question takes every pad and the keyboard, wherever it opens.
    explicit QuitGameDialog(IGameFlowHost* host = nullptr) : m_pHost(host) { m_uiPostOption = DialogManager::kEveryPadOption; }
    const char* GetName() const override { return "QuitDialog"; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
    void OnExit() override;
    // The answers' actions, as the transition is taken.
    void OnTransition(const char* eventName, bool flag, CFSMState* target) override;

private:
    bool m_bRaceWasPaused = false;
    IGameFlowHost* m_pHost;
};

// Inside the quit dialog: on "NO" it returns to the state that was active when the question
// opened, without entering it again.
class CBackTracer : public CXR_GDController::CProceed {
public:
    const char* GetName() const override { return "QuitDialogBackTracer"; }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override;
};
