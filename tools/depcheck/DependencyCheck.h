// What the table says of the includes found: each include between folders the table does not
// allow and does not name as an exception, each exception no longer seen (so the table stays
// true of the code), and each include circle that is not inside one of today's circles.
#pragma once
#include <string>
#include <vector>

#include "tools/depcheck/FolderTable.h"
#include "tools/depcheck/IncludeGraph.h"

class DependencyCheck {
public:
    // One line a fault, in the order folders sort; none when the code keeps the table.
    static std::vector<std::string> Faults(const FolderTable& table, const IncludeGraph& graph);
    // Every include between folders, one line each: "FROM -> TO  N  allowed|exception|refused".
    static std::vector<std::string> Listing(const FolderTable& table, const IncludeGraph& graph);
};
