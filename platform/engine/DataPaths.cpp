// The data-root rule of file names taken from data.
#include "platform/engine/DataPaths.h"

namespace ZUN {

bool StaysInDataRoot(std::string_view path)
{
    if (path.empty() || path.front() == '\\' || path.front() == '/') return false;
    if (path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace ZUN
