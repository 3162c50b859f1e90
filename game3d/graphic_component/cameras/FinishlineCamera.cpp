/*
 * Writes a view of the stage's finish line into the camera context. On each Update the finish
 * point and road direction are looked up through the context's race view manager, the point is set
 * on the ground, and the two framings are blended by the time elapsed since Activate. Frame then
 * turns the blended state into an eye and a look-at point. If a needed link to the race is
 * missing, the base camera's view stands, though the clock still runs. The metadata blocks
 * describe the parameter record that supplies both framings.
 */
#include "game3d/graphic_component/cameras/FinishlineCamera.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"

using ZUN::GVector3;

// The quoted names are what the metadata carries. They are separate from the C++ identifiers, so
// renaming a field does not rename its entry here.
ZUN_METADATA_DEFINE(FinishlineCamera::SXR_Params::State, "FinishlineCameraState")
{
    c.Member("m_fDistanceFromTarget", &State::m_fDistanceFromTarget);
    c.Member("m_fHorizontalOffset", &State::m_fHorizontalOffset);
    c.Member("m_fVerticalOffset", &State::m_fVerticalOffset);
    c.Member("m_fDegRoll", &State::m_fDegRoll);
    c.Member("m_fDegFocal", &State::m_fDegFocal);
    c.Member("m_vIntereset", &State::m_vIntereset);
}

ZUN_METADATA_DEFINE(FinishlineCamera::SXR_Params, "FinishlineCamera")
{
    c.Parent<cameralib::CXR_Camera::SXR_Params>().StructId(FinishlineCamera::ClassId());
    c.Member("m_InitialState", &SXR_Params::m_InitialState);
    c.Member("m_FinalState", &SXR_Params::m_FinalState);
    c.Member("m_fTransitionDuration", &SXR_Params::m_fTransitionDuration);
}

// The hash is computed on the first call and kept in a static, which lets the parameter record's
// GetClassId hand out its address.
const uint64_t& FinishlineCamera::ClassId()
{
    static const uint64_t id = ZUN::Hash64("FinishlineCamera");
    return id;
}

const uint64_t* FinishlineCamera::SXR_Params::GetClassId() const { return &ClassId(); }

// A t of 0 gives this state and 1 gives the other; t is not clamped here, so the caller keeps it
// in range. A distance going from 20 to 10 at t = 0.25 comes out as 17.5.
FinishlineCamera::SXR_Params::State FinishlineCamera::SXR_Params::State::BlendedTowards(const State& to, float t) const
{
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    State s;
    s.m_fDistanceFromTarget = mix(m_fDistanceFromTarget, to.m_fDistanceFromTarget);
    s.m_fHorizontalOffset = mix(m_fHorizontalOffset, to.m_fHorizontalOffset);
    s.m_fVerticalOffset = mix(m_fVerticalOffset, to.m_fVerticalOffset);
    s.m_fDegRoll = mix(m_fDegRoll, to.m_fDegRoll);
    s.m_fDegFocal = mix(m_fDegFocal, to.m_fDegFocal);
    s.m_vIntereset = m_vIntereset + (to.m_vIntereset - m_vIntereset) * t;
    return s;
}

FinishlineCamera::View FinishlineCamera::Frame(const SXR_Params::State& s, const GVector3& finish, const GVector3& direction)
{
    // For a road along +Z this gives +X. The side vector has unit length only when the direction
    // is level and of unit length.
    const GVector3 side = cameralib::CrossOf({0, 1, 0}, direction);
    const float h = s.m_fHorizontalOffset;
    // Distance is the hypotenuse on the ground and the side offset one leg, so the other leg is
    // the way along the road: 20 with an offset of 1 gives the root of 399, about 19.97. The
    // vertical offset is added afterwards and is not part of that distance.
    const float squared = s.m_fDistanceFromTarget * s.m_fDistanceFromTarget - h * h;
    // The test keeps a negative number out of the root: distance 3 with offset 5 gives -16, so the
    // eye goes 0 along the road and 5 to the side.
    const float along = squared > 0.0f ? std::sqrt(squared) : 0.0f;
    View v;
    v.eye = finish + direction * along + side * h + GVector3{0, s.m_fVerticalOffset, 0};
    v.lookAt = finish + direction * s.m_vIntereset.z + side * s.m_vIntereset.x + GVector3{0, s.m_vIntereset.y, 0};
    return v;
}

float FinishlineCamera::GroundHeightAt(CollisionLib::Terrain* terrain, float x, float z, float fallback)
{
    if (!terrain || !terrain->IsAvailable()) return fallback;
    CollisionLib::TerrainFollower* probe = terrain->CreateFollowerAt(x, z);
    if (!probe) return fallback;
    float y = fallback;
    // The probe's height is used only if Update returns false and a surface was found; otherwise
    // the fallback stays.
    if (!probe->Update({x, 0.0f, z}) && probe->HasSurface()) y = probe->GetPosition().y;
    // The follower was created for this one query and is deleted whether or not it found ground.
    MemDeleteObject(probe);
    return y;
}

void FinishlineCamera::Activate(cameralib::CameraContext& context)
{
    CXR_Camera::Activate(context);
    m_fElapsed = 0.0f;
    // Forgetting the ground height makes the next Update measure it again, even for the same point
    // and terrain.
    m_bGroundKnown = false;
}

namespace {

// The finish lines a player's side of the stage can pick from.
constexpr int kSideFinishLines = 3;

// The local player's car frames the finish line of its side of the stage; another side, a
// line the track does not have, or no such car takes the first.
int FinishLineIndex(const CXR_BaseVehicleManager& vehicles, const CXR_PlayManager& play)
{
    const CXR_BaseVehicle* local = vehicles.GetLocalHumanVehicle();
    const CXR_PhysicsComponent* physics = local ? local->GetPhysicsComponent() : nullptr;
    const CVehicleCfg* config = physics ? physics->GetConfig() : nullptr;
    const int side = config ? config->m_iSide : 0;
    // Side 2 on a track with two finish lines falls back to 0. Index 0 itself is valid because
    // FindFinish has already turned away a race without finish lines.
    return side >= 0 && side < kSideFinishLines && side < play.GetFinishLineCount() ? side : 0;
}

// The finish point and the road's direction there; false without a race that has one.
bool FindFinish(cameralib::CameraContext& context, GVector3& finish, GVector3& direction)
{
    auto* manager = dynamic_cast<CXR_RaceViewManger*>(context.manager);
    CAbsRace* race = manager ? manager->GetRace() : nullptr;
    CXR_BaseVehicleManager* vehicles = race ? race->GetVehicleManager() : nullptr;
    const CXR_PlayManager* play = vehicles ? vehicles->GetPlayManager() : nullptr;
    if (!play || play->GetFinishLineCount() <= 0) return false;
    // A non-null play manager implies non-null vehicles, since it was fetched through them, so
    // both can be dereferenced here.
    finish = play->GetFinishLine(FinishLineIndex(*vehicles, *play));
    const auto* curve = manager ? static_cast<const curvelib::SampledSplineWrapper*>(manager->GetTrackCurve()) : nullptr;
    const CXR_SampledSpline* spline = curve ? curve->GetSpline() : nullptr;
    const CXR_SplineInfo* sample = spline ? spline->FindNearestSample(finish) : nullptr;
    direction = {0, 0, 1};
    if (!sample) return true;
    // The direction runs from the previous sample to the nearest one with the height dropped. Two
    // samples over the same ground point would give a zero vector, so +Z is kept then; with no
    // previous sample the spline's tangent is used.
    if (const CXR_SplineInfo* previous = spline->GetSampleAtOffset(sample, -1)) {
        const GVector3 d{sample->m_vPosition.x - previous->m_vPosition.x, 0.0f,
                         sample->m_vPosition.z - previous->m_vPosition.z};
        if (d.LengthSq() > 0.0f) direction = cameralib::Normalized(d);
    } else {
        direction = spline->GetSampleUnitTangent(sample);
    }
    return true;
}

} // namespace

void FinishlineCamera::Update(cameralib::CameraContext& context)
{
    // The base camera runs first, so its view remains when the block below is skipped and this
    // camera's values win when it is not.
    CXR_Camera::Update(context);
    const auto* params = static_cast<const SXR_Params*>(GetParams());
    GVector3 finish, direction;
    if (params && FindFinish(context, finish, direction)) {
        // The finish point stands on the ground; measured once per point and terrain.
        auto* manager = dynamic_cast<CXR_RaceViewManger*>(context.manager);
        CollisionLib::Terrain* terrain = manager ? manager->GetTrackSurface() : nullptr;
        if (!m_bGroundKnown || m_fGroundX != finish.x || m_fGroundZ != finish.z || m_pGroundTerrain != terrain) {
            m_fGroundY = GroundHeightAt(terrain, finish.x, finish.z, finish.y);
            m_fGroundX = finish.x;
            m_fGroundZ = finish.z;
            m_pGroundTerrain = terrain;
            m_bGroundKnown = true;
        }
        finish.y = m_fGroundY;
        // With a duration of 1.5, an elapsed 0.75 gives t = 0.5. A zero or negative duration goes
        // straight to the final framing and avoids the division.
        const float t = params->m_fTransitionDuration > 0.0f
                            ? std::clamp(m_fElapsed / params->m_fTransitionDuration, 0.0f, 1.0f)
                            : 1.0f;
        const SXR_Params::State s = params->m_InitialState.BlendedTowards(params->m_FinalState, t);
        const View v = Frame(s, finish, direction);
        context.position = v.eye;
        context.interest = v.lookAt;
        context.up = {0, 1, 0};
        // The factor is pi / 180, so 60 degrees becomes about 1.047 radians. A focal angle of zero
        // or less keeps the base camera's field of view.
        if (s.m_fDegFocal > 0.0f) context.verticalFov = s.m_fDegFocal * 0.017453292f;
        context.SetRoll(s.m_fDegRoll * 0.017453292f);
    }
    // Time is added after framing, so the first frame after Activate shows the initial state
    // unmixed when the duration is positive.
    m_fElapsed += context.gameTimeStep;
}
