// Starting another program beside ours: no shell, the arguments handed over one by one, and
// the child left to run on its own.
#pragma once
#include <string>
#include <vector>

namespace ZUN {

// Starts `program` (looked up in PATH when it holds no slash) with the arguments; does not
// wait for it. False, with the reason, when it could not be started.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments,
                          std::string* error);

} // namespace ZUN
