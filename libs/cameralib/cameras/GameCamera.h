// Base of the cameras that ride the followed vehicle: a camera mode for the game, and
// parameter sets per vehicle model, so that one camera file can place the eye, the chase
// distance or the field of view differently for every car.
#pragma once
#include "libs/cameralib/core/Camera.h"

namespace cameralib {

class CXR_GameCamera : public CXR_Camera {
public:
    // One model's own parameter set, a record of the camera's own class.
    struct SXR_ModelParams {
        ZUN::CObjectId m_piModelNameHash = ZUN::CObjectId::FromHash(ZUN::CObjectId::kEmpty);
        CXR_Camera::SXR_Params* m_psParams = nullptr; // owned by the camera record
        ZUN_METADATA_DECLARE(SXR_ModelParams);
    };

    struct SXR_Params : CXR_Camera::SXR_Params {
        SXR_Params();
        ~SXR_Params() override;
        ZUN::CGrowableArray<SXR_ModelParams> m_psModelParams;
        EXR_Mode m_eMode = MODE_REAR_NEAR;
        // Drops model entries without a record or with a record of another class than this
        // one's, each named in `messages` (when given); answers how many were dropped.
        int DropForeignModelParams(ZUN::CGrowableArray<ZUN::TString>* messages = nullptr);
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // The mode of the camera's own record.
    int GetMode() const override;
    // The parameter set for the vehicle model: the first entry of that model, else the
    // camera's own record.
    const CXR_Camera::SXR_Params* FindParams(const ZUN::CObjectId& modelId) const;

protected:
    template <typename P>
    const P& ParamsFor(const CameraContext& context) const;
};

// The names camera files write the modes with.
const ZUN::Metadata::XmlEnum& CameraModeNames();

} // namespace cameralib

#include "libs/cameralib/core/CameraContext.h"

namespace cameralib {

template <typename P>
const P& CXR_GameCamera::ParamsFor(const CameraContext& context) const
{
    return *static_cast<const P*>(FindParams(context.targetState.id));
}

} // namespace cameralib
