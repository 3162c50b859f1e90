// What the table says of the includes found: each include between folders the table does not
// allow and does not name as an exception, each exception no longer seen (so the table stays
// true of the code), and each include circle that is not inside one of today's circles; one
// folder's dependencies both ways; and the table drawn for the docs, with the check that the
// page drawing it keeps in step.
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
    // What one folder (or a path inside it) may include and does include, and who includes it;
    // false and `error` for a path no folder of the table holds.
    static bool Explain(const FolderTable& table, const IncludeGraph& graph, const std::string& folder,
                        std::vector<std::string>& lines, std::string& error);
    // The areas as a Markdown table: "| Area | Folders | Builds on |", one row an area.
    static std::vector<std::string> Drawn(const FolderTable& table);
    // Where a page (`docName`, its text `doc`) draws the table otherwise than Drawn does: one
    // line a row that differs, "DOC:LINE: ..."; none when the page is in step.
    static std::vector<std::string> PageFaults(const FolderTable& table, const std::string& doc,
                                               const std::string& docName);
};
