/*
 * Describes the yellow flag and its parameters to the metadata system and links the two: the
 * parameters, identified as "YellowFlag", create the element.
 */
#include "libs/gamelib/YellowFlag.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(YellowFlag::Params, "YellowFlagParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("YellowFlagParams"));
    c.Member("YellowFlagDuration", &YellowFlag::Params::YellowFlagDuration);
    c.Member("YellowFlagDistanceFront", &YellowFlag::Params::YellowFlagDistanceFront);
    c.Member("YellowFlagDistanceBack", &YellowFlag::Params::YellowFlagDistanceBack);
}

ZUN_METADATA_DEFINE(YellowFlag, "YellowFlag")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("YellowFlag"));
    c.Member("Raised", &YellowFlag::Raised);
}

YellowFlag::Params::Params() { Id = ZUN::CObjectId("YellowFlag"); }

uint64_t YellowFlag::Params::GetClassId() const
{
    // Hashed once, at the first call. The parameters' StructId above hashes the same string, so a
    // rename has to change both.
    static const uint64_t s_id = ZUN::Hash64("YellowFlagParams");
    return s_id;
}

PlayElement* YellowFlag::Params::CreateElement() const { return MemNew<YellowFlag>(); }

uint64_t YellowFlag::GetClassId() const
{
    // Has to stay the same string as the element's StructId above.
    static const uint64_t s_id = ZUN::Hash64("YellowFlag");
    return s_id;
}
