/*
 * Reads the car's place and speed from its physics reference frame and hands them to the world.
 */
#include "libs/gamelib/RaceCameraFocus.h"

#include "libs/physics/Vehicle.h"
#include "libs/renderlib/world/Base3dWorld.h"

bool RaceCameraFocus::Take(const Physics::Vehicle* car, Focus& out)
{
    if (!car) return false;
    // Starting from a fresh Focus also resets `out.direction` to the up axis, whatever it held.
    Focus focus;
    focus.position = car->m_oReference.m_vPos;
    focus.velocity = car->m_oReference.m_vSpeed;
    out = focus;
    return true;
}

bool RaceCameraFocus::Apply(RenderLib::Base3dWorld* world, const Physics::Vehicle* car)
{
    Focus focus;
    if (!world || !Take(car, focus)) return false;
    world->SetCameraFocus(focus.position, focus.position, focus.direction, focus.velocity, 0.0f);
    return true;
}
