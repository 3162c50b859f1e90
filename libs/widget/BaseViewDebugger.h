// Where a page view reports its 3D transform for tools; the game's own does nothing with it.
#pragma once
#include "platform/engine/Math.h"

namespace Widgets {

class BaseViewDebugger {
public:
    virtual ~BaseViewDebugger() = default;
    virtual void SetPosition(const ZUN::GVector3& position) {}
    virtual void SetXAxis(const ZUN::GVector3& axis) {}
    virtual void SetYAxis(const ZUN::GVector3& axis) {}
    virtual void Update(float dt) {}
};

} // namespace Widgets
