// depcheck: holds the checkout's includes to the table of which folder may include which.
//   depcheck check ROOT TABLE            every include the table refuses, stale exceptions and
//                                        new include circles; exit 1 when there is any
//   depcheck list ROOT TABLE             every include between folders and what the table says
//   depcheck explain ROOT TABLE FOLDER   what one folder may include, what it includes and who
//                                        includes it
//   depcheck table TABLE                 the areas as a Markdown table, as the docs draw it
//   depcheck page TABLE PAGE             where the page's drawing of the table is out of step;
//                                        exit 1 when it is
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ToolMain.h"
#include "tools/depcheck/DependencyCheck.h"

namespace {

const ToolMain::Tool kTool{"depcheck",
                           "usage: depcheck check|list ROOT TABLE\n"
                           "       depcheck explain ROOT TABLE FOLDER\n"
                           "       depcheck table TABLE\n"
                           "       depcheck page TABLE PAGE\n"};

int Print(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return std::fflush(stdout) == 0 ? 0 : kTool.Fail("the listing cannot be written");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const bool scans = command == "check" || command == "list" || command == "explain";
    const int wanted = command == "explain" ? 5 : scans || command == "page" ? 4 : command == "table" ? 3 : 0;
    if (wanted == 0 || argc != wanted) return kTool.Usage();
    const char* tablePath = scans ? argv[3] : argv[2];
    std::string text;
    if (!ToolMain::ReadFile(tablePath, text)) return kTool.Fail("%s: cannot be read", tablePath);
    FolderTable table;
    std::string error;
    if (!table.Parse(text, tablePath, error)) return kTool.Fail("%s", error.c_str());
    if (command == "table") return Print(DependencyCheck::Drawn(table));
    if (command == "page") {
        std::string page;
        if (!ToolMain::ReadFile(argv[3], page)) return kTool.Fail("%s: cannot be read", argv[3]);
        const auto faults = DependencyCheck::PageFaults(table, page, argv[3]);
        for (const std::string& fault : faults) kTool.Note("%s", fault.c_str());
        if (!faults.empty()) kTool.Note("\"depcheck table %s\" draws the table as it stands", tablePath);
        return faults.empty() ? 0 : 1;
    }
    IncludeGraph graph;
    if (!graph.Scan(argv[2], table, error)) return kTool.Fail("%s", error.c_str());
    if (command == "list") return Print(DependencyCheck::Listing(table, graph));
    if (command == "explain") {
        std::vector<std::string> lines;
        if (!DependencyCheck::Explain(table, graph, argv[4], lines, error)) return kTool.Fail("%s", error.c_str());
        return Print(lines);
    }
    const auto faults = DependencyCheck::Faults(table, graph);
    for (const std::string& fault : faults) kTool.Note("%s", fault.c_str());
    return faults.empty() ? 0 : 1;
}
