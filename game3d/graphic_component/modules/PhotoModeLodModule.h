// Full detail everywhere while the photo-mode camera is active: the race world's
// level-of-detail models return to selection by distance for any other named camera.
#pragma once
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/ObjectId.h"

namespace ZUN {
class CGameWorld;
}

namespace GraphicModule {

class PhotoModeLodModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::PhotoModeLodModule");
    static constexpr uint64_t kPhotoModeCamera = ZUN::Hash64("PhotoModeCamera");

    class CameraListener : public cameralib::CXR_CameraMng::Listener {
    public:
        explicit CameraListener(PhotoModeLodModule* module) : m_pModule(module) {}
        void OnCameraChanged(const cameralib::CXR_CameraMng::CameraChange& change) override;

    private:
        PhotoModeLodModule* m_pModule;
    };

    PhotoModeLodModule() : m_listener(this) {}
    ~PhotoModeLodModule() override { m_listener.Subscribe(nullptr); }
    bool IsReady() const override { return m_pWorld != nullptr; }
    uint64_t GetClassId() const override { return kClassId; }
    void Update(float, float) override {}

    void SetWorld(ZUN::CGameWorld* world) { m_pWorld = world; }
    // Listens to the race's camera manager (null stops listening).
    void AttachToCameraManager(cameralib::CXR_CameraMng* manager) { m_listener.Subscribe(manager); }
    bool IsListening() const { return m_listener.IsSubscribed(); }
    // The camera named by the id became active; the null id changes nothing.
    void OnCameraNamed(const ZUN::CObjectId& name);

private:
    ZUN::CGameWorld* m_pWorld = nullptr;
    CameraListener m_listener;
};

} // namespace GraphicModule
