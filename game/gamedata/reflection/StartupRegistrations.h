// Every game-data structure is registered before the program's entry, in one fixed order,
// so that each subclass is linked to its family's root before any save or data file is
// read. Each structure adds its registration to this list as it joins the game data.
#pragma once
#include <cstddef>

#include "libs/genericlib/MetadataClass.h"

namespace GameData {

struct StartupClasses {
    ZUN::Metadata::Class* const* classes;
    size_t count;
    ZUN::Metadata::Class* const* begin() const { return classes; }
    ZUN::Metadata::Class* const* end() const { return classes + count; }
};

// The metadata classes of the list, in start-up order (forced on first call, which a
// start-up initialiser makes).
const StartupClasses& GetStartupClasses();

} // namespace GameData
