// The view debugger's reflection.
#include "libs/widget/ViewDebugger.h"

namespace Widgets {

ZUN_METADATA_DEFINE(ViewDebugger, "ViewDebugger")
{
    c.Member("Pos", &ViewDebugger::m_vPos);
    c.Member("XAxis", &ViewDebugger::m_vXAxis);
    c.Member("YAxis", &ViewDebugger::m_vYAxis);
}

} // namespace Widgets
