#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"

NationalityFlagDefinitions* NationalityFlagDefinitions::GetInstance()
{
    static NationalityFlagDefinitions s_instance;
    return &s_instance;
}
