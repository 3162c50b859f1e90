// What a shadow section draws one frame from: the environment's shadow settings, the point
// the shadows are focused on and the scales the race applies. The main side writes one
// record while the render side reads the other; the synchronisation swaps them.
#pragma once
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "platform/engine/Math.h"
#include "platform/render/SimpleConvexBody.h"

namespace RenderLib {

// Where the world wants its shadows sharpest (the camera's target) and the way it looks.
struct ShadowFocus {
    ZUN::GVector3 position{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 direction{0.0f, 0.0f, 0.0f};
    bool set = false;
};

struct ShadowFrame {
    // The settings below were given for this frame; without them the defaults are drawn.
    bool settingsValid = false;
    SceneEnvSettings::SShadowParams settings;
    ZUN::GVector3 focusPosition{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 focusDirection{0.0f, 0.0f, 0.0f};
    bool focusSet = false;
    // The region whose objects cast shadows, and an optional second one the race places
    // around an object it designates.
    ZUN::SimpleConvexBody casterVolume;
    ZUN::SimpleConvexBody secondCasterVolume;
    bool useSecondVolume = false;
    // 0..1: multiplies the heights of the shadow viewports.
    float viewportScale = 1.0f;
    // Multiplies the cascade distances.
    float distanceScale = 1.0f;
};

} // namespace RenderLib
