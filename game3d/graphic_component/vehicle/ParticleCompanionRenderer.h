// What draws alongside the engine's particles of one effect kind: the race's particle table
// may hold one per kind. World-space emitters are handed to it with their place each frame,
// and a splash also with the parameters its depth chose.
#pragma once
#include "libs/gamelib/ParticleParameters.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CPointEmitter;
}

class ParticleCompanionRenderer {
public:
    virtual ~ParticleCompanionRenderer() = default;
    // A companion that is not active is handed nothing.
    virtual bool IsActive() const = 0;
    virtual void Place(ZUN::CPointEmitter* emitter, const ZUN::GMatrix& local) = 0;
    virtual void Apply(ZUN::CPointEmitter* emitter, const ZUN_SLegacyPType& type, const ZUN_SLegacyPSystem& system) = 0;
};
