/*
 * Registers the record that makes a PerformanceFeedbackRaceElement, so that configuration data can
 * ask for one by class id.
 */
#include "game/race/PerformanceFeedbackRaceElement.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(PerformanceFeedbackRaceElement::Config, "PerformanceFeedbackraceElementConfig")
{
    // GetClassId hashes the same string; the two must stay equal, or a record would report another
    // id than the registered one.
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("PerformanceFeedbackRaceElementConfig"));
    c.Member("DummyProperty", &PerformanceFeedbackRaceElement::Config::DummyProperty);
}

uint64_t PerformanceFeedbackRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("PerformanceFeedbackRaceElementConfig");
    return s_id;
}

RaceElement* PerformanceFeedbackRaceElement::Config::CreateElement() const { return CreateRaceElement<PerformanceFeedbackRaceElement>(); }

