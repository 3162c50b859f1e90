// The steering that turns a car toward the track ahead of it: the owner's prediction steers
// its private car with it once the prediction runs a few steps ahead, and a replica re-aims
// the steering it received with it, so that a car driven from another machine keeps to the
// road between the entries that place it.
#pragma once
#include <cstdint>

class CXR_CurveFollower;
namespace Physics {
class Vehicle;
}

// How many samples ahead of the follower the car aims.
inline constexpr int kFollowSteeringLookAhead = 6;
// Below this speed (m/s) a car is taken as standing and its steering is left alone.
inline constexpr float kFollowSteeringMinSpeed = 0.1f;

// The steering byte (signed, -127 to 127) that turns the car by the horizontal angle between
// its heading and the direction to the track sample kFollowSteeringLookAhead places ahead of
// the follower: 127 over the car's largest steering angle, times that angle (positive when
// the sample lies to the car's right, where a positive byte turns it). 0 without a car, a follower on a spline or a steering
// range, or when the sample lies straight above or below the car.
int8_t ComputeFollowSteering(const Physics::Vehicle* vehicle, const CXR_CurveFollower* follower);

// Whether a car's steering is taken over by the follow steering: it moves (speed above
// kFollowSteeringMinSpeed) and its follower stands on a spline.
bool FollowSteeringApplies(const Physics::Vehicle* vehicle, const CXR_CurveFollower* follower);
