// What the launcher library may ask about a running process: the files mapped into it (its
// program and libraries) and its own command line.
#pragma once
#include <string>
#include <vector>

namespace ZUN {

// The file names (without folders) of everything mapped from a file into the process, in
// no particular order; false with the reason when the process cannot be examined.
bool LoadedModuleFileNames(unsigned processId, std::vector<std::string>& names, std::string* error);

// The calling process's command line without the program name.
std::vector<std::string> ProcessArguments();

} // namespace ZUN
