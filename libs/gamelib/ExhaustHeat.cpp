/*
 * Puts a source of heat distortion into the world behind a car's exhaust. Apply first works out a
 * strength from the engine, and only for a running one looks up the pipe's world position and the
 * direction of the car's tail. A pipe that lies too far outside the chassis box is refused with a
 * message, and no source is added.
 */
#include "libs/gamelib/ExhaustHeat.h"

#include <cmath>
#include <cstdio>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/Vehicle.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Object3d.h"

namespace {

bool FinitePoint(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

bool ExhaustHeat::Find(const GCLib::GraphicComponentInterface* body, ZUN::GVector3& place, ZUN::GVector3& back,
                       std::string* error)
{
    // Static, so the names are turned into ids once, at the first call.
    static const ZUN::CObjectId s_exhaust(kExhaustName), s_chassis("Chassis_Main");
    const ZUN::CObject3d* exhaust = body ? body->FindObject3d(s_exhaust) : nullptr;
    const ZUN::CObject3d* chassis = body ? body->FindObject3d(s_chassis) : nullptr;
    if (!exhaust || !chassis) return false;
    // Its place in the car: the pipe's world position brought back into the chassis' frame.
    const ZUN::GMatrix& car = chassis->GetWorldMatrix();
    const ZUN::GVector3 at = exhaust->GetWorldPosition();
    // The matrix holds the axes in rows 0 to 2 and the position in row 3, so a dot product with
    // each row undoes the rotation, provided the axes are unit length. With the car at (100, 0,
    // 50), its z axis along world x, and the pipe at (98, 0, 50), d is (-2, 0, 0) and local z is
    // -2: two metres behind the origin.
    const ZUN::GVector3 d{at.x - car.m[3][0], at.y - car.m[3][1], at.z - car.m[3][2]};
    const ZUN::GVector3 local{d.x * car.m[0][0] + d.y * car.m[0][1] + d.z * car.m[0][2],
                              d.x * car.m[1][0] + d.y * car.m[1][1] + d.z * car.m[1][2],
                              d.x * car.m[2][0] + d.y * car.m[2][1] + d.z * car.m[2][2]};
    const ZUN::GBox& box = chassis->GetBoundingBox();
    const bool inside = FinitePoint(local) && local.x >= box.min.x - kReach && local.x <= box.max.x + kReach &&
                        local.y >= box.min.y - kReach && local.y <= box.max.y + kReach &&
                        local.z >= box.min.z - kReach && local.z <= box.max.z + kReach;
    if (!inside) {
        // Only this refusal is reported; a car without an exhaust or chassis object returned false
        // above with the error untouched.
        if (error) {
            const GCLib::GraphicConfigHandle* config = body->GetGraphicConfig();
            const char* file =
                config && !config->GetFileName().empty() ? config->GetFileName().c_str() : "the car's graphics";
            // A long file name is cut to fit, and snprintf still ends the text with a zero.
            char text[256];
            if (FinitePoint(local))
                std::snprintf(text, sizeof text,
                              "%s: key \"%s\": the exhaust at (%g, %g, %g) in the car stands more than %g m outside "
                              "its body; no exhaust heat",
                              file, kExhaustName, double(local.x), double(local.y), double(local.z), double(kReach));
            else
                std::snprintf(text, sizeof text, "%s: key \"%s\": the exhaust's place in the car is no number; no "
                              "exhaust heat", file, kExhaustName);
            *error = text;
        }
        return false;
    }
    place = at;
    // The car's tail points down its frame's z (z is forward).
    back = ZUN::GVector3{-car.m[2][0], -car.m[2][1], -car.m[2][2]};
    // Both outputs are already written here, so a caller has to go by the return value.
    return FinitePoint(place) && FinitePoint(back);
}

float ExhaustHeat::Strength(const Physics::Vehicle& car)
{
    const Physics::Engine& engine = car.GetEngine();
    // Written as a negated comparison so that a NaN engine speed also gives no heat; exactly 100
    // gives none either.
    if (engine.IsSwitchedOff() || !(engine.GetRpm() > 100.0f)) return 0.0f;
    // A throttle that is not finite counts as closed, and others are held to 0..1, so 0.5 lands
    // halfway between idle and full strength.
    const float throttle = std::isfinite(car.m_fThrottle) ? std::fmax(0.0f, std::fmin(1.0f, car.m_fThrottle)) : 0.0f;
    return kIdleStrength + (kFullStrength - kIdleStrength) * throttle;
}

bool ExhaustHeat::Apply(RenderLib::Base3dWorld* world, const CXR_BaseVehicle& vehicle, std::string* error)
{
    static const ZUN::CObjectId s_body("Vehicle");
    const CXR_PhysicsComponent* physics = vehicle.GetPhysicsComponent();
    GCLib::GraphicComponentInterface* graphics = vehicle.GetGraphicComponent();
    if (!world || !physics || !graphics) return false;
    const float strength = Strength(*physics);
    ZUN::GVector3 place, back;
    // Strength is tested first, so a car with its engine off skips the search and reports no error
    // about its exhaust.
    if (!(strength > 0.0f) || !Find(graphics->FindChildComponent(s_body), place, back, error)) return false;
    // The source stands kBehind along the tail direction from the pipe, in world coordinates.
    world->AddHeatDistortionSource(ZUN::GVector3{place.x + back.x * kBehind, place.y + back.y * kBehind,
                                                 place.z + back.z * kBehind},
                                   strength, ZUN::GVector2{kWidth, kHeight});
    return true;
}
