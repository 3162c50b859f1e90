// The menus' description of a fixed career objective: one line per condition it gives,
// each from a template of the objective text table with the condition's values filled in.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

namespace GameData {

// Replaces `out` with the lines joined by "\n"; false, leaving `out` as it was, when no
// objective has the key. `timeToBeat` is the rally's time as the career adjusted it and
// `driver` the driver to beat on a stage. A template the table lacks gives an empty line.
bool DescribeCareerObjective(ZUN::TWString& out, const ZUN::CObjectId& objective, float timeToBeat,
                             const ZUN::CObjectId& driver);

} // namespace GameData
