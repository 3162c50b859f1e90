/*
 * Registers the configuration of an element that adds no behaviour of its own, and creates that
 * element.
 */
#include "game/race/SaveFeedbackRaceElement.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(SaveFeedbackRaceElement::Config, "SaveFeedbackraceElementConfig")
{
    // Hashed from the same string as in GetClassId, with a capital R, and not from the registered
    // name above.
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("SaveFeedbackRaceElementConfig"));
    c.Member("DummyProperty", &SaveFeedbackRaceElement::Config::DummyProperty);
}

uint64_t SaveFeedbackRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("SaveFeedbackRaceElementConfig");
    return s_id;
}

RaceElement* SaveFeedbackRaceElement::Config::CreateElement() const { return CreateRaceElement<SaveFeedbackRaceElement>(); }

