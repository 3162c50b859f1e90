// The blackboard of one camera tree's frame: the followed vehicle's state written by the
// game, the view the current camera and its behaviours write, and the frame's after effects.
#pragma once
#include "libs/cameralib/core/CameraTransition.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Math.h"

namespace CollisionLib {
class TerrainFollower;
}
namespace ZUN {
class CObject3d;
class CInputManager;
}

namespace cameralib {

class CXR_CameraMng;
class CXR_Behaviour;
class CXR_BaseTarget;
class CXR_TargetProvider;

struct TrackInfo {
    int zone = -1;
    float distanceToEnd = -1.0f;
    float trackLength = 100.0f;
    ZUN::GVector3 point{0, 0, 0};
    ZUN::GVector3 direction{0, 0, 1};
    ZUN::GVector3 normal{0, 1, 0};
};

// The head of a followed object's state; the full state adds where it is on the track.
struct TargetStateHead {
    ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY; // rows right, up, forward, position
    ZUN::GMatrix previousMatrix = ZUN::GMatrix::IDENTITY;
    float speed = 0.0f;
    ZUN::GVector3 velocity{0, 0, 0};
    ZUN::CObjectId id = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
    CollisionLib::TerrainFollower* terrainFollower = nullptr;
    ZUN::GVector2 screenPosition{0, 0};
    int vehicleVisible = 1;
    float followerValue = 0.0f;
    ZUN::GVector3 groundNormal{0, 1, 0};
    int valid = 0;
    ZUN::GMatrix upAlignedMatrix = ZUN::GMatrix::IDENTITY;
};

struct TargetState : TargetStateHead {
    TrackInfo track;
    bool interiorVisible = false;
};

// The driver's head relative to the cockpit and the driver's inputs.
struct SecondaryTargetState : TargetStateHead {
    float driverInput = 0.0f;
    float driverDazement = 0.0f;
};

struct ObstacleEntry {
    const ZUN::GMatrix* matrix = nullptr; // null: the vehicle is not shown
    ZUN::GVector3 position{0, 0, 0};
    float extra[3] = {0, 0, 0};
};

struct CameraContext {
    using AfxBlock = RenderLib::CXR_AfterEffectsConfig;
    using AfxBlockList = ZUN::CGrowableArray<AfxBlock*>;

    explicit CameraContext(CXR_CameraMng* owner = nullptr) : manager(owner) {}
    ~CameraContext();
    CameraContext(const CameraContext&) = delete;
    CameraContext& operator=(const CameraContext&) = delete;

    // Per-frame reset, before anything of the frame writes the context.
    void BeginFrame();
    void ResolveQuickWatch();
    // True when the behaviour may act this frame; otherwise amount is zeroed.
    bool ClaimQuickWatch(CXR_Behaviour* behaviour, float& amount);
    void RequestSwitch(float priority, int index);
    void MarkCut();
    void MoveEyeTo(const ZUN::GVector3& point);
    void SetRoll(float angle);
    void RollAboutAxis(const ZUN::GVector3& axis, float angle);
    float GetRoll() const;
    void BlendAfx(const AfxBlock& source, float weight) { afx.Blend(source, weight); }
    void GetTargetMatrix(ZUN::GMatrix& out) const;
    const ZUN::GMatrix& GetBasis();
    ZUN::GVector3& TransformPoint(ZUN::GVector3& out, const ZUN::GVector3& point, int space, int index);
    // Carries out a requested change of followed target, blending or cutting.
    void CommitTargetSwitch();

    float viewportWidth = 1.0f, viewportHeight = 1.0f;
    ZUN::CGrowableArray<ObstacleEntry> obstacles;
    CameraTransition transition;
    CXR_CameraMng* manager = nullptr;
    ZUN::GVector3 position{-1, 0, -1};
    ZUN::GVector3 interest{0, 0, 0};
    ZUN::GVector3 up{0, 1, 0};
    bool attachedToParent = false;
    float verticalFov = 1.0471976f;
    float lodFovDeg = -1.0f;
    float gameTimeStep = 0.0f;
    float realTimeStep = 0.0f;
    bool lookBack = false;
    bool cut = false;
    bool suppressReplayZoom = false;
    float nearPlane = 1.0f;
    float farPlane = 3000.0f;
    float aspectRatio = 16.0f / 9.0f;
    bool switchInProgress = false;
    float previousLodFovDeg = -1.0f;
    bool previousInteriorVisible = false;
    bool inputEnabled = true;
    bool gameTimeReversed = false;
    float previousNearPlane = -1.0f, previousFarPlane = -1.0f;
    bool basisDirty = true;
    float detailScale = 1.0f;
    ZUN::GVector3 collisionOffset{0, 0, 0};
    ZUN::GVector3 previousCollisionOffset{0, 0, 0};
    TargetState targetState;
    SecondaryTargetState secondaryTargetState;
    ZUN::CObject3d* parentObject = nullptr;
    ZUN::CInputManager* inputManager = nullptr;
    ZUN::GVector3 targetVibrationOffset{0, 0, 0}, cameraVibrationOffset{0, 0, 0};
    int switchRequest = -1;
    float switchRequestPriority = 0.0f;
    CXR_Behaviour* quickWatchCandidate = nullptr;
    float quickWatchStrength = 0.0f;
    CXR_Behaviour* activeQuickWatch = nullptr;
    float inputIdleTime = 0.0f;
    // The textures the cameras will show, as the ids of their names in ascending order, each
    // once: what the behaviours' resource hooks name when their camera is applied to the
    // engine's camera. Kept from frame to frame.
    void AddTextureId(uint64_t id);
    bool HasTextureId(uint64_t id) const;
    const ZUN::CGrowableArray<uint64_t>& GetTextureIds() const { return textureIds; }
    ZUN::CGrowableArray<uint64_t> textureIds;
    float photoModeHeight = -1.0f;
    AfxBlock afx;
    const AfxBlockList* cameraAfxList = nullptr;
    // Polymorphic objects the tree loaded (camera tracks); deleted with the context.
    struct OwnedObject {
        virtual ~OwnedObject() = default;
    };
    ZUN::CGrowableArray<OwnedObject*> ownedObjects;
    CXR_BaseTarget* target = nullptr;
    CXR_BaseTarget* pendingTarget = nullptr;
    int frameFlags = 0;
    float trackParameter = -1.0f;
    ZUN::GMatrix basis = ZUN::GMatrix::IDENTITY;
    CXR_TargetProvider* targetProvider = nullptr;
};

// Rebuilds the followed vehicle's frame with its up row along the ground normal under it
// (the target's, or straight up without a target); the position row stays.
void UpdateUpAlignedMatrix(CameraContext& context);
// The up-aligned frame, rebuilt first while the target state is valid; otherwise the last
// one built.
ZUN::GMatrix& GetUpAlignedMatrix(CameraContext& context, ZUN::GMatrix& out);

} // namespace cameralib
