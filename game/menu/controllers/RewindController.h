// The in-race rewind page's controller: its buttons and held inputs name its actions, and
// each becomes an event the controller sends itself; leaving sends "BACK_TO_GAME" before
// the menu flow hears "BACK".
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "libs/genericlib/MetadataRegistration.h"

class RewindController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRewindControllerType;

    RewindController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                     CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The actions, in the order of the class's action table.
    // Allows leaving; once the rewind has started, the start no longer waits.
    void EnableExit();
    void Exit();
    void Pause();
    void ChangeCam();
    // Carry the scrub strength (0-127) of the function key and the device's trigger.
    void Backward();
    void Forward();

    bool IsExitEnabled() const { return m_bExitEnabled; }
    bool IsStartPending() const { return m_bStartPending; }
    bool IsRewindStarted() const { return m_bRewindStarted; }
    // What the page's event handling records of the rewind's progress.
    void SetStartPending(bool pending) { m_bStartPending = pending; }
    void SetRewindStarted(bool started) { m_bRewindStarted = started; }

    ZUN_METADATA_DECLARE(RewindController);

private:
    bool m_bExitEnabled = false;
    bool m_bStartPending = false;
    bool m_bRewindStarted = false;
};
