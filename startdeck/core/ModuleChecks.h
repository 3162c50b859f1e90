// Checks a host may make before starting the game: that given libraries are loaded in a
// process, and that a file stands in the current folder.
#pragma once

namespace Startdeck {

// `moduleList` holds file names separated by ';' and is split in place. True when each one
// is the file name of a library or program mapped in the process (names compared ignoring
// case); the first one missing is reported and gives false. False for no list.
bool CheckForLoadedModules(unsigned processId, char* moduleList);

// True when the file exists in the current folder; otherwise reports where it was looked for.
bool CheckForModulePresence(const char* fileName);

} // namespace Startdeck
