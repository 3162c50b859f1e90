/*
 * Turns contacts of the car's body into bends of an object's graphics and lets the tracked ones
 * rise again. OnCollision filters a contact by the object's flags, enters a Bender through
 * TrackBush and tilts it; Update later passes the entries with no new contact to RaiseBush. The
 * current bend is not stored but worked out from the body's pose and the graphic matrix.
 * SetVehicle has to come before Reset, which otherwise subscribes to nothing.
 */
#include "game/race/animators/GrassManager.h"

#include <cmath>

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"

namespace PhysicsAnimators {

ZUN_METADATA_DEFINE(GrassManager, "GrassManager")
{
    c.Member("RaiseRadPerFrame", &GrassManager::RaiseRadPerFrame);
    c.Member("BushDistanceMultiplier", &GrassManager::BushDistanceMultiplier);
    c.Member("MaxBendMultiplier", &GrassManager::MaxBendMultiplier);
    c.Member("AngleDirectionThreshold", &GrassManager::AngleDirectionThreshold);
}

namespace {

constexpr int kSpecial = 0x08;
constexpr int kBender = 0x01;
constexpr int kYelder = 0x02;

ZUN::GVector3 Rotate(const ZUN::GQuaternion& q, const ZUN::GVector3& v)
{
    ZUN::GMatrix r;
    D3DXMatrixRotationQuaternion(&r, &q);
    ZUN::GVector3 out;
    v.TransformNormal(out, r);
    return out;
}

ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    ZUN::GVector3 out;
    a.Cross(out, b);
    return out;
}

struct Pose {
    ZUN::GVector3 position;
    ZUN::GQuaternion rotation;
    ZUN::GVector3 restUp;
    ZUN::GVector3 graphicsUp;
};

Pose ReadPose(const Physics::Object& object)
{
    Pose p;
    object.GetPose(p.position, p.rotation);
    p.restUp = Rotate(p.rotation, {0.0f, 1.0f, 0.0f});
    const ZUN::GMatrix g = object.GetGraphicMatrix();
    // Row 1 is the object's own Y axis, as D3DX matrices transform row vectors.
    p.graphicsUp = {g.m[1][0], g.m[1][1], g.m[1][2]};
    return p;
}

// Expects unit vectors, whose dot product is the cosine. The cut-offs keep a product rounded past
// 1 from making acos return NaN; angles below about 0.014 rad read as 0.
float AngleBetween(const ZUN::GVector3& u, const ZUN::GVector3& g)
{
    const float d = u.Dot(g);
    if (d < -0.9999f) return 3.14159265f;
    if (d > 0.9999f) return 0.0f;
    return std::acos(d);
}

// The body's orientation followed by the turn about the world axis; the graphics take it,
// the body stays.
void Tilt(Physics::Object& object, const Pose& pose, ZUN::GVector3 axis, float angle)
{
    ZUN::GQuaternion turn = ZUN::GQuaternion::IDENTITY;
    // A zero axis cannot be normalized; the turn then stays the identity and the graphics take the
    // body's own rotation.
    if (axis.LengthSq() > 0.0f) {
        axis.Normalize();
        D3DXQuaternionRotationAxis(&turn, &axis, angle);
    }
    ZUN::GQuaternion tilted;
    D3DXQuaternionMultiply(&tilted, &pose.rotation, &turn);
    object.SetGraphicPose(pose.position, tilted);
}

} // namespace

GrassManager::~GrassManager()
{
    m_oObservers.Destroy();
    m_oSubscription.Detach();
}

void GrassManager::Reset()
{
    if (m_pVehicle) m_pVehicle->SubscribeBodyCollisions(m_oSubscription);
}

float GrassManager::BendAngle(const Physics::Object& object)
{
    const Pose p = ReadPose(object);
    return AngleBetween(p.restUp, p.graphicsUp);
}

bool GrassManager::TrackBush(Physics::Object* object, float rate)
{
    // Searched before the free entries, so that one object never fills two.
    for (Bush& b : m_aBushes)
        if (b.object == object) {
            b.touched = true;
            b.rate = rate;
            return true;
        }
    for (Bush& b : m_aBushes)
        if (!b.object) {
            b = {object, true, rate};
            return true;
        }
    for (Bush& b : m_aBushes)
        if (!b.touched) {
            RaiseBush(b, true);
            b = {object, true, rate};
            return true;
        }
    return false;
}

bool GrassManager::RaiseBush(Bush& bush, bool forced)
{
    if (!bush.object) return true;
    const Pose p = ReadPose(*bush.object);
    const float bend = AngleBetween(p.restUp, p.graphicsUp);
    // A step larger than the bend left would swing past upright: a bend of 0.02 at a rate of 0.03
    // ends at the body's pose.
    if (bush.rate > bend || forced) {
        bush.object->SetGraphicPose(p.position, p.rotation);
        return true;
    }
    const ZUN::GVector3 axis = Cross(p.restUp, p.graphicsUp);
    if (axis.Length() < AngleDirectionThreshold) {
        bush.object->SetGraphicPose(p.position, p.rotation);
        return true;
    }
    // Built from the body's rotation, not added to the present tilt: a bend of 0.50 at a rate of
    // 0.03 becomes 0.47 about the same axis.
    Tilt(*bush.object, p, axis, bend - bush.rate);
    return false;
}

void GrassManager::Update(float)
{
    for (Bush& b : m_aBushes) {
        if (!b.object) continue;
        // Clearing the flag here puts off the rise until an Update with no contact since the one
        // before.
        if (b.touched) {
            b.touched = false;
            continue;
        }
        if (RaiseBush(b, false)) b = Bush();
    }
}

void GrassManager::OnCollision(const Physics::CollisionReport& report)
{
    Physics::Object* bush = report.otherObject;
    if (!bush) return;
    const int flags = bush->GetCollisionBehaviourType();
    if (!(flags & kSpecial) || !(flags & (kBender | kYelder))) return;
    // Comes before the speed and distance checks, so a car standing against the bush still keeps
    // it from rising. An object with only the Yelder flag is not entered, so nothing here raises
    // it.
    if (flags & kBender) TrackBush(bush, RaiseRadPerFrame);

    const Physics::Object* body = report.thisObject ? report.thisObject : (m_pVehicle ? m_pVehicle->GetBody() : nullptr);
    if (!body) return;
    ZUN::GVector3 v;
    body->GetLinearVelocity(v);
    if (!(v.LengthSq() > 0.01f)) return;
    ZUN::GVector3 bodyPosition, bushPosition;
    ZUN::GQuaternion ignored;
    body->GetPose(bodyPosition, ignored);
    bush->GetPose(bushPosition, ignored);
    ZUN::GVector3 lo, hi;
    body->GetLocalBounds(lo, hi);
    const float reach = (hi - lo).Length() * 0.5f * BushDistanceMultiplier;
    const float ratio = (bushPosition - bodyPosition).Length() / reach;
    // Written as a negation so that the NaN from a zero reach and zero distance is turned away
    // too.
    if (!(ratio < 1.0f)) return;
    // With the default multiplier, a bush at half the reach gets 0.5 * 1.5707964 * 1.2, about 0.94
    // rad.
    const float target = (1.0f - ratio) * kRightAngle * MaxBendMultiplier;

    const Pose p = ReadPose(*bush);
    // A contact can only deepen the bend; a weaker one leaves the tilt but is still passed to the
    // observers.
    if (AngleBetween(p.restUp, p.graphicsUp) < target) {
        ZUN::GVector3 axis = Cross(p.restUp, p.graphicsUp);
        // Upright (or upside down): the object falls the way the car goes.
        if (axis.Length() < AngleDirectionThreshold) axis = Cross(p.restUp, v);
        Tilt(*bush, p, axis, target);
    }
    m_oObservers.NotifyAll(&Physics::VehicleCollisionsObserver::OnCollision, report);
}

} // namespace PhysicsAnimators
