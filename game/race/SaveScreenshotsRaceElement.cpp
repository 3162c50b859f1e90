/*
 * Registers the configuration of an element that adds only an enabled flag, and creates that
 * element.
 */
#include "game/race/SaveScreenshotsRaceElement.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(SaveScreenshotsRaceElement::Config, "SaveScreenshotsRaceElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("SaveScreenshotsRaceElementConfig"));
    c.Member("Dummy", &SaveScreenshotsRaceElement::Config::Dummy);
}

uint64_t SaveScreenshotsRaceElement::Config::GetClassId() const
{
    // Hashed once, on the first call, from the same string as the StructId above, so both give the
    // same id.
    static const uint64_t s_id = ZUN::Hash64("SaveScreenshotsRaceElementConfig");
    return s_id;
}

RaceElement* SaveScreenshotsRaceElement::Config::CreateElement() const { return CreateRaceElement<SaveScreenshotsRaceElement>(); }

