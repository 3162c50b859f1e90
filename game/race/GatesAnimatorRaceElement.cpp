/*
 * Init, Enter and Exit each start one named sequence through a shared helper that looks up the
 * current RaceSequences at the moment of the call. No gate state is kept here, so a repeated close
 * simply starts the same sequence again.
 */
#include "game/race/GatesAnimatorRaceElement.h"

#include "game/race/RaceSequences.h"
#include "platform/engine/Hash.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(GatesAnimatorRaceElement::Config, "GatesAnimatorraceElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("GatesAnimatorRaceElementConfig"));
    c.Member("DummyProperty", &GatesAnimatorRaceElement::Config::DummyProperty);
}

uint64_t GatesAnimatorRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("GatesAnimatorRaceElementConfig");
    return s_id;
}

RaceElement* GatesAnimatorRaceElement::Config::CreateElement() const { return CreateRaceElement<GatesAnimatorRaceElement>(); }

// The name is hashed on the first call and kept; the string must match the sequence's name in the
// world for the id to find it.
uint64_t GatesAnimatorRaceElement::CloseGatesId()
{
    static const uint64_t s_id = ZUN::Hash64("CloseGates");
    return s_id;
}

uint64_t GatesAnimatorRaceElement::OpenGatesId()
{
    static const uint64_t s_id = ZUN::Hash64("OpenGates");
    return s_id;
}

namespace {
// A headless race has no world sequences: nothing to animate.
void StartGateSequence(uint64_t id)
{
    if (RaceSequences* sequences = RaceSequences::GetCurrent()) sequences->StartSequence(id);
}
} // namespace

void GatesAnimatorRaceElement::Init(const RaceElement::Config* config, CAbsRace* race)
{
    // The base class takes the configuration and race first. Closing here as well as in Enter
    // covers the time before the state is first entered.
    RaceElement::Init(config, race);
    StartGateSequence(CloseGatesId());
}

void GatesAnimatorRaceElement::Enter(const RaceTransitionContext&) { StartGateSequence(CloseGatesId()); }

void GatesAnimatorRaceElement::Exit(const RaceTransitionContext&) { StartGateSequence(OpenGatesId()); }
