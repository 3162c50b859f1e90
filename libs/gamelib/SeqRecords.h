// The records a race world's scene script is made of: the named resources (engine objects
// of the world), the variables, the actions on resources and the triggers tested each
// frame, and the reference table that ties every name the script mentions to one of them.
// The sequence manager (SeqMng) owns them all.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"
#include "platform/engine/Variant.h"

namespace ZUN {
class Object;
class Material;
} // namespace ZUN

struct SeqResource;
struct SeqVariable;
class SeqCameraControl;
struct SeqAction;
struct SeqTrigger;

// One name of the script and what it stands for.
struct SeqReference {
    enum Kind : int { kResource = 1, kVariable = 2, kExecutable = 3, kAction = 4 };

    ZUN::CObjectId m_id;
    int m_iKind = kResource;
    SeqResource* m_pResource = nullptr;
    SeqVariable* m_pVariable = nullptr;
    SeqAction* m_pAction = nullptr;
};

struct SeqResource {
    enum Type : int {
        kNone = 0,
        kWorld = 1,
        kObj3d = 2,
        kAnimObj3d = 3,
        kTexture = 4,
        kAnimation = 5,
        kAnimator = 6,
        kSound = 7,
        kSound3d = 8,
        kCamera = 9,
        kCameraMng = 10,
        kParticleSystem = 11,
        kGroup = 12,
        kJoint = 13
    };
    enum Load : int { kPreloaded = 1, kPostloaded = 2, kToLoad = 3, kToLoadAsync = 4 };
    // Engine class ids of the 3D objects the animated and joint resources accept.
    static constexpr uint32_t kClassAnimObj3d = 0x4361A4F6u;
    static constexpr uint32_t kClassJoint = 0x0D70B9A2u;

    bool IsObject3d() const { return m_iType == kObj3d || m_iType == kAnimObj3d || m_iType == kJoint; }
    // At least one binding and none of them lost.
    bool AllBound() const
    {
        if (m_bound.empty()) return false;
        for (const ZUN::Object* o : m_bound)
            if (!o) return false;
        return true;
    }
    ZUN::Object* First() const { return m_bound.empty() ? nullptr : m_bound[0]; }

    ZUN::CObjectId m_id;
    int m_iType = kNone;
    int m_iLoad = kPreloaded;
    ZUN::TString m_objectName;
    ZUN::CObjectId m_objectId;
    ZUN::CObjectId m_parentId;
    bool m_bHasParent = false;
    // The engine objects the world gave it; a slot goes null when its object is lost.
    std::vector<ZUN::Object*> m_bound;
    // A Group's members.
    std::vector<SeqReference*> m_members;
    bool m_bChanged = false;
    // A "CameraMng" resource's manager, bound by its owner (not by the world).
    SeqCameraControl* m_pCameraControl = nullptr;

    // Where its first object was at the end of the last frame, how fast it moved and which
    // way, and the sphere that holds it.
    bool m_bTracked = false;
    ZUN::GVector3 m_vPosition;
    ZUN::GVector3 m_vDirection;
    float m_fSpeed = 0.0f;
    ZUN::GVector3 m_vSphereCentre;
    float m_fSphereRadius = 0.0f;
};

struct SeqVariable {
    ZUN::CObjectId m_id;
    ZUN::GVariant m_value;
    bool m_bChanged = false;
};

struct SeqAction {
    enum Command : int {
        kActions = 1,
        kPlay = 2,
        kPlayLoop = 3,
        kPlayReverse = 4,
        kPause = 5,
        kStop = 6,
        kStopPlay = 7,
        kStopRewind = 8,
        kChangeAnimation = 9,
        kSetTimeFactor = 10,
        kFadeBlackInOut = 11,
        kHide = 12,
        kShow = 13,
        kInvert = 14,
        kHideHierarchy = 15,
        kShowHierarchy = 16,
        kInvertHierarchy = 17,
        kShowDigit = 18,
        kSetString = 20,
        kSetNumber = 21,
        kSetBool = 22,
        kToggle = 23,
        kChangeTexture = 25,
        kSetPosition = 26,
        kSetWorldMatrix = 27,
        kEnableRender = 28,
        kDisableRender = 29,
        kEnableUpdate = 30,
        kDisableUpdate = 31,
        kDisableAll = 32,
        kCloneHierarchy = 33,
        kLoadResources = 34,
        kCopyResources = 35,
        kCameraParameters = 36,
        kCameraAfxParameters = 37,
        kCameraTeleportTo = 38,
        kCameraWalkTo = 39,
        kAddChild = 40,
        kBindChild = 41,
        kRemoveFromParent = 42,
        kUnbindFromParent = 43
    };

    ZUN::CObjectId m_id;
    // 0 for an "Exe" action, which does nothing itself.
    int m_iCommand = 0;
    bool m_bImmediate = false;
    std::vector<SeqReference*> m_targets;
    std::vector<ZUN::CObjectId> m_jointIds;
    std::vector<SeqResource*> m_joints;
    uint32_t m_uiParamId = 0;
    ZUN::CObjectId m_materialId;
    bool m_bHasMaterial = false;
    ZUN::Material* m_pMaterial = nullptr;
    std::vector<ZUN::CObjectId> m_variableIds;
    std::vector<SeqVariable*> m_variables;
    ZUN::TString m_arg;
    float m_fArg = 0.0f;
};

struct SeqTrigger {
    enum Type : int {
        kOnCall = 1,
        kOnResourceLoad = 2,
        kIsLoaded = 3,
        kOnResourceUnLoad = 4,
        kDistance = 5,
        kDistanceOnSpline = 6,
        kSphereCollision = 7,
        kTimeBeforeSphereCollision = 8,
        kRandom = 9,
        kTimer = 10,
        kUserTimer = 11,
        kIsVisible = 12,
        kWhenAnimEnds = 13,
        kWhenAnimPlaying = 14,
        kBoolVariable = 15,
        kNumberVariable = 16,
        kStringVariable = 17
    };
    enum Operator : int { kNoOperator = 0, kWhenLess = 1, kWhenMore = 2, kWhenEqual = 3, kWhenDiff = 4, kWhenChange = 5 };

    struct Link {
        ZUN::CObjectId id;
        bool polarity = true;
        SeqTrigger* trigger = nullptr;
    };

    ZUN::CObjectId m_id;
    int m_iType = 0;
    std::vector<ZUN::CObjectId> m_operandIds;
    std::vector<SeqReference*> m_operands;
    std::vector<ZUN::CObjectId> m_actIds;
    std::vector<ZUN::CObjectId> m_elseIds;
    std::vector<SeqAction*> m_act;
    std::vector<SeqAction*> m_else;
    // As read ("and" true, "and_not" false), then closed over every trigger they reach,
    // starting with the trigger itself.
    std::vector<Link> m_links;
    std::vector<Link> m_conjunction;
    int m_iOperator = kNoOperator;
    ZUN::GVariant m_compare;
    int m_iRepeat = -1;
    float m_fInhibition = 0.0f;
    float m_fRemainingInhibition = 0.0f;
    bool m_bActionExecutedAlways = false;

    // This frame.
    bool m_bEvaluated = false;
    bool m_bConcluded = false;
    bool m_bTested = false; // the condition was worked out (not held back)
    bool m_bCalled = false;
    bool m_bForced = false;
    bool m_bCondition = false;
    bool m_bResult = false;
    bool m_bPreviousResult = false;
    float m_fValue = 0.0f;
    float m_fPreviousValue = 0.0f;
    bool m_bRunAct = false;
    bool m_bRunElse = false;
};
