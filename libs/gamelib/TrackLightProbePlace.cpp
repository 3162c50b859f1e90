/*
 * Turns a distance to the line's end into one from its start and passes it to the world.
 */
#include "libs/gamelib/TrackLightProbePlace.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/renderlib/world/Base3dWorld.h"

bool TrackLightProbePlace::Along(const CXR_SampledSpline* line, float toEnd, float& along)
{
    // The negated comparison also refuses a length that is not a number.
    if (!line || !(line->GetLength() > 0.0f) || !std::isfinite(toEnd)) return false;
    // On a 1000 m line, 250 to the end gives 750, and -20 is held at 1000.
    along = std::clamp(line->GetLength() - toEnd, 0.0f, line->GetLength());
    return true;
}

bool TrackLightProbePlace::Apply(RenderLib::Base3dWorld* world, const CXR_SampledSpline* line, float toEnd)
{
    float along = 0.0f;
    if (!world || !Along(line, toEnd, along)) return false;
    world->SetLightProbeParams(along, line->GetLength(), line->IsClosed());
    return true;
}
