// Which downloadable content is installed, as the slot list asks it of a saved game. The
// content helper answers once it stands; until it is installed nothing beyond the base
// content counts as installed.
#pragma once
#include <functional>

#include "libs/genericlib/ObjectId.h"

namespace SaveGame {

class InstalledContent {
public:
    using Query = std::function<bool(const ZUN::CObjectId& contentId)>;
    // Replaces the answerer (an empty one: nothing is installed).
    static void SetQuery(Query query);
    static bool IsInstalled(const ZUN::CObjectId& contentId);
};

} // namespace SaveGame
