// Paths that the program builds from data stay inside the data they came from.
#pragma once
#include <string_view>

// A relative path that does not leave its root: no drive, no leading separator and no ".."
// climbing past the start (a ".." back out of a folder the path entered is fine).
bool IsInsideDataRoot(std::string_view path);

// A name taken from data as it stands: relative, without a drive and without any ".."
// part. What the UI's data files name (textures, sets, preloaded files and pages, fonts)
// must be such a name; anything else is refused and reported.
bool IsPlainDataName(std::string_view path);
