// Levels of detail chosen by the active camera: while a listed camera is active its level is
// forced on the component's models (the menus and the photo mode show the best level
// whatever the distance); any other camera gives the choice back to the input.
#pragma once
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/ObjectId.h"

namespace GCLib {

class GraphicComponentInterface;

class CameraBasedLodBehaviour : public LodSelectionBehaviour {
public:
    static constexpr uint32_t kClassId = 0x7572536Au;
    // A camera's level that forces nothing.
    static constexpr int32_t kNoLevel = -1;

    // Hears the camera manager: a new camera is applied to the behaviour, a new target gives
    // the graphic component of the vehicle the cameras now follow.
    class CameraListener : public cameralib::CXR_CameraMng::Listener {
    public:
        explicit CameraListener(CameraBasedLodBehaviour* behaviour) : m_pBehaviour(behaviour) {}
        void OnCameraChanged(const cameralib::CXR_CameraMng::CameraChange& change) override;
        void OnTargetChanged(const cameralib::CXR_CameraMng::TargetChange& change) override;
        GraphicComponentInterface* GetTargetComponent() const { return m_pTargetComponent; }

    private:
        CameraBasedLodBehaviour* m_pBehaviour;
        GraphicComponentInterface* m_pTargetComponent = nullptr;
    };

    // "Menu" and "PhotoModeCamera" force level 0.
    CameraBasedLodBehaviour();
    ~CameraBasedLodBehaviour() override;

    uint32_t GetClassId() const override { return kClassId; }

    // Updates the camera's level or lists the camera.
    void SetCameraLod(const ZUN::CObjectId& cameraId, int32_t level);
    // The camera's level, kNoLevel when it is not listed.
    int32_t GetCameraLod(const ZUN::CObjectId& cameraId) const;
    size_t GetCameraCount() const { return m_cameraLods.size(); }

    // Listens to the manager (null: to none) and applies its current camera.
    void SetCameraManager(cameralib::CXR_CameraMng* manager);
    cameralib::CXR_CameraMng* GetCameraManager() const { return m_pCameraManager; }
    // The first named camera of the chain decides; a chain without a name changes nothing.
    void ApplyCamera(cameralib::CXR_Camera* camera);
    // The graphics of the vehicle the cameras follow; null until a race target was selected.
    GraphicComponentInterface* GetTargetComponent() const { return m_listener.GetTargetComponent(); }

    // Told after each camera change was applied, with the deciding camera's id.
    virtual void OnCameraLodApplied(const ZUN::CObjectId& cameraId) {}
    // The camera that decided last; empty before the first.
    const ZUN::CObjectId& GetActiveCamera() const { return m_oActiveCamera; }
    // Whether the camera that decided last is listed (its level stands over the input's).
    bool IsActiveCameraListed() const { return GetCameraLod(m_oActiveCamera) != kNoLevel; }

private:
    ZUN::CObjectId m_oActiveCamera;
    std::vector<std::pair<ZUN::CObjectId, int32_t>> m_cameraLods;
    CameraListener m_listener;
    cameralib::CXR_CameraMng* m_pCameraManager = nullptr;
};

} // namespace GCLib
