/*
 * Registers the base of the play rule records, whose "ClassID" property is read through the
 * virtual GetClassId of the concrete record.
 */
#include "game/race/PlayElement.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(PlayElement::Params, "PlayElement::Params")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &PlayElement::Params::GetClassId);
}

uint64_t PlayElement::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PlayElement::Params");
    return s_id;
}
