// The replay page's controller: the overlay shown while the race's replay plays back. It
// drives play and pause, slow and fast playback backwards and forwards, skips, camera changes
// and the way out to photo mode or back, and fades its interface out when the player does
// nothing. The page's buttons and held inputs name its actions ("PlayPause", "Backward" ...),
// and each action becomes an event the controller sends itself, so that one event handling
// serves buttons and inputs alike. Any action restarts the page's running time (the
// interface timer) and refreshes it. Without a replay module (outside a race) the page keeps
// its own values only.
#pragma once
#include <cstdint>

#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"

class IReplayModule;
class IReplayPageHost;
namespace Input {
class InputItemContainer;
}

class ReplayController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kReplayControllerType;

    // "Status" values.
    enum EStatus : int32_t {
        kPaused = 0,
        kPlaying = 1,
        kPlayingBackward = 2,
        kPlayingForward = 3,
        kSkippingBackward = 4,
        kSkippingForward = 5,
    };
    // Seconds a skip press jumps; presses within the skip delay add up.
    static constexpr uint32_t kSkipSeconds = 30;
    // The interface is whole for this long without input, fades over the next second and
    // is then hidden.
    static constexpr double kFadeAfter = 2.0;
    static constexpr double kHideAfter = 3.0;

    ReplayController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                     CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The camera information is read and the race music plays.
    void OnActivate() override;
    // Unless leaving: the input items run the page's actions, a pending skip jumps once its
    // delay has passed, and the interface fades; then the playback position is read.
    void Update(float dt) override;
    // The events of the page's actions, and "UPDATE_CAMERA_INFO", "RESET_TIMER". While an
    // action is being taken, the running time starts again and the page is read again; so
    // it is when the status changes. Everything is ignored once leaving.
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

    float GetRunningTime() const { return float(m_dRunningTime); }
    int32_t GetStatus() const { return m_iStatus; }
    bool IsPlaying() const { return m_bIsPlaying; }
    float GetPercentage() const { return m_fPercentage; }
    int32_t GetInterfaceAlpha() const { return m_iInterfaceAlpha; }
    bool IsInterfaceVisible() const { return m_bInterfaceVisible; }
    bool IsExiting() const { return m_bExiting; }
    int32_t GetSkipCount() const { return m_iSkipCount; }
    const ZUN::CObjectId& GetCameraName() const { return m_oCameraName; }

    ZUN_METADATA_DECLARE(ReplayController);

private:
    void Take(const char* event, const ZUN::GVariant& value = ZUN::GVariant());
    // The module plays or pauses as the page last left it, and the status follows.
    void RestorePlayStatus();
    void RefreshCameraInfo();
    void UpdateInterfaceFade(float dt);

    IReplayModule* m_pReplay = nullptr;
    IReplayPageHost* m_pHost = nullptr;
    Input::InputItemContainer* m_pInputItems = nullptr;
    int32_t m_iStatus = kPlaying;
    bool m_bIsPlaying = true;
    bool m_bIsReplay = true;
    float m_fPercentage = 0.0f;
    int32_t m_iSkipCount = 0;
    float m_fSkipTimer = 0.0f;
    float m_fSkipDelay = 1.0f;
    int32_t m_iInterfaceAlpha = 255;
    bool m_bInterfaceVisible = true;
    bool m_bExiting = false;
    ZUN::CObjectId m_oCameraName;
    // Set by every action: the running time starts again.
    bool m_bActionTaken = false;
    double m_dRunningTime = 0.0;
    // "Controller": the page's bar reads the controller's values through it while the page
    // lives.
    FrontEnd::PublishedNames m_published;
};
