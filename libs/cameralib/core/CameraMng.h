// The root of a camera tree and the game's door to the library: it owns the frame's
// context, runs the frame, drives the engine camera, hands the after effects to the render
// world and tells its listeners of camera changes, target changes, cuts and flag changes.
#pragma once
#include <atomic>

#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/GlobalSettings.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/cameralib/targets/BaseTargetList.h"
#include "libs/genericlib/Publisher.h"

namespace ZUN {
class CCamera;
}
namespace RenderLib {
class Base3dWorld;
}
namespace curvelib {
template <typename Point>
class AbstractParametricCurve;
}

namespace cameralib {

class SplineParameterSpecializer;

// What the game hands to one frame, built from the view the frame is drawn in.
struct CameraFrameInput {
    // Menu form: one time step for both clocks.
    CameraFrameInput(ZUN::CCamera* viewCamera, RenderLib::Base3dWorld* view, float step);
    CameraFrameInput(ZUN::CCamera* viewCamera, RenderLib::Base3dWorld* view, float realStep, float gameStep,
                     bool reversed);

    ZUN::CCamera* camera = nullptr; // nothing happens without one
    float nearOverride = -1.0f, farOverride = -1.0f;
    float realTimeStep = 0.0f;
    float gameTimeStep = 0.0f;
    float aspectRatio = 16.0f / 9.0f;
    bool gameTimeReversed = false;
    RenderLib::Base3dWorld* world = nullptr;
    ZUN::CInputManager* inputManager = nullptr;
};

class CXR_CameraMng : public CXR_CameraSet {
public:
    struct SXR_Params : CXR_CameraSet::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    struct CameraChange {
        CXR_Camera* from;
        CXR_Camera* to;
    };
    struct TargetChange {
        CameraContext* context;
        CXR_BaseTarget* from;
        CXR_BaseTarget* to;
    };
    struct FlagsChange {
        int from;
        int to;
    };

    class Listener {
    public:
        Listener() : m_subscription(this) {}
        virtual ~Listener() = default;
        virtual void OnCameraChanged(const CameraChange&) {}
        virtual void OnTargetChanged(const TargetChange&) {}
        virtual void OnCut(const void*) {}
        virtual void OnFrameFlagsChanged(const FlagsChange&) {}

        // Subscribes to the manager (null detaches).
        void Subscribe(CXR_CameraMng* manager)
        {
            m_subscription.SetPublisher(manager ? &manager->m_listeners : nullptr);
        }
        bool IsSubscribed() const { return m_subscription.GetPublisher() != nullptr; }

    private:
        SubscriberHelper<Listener> m_subscription;
    };

    // The manager deletes the target list it is given (a new default list without one).
    explicit CXR_CameraMng(CXR_BaseTargetList* targets = nullptr);
    ~CXR_CameraMng() override;

    void Update(CameraContext& context) override;
    bool IsManager() const override { return true; }
    void Initialise() override;

    virtual CXR_BaseTarget* GetCurrentTarget() { return nullptr; }
    // While a replay is shown the race flow leaves the cameras alone.
    virtual bool IsInReplayMode() const { return false; }
    // The cameras follow the race's first local human vehicle (a camera reset flagged when
    // asked); nothing for a manager that follows no vehicles.
    virtual void FollowPlayerVehicle(bool reset) {}
    virtual CXR_BaseTarget* GetTarget(int index) { return nullptr; }
    virtual bool SetCurrentTarget(CXR_BaseTarget* target) { return false; }
    virtual bool InvertVerticalInput() const { return false; }
    // Whether the segment hits the world, with the first hit point and the surface normal
    // there; the library's manager has no world and reports no hit.
    virtual bool IsLineBlocked(const ZUN::GVector3& from, const ZUN::GVector3& to, ZUN::GVector3& hitPoint,
                               ZUN::GVector3& hitNormal)
    {
        return false;
    }
    virtual const curvelib::AbstractParametricCurve<ZUN::GVector3>* GetTrackCurve() const { return nullptr; }
    virtual void NotifyCameraChange(CXR_Camera* from, CXR_Camera* to);
    virtual void ResetEyeVelocity(CameraContext& context) { m_bEyeVelocityReset = true; }
    virtual bool CanBlend(CXR_Camera* from, CXR_Camera* to, TransitionParams& params);
    virtual bool CanBlendTargetSwitch(CXR_BaseTarget* newTarget, TransitionParams& params) { return false; }

    // One rendered frame.
    void UpdateFrame(const CameraFrameInput& in);
    // The context's view written into the engine camera: the look-at from the eye (identity
    // while attached to a parent object), the projection, and the parent object.
    void ApplyToEngineCamera(ZUN::CCamera& camera) const;
    // The resource hooks of the current camera's behaviours, with the tree's context: run
    // each frame once the view reaches the engine's camera.
    void CollectCameraResources();
    // The textures the cameras' resource hooks and the after-effect flow name (the colour
    // look-up tables) handed to the world, whose post effects find them there by name: again
    // whenever a name joined, the world changed or its textures came or went.
    void RegisterCameraTextures(RenderLib::Base3dWorld& world);
    // The world the textures were last handed to (null before the first frame with one).
    const RenderLib::Base3dWorld* GetTextureWorld() const { return m_pTextureWorld; }
    // Reads an after-effect flow file (its name as given) into the library, resolves every
    // entry and binds the camera tree to them. False when the file was not read: the
    // library's GetLoadError says why, and the tree is bound to what the library holds.
    // Without a name nothing is read (no fault) and what the library holds is bound.
    bool StartAfterEffectFlow(const char* file);
    bool IsFrozen() const { return m_frozen.load() != 0; }
    void SetFrozen(bool frozen) { m_frozen.store(frozen ? 1 : 0); }
    void SetSplineParameterSpecializer(SplineParameterSpecializer* specializer);
    SplineParameterSpecializer* GetSplineParameterSpecializer() const { return m_pSplineSpecializer; }

    // The options the game lays over every camera file of the tree (whether the cockpit
    // cameras look towards the apex), handed over from the player's race options.
    void SetGlobalSettings(const CXR_GlobalSettings& settings) { m_globalSettings = settings; }
    const CXR_GlobalSettings& GetGlobalSettings() const { return m_globalSettings; }

    CameraContext& GetContext() { return m_context; }
    const CameraContext& GetContext() const { return m_context; }
    VirtualCameraLibrary& GetLibrary() { return m_library; }
    const VirtualCameraLibrary& GetLibrary() const { return m_library; }
    CXR_BaseTargetList* GetTargetList() const { return m_pTargetList; }
    const ZUN::GVector3& GetEyeVelocity() const { return m_eyeVelocity; }
    size_t GetListenerCount() const { return m_listeners.Count(); }

    // Tells every listener, in subscription order.
    void NotifyTargetChanged(const TargetChange& change);

private:
    static void ProjectTarget(const ZUN::CCamera& camera, CameraContext& c);
    void SampleEyeVelocity(const ZUN::GVector3& sample, float step);

    VirtualCameraLibrary m_library;
    CameraContext m_context;
    bool m_bLastLookBack = false;
    ZUN::GVector3 m_eyeVelocity{0, 0, 0};
    float m_eyeVelocityStep = 1.0f / 3.0f;
    float m_eyeVelocityFactor;
    bool m_bEyeVelocityReset = false;
    PublisherHelper<Listener> m_listeners{8};
    CXR_BaseTargetList* m_pTargetList = nullptr;
    std::atomic<int> m_frozen{0};
    bool m_bStarted = false;
    int m_lastFrameFlags = 0;
    // What the world's named textures were last made from.
    const RenderLib::Base3dWorld* m_pTextureWorld = nullptr;
    size_t m_texturesSeen = 0;
    size_t m_textureNamesSeen = 0;
    SplineParameterSpecializer* m_pSplineSpecializer = nullptr;
    CXR_GlobalSettings m_globalSettings;
};

} // namespace cameralib
