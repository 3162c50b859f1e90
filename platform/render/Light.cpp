/*
 * Returns the world matrix's third row unnormalised, so scale carries through.
 */
#include "platform/render/Light.h"

namespace ZUN {

GVector3 CLight::GetDirection() const
{
    const GMatrix& w = GetWorldMatrix();
    return {w.m[2][0], w.m[2][1], w.m[2][2]};
}

} // namespace ZUN
