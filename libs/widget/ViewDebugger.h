// The view debugger tools look at: the 3D transform a page view reports (its position and
// its x and y axes), reflected so that a tool can show and edit it. The game makes none.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "libs/widget/BaseViewDebugger.h"
#include "platform/engine/Math.h"

namespace Widgets {

class ViewDebugger : public BaseViewDebugger {
public:
    void SetPosition(const ZUN::GVector3& position) override { m_vPos = position; }
    void SetXAxis(const ZUN::GVector3& axis) override { m_vXAxis = axis; }
    void SetYAxis(const ZUN::GVector3& axis) override { m_vYAxis = axis; }

    ZUN::GVector3 m_vPos{0, 0, 0};
    ZUN::GVector3 m_vXAxis{1, 0, 0};
    ZUN::GVector3 m_vYAxis{0, 1, 0};
    ZUN_METADATA_DECLARE(ViewDebugger);
};

} // namespace Widgets
