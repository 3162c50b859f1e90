/*
 * Each update runs the base class first, reads the target car's frame, picks a direction to face
 * and writes the page's world matrix. Two modes share the yaw step: the camera mode scales the
 * page with its distance, the other tilts it by XRotation. An early return leaves the page's
 * matrix as it was.
 */
#include "game/overprints/VeihicleAnchorPageBehaviour.h"

#include <cmath>

#include "game/overprints/VehicleFrame.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/gamelib/BaseVehicle.h"
#include "ui/page/Page.h"

ZUN_METADATA_DEFINE(VeihicleAnchorPageBehaviour, "VeihicleAnchorPageBehaviour")
{
    c.Parent<RaceOverprintPageBehaviour>().StructId(VeihicleAnchorPageBehaviour::ClassId());
    c.Member("Offset", &VeihicleAnchorPageBehaviour::Offset);
    c.Member("AlignToDirMaxSpeed", &VeihicleAnchorPageBehaviour::AlignToDirMaxSpeed);
    c.Member("AlignToSpeedMinSpeed", &VeihicleAnchorPageBehaviour::AlignToSpeedMinSpeed);
    c.Member("LookAtCamera", &VeihicleAnchorPageBehaviour::LookAtCamera);
    c.Member("FixedDistance", &VeihicleAnchorPageBehaviour::FixedDistance);
    c.Member("DistFactor", &VeihicleAnchorPageBehaviour::DistFactor);
    c.Member("XRotation", &VeihicleAnchorPageBehaviour::XRotation).Kind(ZUN::Metadata::kTypeAngle);
}

uint64_t VeihicleAnchorPageBehaviour::ClassId()
{
    static const uint64_t id = ZUN::Hash64("VeihicleAnchorPageBehaviour");
    return id;
}

ZUN::GVector3 VeihicleAnchorPageBehaviour::FacingDirection(const ZUN::GVector3& forward,
                                                           const ZUN::GVector3& velocity, float s) const
{
    // Tested first, so it wins where the two ranges overlap: with the defaults 6 and 4, a car at 5
    // km/h gives its heading, one above 6 its travel, and the blend is not reached.
    if (AlignToDirMaxSpeed >= s) return forward;
    if (s >= AlignToSpeedMinSpeed) return velocity;
    // Between the two speeds the page swings smoothly from heading to travel.
    if (AlignToSpeedMinSpeed > AlignToDirMaxSpeed + 0.000001f) {
        // With limits 10 and 30, 15 km/h gives u = 0.25 and h = 2.5 * 0.0625, about 0.156 of the
        // way to the velocity.
        const float u = (s - AlignToDirMaxSpeed) / (AlignToSpeedMinSpeed - AlignToDirMaxSpeed);
        const float h = (3.0f - 2.0f * u) * u * u;
        return forward + (velocity - forward) * h;
    }
    return {0.0f, 0.0f, 0.0f};
}

void VeihicleAnchorPageBehaviour::Update(float elapsed)
{
    RaceOverprintPageBehaviour::Update(elapsed);
    UI::Page* page = GetPage();
    VehicleFrame p;
    // The class test must precede the read: the static_cast is valid only for a target of exactly
    // this class.
    if (!page || !GetTarget() || GetTargetClass() != CXR_BaseVehicle::GetMetaClass() ||
        !p.Read(static_cast<const CXR_BaseVehicle*>(GetTarget())))
        return;
    // Turning towards the camera needs the race's cameras.
    if (LookAtCamera && !m_pViews) return;
    const ZUN::GVector3 camera = m_pViews ? m_pViews->GetContext().position : ZUN::GVector3{};
    const ZUN::GVector3 d = LookAtCamera ? p.position - camera : FacingDirection(p.forward, p.velocity, p.speed * 3.6f);

    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, VehicleFrame::YawAlong(d));
    ZUN::GVector3 o = Offset;
    if (LookAtCamera) {
        const ZUN::GVector3 away = camera - p.position;
        const float c = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z) * DistFactor;
        // A camera on the car (or no distance factor) gives no scale to divide the offset by.
        if (!(std::fabs(c) > 1e-6f)) return;
        D3DXMATRIX scale;
        D3DXMatrixScaling(&scale, c, c, c);
        D3DXMatrixMultiply(&r, &scale, &r);
        // The scale in r stretches the offset too, so it is divided out first: at distance 20 with
        // DistFactor 0.1, c is 2 and an offset of 3 becomes 1.5, then 3 again.
        o = o * (1.0f / c);
    } else {
        D3DXMATRIX tilt;
        // Applied before the yaw, in radians; the offset tilts with the page.
        D3DXMatrixRotationX(&tilt, -XRotation);
        D3DXMatrixMultiply(&r, &tilt, &r);
    }
    D3DXVECTOR3 placed;
    D3DXVec3TransformNormal(&placed, &o, &r);
    r.SetTranslation(p.position + placed);
    page->GetWorldTransform() = r;
}
