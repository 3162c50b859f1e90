// Where a movable track object stands on the track: its own spline follower, the place it
// started from, where it last came to rest, and what live play must do with its body when
// a replay hands over (turn it dynamic again, or freeze it where it rests).
#pragma once
#include "libs/collisionlib/CurveFollower.h"
#include "platform/engine/Math.h"

struct MovementTrack {
    CXR_CurveFollower follower;
    ZUN::GVector3 initialPosition;
    ZUN::GQuaternion initialRotation = ZUN::GQuaternion::IDENTITY;
    ZUN::GVector3 currentPosition;
    ZUN::GQuaternion currentRotation = ZUN::GQuaternion::IDENTITY;
    bool dynamicPending = false;
    bool freezePending = false;
};
