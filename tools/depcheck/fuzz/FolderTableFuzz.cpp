// Fuzz entry: any bytes as the dependency table, and as a page that draws it. A refused table
// names its file (and the line, where one is at fault) and no area; a taken one gives each
// area's folders back to it, builds each area only on areas it has, lets each folder include
// itself, and draws rows a page of its own drawing finds in step; the bytes as a page give
// faults that each name the page.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/depcheck/DependencyCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FolderTable table;
    std::string error;
    if (!table.Parse(text, "fuzz.txt", error)) {
        if (error.rfind("fuzz.txt", 0) != 0) __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    const std::vector<std::string>& areas = table.Areas();
    const std::set<std::string> named(areas.begin(), areas.end());
    if (named.size() != areas.size()) __builtin_trap();
    for (const std::string& area : areas) {
        for (const std::string& folder : table.FoldersOf(area))
            if (table.AreaOf(folder) != area || table.FolderOf(folder) != folder || !table.MayInclude(folder, folder, false))
                __builtin_trap();
        for (const std::string& used : table.Uses(area))
            if (!named.count(used)) __builtin_trap();
    }
    const std::vector<std::string> drawn = DependencyCheck::Drawn(table);
    if (drawn.size() != areas.size() + 2) __builtin_trap();
    std::string page;
    for (const std::string& row : drawn) page += row + "\n";
    if (!DependencyCheck::PageFaults(table, page, "drawn.md").empty()) __builtin_trap();
    for (const std::string& fault : DependencyCheck::PageFaults(table, text, "fuzz.md"))
        if (fault.rfind("fuzz.md", 0) != 0) __builtin_trap();
    return 0;
}
