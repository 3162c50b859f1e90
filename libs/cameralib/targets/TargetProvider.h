// Says which frame of the followed object a camera follows: one matrix of the target or a
// blend of two, optionally levelled; created from a parameter record of the camera.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

class CXR_TargetProvider {
public:
    struct SXR_Params {
        virtual const uint64_t* GetClassId() const;
        virtual ~SXR_Params() = default;
        uint64_t GetClassIdValue() const { return *GetClassId(); }

        uint32_t m_uiTargetIndex = 0;
        uint32_t m_uiSecondIndex = 0;
        // 0 follows the first matrix, 1 the second.
        float m_fFactor = 0.0f;
        bool m_bSuppressRoll = false;
        bool m_bSuppressPitch = true;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    virtual ~CXR_TargetProvider() = default;
    virtual void Init(const SXR_Params* params) { m_pParams = params; }
    // Works out the frame from the context's current target; called before its camera
    // updates, every frame the camera is current. Without a target the frame stays.
    virtual void Update(CameraContext& context);
    const SXR_Params* GetParams() const { return m_pParams; }
    // The frame the camera follows, as of the provider's last update.
    const ZUN::GMatrix& GetMatrix() const { return m_matrix; }

protected:
    ZUN::GMatrix m_matrix = ZUN::GMatrix::IDENTITY;

private:
    const SXR_Params* m_pParams = nullptr;
};

// Rotation slerped from a to b by t, position interpolated linearly.
ZUN::GMatrix InterpolateFrames(const ZUN::GMatrix& a, const ZUN::GMatrix& b, float t);

// The frame's rows levelled: with the forward axis levelled and the right axis square to
// it in the ground plane, or only the right axis levelled, or only the forward one. A row
// with nothing left to level keeps the previous frame (answers false, out untouched).
bool LevelFrame(ZUN::GMatrix& out, const ZUN::GMatrix& in, bool suppressRoll, bool suppressPitch);

} // namespace cameralib
