#include "game3d/graphic_component/dressing/LiveryDefinitions.h"

LiveryDefinitions* LiveryDefinitions::GetInstance()
{
    static LiveryDefinitions s_instance;
    return &s_instance;
}
