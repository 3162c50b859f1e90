// depcheck: holds the checkout's includes to the table of which folder may include which.
//   depcheck check ROOT TABLE   every include the table refuses, stale exceptions and new
//                               include circles; exit 1 when there is any
//   depcheck list ROOT TABLE    every include between folders and what the table says of it
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ToolMain.h"
#include "tools/depcheck/DependencyCheck.h"

namespace {

const ToolMain::Tool kTool{"depcheck", "usage: depcheck check|list ROOT TABLE\n"};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "check") != 0 && std::strcmp(argv[1], "list") != 0)) return kTool.Usage();
    std::string text;
    if (!ToolMain::ReadFile(argv[3], text)) return kTool.Fail("%s: cannot be read", argv[3]);
    FolderTable table;
    std::string error;
    if (!table.Parse(text, argv[3], error)) return kTool.Fail("%s", error.c_str());
    IncludeGraph graph;
    if (!graph.Scan(argv[2], table, error)) return kTool.Fail("%s", error.c_str());
    if (std::strcmp(argv[1], "list") == 0) {
        for (const std::string& line : DependencyCheck::Listing(table, graph)) std::printf("%s\n", line.c_str());
        return std::fflush(stdout) == 0 ? 0 : kTool.Fail("the listing cannot be written");
    }
    const auto faults = DependencyCheck::Faults(table, graph);
    for (const std::string& fault : faults) kTool.Note("%s", fault.c_str());
    return faults.empty() ? 0 : 1;
}
