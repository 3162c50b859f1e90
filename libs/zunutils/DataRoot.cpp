/*
 * Checks relative paths by walking their parts between either kind of slash, purely as text and
 * without touching the disk.
 */
#include "libs/zunutils/DataRoot.h"

bool IsInsideDataRoot(std::string_view path)
{
    if (path.empty()) return true;
    if (path.front() == '\\' || path.front() == '/') return false;
    if (path.find(':') != std::string_view::npos) return false;
    // Counts the folders entered: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" reaches -1
    // and is refused.
    int depth = 0;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(pos, end - pos);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        pos = end + 1;
    }
    return true;
}

bool IsPlainDataName(std::string_view path)
{
    if (!IsInsideDataRoot(path)) return false;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = path.size();
        // Stricter than the depth count: "a/../b" stays inside the root but is refused here.
        if (path.substr(pos, end - pos) == "..") return false;
        pos = end + 1;
    }
    return true;
}
