#include "game3d/graphic_component/dressing/SponsorDefinitions.h"

SponsorDefinitions* SponsorDefinitions::GetInstance()
{
    static SponsorDefinitions s_instance;
    return &s_instance;
}
