// The replay page's controller: the page's buttons and held inputs name its actions
// ("PlayPause", "Backward" ...), and each action becomes an event the controller sends
// itself, so that one event handling serves buttons and inputs alike. Any action restarts
// the page's running time and refreshes it.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "libs/genericlib/MetadataRegistration.h"

class ReplayController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kReplayControllerType;

    ReplayController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                     CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void Update(float dt) override { m_fRunningTime += dt; }
    // While an action is being taken, the running time starts again and the page is read
    // again.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The actions, in the order of the class's action table.
    void Exit();
    void PlayPause();
    void PhotoMode();
    void SaveReplay();
    void ChangeCam();
    void CameraOpt();
    // Carry the scrub strength (0-127) of the function key and the device's trigger.
    void Backward();
    void Forward();
    void SkipBW();
    void SkipFW();
    void ResetPlayStatus();

    float GetRunningTime() const { return m_fRunningTime; }

    ZUN_METADATA_DECLARE(ReplayController);

private:
    void Take(const char* event, const ZUN::GVariant& value = ZUN::GVariant());

    bool m_bActionTaken = false;
    float m_fRunningTime = 0.0f;
};
