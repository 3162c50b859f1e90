// What the engine's entity manager updates once per frame: the game plugs itself in as one
// such behaviour.
#pragma once
#include "platform/engine/Object.h"

namespace ZUN {

class CEngine;

class IBehaviourBase : public Object {
public:
    virtual void SetEngine(CEngine* engine) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // `total`: the engine's clock; `step`: this frame's length in seconds.
    virtual int Update(float total, float step) = 0;
};

} // namespace ZUN
