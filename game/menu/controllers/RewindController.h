// The in-race rewind page's controller: while it is open the race runs backwards or
// forwards along its recorded states at the speed the player steers, and leaving hands the
// car back at the moment reached. Its buttons and held inputs name its actions, and each
// becomes an event the controller sends itself; leaving sends "BACK_TO_GAME" before the
// menu flow hears "BACK". It drives the running race's rewind module; without one (outside
// a race) it only shows zeros.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class IRewindModule;
class IRewindPageHost;
namespace Input {
class InputItemContainer;
}

class RewindController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRewindControllerType;

    // The speed the rewind opens with and the ramps it eases at, unless the game
    // configuration's "Rewind" block gives its own.
    static constexpr float kStartSpeed = 0.5f;
    static constexpr float kSteeringRamp = 0.05f;
    static constexpr float kPauseRamp = 0.5f;
    static constexpr float kStartRamp = 0.1f;
    static constexpr float kExitRamp = 0.1f;
    // Within this share of either end of the recording the rewind stops by itself.
    static constexpr float kEndMargin = 0.02f;

    RewindController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                     CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The rewind starts running backwards at the start speed.
    void OnActivate() override;
    // Unless leaving: the rewind brakes at either end of the recording, the input items run
    // the page's actions; then the position is read again.
    void Update(float dt) override;
    // "BACKWARD"/"FORWARD" steer (the value is the scrub strength, 127 the full speed) away
    // from the end they would run into; "CHANGE_CAMERA" moves the cameras on; "PAUSE"
    // brakes; "BACK_TO_GAME" leaves: the rewind eases back to the normal speed and the race
    // comes out of it. Everything is ignored once leaving.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The actions, in the order of the class's action table.
    // Allows leaving; once the rewind has started, the start no longer waits.
    void EnableExit();
    // Leaves the rewind ("BACK_TO_GAME", then "BACK") once the exit is enabled; nothing before.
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

    // The position in the recording, 0 to 1 (0 without a module or recording).
    float GetPercentage() const { return m_fPercentage; }
    // The speed last asked for (below 0 backwards).
    float GetSpeed() const { return m_fSpeed; }
    bool IsExiting() const { return m_bExiting; }

    ZUN_METADATA_DECLARE(RewindController);

private:
    void ReadPercentage();

    IRewindModule* m_pRewind = nullptr;
    IRewindPageHost* m_pHost = nullptr;
    Input::InputItemContainer* m_pInputItems = nullptr;
    bool m_bExiting = false;
    float m_fPercentage = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fStartSpeed = kStartSpeed;
    float m_fSteeringRamp = kSteeringRamp;
    float m_fPauseRamp = kPauseRamp;
    float m_fStartRamp = kStartRamp;
    float m_fExitRamp = kExitRamp;
    bool m_bExitEnabled = false;
    bool m_bStartPending = false;
    bool m_bRewindStarted = false;
    // "Controller": the page's bar reads the controller's values through it while the page
    // lives.
    FrontEnd::PublishedNames m_published;
};
