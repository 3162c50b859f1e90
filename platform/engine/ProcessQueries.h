// What the launcher library may ask about a running process: the files mapped into it (its
// program and libraries) and its own command line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ZUN {

// The file names (without folders) of everything mapped from a file into the process, in
// no particular order; false with the reason when the process cannot be examined.
bool LoadedModuleFileNames(unsigned processId, std::vector<std::string>& names, std::string* error);

// The calling process's command line without the program name.
std::vector<std::string> ProcessArguments();

// The folder of the running program's file (no final '/'); empty when it cannot be told.
std::string ExecutableFolder();
// Whether a debugger is attached to the process.
bool IsDebuggerAttached();
// Makes `folder` the process's working folder; false with the reason when it cannot.
bool SetCurrentFolder(const std::string& folder, std::string* error);
// The most memory the process has held in RAM so far, in bytes (0 when it cannot be told).
size_t PeakResidentBytes();

} // namespace ZUN
