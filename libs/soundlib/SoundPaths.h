// File names that sound data gives (albums, songs, waves) stay inside the data root: no
// drive, no leading separator, no ".." component.
#pragma once
#include <string_view>

namespace SoundPaths {

bool StaysInDataRoot(std::string_view path);

} // namespace SoundPaths
