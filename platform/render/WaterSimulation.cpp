/*
 * Keeps the process's one simulation in a function-local static, built on the first call.
 */
#include "platform/render/WaterSimulation.h"

namespace ZUN {

WaterSimulation& WaterSimulation::GetInstance()
{
    static WaterSimulation s_instance;
    return s_instance;
}

} // namespace ZUN
