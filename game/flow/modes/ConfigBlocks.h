// Pointing a flow's data package at the records a macro controller owns, so that the next
// flow state's pages read the controller's options, choices and parameters in place.
#pragma once
#include <initializer_list>

struct ConfigBlock {
    const char* name;
    const void* record;
};

// Points each pointer member named in `blocks` (its first element) at the record, the
// package's class rebuilt and its storage made first. A member the package did not declare
// is left out, so the package keeps what it has; a record may be null. Nothing happens
// without a package or when its storage cannot be made.
void PointConfigBlocks(void* packageObject, std::initializer_list<ConfigBlock> blocks);

// The record a pointer member of a data package points at (what a flow's earlier state put
// there, such as the main menu's "Options"); null without a package, without storage, when
// the package does not declare the member or the member is not a pointer.
void* FindConfigBlock(void* packageObject, const char* name);

namespace GameData {
class Options;
class RaceOptions;
} // namespace GameData

// Hands a mode's configuration the player's records from the main menu's package: the
// display options (the race's overlays follow them) and the race options (the damage, the
// opponents' level, the rewinds and the driving aids every race of the mode is run with).
// Either is null when the package has none, and the race then runs with the defaults.
template <class Config> void TakePlayerOptions(Config& config, void* packageObject)
{
    config.SetOptions(static_cast<GameData::Options*>(FindConfigBlock(packageObject, "Options")));
    config.SetRaceOptions(static_cast<GameData::RaceOptions*>(FindConfigBlock(packageObject, "RaceOptions")));
}
