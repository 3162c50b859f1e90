// File names that data gives (tracks, albums, songs, waves) stay inside the data root: no
// drive, no leading separator, no ".." component.
#pragma once
#include <string_view>

namespace ZUN {

bool StaysInDataRoot(std::string_view path);

} // namespace ZUN
