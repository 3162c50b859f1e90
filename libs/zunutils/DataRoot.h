// Paths that the program builds from data stay inside the data they came from.
#pragma once
#include <string_view>

// A relative path that does not leave its root: no drive, no leading separator and no ".."
// climbing past the start (a ".." back out of a folder the path entered is fine).
bool IsInsideDataRoot(std::string_view path);
