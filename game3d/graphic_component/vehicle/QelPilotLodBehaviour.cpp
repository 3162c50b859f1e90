/*
 * Chooses a crew member's level of detail from the active camera, the owner's flag, and either the
 * facing or the distance to the camera. Without a camera no new level is forced, but the base
 * selection still runs.
 */
#include "game3d/graphic_component/vehicle/QelPilotLodBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Camera.h"

namespace {
const ZUN::TRegistrar<GCLib::GraphicBehaviourInterface, QelPilotLodBehaviour> s_registerPilotLod(
    QelPilotLodBehaviour::kClassId);
} // namespace

QelPilotLodBehaviour::QelPilotLodBehaviour()
{
    SetCameraLod(ZUN::CObjectId("PhotoModeCamera"), 0);
    SetCameraLod(ZUN::CObjectId("SemaphoreCamera"), 0);
}

void QelPilotLodBehaviour::Update(GCLib::BehaviourInput* input)
{
    const GCLib::GraphicComponentInterface* owner = GetOwner();
    const ZUN::CCamera* camera = input ? input->GetCamera() : nullptr;
    if (IsActiveCameraListed()) {
        // The listed camera's level stands.
    } else if (owner && owner->GetFlag() != 0) {
        if (camera) {
            const ZUN::GMatrix& view = camera->GetViewMatrix();
            double facing = 0.0;
            // Dot product of the third rows of the world and view matrices. The test below is
            // strict, so a value of exactly 0.5 gives the far level.
            for (int i = 0; i < 3; ++i) facing += double(input->m_mWorld.m[2][i]) * double(view.m[2][i]);
            SetForcedLod(kMenuFacing > double(float(facing)) ? kNearLevel : kFarLevel, false);
        }
    } else if (camera) {
        const ZUN::GMatrix& eye = camera->GetWorldMatrix();
        double squared = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double delta = double(input->m_mWorld.m[3][i]) - double(eye.m[3][i]);
            squared += delta * delta;
        }
        // Comparing squares avoids a square root. At 60 and 80 units along two axes the sum is
        // 10000, which is not above the limit, so the close level holds.
        SetForcedLod(float(squared) > kNearDistanceSquared ? kHiddenLevel : kNearLevel, false);
    }
    LodSelectionBehaviour::Update(input);
}
