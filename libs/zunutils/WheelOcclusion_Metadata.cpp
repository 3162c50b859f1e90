/*
 * Binds each XML name to its field so that the serializer can fill the record; renaming one here
 * means changing the key list in WheelOcclusion.cpp too.
 */
#include "libs/zunutils/WheelOcclusion_Metadata.h"

ZUN_METADATA_DEFINE(WheelOcclusion_Metadata, "WheelOcclusionParams")
{
    c.Member("Sizes", &WheelOcclusion_Metadata::Sizes);
    c.Member("FrontLeftUV", &WheelOcclusion_Metadata::FrontLeftUV);
    c.Member("RearRightUV", &WheelOcclusion_Metadata::RearRightUV);
    c.Member("Alpha", &WheelOcclusion_Metadata::Alpha);
    c.Member("Height", &WheelOcclusion_Metadata::Height);
    c.Member("ZBias", &WheelOcclusion_Metadata::ZBias);
    c.Member("TextureFile", &WheelOcclusion_Metadata::TextureFile);
}
