/*
 * Picks the car's level of detail on each update and hands it to the base selection. An active
 * listed camera takes precedence, then the owner's flag, then the car's distance along the
 * camera's view axis.
 */
#include "game3d/graphic_component/vehicle/QelCarLodBehaviour.h"

#include <cmath>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Camera.h"

namespace {
const ZUN::TRegistrar<GCLib::GraphicBehaviourInterface, QelCarLodBehaviour> s_registerCarLod(
    QelCarLodBehaviour::kClassId);
} // namespace

QelCarLodBehaviour::QelCarLodBehaviour() { SetCameraLod(ZUN::CObjectId("PhotoModeCamera"), 0); }

float QelCarLodBehaviour::ViewSlope(const ZUN::CCamera& camera)
{
    if (camera.GetNear() == 0.0f) return kDefaultSlope;
    // The lower edge of the view at the near plane, over the near distance.
    const float slope = std::fabs(std::tan(camera.GetFov() * 0.5f));
    return slope < 0.0f ? 0.0f : slope;
}

void QelCarLodBehaviour::Update(GCLib::BehaviourInput* input)
{
    const GCLib::GraphicComponentInterface* owner = GetOwner();
    if (IsActiveCameraListed()) {
        // The listed camera's level stands.
    } else if (owner && owner->GetFlag() != 0) {
        SetForcedLod(kNearLevel, false);
    } else if (const ZUN::CCamera* camera = input ? input->GetCamera() : nullptr) {
        const ZUN::GMatrix& eye = camera->GetWorldMatrix();
        const ZUN::GMatrix& car = input->m_mWorld;
        double along = 0.0;
        // Projects the offset from eye to car onto row 2 of the camera matrix. A car behind the
        // camera gives a negative result, which passes the near test.
        for (int i = 0; i < 3; ++i) along += (double(car.m[3][i]) - double(eye.m[3][i])) * double(eye.m[2][i]);
        const float d = float(along);
        const float k = ViewSlope(*camera);
        // With the default slope of about 0.7 the switch comes near 57 units, since 40 / 0.7002 is
        // 57.1; a narrower view has a smaller slope and keeps the close level further out.
        SetForcedLod(kNearScreenExtent > double(k) * double(d) ? kNearLevel : kFarLevel, false);
    }
    LodSelectionBehaviour::Update(input);
}
