/*
 * Registers metadata for the two test configurations, each under its real parent class and with
 * the hash its GetClassId returns as struct id.
 */
#include "RaceFlowTestSupport.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace RaceFlowTest {

ZUN_METADATA_DEFINE(LoggingElement::Config, "LoggingElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("LoggingElementConfig"));
}

ZUN_METADATA_DEFINE(CountingState::Config, "CountingStateConfig")
{
    c.Parent<RaceState::Config>().StructId(ZUN::Hash64("CountingStateConfig"));
}

} // namespace RaceFlowTest
