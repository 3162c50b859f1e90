// The camera base of the camera library: a camera built from a parameter record, the
// behaviours that refine its result, an optional target provider and the after effects of
// the virtual camera it binds to.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/TargetProvider.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace cameralib {

class CXR_CameraSet;
class CXR_CameraMng;
class VirtualCameraLibrary;
struct VirtualCamera;

// Common base of the library's objects and records.
class CXR_CameraLibObj {};

class CXR_Camera : public CXR_CameraLibObj {
public:
    enum EXR_Mode {
        MODE_NONE = 0,
        MODE_TV = 1,
        MODE_REAR_NEAR = 2,
        MODE_REAR_FAR = 3,
        MODE_INSIDE = 4,
        MODE_COCKPIT = 5,
        MODE_RIDER_FELL = 6,
        MODE_COUNT = 9,
    };

    struct SXR_Params : CXR_CameraLibObj {
        static constexpr size_t kNameSize = 128;
        static constexpr size_t kAfxNameSize = 64;

        SXR_Params();
        virtual const uint64_t* GetClassId() const;
        virtual ~SXR_Params();
        SXR_Params(const SXR_Params&) = delete;
        SXR_Params& operator=(const SXR_Params&) = delete;

        // Copies the name, cut to 127 characters so it keeps its terminator.
        void SetName(const char* name);
        bool AddBehaviour(CXR_Behaviour::SXR_Params* record);
        // Appends the non-null records not already listed (compared by address).
        void AddMissingBehaviours(CXR_Behaviour::SXR_Params* const* records, int count);
        // Gives the record a fresh "Unnamed Camera %d" name.
        void SetUnnamed();

        float m_fNearPlane = -1.0f;
        float m_fFarPlane = -1.0f;
        char m_szCameraName[kNameSize] = {};
        char m_szAfxVirtualCameraName[kAfxNameSize] = {};
        ZUN::CObjectId m_szSmoothingCategory = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        ZUN::CObjectId m_szNoSmoothingCategory = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        ZUN::CObjectId m_szDescription;
        bool m_bCanHaveSmoothTargetSwitch = true;
        bool m_bShowUserInterface = false;
        int m_iTargetPartIndex = 0;
        ZUN::CObjectId m_GfxTag = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        ZUN::CGrowableArray<CXR_Behaviour::SXR_Params*> m_oBehaviours;
        CXR_TargetProvider::SXR_Params* m_poTargetProvider = nullptr;

        uint64_t GetClassIdValue() const { return *GetClassId(); }
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    CXR_Camera() = default;
    virtual ~CXR_Camera();
    CXR_Camera(const CXR_Camera&) = delete;
    CXR_Camera& operator=(const CXR_Camera&) = delete;

    virtual void Update(CameraContext& context);
    virtual void Activate(CameraContext& context);
    virtual void Deactivate(CameraContext& context);
    virtual void ApplyBehaviours(CameraContext& context);
    virtual CXR_Camera* FindCameraByHash(uint32_t nameHash, int occurrence) { return nullptr; }
    virtual CXR_Camera* FindCamera(const char* nameOrPath) { return nullptr; }
    virtual int GetMode() const { return MODE_NONE; }
    virtual void AttachBehaviours(CXR_CameraMng* manager);
    virtual bool IsManager() const { return false; }
    virtual bool IsCameraSet() const { return false; }
    virtual void SetOwners(CXR_CameraMng* manager, CXR_CameraSet* parent) {}
    virtual void BindVirtualCameras(VirtualCameraLibrary& library);
    // Re-creates behaviours and target provider from the (possibly edited) parameters.
    virtual void Initialise();

    void SetParams(const SXR_Params* params) { m_pParams = params; }
    const SXR_Params* GetParams() const { return m_pParams; }
    // The id of the camera's name; the empty-name id while it has no name.
    ZUN::CObjectId GetNameId() const
    {
        return ZUN::CObjectId(m_pParams ? static_cast<const char*>(m_pParams->m_szCameraName) : "");
    }
    // The camera that stands in after this one in a chain of cameras (null at its end).
    CXR_Camera* GetNextCamera() const { return m_pNextCamera; }
    void SetNextCamera(CXR_Camera* next) { m_pNextCamera = next; }
    CXR_CameraSet* GetParent() const { return m_pParent; }
    void SetParent(CXR_CameraSet* parent) { m_pParent = parent; }
    CXR_TargetProvider* GetTargetProvider() const { return m_pTargetProvider; }
    size_t GetBehaviourCount() const { return m_behaviours.Count(); }
    CXR_Behaviour* GetBehaviour(size_t i) const { return m_behaviours[i]; }
    const RenderLib::CXR_AfterEffectsConfig* GetBoundAfx() const { return m_pBoundAfx; }
    const VirtualCamera* GetBoundTimeline() const { return m_pBoundTimeline; }
    const CameraContext::AfxBlockList& GetOwnAfxBlocks() const { return m_ownAfx; }

private:
    void ApplyTimeline(CameraContext& context) const;
    void DeleteBehaviours();

    CXR_TargetProvider* m_pTargetProvider = nullptr;
    const SXR_Params* m_pParams = nullptr;
    CXR_Camera* m_pNextCamera = nullptr;
    ZUN::CGrowableArray<CXR_Behaviour*> m_behaviours;
    CXR_CameraSet* m_pParent = nullptr;
    const RenderLib::CXR_AfterEffectsConfig* m_pBoundAfx = nullptr;
    const VirtualCamera* m_pBoundTimeline = nullptr;
    CameraContext::AfxBlockList m_ownAfx;
    mutable RenderLib::CXR_AfterEffectsConfig m_timelineScratch;
};

} // namespace cameralib
